#include "app/shell/DesktopFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTreeView>

#include "app/settings/UserSettings.h"

namespace kavren {

QSize filePanelSize(const QSize& available) {
    const QSize roomy(880, 540);
    if (available.isEmpty()) return roomy;
    return roomy.boundedTo(available * 9 / 10);
}

QString filePanelStart(const QString& suggested, const QString& remembered, const QString& home,
                       const std::function<bool(const QString&)>& isFolder) {
    for (const QString& folder : {suggested, remembered, home})
        if (QDir::isAbsolutePath(folder) && isFolder(folder)) return QDir::cleanPath(folder);
    return QDir::rootPath();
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
// name proposed; never empty, since an empty start is the working directory. Returns the chosen files,
// none when the panel is cancelled.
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

// The folder that holds a chosen file; empty for a file that is not local.
QString folderOf(const QUrl& file) {
    const QString path = file.toLocalFile();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

}  // namespace

DesktopFileDialogs::DesktopFileDialogs(QWidget* parent, std::unique_ptr<QSettings> settings)
    : parent_(parent), settings_(std::move(settings)) {}

DesktopFileDialogs::~DesktopFileDialogs() = default;

QString DesktopFileDialogs::startFolder(const QString& suggested) const {
    QString remembered;
    if (settings_)
        if (const auto text = readSettingsText(*settings_, rememberedFolderKey))
            remembered = QString::fromStdString(*text);
    return filePanelStart(suggested, remembered, QDir::homePath(),
                          [](const QString& path) { return QFileInfo(path).isDir(); });
}

void DesktopFileDialogs::remember(const QString& folder) {
    // A folder that could not be stored is only not remembered: the choice itself stands.
    if (settings_ && !folder.isEmpty()) writeSettingsText(*settings_, rememberedFolderKey, folder.toStdString());
}

std::optional<QUrl> DesktopFileDialogs::openFile(const QString& caption, const QStringList& filters) {
    const std::optional<QUrl> file = onlyChoice(
        runPanel(parent_, caption, startFolder({}), filters, QFileDialog::ExistingFile, QFileDialog::AcceptOpen));
    if (file) remember(folderOf(*file));
    return file;
}

QList<QUrl> DesktopFileDialogs::openFiles(const QString& caption, const QStringList& filters) {
    const QList<QUrl> files =
        runPanel(parent_, caption, startFolder({}), filters, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
    // The panel shows one folder at a time, so every file chosen lies in the first one's.
    if (const auto first = onlyChoice(files)) remember(folderOf(*first));
    return files;
}

std::optional<QUrl> DesktopFileDialogs::saveFile(const QString& caption, const QStringList& filters,
                                                 const QString& proposedName) {
    // A name with a slash would be taken as a folder path; the proposal is a name only.
    QString name = proposedName;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const std::optional<QUrl> file = onlyChoice(runPanel(parent_, caption, QDir(startFolder({})).filePath(name),
                                                         filters, QFileDialog::AnyFile, QFileDialog::AcceptSave));
    if (file) remember(folderOf(*file));
    return file;
}

std::optional<QString> DesktopFileDialogs::openFolder(const QString& caption, const QString& suggested) {
    // The panel's own "create folder" button stays available.
    const std::optional<QUrl> folder = onlyChoice(
        runPanel(parent_, caption, startFolder(suggested), {}, QFileDialog::Directory, QFileDialog::AcceptOpen));
    if (!folder || folder->toLocalFile().isEmpty()) return std::nullopt;
    // The chosen folder itself, not the one it was chosen in: it is where the user means to keep
    // files, so the next panel opens among them.
    remember(folder->toLocalFile());
    return folder->toLocalFile();
}

}  // namespace kavren
