#pragma once

// The project's way to the disk: its bytes through the atomic writer, and what a file looked like
// when this session last read or wrote it.

#include <optional>
#include <string>

#include <QString>
#include <QUrl>

#include "app/media/AtomicFile.h"
#include "app/media/FileStamp.h"
#include "model/project/Project.h"

namespace kavren {

// The alert of a save that did not reach the disk.
inline QString saveFailedMessage() { return QStringLiteral("The project couldn\u2019t be saved."); }

// The project file's bytes; none when the project cannot be encoded.
std::optional<std::string> encodeProject(const Project& project);

enum class ProjectWrite {
    written,  // the bytes are at the target, flushed to the disk
    taken,    // with `keep` only: something was at the target already and stays
    failed,   // nothing changed at the target
};

// Writes the bytes to a local file through a temporary file beside it that is flushed and renamed
// over it, so the earlier file stays whole whatever fails (a full disk included). The folder must
// exist. With `replace` a link is followed, through a chain of them, to the file it names, which
// is made when it is missing (a link left dangling): the link stays a link. A chain that loops, and
// an existing file that is not writable, are refused.
// `written` receives the stamp of the file as it was placed.
ProjectWrite writeProjectFile(const QUrl& url, const std::string& bytes, media::ExistingFile existing,
                              media::FileStamp& written);

// The stamp of a local file URL (that of a missing file for any other URL).
media::FileStamp projectFileStamp(const QUrl& url);

// Whether two stamps of a project file show the same contents: same file (device and inode), size
// and modification time. The status-change time is left out, so that a change of permissions or
// extended attributes alone is not taken for another editor's save.
bool sameContents(const media::FileStamp& a, const media::FileStamp& b);

}  // namespace kavren
