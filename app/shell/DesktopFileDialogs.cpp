#include "app/shell/DesktopFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace kavren {

QSize filePanelSize(const QSize& available) {
    const QSize roomy(880, 540);
    if (available.isEmpty()) return roomy;
    return roomy.boundedTo(available * 9 / 10);
}

namespace {

constexpr int kPlacesWidth = 180;

// Qt's panel keeps the column widths and the places' width it has for its own small size: the
// places get room for their names, and once a folder is read the size, kind and date columns get
// what their shown entries need and the names the rest. The parts are found by the names Qt's
// panel gives them; a panel without them keeps its own widths.
void giveRoom(QFileDialog& panel) {
    if (auto* split = panel.findChild<QSplitter*>(QStringLiteral("splitter")); split && split->count() == 2)
        split->setSizes({kPlacesWidth, panel.width() - kPlacesWidth});
    auto* details = panel.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = panel.findChild<QFileSystemModel*>();
    if (!details || !files) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
        QHeaderView* head = details->header();
        int others = 0;
        for (int column = 1; column < head->count(); ++column) {
            const int before = head->sectionSize(column);
            details->resizeColumnToContents(column);
            if (head->sectionSize(column) < before) head->resizeSection(column, before);
            others += head->sectionSize(column);
        }
        // The names take what is left.
        if (const int rest = details->viewport()->width() - others; rest > head->sectionSize(0))
            head->resizeSection(0, rest);
    });
}

// Runs the toolkit's own panel, never a desktop theme's (GTK's, which Debian installs beside Qt): that
// one is a window of another toolkit, which the keeper of the keys cannot see to give them back to
// the window the panel was opened from. `start` is a folder, or a file whose folder opens with its
// name proposed. Returns the chosen files, none when the panel is cancelled.
QList<QUrl> runPanel(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters,
                     QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
    QFileDialog panel(parent, caption, start, filters.join(QStringLiteral(";;")));
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    if (mode == QFileDialog::Directory) options |= QFileDialog::ShowDirsOnly;
    panel.setOptions(options);
    panel.setFileMode(mode);
    panel.setAcceptMode(accept);
    // Qt's own size cuts the places' names and the dates short.
    const QScreen* screen = parent ? parent->screen() : panel.screen();
    panel.resize(filePanelSize(screen ? screen->availableGeometry().size() : QSize()));
    giveRoom(panel);
    if (panel.exec() != QDialog::Accepted) return {};
    return panel.selectedUrls();
}

// The one file a panel that chooses one gave, none when it was cancelled.
std::optional<QUrl> onlyChoice(const QList<QUrl>& urls) {
    if (urls.isEmpty() || urls.front().isEmpty()) return std::nullopt;
    return urls.front();
}

}  // namespace

std::optional<QUrl> DesktopFileDialogs::openFile(const QString& caption, const QStringList& filters) {
    return onlyChoice(
        runPanel(parent_, caption, QString(), filters, QFileDialog::ExistingFile, QFileDialog::AcceptOpen));
}

QList<QUrl> DesktopFileDialogs::openFiles(const QString& caption, const QStringList& filters) {
    return runPanel(parent_, caption, QString(), filters, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

std::optional<QUrl> DesktopFileDialogs::saveFile(const QString& caption, const QStringList& filters,
                                                 const QString& proposedName) {
    // A name with a slash would be taken as a folder path; the proposal is a name only.
    QString name = proposedName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return onlyChoice(runPanel(parent_, caption, QDir::home().filePath(name), filters, QFileDialog::AnyFile,
                               QFileDialog::AcceptSave));
}

std::optional<QString> DesktopFileDialogs::openFolder(const QString& caption) {
    // The panel's own "create folder" button stays available.
    const std::optional<QUrl> folder =
        onlyChoice(runPanel(parent_, caption, QString(), {}, QFileDialog::Directory, QFileDialog::AcceptOpen));
    if (!folder || folder->toLocalFile().isEmpty()) return std::nullopt;
    return folder->toLocalFile();
}

}  // namespace kavren
