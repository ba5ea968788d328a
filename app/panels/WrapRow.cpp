#include "app/panels/WrapRow.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QLayout>
#include <QScrollBar>
#include <QWheelEvent>

namespace kavren {

// The strip's layout: its items placed by flow::place inside the margins. Hidden controls take no
// room.
class WrapRow::Layout : public QLayout {
public:
    Layout(QWidget* parent, QMargins margins, flow::Spacing spacing) : QLayout(parent), spacing_(spacing) {
        setContentsMargins(margins);
        // The row sets the strip's size; a minimum taken from the narrowest width would hold the
        // strip at its tallest.
        setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~Layout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = items_[std::size_t(index)];
        items_.erase(items_.begin() + index);
        if (rightFrom_ > std::size_t(index)) --rightFrom_;
        return item;
    }
    void markRightFrom() { rightFrom_ = items_.size(); }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const QMargins m = contentsMargins();
        return placement(width).height + m.top() + m.bottom();
    }
    // Everything on one line.
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        const Shown shown = this->shown();
        const flow::Placement one = flow::place(shown.sizes, QWIDGETSIZE_MAX, spacing_, shown.rightFrom);
        return {one.width + m.left() + m.right(), one.height + m.top() + m.bottom()};
    }
    QSize minimumSize() const override {
        const int width = narrowest();
        return {width, heightForWidth(width)};
    }
    // The width below which the widest control would overflow.
    int narrowest() const {
        const QMargins m = contentsMargins();
        return flow::narrowest(shown().sizes) + m.left() + m.right();
    }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const QRect inner = rect.marginsRemoved(contentsMargins());
        const Shown shown = this->shown();
        const flow::Placement p = flow::place(shown.sizes, inner.width(), spacing_, shown.rightFrom);
        for (std::size_t i = 0; i < shown.items.size(); ++i)
            shown.items[i]->setGeometry(p.items[i].translated(inner.topLeft()));
    }

private:
    struct Shown {
        std::vector<QLayoutItem*> items;
        std::vector<QSize> sizes;
        std::optional<std::size_t> rightFrom;
    };
    Shown shown() const {
        Shown out;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i == rightFrom_ && !out.rightFrom) out.rightFrom = out.items.size();
            if (items_[i]->isEmpty()) continue;
            out.items.push_back(items_[i]);
            out.sizes.push_back(items_[i]->sizeHint());
        }
        return out;
    }
    flow::Placement placement(int width) const {
        const QMargins m = contentsMargins();
        const Shown shown = this->shown();
        return flow::place(shown.sizes, width - m.left() - m.right(), spacing_, shown.rightFrom);
    }

    std::vector<QLayoutItem*> items_;
    flow::Spacing spacing_;
    std::size_t rightFrom_ = std::size_t(-1);
};

WrapRow::WrapRow(QMargins margins, flow::Spacing spacing, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row sizes its strip itself: as wide as the view, or as the widest control, and as high
    // as the lines need at that width.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    layout_ = new Layout(strip, margins, spacing);
    setWidget(strip);
    strip->setAutoFillBackground(false);  // the panel's colour shows through
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

WrapRow::~WrapRow() = default;

void WrapRow::addWidget(QWidget* widget) {
    layout_->addWidget(widget);
    fitStrip();
    updateGeometry();
}

void WrapRow::addStretch() { layout_->markRightFrom(); }

int WrapRow::stripWidth(int width) const { return std::max(width, layout_->narrowest()); }

int WrapRow::heightForWidth(int width) const { return layout_->heightForWidth(stripWidth(width)); }

QSize WrapRow::sizeHint() const {
    const int width = layout_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize WrapRow::minimumSizeHint() const { return {0, heightForWidth(0)}; }

void WrapRow::fitStrip() {
    const int width = stripWidth(viewport()->width());
    widget()->resize(width, layout_->heightForWidth(width));
}

void WrapRow::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitStrip();
}

void WrapRow::wheelEvent(QWheelEvent* event) {
    // A vertical wheel turn scrolls a row that scrolls sideways: it has nothing else to scroll.
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > bar->minimum()) {
        QCoreApplication::sendEvent(bar, event);
        return;
    }
    event->ignore();
}

bool WrapRow::eventFilter(QObject* watched, QEvent* event) {
    // A control changed its size (a title turned semibold, a readout grew): fit the strip again
    // and let the panel ask for the row's new height.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        fitStrip();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace kavren
