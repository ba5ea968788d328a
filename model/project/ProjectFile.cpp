#include "model/project/ProjectFile.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "model/core/JsonSetAside.h"
#include "model/core/JsonWriter.h"
#include "model/core/TextSniff.h"

namespace kavren {

ProjectReadError::ProjectReadError(const std::string& message) : json::ReadError({}, message) {}

ProjectReadError::ProjectReadError(const json::ReadError& cause) : json::ReadError(cause) {}

namespace ProjectFile {

namespace {

// A parsed tree, freed without allocating however the read ends: the tree of a huge file may be
// what used up the memory.
struct Tree {
    Json json;
    ~Tree() { json::release(json); }
};

// The lists of the file whose entries a person knows by a name, with that name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kListNouns{{
    {"compositions", "composition"},
    {"layers", "layer"},
    {"footage", "footage item"},
    {"bins", "folder"},
    {"renderQueue", "render-queue entry"},
    {"masks", "mask"},
    {"effects", "effect"},
    {"markers", "marker"},
    {"keyframes", "key"},
    {"points", "point"},
    {"animators", "text animator"},
    {"items", "shape item"},
}};

// One step of a reader's path ("layers[2]" or "opacity") in words: "layer 3" or "“opacity”".
std::string placeWords(std::string_view step) {
    const auto bracket = step.find('[');
    if (bracket != std::string_view::npos && step.back() == ']') {
        const std::string_view list = step.substr(0, bracket);
        const std::string_view digits = step.substr(bracket + 1, step.size() - bracket - 2);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        for (const auto& [name, noun] : kListNouns)
            if (name == list && ec == std::errc() && end == digits.data() + digits.size() && digits.size() < 19)
                return std::string(noun) + " " + std::to_string(index + 1);
    }
    return "\u201C" + std::string(step) + "\u201D";
}

}  // namespace

std::string readableReason(const json::ReadError& error) {
    std::string problem = error.problem();
    if (problem.empty()) problem = "the file could not be read";
    if (problem.back() != '.') problem += '.';
    if (error.path().empty()) {
        // The reader's sentences start with a capital; its fragments name what a record lacked.
        if (std::isupper(static_cast<unsigned char>(problem.front()))) return problem;
        return "This file holds no Kavren VFX project: " + problem;
    }
    // "compositions[0].layers[2]" is split at the dots; a list's index stays with its name.
    std::string place;
    std::string_view rest = error.path();
    while (!rest.empty()) {
        const auto dot = rest.find('.');
        if (!place.empty()) place += ", ";
        place += placeWords(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    return "The project\u2019s data is incomplete or mistyped at " + place + ": " + problem;
}

namespace {

// A generous guess at the text's size. Growing a string of many megabytes copies it into fresh
// pages again and again, which cost more than the writing itself; room reserved but never
// written takes no memory.
std::size_t expectedBytes(const Project& project) {
    std::size_t layers = 0;
    for (const auto& comp : project.compositions) layers += comp.layers.size();
    const std::size_t records = project.footage.size() + project.renderQueue.size() + project.bins.size();
    return (std::size_t{64} << 10) + layers * (std::size_t{12} << 10) + records * 1024;
}

}  // namespace

std::string data(const Project& project) {
    // Streamed from the records: building the whole tree first took most of a save.
    json::TextWriter out;
    out.reserve(expectedBytes(project));
    json::Codec<Project>::write(out, project);
    return out.take();
}

namespace {

constexpr std::string_view kCompositions = "compositions";

// The project with each composition parsed, decoded and its tree freed in turn (see
// JsonSetAside.h). None for any text that does not read cleanly this way; the reading of the whole
// tree then names the fault, so that a faulty file reads the same whichever way it came.
std::optional<Project> readByComposition(std::string_view bytes) {
    std::vector<std::string_view> texts;
    try {
        Tree rest;
        if (!json::parseSettingAside(bytes, kCompositions, rest.json, texts)) return std::nullopt;
        std::vector<Composition> compositions;
        compositions.reserve(texts.size());
        for (const std::string_view text : texts) {
            Tree tree;
            if (!json::parseItem(text, 2, tree.json)) return std::nullopt;
            compositions.push_back(Composition::fromJson(tree.json));
        }
        Project p = Project::fromJson(rest.json);
        p.compositions = std::move(compositions);
        return p;
    } catch (...) {
        // A fault of the records, or memory running out: read again the whole way, which names it.
        return std::nullopt;
    }
}

}  // namespace

Project project(std::string_view bytes) {
    if (bytes.size() > maxFileBytes) throw ProjectReadError(std::string(tooLargeMessage));
    std::optional<Project> read = readByComposition(bytes);
    if (read && read->format == Project::formatTag) return std::move(*read);
    read.reset();
    // A movie or an image chosen by mistake: what the JSON reader would say of its bytes ("UTF-32
    // text") means nothing to the person who chose it.
    if (!text::looksLikeText(bytes)) throw ProjectReadError(std::string(notAProjectMessage));
    Project p;
    try {
        Tree tree;
        tree.json = json::parse(bytes);
        p = Project::fromJson(tree.json);
    } catch (const json::ReadError& e) {
        throw ProjectReadError(e);
    } catch (const std::bad_alloc&) {
        throw ProjectReadError(std::string(outOfMemoryMessage));
    }
    // Checked only after a successful read, so another kind of JSON file usually fails above.
    if (p.format != Project::formatTag) throw ProjectReadError(std::string(notAProjectMessage));
    return p;
}

Project read(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ProjectReadError(std::string(unreadableMessage));
    if (size > maxFileBytes) throw ProjectReadError(std::string(tooLargeMessage));
    // Not zeroed first: the read overwrites it, and clearing megabytes of fresh pages costs as
    // much as reading them.
    std::unique_ptr<char[]> bytes;
    try {
        bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw ProjectReadError(std::string(outOfMemoryMessage));
    }
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    // A file that changed size while read is read as far as it goes: the reader then judges it.
    if (!in && !in.eof()) throw ProjectReadError(std::string(unreadableMessage));
    return project(std::string_view(bytes.get(), static_cast<std::size_t>(in.gcount())));
}

}  // namespace ProjectFile

}  // namespace kavren
