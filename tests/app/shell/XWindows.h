#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kavren::testing {

// The X server's own account of the top-level windows, read through xprop and xwininfo as another
// program on the desktop would see them, under a window manager or without one. Windows are named
// by their X id as xprop writes it ("0x1c00007").
struct XWindow {
    QString id;
    QString title;
};

// The window manager the test runs under ("openbox", "xfwm4"), or empty on the bare server.
QString windowManager();

// The titled client windows that are shown (mapped), frontmost first: the manager's
// _NET_CLIENT_LIST_STACKING where it sets one, else the root window's children.
std::vector<XWindow> xStacking();
QStringList xStackingTitles();
std::optional<XWindow> xWindowTitled(const QString& title);
// Whether the shown window titled `front` lies above every shown window titled by `behind`.
bool xInFront(const QString& front, bool (*behind)(const QString& title));

// The manager's active window (_NET_ACTIVE_WINDOW), or empty without one.
QString xActiveWindow();
// The window's title (_NET_WM_NAME, else WM_NAME), or empty.
QString xTitle(const QString& id);
// WM_TRANSIENT_FOR, or empty when the window has none.
QString xTransientFor(const QString& id);
// _NET_WM_WINDOW_TYPE's atoms, the preferred first.
QStringList xWindowTypes(const QString& id);
// The manager's account of what may be done to the window (_NET_WM_ALLOWED_ACTIONS), none before
// it has taken the window on or without a manager.
QStringList xAllowedActions(const QString& id);
// The window's _MOTIF_WM_HINTS: what it asks a manager to draw and offer.
struct MotifHints {
    static constexpr quint32 kFunctionsGiven = 1, kDecorationsGiven = 2;
    static constexpr quint32 kAll = 1, kResize = 2, kMove = 4, kMinimise = 8, kMaximise = 16, kClose = 32;
    static constexpr quint32 kBorder = 2, kTitle = 8, kMinimiseButton = 32, kMaximiseButton = 64;
    quint32 flags = 0;
    quint32 functions = 0;
    quint32 decorations = 0;
};
std::optional<MotifHints> xMotifHints(const QString& id);
// The manager's frame around the window (_NET_FRAME_EXTENTS), none without a manager.
QMargins xFrameExtents(const QString& id);
// The window's content rectangle on the screen.
QRect xGeometry(const QString& id);
bool xShown(const QString& id);

}  // namespace kavren::testing
