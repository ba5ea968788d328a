/*
 * Implements the JSON layer's out-of-line parts: strict scalar readers, the keyed lookup behind
 * Fields, the placement of values while a TreeWriter builds a tree, checked text output, and
 * freeing a tree without allocating. Readers throw ReadError with an empty path through fail().
 * readAs and the container codecs then add keys and "[index]" steps through within() as the error
 * passes up. Output checks the whole tree for non-finite numbers before dumping, so a WriteError
 * is thrown before any text is returned.
 */
#include "model/core/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace kavren::json {

namespace {

// Uses an explicit stack instead of recursion, so a deep tree uses heap memory rather than call
// stack. Visiting order does not matter, because the first non-finite float throws.
void checkFinite(const Json& j) {
    // Iterative: a tree handed to us may be deep.
    std::vector<const Json*> stack{&j};
    while (!stack.empty()) {
        const Json* node = stack.back();
        stack.pop_back();
        if (node->is_number_float()) {
            requireFinite(node->get<double>());
        } else if (node->is_structured()) {
            for (const auto& child : *node) stack.push_back(&child);
        }
    }
}

}  // namespace

ReadError::ReadError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

// Builds the path from the outside in. For example, path "[2].opacity" within "layers" gets no
// dot, because the path starts with '[', and becomes "layers[2].opacity".
ReadError ReadError::within(std::string_view prefix) const {
    std::string joined(prefix);
    if (!path_.empty()) {
        if (path_.front() != '[') joined += '.';
        joined += path_;
    }
    return ReadError(std::move(joined), problem_);
}

std::string typeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    // Signed, unsigned and floating numbers all end up here.
    default: return "a number";
    }
}

// The path starts empty; readAs, required and the array and map codecs add to it as the error
// passes through them.
void fail(std::string problem) { throw ReadError({}, std::move(problem)); }

void requireObject(const Json& j) {
    if (!j.is_object()) fail("expected an object, found " + typeName(j));
}

void requireArray(const Json& j) {
    if (!j.is_array()) fail("expected an array, found " + typeName(j));
}

void requireFinite(double v) {
    if (!std::isfinite(v)) throw WriteError("The project holds a number that is not finite and cannot be saved.");
}

// Accepts any of the library's number kinds, including integers, which read as doubles.
double Codec<double>::read(const Json& j) {
    if (!j.is_number()) fail("expected a number, found " + typeName(j));
    return j.get<double>();
}

Json Codec<double>::write(double v) {
    requireFinite(v);
    return v;
}

void Codec<double>::write(Writer& out, double v) {
    requireFinite(v);
    out.number(v);
}

std::int64_t Codec<std::int64_t>::read(const Json& j) {
    if (j.is_number_integer() && !j.is_number_unsigned()) return j.get<std::int64_t>();
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) fail("integer out of range");
        return static_cast<std::int64_t>(u);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2^63 itself is out of range; everything integral below it converts exactly.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
        fail("expected an integer, found " + j.dump());
    }
    fail("expected an integer, found " + typeName(j));
}

// Narrows after reading an int64, so 3000000000 passes the first read and then fails here as out
// of range.
int Codec<int>::read(const Json& j) {
    const auto v = Codec<std::int64_t>::read(j);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) fail("integer out of range");
    return static_cast<int>(v);
}

bool Codec<bool>::read(const Json& j) {
    if (!j.is_boolean()) fail("expected a boolean, found " + typeName(j));
    return j.get<bool>();
}

// The reference points into j and is valid only while j is alive and unchanged.
const std::string& textOf(const Json& j) {
    if (!j.is_string()) fail("expected text, found " + typeName(j));
    return j.get_ref<const std::string&>();
}

std::string Codec<std::string>::read(const Json& j) { return textOf(j); }

Uuid Codec<Uuid>::read(const Json& j) {
    const std::string& text = textOf(j);
    if (auto id = Uuid::parse(text)) return *id;
    fail("not a UUID: \"" + text + "\"");
}

Fields::Fields(const Json& object) {
    requireObject(object);
    map_ = &object.get_ref<const Json::object_t&>();
    // A small map is searched as fast as it is laid out.
    if (map_->size() <= 8 || map_->size() > kFlatMembers) return;
    // std::map iterates in ascending key order, so flat_ comes out sorted. The key pointers point
    // into the map's own strings. A map of 9 to 64 members is copied into flat_; any other size
    // leaves count_ at 0.
    for (const auto& [key, value] : *map_) flat_[count_++] = {key.data(), key.size(), &value};
}

const Json* Fields::find(std::string_view key) const {
    // Reached for objects of 8 or fewer members, objects of more than kFlatMembers, and the empty
    // object.
    if (count_ == 0) {
        const auto it = map_->find(key);
        return it == map_->end() ? nullptr : &it->second;
    }
    // The map's own order (bytes compared unsigned, a prefix first), searched in halves.
    const auto before = [&key](const Member& m) {
        const std::size_t n = std::min(m.size, key.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto a = static_cast<unsigned char>(m.key[i]);
            const auto b = static_cast<unsigned char>(key[i]);
            if (a != b) return a < b;
        }
        return m.size < key.size();
    };
    // A lower-bound search for the first member that does not sort before key. For flat keys "a",
    // "ab", "b" and key "ab": mid=1 is not before, so hi=1; mid=0 is before, so lo=1; flat_[1]
    // matches.
    std::size_t lo = 0;
    std::size_t hi = count_;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (before(flat_[mid]))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == count_ || std::string_view(flat_[lo].key, flat_[lo].size) != key) return nullptr;
    return flat_[lo].value;
}

// The pointer returned is what open() pushes as the new innermost container.
Json* TreeBuilding::place(Json&& value) {
    if (open_.empty()) {
        root_ = std::move(value);
        return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_object()) {
        *slot_ = std::move(value);
        return slot_;
    }
    auto& items = parent.get_ref<Json::array_t&>();
    items.push_back(std::move(value));
    return &items.back();
}

void TreeBuilding::key(std::string&& name) {
    // Our own documents have their keys in order, so the place at the end is tried first.
    auto& members = open_.back()->get_ref<Json::object_t&>();
    // If the key already exists, emplace_hint inserts nothing and returns the existing member.
    // place() then overwrites it, so a repeated key keeps its last value.
    slot_ = &members.emplace_hint(members.end(), std::move(name), nullptr)->second;
}

namespace {

std::string dumpChecked(const Json& j, int indent) {
    checkFinite(j);
    try {
        // The strict handler throws on invalid UTF-8 instead of replacing or skipping the bytes.
        // An indent of -1 gives the one-line form.
        return j.dump(indent, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        // Text that is not UTF-8: nothing could read such a document back.
        throw WriteError(std::string(notUtf8WriteMessage));
    }
}

}  // namespace

std::string serialize(const Json& j) { return dumpChecked(j, 2); }

std::string serializeCompact(const Json& j) { return dumpChecked(j, -1); }

void release(Json& tree) noexcept {
    // Walks down to containers that hold only leaves and empties them whole: the library frees a
    // leaf or an empty container without allocating, and clearing a container at once spares
    // rebalancing its map after every member. The way down is kept in a fixed array.
    struct Step {
        Json* node;
        std::size_t index;                // the next item of an array to look at
        Json::object_t::iterator member;  // the next member of an object
    };
    // Holds every level down to maxDepth + 1 below the root. Each Step keeps its own place, so a
    // parent resumes where it stopped.
    std::array<Step, maxDepth + 2> path{};
    const auto stepInto = [](Json& node) {
        return Step{&node, 0, node.is_object() ? node.get_ref<Json::object_t&>().begin() : Json::object_t::iterator{}};
    };
    const auto holdsMore = [](const Json& j) { return j.is_structured() && !j.empty(); };
    std::size_t depth = 0;
    path[0] = stepInto(tree);
    while (tree.is_structured()) {
        Step& step = path[depth];
        Json* next = nullptr;
        if (step.node->is_array()) {
            auto& items = step.node->get_ref<Json::array_t&>();
            // Leaves and empty containers are passed over. A container cleared on an earlier pass
            // is now empty and is skipped when its parent resumes.
            while (!next && step.index < items.size())
                if (Json& item = items[step.index++]; holdsMore(item)) next = &item;
        } else {
            auto& members = step.node->get_ref<Json::object_t&>();
            while (!next && step.member != members.end())
                if (Json& item = (step.member++)->second; holdsMore(item)) next = &item;
        }
        if (next) {
            // The path array is full. Breaking out leaves the rest of the tree to the library's
            // destructor when the tree is set to null.
            if (depth + 1 == path.size()) break;
            path[++depth] = stepInto(*next);
            continue;
        }
        // Reached only when every child is a leaf or empty, so clearing the container frees its
        // children without recursion.
        if (step.node->is_array())
            step.node->get_ref<Json::array_t&>().clear();
        else
            step.node->get_ref<Json::object_t&>().clear();
        // The root has just been cleared, so nothing structured remains below it.
        if (depth == 0) break;
        --depth;
    }
    tree = nullptr;
}

}  // namespace kavren::json
