#pragma once

// The work of saves, autosaves and opens, as the documents' thread runs it: functions of their
// arguments alone, touching no editor state, so they run while the editor goes on editing.

#include <cstddef>
#include <optional>

#include <QString>
#include <QUrl>

#include "app/media/FileStamp.h"
#include "model/project/Project.h"

namespace kavren {

struct SavedFile {
    bool written = false;
    media::FileStamp stamp;  // of the file as it was placed, when written
};

// Encodes the project and writes it over the file at `url` through the atomic writer. Not written
// when the project cannot be encoded or the file not placed; the earlier file then stays whole.
SavedFile saveProjectFile(const Project& project, const QUrl& url);

struct SavedCopy {
    std::optional<QUrl> url;  // none when nothing could be written
    media::FileStamp stamp;
};

// Writes the project into the folder as "Autosave.kavrenvfx", or "Autosave N.kavrenvfx" with the
// first free N from 2; a name is taken by the rename itself, so no other file is overwritten.
// First removes what killed autosaves left in the folder (removeLeftoversOfKilledAutoSaves).
SavedCopy saveAutoSaveCopy(const Project& project, const QString& folder);

// Removes the temporary files that autosaves killed while writing a copy left in the autosave
// folder, whichever copy they were meant for; never one that a running editor still writes, and
// nothing else in the folder.
void removeLeftoversOfKilledAutoSaves(const QString& folder);

// A read project with its repeated ids renewed, or the reason it could not be read.
struct ReadProject {
    std::optional<Project> project;
    std::size_t renewedIDs = 0;
    QString reason;
    // The file as it was just before the read: a save by another editor after it shows as a change.
    media::FileStamp stamp;
};

// The project in a local file, through the project reader (which refuses a file past its size cap
// before reading it). On success, also removes what killed saves and exports left beside the file
// and the project's render-queue outputs.
ReadProject readProjectFile(const QUrl& url);

}  // namespace kavren
