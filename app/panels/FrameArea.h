#pragma once

#include <optional>

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "app/settings/AppPreferences.h"

class QMenu;

namespace kavren {

class AppState;
class PreferencesStore;
class ShortcutStore;

// The composition aids over the fitted frame: grid, centre lines and safe frames, each while its
// preference is on. Takes no input: presses fall through to the frame below.
class GuideOverlay : public QWidget {
    Q_OBJECT

public:
    explicit GuideOverlay(QWidget* parent = nullptr);
    void setPreferences(const AppPreferences& prefs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppPreferences prefs_;
};

// The viewer's frame: the last rendered frame stretched into the fitted rectangle on the line
// colour, the guide overlay over it, the "New" layer menu on a right click, and the drags of the
// current tool, in points from the frame's top-left corner.
class FrameArea : public QWidget {
    Q_OBJECT

public:
    FrameArea(AppState& state, PreferencesStore& preferences, ShortcutStore& shortcuts, QWidget* parent = nullptr);

    // The fitted frame in this widget's coordinates.
    QRectF frameRect() const;
    GuideOverlay* overlay() const { return overlay_; }
    QMenu* contextMenu() const { return menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeOverlay();
    // The frame as drawn into `target` device pixels.
    const QImage& drawn(const QImage& image, QSize target);

    AppState& state_;
    PreferencesStore& preferences_;
    GuideOverlay* overlay_;
    QMenu* menu_;
    // Where the drag in progress began, in frame points; none between drags.
    std::optional<QPointF> dragStart_;
    // The last frame's shrunk copy and the frame it was made from.
    QImage shown_;
    qint64 shownKey_ = 0;
};

}  // namespace kavren
