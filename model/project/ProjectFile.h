#pragma once

#include <string>
#include <string_view>

#include "model/core/Json.h"
#include "model/project/Project.h"

namespace kavren {

// Every failure to open a project file. It is also a json::ReadError with the reader's path and
// problem unchanged, so callers may catch either; a well-formed project of another format fails
// with the one message "This file is not a Kavren VFX project.".
class ProjectReadError : public json::ReadError {
public:
    explicit ProjectReadError(const std::string& message);
    explicit ProjectReadError(const json::ReadError& cause);

    std::string message() const { return what(); }

    friend bool operator==(const ProjectReadError& a, const ProjectReadError& b) {
        return a.message() == b.message();
    }
};

// The project file: one UTF-8 JSON object, pretty-printed with the keys of every object sorted.
namespace ProjectFile {

inline constexpr std::string_view notAProjectMessage = "This file is not a Kavren VFX project.";

// The file's bytes. Throws json::WriteError, and returns nothing, when the project holds a number
// that is not finite or text that is not UTF-8.
std::string data(const Project& project);

// The project in the bytes. Throws ProjectReadError when they are not JSON, a record is
// incomplete or mistyped at any depth, or "format" is not exactly "kavrenvfx". The version is not
// checked.
Project project(std::string_view bytes);

}  // namespace ProjectFile

}  // namespace kavren
