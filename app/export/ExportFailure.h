#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kavren {

// The movie export's error: `message` is the complete sentence shown to the user. Callers tell it
// apart from every other exception an export may let through (which deserve a message of their own).
struct ExportFailure : std::exception {
    std::string message;

    explicit ExportFailure(std::string_view text) : message(text) {}
    const char* what() const noexcept override { return message.c_str(); }
};

}  // namespace kavren
