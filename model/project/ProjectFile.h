#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/core/Json.h"
#include "model/project/Project.h"

namespace kavren {

// Every failure to open a project file. It is also a json::ReadError with the reader's path and
// problem unchanged, so callers may catch either; a well-formed project of another format, and a
// file that is not text at all (a movie, an image), fail with the one message "This file is not a
// Kavren VFX project.".
class ProjectReadError : public json::ReadError {
public:
    explicit ProjectReadError(const std::string& message);
    explicit ProjectReadError(const json::ReadError& cause);

    std::string message() const { return what(); }

    friend bool operator==(const ProjectReadError& a, const ProjectReadError& b) { return a.message() == b.message(); }
};

// The project file: one UTF-8 JSON object, pretty-printed with the keys of every object sorted.
namespace ProjectFile {

inline constexpr std::string_view notAProjectMessage = "This file is not a Kavren VFX project.";

// The largest project file that is read: 512 MiB. Its tree alone takes many times its size in
// memory (a million layers are about 1 GB of text), so larger files are refused before reading.
inline constexpr std::uint64_t maxFileBytes = std::uint64_t{512} << 20;
inline constexpr std::string_view tooLargeMessage =
    "This file is larger than 512 MiB, the most a Kavren VFX project may be.";
inline constexpr std::string_view unreadableMessage = "This file cannot be opened for reading.";
inline constexpr std::string_view outOfMemoryMessage = json::outOfMemoryMessage;

// The file's bytes. Throws json::WriteError, and returns nothing, when the project holds a number
// that is not finite or text that is not UTF-8.
std::string data(const Project& project);

// The project in the bytes. Throws ProjectReadError when they are more than maxFileBytes, are not
// text (text::looksLikeText), are not UTF-8 JSON, a record is incomplete or mistyped at any depth,
// memory runs out, or "format" is not exactly "kavrenvfx". The version is not checked.
Project project(std::string_view bytes);

// The reason a read failed, as a sentence for the person who chose the file: the reader's own
// sentence when it has one, else the problem with the place it lies in words ("composition 2,
// layer 1, “opacity”: expected a number, found text").
std::string readableReason(const json::ReadError& error);

// The project in the file at `path`. Throws ProjectReadError when the file cannot be read, when it
// is larger than maxFileBytes (without reading it), and as project() does.
Project read(const std::filesystem::path& path);

}  // namespace ProjectFile

}  // namespace kavren
