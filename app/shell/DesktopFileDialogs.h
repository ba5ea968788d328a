#pragma once

#include "app/state/FileDialogs.h"

class QWidget;

namespace kavren {

// The toolkit's modal file panels, parented to the main window when there is one.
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
