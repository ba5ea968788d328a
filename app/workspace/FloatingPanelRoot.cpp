/*
 * Builds a floating panel window's content as a fixed-height header over the panel's body. A left
 * press on the header is recorded, and a move far enough from that press hands the panel to
 * panelDrag::run, which carries it like a dragged tab.
 */
#include "app/workspace/FloatingPanelRoot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/workspace/DockGeometry.h"
#include "app/workspace/PanelBody.h"
#include "app/workspace/PanelDrag.h"
#include "app/workspace/PanelGroupActions.h"

namespace kavren {

namespace floatingParts {

FloatingHeader::FloatingHeader(WorkspaceStore& store, PanelID panel, QWidget* parent)
    : QWidget(parent), store_(store), panel_(panel) {
    setObjectName(QStringLiteral("floatingHeader"));
    setFixedHeight(dock::kFloatHeaderHeight);
    setToolTip(QStringLiteral("Drag this tab back onto a panel group to dock it."));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::header());
    palette.setColor(QPalette::WindowText, Theme::text());
    setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(dock::kTabPadding, 0, dock::kTabPadding, 0);
    title_ = new QLabel(panelGroup::panelTitle(panel), this);
    QFont font = QApplication::font();
    font.setPixelSize(11);  // points are device-independent pixels
    font.setWeight(QFont::DemiBold);
    title_->setFont(font);
    row->addWidget(title_);
    row->addStretch(1);
}

void FloatingHeader::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the flag, so only a left press can start a drag.
    pressed_ = event->button() == Qt::LeftButton;
    press_ = event->position().toPoint();
}

void FloatingHeader::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    // Small moves below panelDrag's threshold are ignored, so an ordinary click never starts a
    // drag.
    if (!panelDrag::farEnough(press_, event->position().toPoint())) return;
    // Cleared first so that one press starts at most one drag, even if more move events arrive.
    pressed_ = false;
    // The drag is given the whole floating window's size, not the header's.
    panelDrag::run(this, store_, panel_, window()->size());
}

}  // namespace floatingParts

FloatingPanelRoot::FloatingPanelRoot(WorkspaceStore& store, PanelID panel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("floatingRoot"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new floatingParts::FloatingHeader(store, panel, this);
    body_ = new PanelBody(panel, this);
    column->addWidget(header_);
    // A stretch of 1 gives the body all spare height, while the header keeps its fixed height.
    column->addWidget(body_, 1);
}

}  // namespace kavren
