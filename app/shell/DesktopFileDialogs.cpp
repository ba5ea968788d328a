#include "app/shell/DesktopFileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace kavren {

namespace {

QString filterText(const QStringList& filters) { return filters.join(QStringLiteral(";;")); }

// Always the toolkit's own panel: a desktop theme's panel (GTK's, which Debian installs beside Qt)
// is a window of another toolkit, which the keeper of the keys cannot see to give them back to the
// window the panel was opened from.
constexpr QFileDialog::Options kOwnPanel = QFileDialog::DontUseNativeDialog;

}  // namespace

std::optional<QUrl> DesktopFileDialogs::openFile(const QString& caption, const QStringList& filters) {
    const QUrl url = QFileDialog::getOpenFileUrl(parent_, caption, QUrl(), filterText(filters), nullptr, kOwnPanel);
    if (url.isEmpty()) return std::nullopt;
    return url;
}

QList<QUrl> DesktopFileDialogs::openFiles(const QString& caption, const QStringList& filters) {
    return QFileDialog::getOpenFileUrls(parent_, caption, QUrl(), filterText(filters), nullptr, kOwnPanel);
}

std::optional<QUrl> DesktopFileDialogs::saveFile(const QString& caption, const QStringList& filters,
                                                 const QString& proposedName) {
    // A name with a slash would be taken as a folder path; the proposal is a name only.
    QString name = proposedName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QUrl start = QUrl::fromLocalFile(QDir::home().filePath(name));
    const QUrl url = QFileDialog::getSaveFileUrl(parent_, caption, start, filterText(filters), nullptr, kOwnPanel);
    if (url.isEmpty()) return std::nullopt;
    return url;
}

std::optional<QString> DesktopFileDialogs::openFolder(const QString& caption) {
    // The panel's own "create folder" button stays available.
    const QString path =
        QFileDialog::getExistingDirectory(parent_, caption, QString(), QFileDialog::ShowDirsOnly | kOwnPanel);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

}  // namespace kavren
