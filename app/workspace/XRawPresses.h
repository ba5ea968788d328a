#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace kavren::xraw {

// Asks the X server to send `connection` the raw key presses and pointer-button presses of every
// master device, as XInput 2 reports them on the root window `root`. A client that announced
// XInput 2.1 or later (Qt announces 2.2 on its connection) gets them whoever holds a grab, so a
// click on a window manager's title bar is seen too. Returns the extension's major opcode, or -1
// where the server has no XInput 2 or refuses.
int selectRawPresses(xcb_connection_t* connection, std::uint32_t root);

// Whether `event`, as a native event filter receives it, is one of those presses: a key, or a
// pointer button other than a wheel step. `extension` is what `selectRawPresses` returned.
bool isRawPress(const void* event, int extension);

}  // namespace kavren::xraw
