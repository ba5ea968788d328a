#pragma once

#include "app/state/FileDialogs.h"

#include <QSize>

class QWidget;

namespace kavren {

// The file panel's size on a screen whose free area is `available`: room for the places' names and
// every column, within nine tenths of the area; the roomy size when the area is unknown (empty).
QSize filePanelSize(const QSize& available);

// The toolkit's own modal file panels, parented to the main window when there is one.
class DesktopFileDialogs final : public FileDialogs {
public:
    explicit DesktopFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<QUrl> openFile(const QString& caption, const QStringList& filters) override;
    QList<QUrl> openFiles(const QString& caption, const QStringList& filters) override;
    std::optional<QUrl> saveFile(const QString& caption, const QStringList& filters,
                                 const QString& proposedName) override;
    std::optional<QString> openFolder(const QString& caption) override;

private:
    QWidget* parent_;
};

}  // namespace kavren
