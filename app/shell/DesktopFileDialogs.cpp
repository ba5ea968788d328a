#include "app/shell/DesktopFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace kavren {

namespace {

QString filterText(const QStringList& filters) { return filters.join(QStringLiteral(";;")); }

}  // namespace

std::optional<QUrl> DesktopFileDialogs::openFile(const QString& caption, const QStringList& filters) {
    const QUrl url = QFileDialog::getOpenFileUrl(parent_, caption, QUrl(), filterText(filters));
    if (url.isEmpty()) return std::nullopt;
    return url;
}

QList<QUrl> DesktopFileDialogs::openFiles(const QString& caption, const QStringList& filters) {
    return QFileDialog::getOpenFileUrls(parent_, caption, QUrl(), filterText(filters));
}

std::optional<QUrl> DesktopFileDialogs::saveFile(const QString& caption, const QStringList& filters,
                                                 const QString& proposedName) {
    // A name with a slash would be taken as a folder path; the proposal is a name only.
    QString name = proposedName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QUrl start = QUrl::fromLocalFile(QDir::home().filePath(name));
    const QUrl url = QFileDialog::getSaveFileUrl(parent_, caption, start, filterText(filters));
    if (url.isEmpty()) return std::nullopt;
    return url;
}

std::optional<QString> DesktopFileDialogs::openFolder(const QString& caption) {
    // The panel's own "create folder" button stays available.
    const QString path = QFileDialog::getExistingDirectory(parent_, caption, QString(), QFileDialog::ShowDirsOnly);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace kavren
