#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kavren {

// The open, save and folder panels. Each runs modally and returns what the user confirmed, nothing on
// cancel. Filters are in the panel's own form, for example "JSON (*.json)"; the first is selected.
// While a panel is up the event loop runs: timers fire and queued work runs before it returns.
// Where a panel opens is the runner's to decide (the callers name no folder), except for the folder a
// folder panel is offered as a start.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual std::optional<QUrl> openFile(const QString& caption, const QStringList& filters) = 0;
    // Several files at once; empty on cancel.
    virtual QList<QUrl> openFiles(const QString& caption, const QStringList& filters) = 0;
    // `proposedName` is a file name without a folder.
    virtual std::optional<QUrl> saveFile(const QString& caption, const QStringList& filters,
                                         const QString& proposedName) = 0;
    // A folder, which the panel may also create; its full path, nothing on cancel or an empty
    // answer. `suggested` is the folder the caller would start in (the text of the field the choice
    // goes to); the panel starts there when it names an existing folder.
    virtual std::optional<QString> openFolder(const QString& caption, const QString& suggested) = 0;

protected:
    FileDialogs() = default;
    FileDialogs(const FileDialogs&) = default;
    FileDialogs& operator=(const FileDialogs&) = default;
};

}  // namespace kavren
