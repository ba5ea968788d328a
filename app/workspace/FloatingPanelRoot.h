#pragma once

#include <QWidget>

#include "model/workspace/PanelID.h"

class QLabel;

namespace kavren {

class PanelBody;
class WorkspaceStore;

namespace floatingParts {

// The 26-high strip over a floating panel: its title on the header colour. Dragging it carries the
// panel like a tab, so it can be dropped back onto a group.
class FloatingHeader : public QWidget {
    Q_OBJECT

public:
    FloatingHeader(WorkspaceStore& store, PanelID panel, QWidget* parent);
    QLabel* title() const { return title_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    WorkspaceStore& store_;
    PanelID panel_;
    QLabel* title_;
    QPoint press_;
    bool pressed_ = false;
};

}  // namespace floatingParts

// The content of a floating panel window: the header over the panel's body.
class FloatingPanelRoot : public QWidget {
    Q_OBJECT

public:
    FloatingPanelRoot(WorkspaceStore& store, PanelID panel, QWidget* parent = nullptr);

    floatingParts::FloatingHeader* header() const { return header_; }
    PanelBody* body() const { return body_; }

private:
    floatingParts::FloatingHeader* header_;
    PanelBody* body_;
};

}  // namespace kavren
