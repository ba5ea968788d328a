#pragma once

#include "app/state/FileDialogs.h"

#include <functional>
#include <memory>

#include <QSize>

class QSettings;
class QWidget;

namespace kavren {

// The file panel's size on a screen whose free area is `available`: room for the places' names and
// every column, within nine tenths of the area; the roomy size when the area is unknown (empty).
QSize filePanelSize(const QSize& available);

// The folder a file panel opens in: `suggested` when it names an existing folder, else
// `remembered` (the folder of the last choice made in any panel) when it still names one, else
// `home`, else the root folder. `isFolder` answers whether an absolute path names an existing
// folder. A relative path is never taken: it would name a folder of the working directory, which
// means nothing to the user. The answer is a clean absolute path.
QString filePanelStart(const QString& suggested, const QString& remembered, const QString& home,
                       const std::function<bool(const QString&)>& isFolder);

// The toolkit's own modal file panels, parented to the main window when there is one. Every panel
// opens where filePanelStart says, and each confirmed choice records its folder in `settings` (the
// user settings), so the next panel, in this run or a later one, opens there. Without settings
// nothing is remembered.
class DesktopFileDialogs final : public FileDialogs {
public:
    DesktopFileDialogs(QWidget* parent, std::unique_ptr<QSettings> settings);
    ~DesktopFileDialogs() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<QUrl> openFile(const QString& caption, const QStringList& filters) override;
    QList<QUrl> openFiles(const QString& caption, const QStringList& filters) override;
    std::optional<QUrl> saveFile(const QString& caption, const QStringList& filters,
                                 const QString& proposedName) override;
    std::optional<QString> openFolder(const QString& caption, const QString& suggested) override;

    // The user settings' key of the remembered folder.
    static constexpr const char* rememberedFolderKey = "KavrenVFX.filePanelFolder";

private:
    QString startFolder(const QString& suggested) const;
    void remember(const QString& folder);

    QWidget* parent_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace kavren
