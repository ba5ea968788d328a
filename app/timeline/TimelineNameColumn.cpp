/*
 * Builds the timeline's name column: a LayerRow per layer row of the layout, a property-row widget
 * per lane row, and the head's menu and help. Each LayerRow keeps only its layer's ID and looks
 * the layer up in the active composition whenever it paints, hit-tests or shows help, so it never
 * holds a stale copy. A click is resolved through rowItemAt and becomes one AppState command.
 * NameColumn::setRows replaces every row widget when the layout changes, and NameHead passes its
 * right-click to the column so both show the same head menu.
 */
#include "app/timeline/TimelineNameColumn.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/project/NewLayerMenu.h"
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"
#include "app/timeline/TimelineGlyphs.h"
#include "app/timeline/TimelineMetrics.h"
#include "app/timeline/TimelineRowWidgets.h"

namespace kavren::timeline {

namespace {

// Fixes the size at 11 pixels on a copy of the base font; painting and nameWidth both go through
// fontMetrics(), so they measure in this same font.
QFont rowFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

// The pick whip's face: a link, lit when the layer has a parent.
class PickWhipButton : public QToolButton {
public:
    // Keeps the row rather than a layer, so each paint reads the layer afresh; the row is also the
    // button's Qt parent, so the button is deleted with it.
    PickWhipButton(const LayerRow& row, QWidget* parent) : QToolButton(parent), row_(row) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Layer* layer = row_.layer();
        // A row whose layer is gone paints as unlinked.
        const bool linked = layer && layer->parentID;
        paintLinkGlyph(p, QRectF(rect()), linked, linked ? Theme::accent() : switchColour(false, Theme::accent()));
    }

private:
    const LayerRow& row_;
};

}  // namespace

LayerRow::LayerRow(AppState& state, const Uuid& layerID, QWidget* parent)
    : QWidget(parent), state_(state), layerID_(layerID), pickWhip_(new PickWhipButton(*this, this)) {
    setObjectName(QStringLiteral("layerRow"));
    setFont(rowFont(font()));
    // Placed once with a name width of 0; nothing in the row places the button again.
    pickWhip_->setGeometry(rowItemRect({RowItem::pickWhip}, 0));
    // InstantPopup opens the menu on press, so the button needs no clicked handler of its own.
    pickWhip_->setPopupMode(QToolButton::InstantPopup);
    pickWhip_->setAutoRaise(true);
    // Built from a default Layer, so this text does not depend on the row's layer.
    pickWhip_->setToolTip(rowItemHelp({RowItem::pickWhip}, Layer{}));
    auto* menu = new QMenu(pickWhip_);
    menu->setToolTipsVisible(true);
    pickWhip_->setMenu(menu);
    // Read afresh when it opens: the stack and the names may have changed since the row was made.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        // Cleared on every opening, so actions from an earlier opening, and their connections, do
        // not pile up.
        menu->clear();
        const Composition* comp = state_.activeComposition();
        // With no active composition the menu opens empty.
        if (!comp) return;
        for (const ParentChoice& choice : parentChoices(*comp, layerID_)) {
            QAction* action = menu->addAction(choice.title);
            action->setToolTip(choice.help);
            // The parent ID is copied into the slot, so it outlives the list of choices; with the
            // row as context, the connection ends when the row is deleted.
            const auto parent = choice.parentID;
            QObject::connect(action, &QAction::triggered, this, [this, parent] { state_.setParent(parent, layerID_); });
        }
    });
}

// Linear search by ID. The pointer points into comp->layers and is valid only until that vector
// changes, so callers use it at once and do not keep it.
const Layer* LayerRow::layer() const {
    const Composition* comp = state_.activeComposition();
    if (!comp) return nullptr;
    for (const Layer& l : comp->layers)
        if (l.id == layerID_) return &l;
    return nullptr;
}

// Width of the whole, unelided name, or 0 once the layer is gone. Passing it to rowItemRect and
// rowItemAt lets painting, clicks and tooltips work from the same width.
int LayerRow::nameWidth() const {
    const Layer* l = layer();
    return l ? fontMetrics().horizontalAdvance(QString::fromStdString(l->name)) : 0;
}

QRect LayerRow::itemRect(const RowHit& item) const { return rowItemRect(item, nameWidth()); }

// Paints the highlight, the twirl, the switches, the label chip and the name, in that order;
// nothing is drawn once the layer is gone.
void LayerRow::paintEvent(QPaintEvent*) {
    const Layer* l = layer();
    if (!l) return;
    QPainter p(this);
    if (state_.primaryLayerID() == layerID_) {
        QColor highlight = Theme::accent();
        // A 16% accent wash marks the primary layer and leaves the glyphs drawn after it readable.
        highlight.setAlphaF(0.16f);
        p.fillRect(rect(), highlight);
    }
    const bool open = state_.expandedLayerIDs().contains(layerID_);
    paintTwirl(p, QRectF(itemRect({RowItem::twirl})), open, switchColour(open, Theme::accent()));
    const auto& switches = rowSwitches();
    // i is also the RowHit's switchIndex, so the switch painted at a place and the one click()
    // toggles there are the same entry of rowSwitches().
    for (int i = 0; i < int(switches.size()); ++i) {
        const bool on = layerSwitchValue(*l, switches[std::size_t(i)].which);
        const QColor tint = switches[std::size_t(i)].soloTint ? Theme::solo() : Theme::accent();
        paintSwitchGlyph(p, QRectF(itemRect({RowItem::layerSwitch, i})), switches[std::size_t(i)].which, on,
                         switchColour(on, tint));
    }
    const QRectF chipFrame(itemRect({RowItem::label}));
    const RGBA c = state_.preferenceStore().labelColor(l->label);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(float(c.r), float(c.g), float(c.b)));
    // A 10×10 chip centred in the label item: a centre at (x, 12) gives the square from (x−5, 7)
    // to (x+5, 17).
    p.drawRoundedRect(QRectF(chipFrame.center() - QPointF(5, 5), QSizeF(10, 10)), 1, 1);
    // A hidden layer's name is drawn dimmed.
    p.setPen(l->visible ? Theme::text() : Theme::dim());
    const QRect nameRect = itemRect({RowItem::name});
    // The rect is widened by a column's width so drawText does not clip; the elide width bounds
    // the text instead. A name starting at 300 gets 520 − kRowPadding − 300 pixels.
    p.drawText(nameRect.adjusted(0, 0, kNameColumnWidth, 0), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(QString::fromStdString(l->name), Qt::ElideRight,
                                        kNameColumnWidth - kRowPadding - nameRect.left()));
}

void LayerRow::mousePressEvent(QMouseEvent* event) {
    // Only left presses act; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press that hits no item does nothing.
    if (const auto hit = rowItemAt(event->position().x(), event->position().y(), nameWidth()))
        click(*hit, event->modifiers().testFlag(Qt::ShiftModifier));
}

void LayerRow::click(const RowHit& hit, bool shift) {
    switch (hit.item) {
    case RowItem::twirl: state_.toggleExpanded(layerID_); break;
    case RowItem::layerSwitch:
        // at() throws on a switch index outside rowSwitches() instead of reading past its end.
        state_.toggleSwitch(rowSwitches().at(std::size_t(hit.switchIndex)).which, layerID_);
        break;
    case RowItem::label: state_.cycleLabel(layerID_); break;
    // Opens the same menu as the button, so aboutToShow refills it first.
    case RowItem::pickWhip: pickWhip_->showMenu(); break;
    case RowItem::name:
        if (const Layer* l = layer()) {
            // When nameClick gives a status message, that message is shown and the selection stays
            // as it is; otherwise the layer is selected, added to the selection when
            // outcome.additive is set.
            const NameClick outcome = nameClick(*l, shift);
            if (outcome.status)
                state_.setStatus(*outcome.status);
            else
                state_.select(layerID_, outcome.additive);
        }
        break;
    }
}

// The tooltip follows the item under the pointer, so each switch has its own help; the event is
// consumed either way.
bool LayerRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Layer* l = layer();
        const auto hit = rowItemAt(help->pos().x(), help->pos().y(), nameWidth());
        // Hidden between items or once the layer is gone, so an earlier item's tip does not
        // linger.
        if (l && hit)
            QToolTip::showText(help->globalPos(), rowItemHelp(*hit, *l), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

QMenu* LayerRow::makeContextMenu() {
    auto* menu = new QMenu;
    menu->setToolTipsVisible(true);
    const ShortcutStore& keys = state_.shortcutStore();
    struct Item {
        QString title;
        QString help;
        std::function<void(AppState&)> run;
    };
    const std::vector<Item> items{
        {QStringLiteral("Duplicate"), Tips::text(QStringLiteral("Duplicate this layer"), CommandID::duplicate, keys),
         [](AppState& s) { s.duplicateSelected(); }},
        {QStringLiteral("Move Up"), QStringLiteral("Move Up: stack this layer higher"),
         [](AppState& s) { s.moveSelected(-1); }},
        {QStringLiteral("Move Down"), QStringLiteral("Move Down: stack this layer lower"),
         [](AppState& s) { s.moveSelected(1); }},
        {QStringLiteral("Precompose"),
         Tips::text(QStringLiteral("Precompose the selected layers"), CommandID::precompose, keys),
         [](AppState& s) { s.precomposeSelected(); }},
        {QStringLiteral("Delete"),
         Tips::text(QStringLiteral("Delete the selected layers"), CommandID::deleteLayer, keys),
         [](AppState& s) { s.deleteSelectedLayers(); }},
    };
    for (const Item& item : items) {
        QAction* action = menu->addAction(item.title);
        action->setToolTip(item.help);
        // The row's layer alone becomes the selection first, so Delete on an unselected row
        // deletes that row, not the earlier selection.
        QObject::connect(action, &QAction::triggered, menu, [this, run = item.run] {
            // Each slot holds its own copy of run, because the items vector is gone once the menu
            // is built.
            state_.select(layerID_, false);
            run(state_);
        });
    }
    menu->addSeparator();
    // The new-layer submenu has this menu as its parent and is deleted with it.
    menu->addMenu(makeNewLayerMenu(state_, state_.shortcutStore(), menu));
    return menu;
}

void LayerRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    // A fresh menu is built for every right-click and freed when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

NameColumn::NameColumn(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setFixedWidth(kNameColumnWidth);
    // Fills the panel colour wherever no row widget covers the column.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel());
    setPalette(palette);
}

void NameColumn::setRows(const std::vector<TimelineRow>& rows) {
    // Later, not now: the twirl that changed the layout may be the row handling its own click.
    for (QWidget* w : widgets_) {
        // Hidden at once, so the old rows disappear now even though they are deleted only when
        // control returns to the event loop.
        w->hide();
        w->deleteLater();
    }
    widgets_.clear();
    for (const TimelineRow& row : rows) {
        // Layer rows are built here. Every other kind goes to makePropertyRow through *row.lane,
        // so those rows must carry a lane.
        QWidget* w = row.kind == TimelineRow::Kind::layer ? new LayerRow(state_, row.layerID, this)
                                                          : makePropertyRow(state_, row.layerID, *row.lane, this);
        // Each row sits at its layout y and spans the column's width, level with the time column's
        // row at the same y.
        w->setGeometry(0, row.y, kNameColumnWidth, row.height);
        w->show();
        widgets_.push_back(w);
    }
    setFixedHeight(columnHeight(rows));
}

// Property rows fail the dynamic_cast and are skipped. Returns null when no row has that layer,
// for instance after a setRows that dropped it.
LayerRow* NameColumn::layerRow(const Uuid& layerID) const {
    for (QWidget* w : widgets_)
        if (auto* row = dynamic_cast<LayerRow*>(w); row && row->layerID() == layerID) return row;
    return nullptr;
}

QMenu* NameColumn::makeHeadMenu() {
    auto* menu = new QMenu;
    menu->addMenu(makeNewLayerMenu(state_, state_.shortcutStore(), menu));
    return menu;
}

namespace {

// A function-local static, built on first use, shared by the column's tooltip and the head's.
const QString& headHelp() {
    static const QString help = QStringLiteral("Right-click to add a layer");
    return help;
}

// Used by both the column and the head, so a right-click on either gives the same menu, freed when
// it closes.
void popUpHeadMenu(NameColumn& column, const QPoint& globalPos) {
    QMenu* menu = column.makeHeadMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

}  // namespace

void NameColumn::contextMenuEvent(QContextMenuEvent* event) {
    // Rows take their own right-clicks; what reaches the column is the head or the blank below.
    popUpHeadMenu(*this, event->globalPos());
}

bool NameColumn::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Help appears only over the head strip; the blank area below hides any tip.
        if (help->pos().y() < kHeadHeight)
            QToolTip::showText(help->globalPos(), headHelp(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// Sized like the column's head and holding a reference to the column, whose head menu it opens.
NameHead::NameHead(NameColumn& column, QWidget* parent) : QWidget(parent), column_(column) {
    setObjectName(QStringLiteral("nameHead"));
    setFixedSize(kNameColumnWidth, kHeadHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel());
    setPalette(palette);
    setToolTip(headHelp());
}

void NameHead::contextMenuEvent(QContextMenuEvent* event) { popUpHeadMenu(column_, event->globalPos()); }

}  // namespace kavren::timeline
