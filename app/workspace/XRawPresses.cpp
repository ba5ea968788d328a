#include "app/workspace/XRawPresses.h"

#include <sys/uio.h>
#include <cstdlib>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace kavren::xraw {

namespace {

// From the XInput 2 protocol; its client library's headers are not among the build's packages.
constexpr std::uint8_t kSelectEvents = 46;  // XISelectEvents
constexpr std::uint16_t kAllMasterDevices = 1;
constexpr std::uint16_t kRawKeyPress = 13;
constexpr std::uint16_t kRawButtonPress = 15;

// xcb keeps the address as the key of its cache of the extension's answer: one for the process.
xcb_extension_t gInput = {"XInputExtension", 0};

// XISelectEvents with one mask of one word.
struct SelectRequest {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint16_t length = 0;
    std::uint32_t window = 0;
    std::uint16_t masks = 1;
    std::uint16_t pad = 0;
    std::uint16_t device = kAllMasterDevices;
    std::uint16_t maskWords = 1;
    std::uint32_t mask = (1u << kRawKeyPress) | (1u << kRawButtonPress);
};
static_assert(sizeof(SelectRequest) == 20);

// The head of a raw event as xcb hands it over.
struct RawEvent {
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t type;
    std::uint16_t device;
    std::uint32_t time;
    std::uint32_t detail;  // the key code or the button
};

}  // namespace

int selectRawPresses(xcb_connection_t* connection, std::uint32_t root) {
    if (!connection) return -1;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &gInput);
    if (!input || !input->present) return -1;
    SelectRequest request;
    request.window = root;
    // xcb fills in the request's major code, minor code and length, and needs two spare parts
    // before the first.
    iovec parts[3] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    const xcb_protocol_request_t protocol = {1, &gInput, kSelectEvents, 1};
    const xcb_void_cookie_t cookie = {xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &protocol)};
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        free(error);
        return -1;
    }
    return input->major_opcode;
}

bool isRawPress(const void* message, int extension) {
    if (extension < 0) return false;
    const auto* event = static_cast<const RawEvent*>(message);
    if ((event->responseType & 0x7f) != XCB_GE_GENERIC || event->extension != extension) return false;
    if (event->type == kRawKeyPress) return true;
    // Buttons 4 to 7 are the wheel's steps: scrolling is no choice of a window.
    return event->type == kRawButtonPress && (event->detail < 4 || event->detail > 7);
}

}  // namespace kavren::xraw
