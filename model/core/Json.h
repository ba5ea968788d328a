#pragma once

// The one JSON layer of the project file. Every record reads and writes through these helpers so
// that the rules hold everywhere: keys sorted, optional values left out rather than null, strict
// types on reading, enumerations as their exact raw texts, and never a NaN or infinity in a file.
//
// A record type T takes part by having `static T fromJson(const Json&)` and either
// `void write(json::Writer&) const` (with `Json toJson() const { return json::tree(*this); }`) or
// `Json toJson() const` alone; an enumeration by a specialisation of `EnumTraits`.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/core/CowList.h"
#include "model/core/Uuid.h"

namespace kavren {

using Json = nlohmann::json;  // std::map objects: keys ascending at every depth

namespace json {

// A failed read. `path` names where it failed, e.g. "compositions[0].layers[2].opacity.value".
class ReadError : public std::runtime_error {
public:
    ReadError(std::string path, std::string problem);
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }
    // The same error seen from one level up: `prefix` is a key or an "[index]".
    ReadError within(std::string_view prefix) const;

private:
    std::string path_;
    std::string problem_;
};

// A failed write (a NaN or infinite number). Nothing is written when this is thrown.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Specialise with `static constexpr std::array<std::pair<E, std::string_view>, N> cases`, the
// cases in declaration order with their stored raw texts.
template <class E>
struct EnumTraits;

template <class E>
concept TextEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::cases;
};

template <TextEnum E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [c, text] : EnumTraits<E>::cases)
        if (c == value) return text;
    return {};
}

// Exact and case-sensitive: absent for any text that is not a stored raw text.
template <TextEnum E>
constexpr std::optional<E> enumFromRaw(std::string_view text) {
    for (const auto& [c, raw] : EnumTraits<E>::cases)
        if (raw == text) return c;
    return std::nullopt;
}

template <TextEnum E>
constexpr auto allCases() {
    std::array<E, EnumTraits<E>::cases.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = EnumTraits<E>::cases[i].first;
    return out;
}

// Where `value` stands in allCases<E>(): the row a picker of the cases shows for it.
template <TextEnum E>
constexpr int caseIndex(E value) {
    const auto all = allCases<E>();
    return int(std::ranges::find(all, value) - all.begin());
}

std::string typeName(const Json& j);
[[noreturn]] void fail(std::string problem);
void requireObject(const Json& j);
void requireArray(const Json& j);
// The text in `j` where it stands, not copied; fails for any other value.
const std::string& textOf(const Json& j);
// Throws WriteError for a value that no reader could read back.
void requireFinite(double v);

// Where a record writes itself, event by event: the text of a file (TextWriter, in
// JsonWriter.h) or a tree (TreeWriter). The members of an object may come in any order; each
// writer sorts them as a tree's objects are sorted.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void beginObject() = 0;
    // The text of `name` must stay valid until its object is closed (keys are literals or the
    // keys of a map being written).
    virtual void key(std::string_view name) = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void number(double v) = 0;  // finite: the codecs check before writing
    virtual void integer(std::int64_t v) = 0;
    virtual void boolean(bool v) = 0;
    virtual void text(std::string_view v) = 0;
};

// Puts each value of a document being built where it belongs: the root, the slot of the last key,
// or the end of the open array.
class TreeBuilding {
public:
    explicit TreeBuilding(Json& root) : root_(root) {}
    void add(Json&& value) { place(std::move(value)); }
    void open(Json&& container) { open_.push_back(place(std::move(container))); }
    void close() { open_.pop_back(); }
    // A repeated key keeps the last value, as the library's own reader does.
    void key(std::string&& name);
    std::size_t depth() const { return open_.size(); }

private:
    Json* place(Json&& value);

    Json& root_;
    std::vector<Json*> open_;  // the containers being filled, outermost first
    Json* slot_ = nullptr;
};

// Builds the tree a record's toJson() returns, through the same writing code as the file.
class TreeWriter final : public Writer {
public:
    void beginObject() override { tree_.open(Json::object()); }
    void key(std::string_view name) override { tree_.key(std::string(name)); }
    void endObject() override { tree_.close(); }
    void beginArray() override { tree_.open(Json::array()); }
    void endArray() override { tree_.close(); }
    void number(double v) override { tree_.add(Json(v)); }
    void integer(std::int64_t v) override { tree_.add(Json(v)); }
    void boolean(bool v) override { tree_.add(Json(v)); }
    void text(std::string_view v) override { tree_.add(Json(std::string(v))); }

    Json take() { return std::move(root_); }

private:
    Json root_;
    TreeBuilding tree_{root_};
};

// A record writes its members with `void write(Writer&) const` into an object its caller opens;
// one that has it gets its toJson() from it.
template <class T>
struct Codec {
    static T read(const Json& j) { return T::fromJson(j); }
    static Json write(const T& v) { return v.toJson(); }
    static void write(Writer& out, const T& v) {
        out.beginObject();
        v.write(out);
        out.endObject();
    }
};

template <>
struct Codec<double> {
    static double read(const Json& j);
    static Json write(double v);
    static void write(Writer& out, double v);
};
template <>
struct Codec<std::int64_t> {
    static std::int64_t read(const Json& j);
    static Json write(std::int64_t v) { return v; }
    static void write(Writer& out, std::int64_t v) { out.integer(v); }
};
template <>
struct Codec<int> {
    static int read(const Json& j);
    static Json write(int v) { return v; }
    static void write(Writer& out, int v) { out.integer(v); }
};
template <>
struct Codec<bool> {
    static bool read(const Json& j);
    static Json write(bool v) { return v; }
    static void write(Writer& out, bool v) { out.boolean(v); }
};
template <>
struct Codec<std::string> {
    static std::string read(const Json& j);
    static Json write(const std::string& v) { return v; }
    static void write(Writer& out, const std::string& v) { out.text(v); }
};
template <>
struct Codec<Uuid> {
    static Uuid read(const Json& j);
    static Json write(const Uuid& v) { return v.text(); }
    static void write(Writer& out, const Uuid& v) { out.text(v.text()); }
};

template <TextEnum E>
struct Codec<E> {
    static E read(const Json& j) {
        const std::string& text = textOf(j);
        if (auto v = enumFromRaw<E>(text)) return *v;
        fail("unknown value \"" + text + "\"");
    }
    static Json write(E v) { return std::string(rawValue(v)); }
    static void write(Writer& out, E v) { out.text(rawValue(v)); }
};

// Any list (a vector or another container with begin and end) as an array of its items.
template <class List>
void writeArray(Writer& out, const List& list) {
    out.beginArray();
    for (const auto& item : list) Codec<std::remove_cvref_t<decltype(item)>>::write(out, item);
    out.endArray();
}

template <class T>
struct Codec<std::vector<T>> {
    static std::vector<T> read(const Json& j) {
        requireArray(j);
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                out.push_back(Codec<T>::read(j[i]));
            } catch (const ReadError& e) {
                throw e.within("[" + std::to_string(i) + "]");
            }
        }
        return out;
    }
    static Json write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(Codec<T>::write(item));
        return out;
    }
    static void write(Writer& out, const std::vector<T>& v) { writeArray(out, v); }
};

// Read and written exactly as a vector of its elements.
template <class T>
struct Codec<CowList<T>> {
    static CowList<T> read(const Json& j) { return Codec<std::vector<T>>::read(j); }
    static Json write(const CowList<T>& v) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(Codec<T>::write(item));
        return out;
    }
    static void write(Writer& out, const CowList<T>& v) { writeArray(out, v); }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static std::map<std::string, T> read(const Json& j) {
        requireObject(j);
        std::map<std::string, T> out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            try {
                out.emplace(it.key(), Codec<T>::read(it.value()));
            } catch (const ReadError& e) {
                throw e.within(it.key());
            }
        }
        return out;
    }
    static Json write(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (const auto& [k, item] : v) out[k] = Codec<T>::write(item);
        return out;
    }
    static void write(Writer& out, const std::map<std::string, T>& v) {
        out.beginObject();
        for (const auto& [k, item] : v) {
            out.key(k);
            Codec<T>::write(out, item);
        }
        out.endObject();
    }
};

// Reads any value through its codec, naming `key` in the error path.
template <class T>
T readAs(const Json& j, std::string_view key) {
    try {
        return Codec<T>::read(j);
    } catch (const ReadError& e) {
        throw e.within(key);
    }
}

// The value under `key`: a missing key or null fails.
template <class T>
T required(const Json& obj, std::string_view key) {
    requireObject(obj);
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) throw ReadError(std::string(key), "required key is missing");
    return readAs<T>(*it, key);
}

// A missing key or null reads as absent; a present value of the wrong type fails.
template <class T>
std::optional<T> optional(const Json& obj, std::string_view key) {
    requireObject(obj);
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    return readAs<T>(*it, key);
}

// The value under `key` when present and not null, else `fallback` (for the few records whose
// reader fills in defaults).
template <class T>
T valueOr(const Json& obj, std::string_view key, T fallback) {
    auto v = optional<T>(obj, key);
    return v ? std::move(*v) : std::move(fallback);
}

// An object's members laid out flat, for a record that looks up many keys: a lookup compares a
// few keys held side by side rather than walking the map's nodes with a library call per key,
// which took half of reading a project. Read through required() and optional() as the object
// itself is; it must outlive this.
class Fields {
public:
    // Fails as requireObject() does for anything but an object.
    explicit Fields(const Json& object);
    // The member under `key`, or null when there is none.
    const Json* find(std::string_view key) const;

private:
    // Objects with more members than this are looked up in their map.
    static constexpr std::size_t kFlatMembers = 64;
    struct Member {
        const char* key;
        std::size_t size;
        const Json* value;
    };

    const Json::object_t* map_;
    std::size_t count_ = 0;
    Member flat_[kFlatMembers];  // the first count_ set, in the map's order
};

template <class T>
T required(const Fields& obj, std::string_view key) {
    const Json* v = obj.find(key);
    if (!v || v->is_null()) throw ReadError(std::string(key), "required key is missing");
    return readAs<T>(*v, key);
}

template <class T>
std::optional<T> optional(const Fields& obj, std::string_view key) {
    const Json* v = obj.find(key);
    if (!v || v->is_null()) return std::nullopt;
    return readAs<T>(*v, key);
}

template <class T>
void put(Json& obj, std::string_view key, const T& v) {
    obj[std::string(key)] = Codec<T>::write(v);
}

// Absent values leave the key out; they are never written as null.
template <class T>
void put(Json& obj, std::string_view key, const std::optional<T>& v) {
    if (v) obj[std::string(key)] = Codec<T>::write(*v);
}

template <class T>
void put(Writer& out, std::string_view key, const T& v) {
    out.key(key);
    Codec<T>::write(out, v);
}

template <class T>
void put(Writer& out, std::string_view key, const std::optional<T>& v) {
    if (!v) return;
    out.key(key);
    Codec<T>::write(out, *v);
}

// The tree of a record that writes itself.
template <class T>
Json tree(const T& v) {
    TreeWriter out;
    Codec<T>::write(out, v);
    return out.take();
}

template <class T>
T fromJson(const Json& j) {
    return Codec<T>::read(j);
}
template <class T>
Json toJson(const T& v) {
    return Codec<T>::write(v);
}

// The four-channel colour objects ("r", "g", "b", "a", all required) of any channel type.
template <class Record, class Channel>
Record readChannels(const Json& j) {
    return Record{required<Channel>(j, "r"), required<Channel>(j, "g"), required<Channel>(j, "b"),
                  required<Channel>(j, "a")};
}

template <class Channel>
void writeChannels(Writer& out, const Channel& r, const Channel& g, const Channel& b, const Channel& a) {
    put(out, "a", a);
    put(out, "b", b);
    put(out, "g", g);
    put(out, "r", r);
}

template <class Channel>
Json writeChannels(const Channel& r, const Channel& g, const Channel& b, const Channel& a) {
    Json j = Json::object();
    put(j, "r", r);
    put(j, "g", g);
    put(j, "b", b);
    put(j, "a", a);
    return j;
}

// The deepest nesting of objects and arrays that any document of ours can need.
inline constexpr int maxDepth = 512;
inline constexpr std::string_view outOfMemoryMessage = "There is not enough memory to read the data.";
inline constexpr std::string_view notUtf8WriteMessage =
    "The data holds text that is not valid UTF-8 and cannot be saved.";

// Parses UTF-8 JSON text. Throws ReadError (empty path), in words of ours that name the line and
// column where the text goes wrong, when the text is not JSON, is UTF-16 or UTF-32 text, holds a
// number too large for a double, or nests deeper than maxDepth; nesting is refused where it is
// met, before the rest of the tree is built. Running out of memory for the tree also throws
// ReadError (outOfMemoryMessage), never std::bad_alloc.
Json parse(std::string_view text);

// Frees a tree without allocating, leaving null. The library's own destructor first copies each
// container's children into new storage, which fails (and, inside a destructor, ends the program)
// when the tree itself is what used up the memory. Trees deeper than maxDepth + 1 are left to that
// destructor.
void release(Json& tree) noexcept;

// Pretty-printed text with sorted keys. Throws WriteError when the tree holds a non-finite number
// or text that is not UTF-8.
std::string serialize(const Json& j);
// The same on one line, for the settings documents.
std::string serializeCompact(const Json& j);

}  // namespace json
}  // namespace kavren
