#pragma once

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace kavren::xwindow {

// The X atom of `name`, made when the server has none yet; 0 (XCB_ATOM_NONE) when the server does
// not answer.
std::uint32_t atomNamed(xcb_connection_t* connection, const char* name);

// Names `window` to the X window manager as a panel torn off the main window
// (_NET_WM_WINDOW_TYPE_TOOLBAR, then _NET_WM_WINDOW_TYPE_UTILITY for a manager that knows no
// toolbars) in place of the utility type alone that Qt gives a tool window. openbox offers to
// minimise a utility window from its title bar and window menu, and then minimises the main window
// with it; it heeds no Motif hint about minimising, only the type. A toolbar it neither offers to
// minimise nor minimises on request, and xfwm4 offers it no minimising either; both keep it titled,
// closable and resizable, in front of its main window. Call before the window first shows, since
// managers read the type when they take a window on; Qt writes it only when it makes the window or
// its flags change. Does nothing off X.
void markTornOffPanel(QWidget& window);

}  // namespace kavren::xwindow
