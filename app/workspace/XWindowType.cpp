/*
 * Tags a Qt window on X11 with two EWMH window types. atomNamed interns each atom, and
 * markTornOffPanel replaces the window's _NET_WM_WINDOW_TYPE property with them. It does nothing
 * when not on the xcb platform or when any atom comes back as XCB_ATOM_NONE, and it flushes so the
 * request is sent at once.
 */
#include "app/workspace/XWindowType.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace kavren::xwindow {

std::uint32_t atomNamed(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom when needed; this waits for the reply,
    // which xcb allocates with malloc, hence std::free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void markTornOffPanel(QWidget& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    xcb_connection_t* connection = x11->connection();
    const std::array<xcb_atom_t, 2> types = {atomNamed(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                             atomNamed(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
    const xcb_atom_t property = atomNamed(connection, "_NET_WM_WINDOW_TYPE");
    if (property == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE) return;
    // Format 32 with two atoms; the order gives the preferred type first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property, XCB_ATOM_ATOM, 32,
                        std::uint32_t(types.size()), types.data());
    xcb_flush(connection);
}

}  // namespace kavren::xwindow
