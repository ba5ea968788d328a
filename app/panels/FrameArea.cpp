/*
 * Shows the composition frame in the viewer and turns mouse input on it into drags reported to the
 * state. FrameArea paints the viewer image fitted to the widget at the composition's aspect. When
 * the frame is drawn much smaller than the image, it reuses a downscaled copy. A GuideOverlay
 * sized to the same rectangle draws the grid, centre lines and safe margins from the preferences.
 * A left press inside the frame starts a drag whose moves and release are reported in frame
 * coordinates; a right-click opens the new-layer menu.
 */
#include "app/panels/FrameArea.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/controls/Theme.h"
#include "app/panels/GuideGeometry.h"
#include "app/panels/ViewerLayout.h"
#include "app/project/NewLayerMenu.h"
#include "app/settings/PreferencesStore.h"
#include "app/state/AppState.h"

namespace kavren {

GuideOverlay::GuideOverlay(QWidget* parent) : QWidget(parent) {
    // The overlay sits on top of the frame but lets every press through to FrameArea, which
    // handles the drags.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("guideOverlay"));
}

// The overlay keeps its own copy of the preferences and repaints with it.
void GuideOverlay::setPreferences(const AppPreferences& prefs) {
    prefs_ = prefs;
    update();
}

void GuideOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const QSizeF size = this->size();
    auto strokeLines = [&](const std::vector<QLineF>& lines, const StoredColor& colour, double width) {
        // One path, one stroke, however many lines.
        QPainterPath path;
        for (const QLineF& line : lines) {
            path.moveTo(line.p1());
            path.lineTo(line.p2());
        }
        p.strokePath(path, QPen(guides::drawColour(colour), width));
    };
    // The grid is stroked thinner than the centre guides, 0.5 against 1.
    if (prefs_.showGrid)
        strokeLines(guides::gridLines(size, prefs_.gridSpacingH, prefs_.gridSpacingV), prefs_.gridColor, 0.5);
    if (prefs_.showGuides) strokeLines(guides::centreLines(size), prefs_.guideColor, 1);
    if (prefs_.showSafeMargins) {
        p.setPen(QPen(guides::drawColour(prefs_.safeColor), 1));
        // Two rectangles, action-safe then title-safe, both in the safe-margin colour.
        p.drawRect(guides::safeRect(size, prefs_.actionSafe));
        p.drawRect(guides::safeRect(size, prefs_.titleSafe));
    }
}

FrameArea::FrameArea(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts, QWidget* parent)
    : QWidget(parent),
      state_(state),
      preferences_(preferences),
      overlay_(new GuideOverlay(this)),
      menu_(makeNewLayerMenu(state, shortcuts, this)) {
    setObjectName(QStringLiteral("viewerFrame"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    setToolTip(
        QStringLiteral("Right-click empty space to add a layer. Drag with the rectangle, ellipse, or pen tool "
                       "to draw on a shape layer."));
    connect(&state_, &AppState::changed, this, [this](AppState::Field field) {
        using F = AppState::Field;
        // frameRect depends on the active composition, so these changes re-place the overlay as
        // well as repaint the frame.
        if (field == F::viewerImage || field == F::activeCompID || field == F::project) {
            placeOverlay();
            update();
        }
    });
    // A preference change only re-places the overlay, which picks up the new settings; the frame
    // itself is not repainted.
    connect(&preferences_, &PreferencesStore::dataChanged, this, [this] { placeOverlay(); });
    placeOverlay();
}

QRectF FrameArea::frameRect() const {
    return viewerLayout::fittedRect(QSizeF(size()), viewerLayout::frameAspect(state_.activeComposition()));
}

void FrameArea::placeOverlay() {
    const AppPreferences& prefs = preferences_.data();
    // Present while any aid is on, with or without a frame image.
    overlay_->setVisible(guides::anyGuideOn(prefs));
    // The overlay covers exactly the fitted frame, so the guides are computed against the frame's
    // size and not the widget's.
    overlay_->setGeometry(frameRect().toAlignedRect());
    overlay_->setPreferences(prefs);
}

void FrameArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // This fill shows around the fitted frame and behind the placeholder text.
    p.fillRect(rect(), Theme::line());
    const QImage& image = state_.viewerImage();
    if (image.isNull()) {
        p.setPen(Theme::dim());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Open a composition to see the frame."));
        return;
    }
    const QRectF frame = frameRect();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is in device pixels, so on a high-density screen the copy matches the resolution
    // actually drawn.
    p.drawImage(frame, drawn(image, (frame.size() * devicePixelRatioF()).toSize()));
}

const QImage& FrameArea::drawn(const QImage& image, QSize target) {
    // QPainter's smooth drawing samples bilinearly, which aliases fine detail in a frame shrunk to
    // well under its size; an area-averaged copy, made once per frame and size, does not.
    if (target.isEmpty() || target.width() * 3 >= image.width() * 2) return image;
    // One copy is held, and it is rebuilt only when the image's cacheKey or the target size
    // changes.
    if (shownKey_ != image.cacheKey() || shown_.size() != target) {
        shown_ = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shownKey_ = image.cacheKey();
    }
    return shown_;
}

void FrameArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlay();
}

void FrameArea::mousePressEvent(QMouseEvent* event) {
    // Non-left presses, and any press while there is no image, go to default handling, so no drag
    // begins.
    if (event->button() != Qt::LeftButton || state_.viewerImage().isNull()) return QWidget::mousePressEvent(event);
    const QRectF frame = frameRect();
    if (!frame.contains(event->position())) return QWidget::mousePressEvent(event);
    // A press is a drag of no distance: it reports at once, so a click reaches the pen and the
    // selection as one change and one end.
    dragStart_ = viewerLayout::framePoint(event->position(), frame);
    state_.viewerDragChanged(*dragStart_, *dragStart_, frame.size());
}

void FrameArea::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a press inside the frame are not drags.
    if (!dragStart_) return QWidget::mouseMoveEvent(event);
    const QRectF frame = frameRect();
    state_.viewerDragChanged(viewerLayout::framePoint(event->position(), frame), *dragStart_, frame.size());
}

void FrameArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // The start is copied out before the drag is cleared, so the release is reported once and
    // later moves are ignored until the next press.
    const QPointF start = *dragStart_;
    dragStart_.reset();
    const QRectF frame = frameRect();
    state_.viewerDragEnded(viewerLayout::framePoint(event->position(), frame), start, frame.size());
}

void FrameArea::contextMenuEvent(QContextMenuEvent* event) {
    // Not exec(): the menu runs in the window's own event loop, as a right-click menu should.
    menu_->popup(event->globalPos());
}

}  // namespace kavren
