/*
 * Builds indented JSON text in one string as values are written in order: begin/end calls push and
 * pop a stack of open containers, key() starts each object member's line and records where it
 * begins, and the value calls append after it. When an object closes with keys written out of
 * order, its member texts are cut out and rejoined sorted by key, keeping only the last of a
 * repeated key. Text that fails UTF-8 escaping sets a flag, and take() then throws instead of
 * returning the text.
 */
#include "model/core/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kavren::json {

void TextWriter::newLine(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// An array item after its first sibling gets a comma, and every item gets its own line indented
// two spaces per open container. An object member's line was already started by key(), and a
// top-level value gets neither.
void TextWriter::beforeValue() {
    if (open_.empty()) return;
    Open& parent = open_.back();
    if (parent.object) return;  // its key has placed the value
    if (parent.count++ > 0) out_ += ',';
    newLine(open_.size());
}

void TextWriter::open(bool object, char bracket) {
    beforeValue();
    out_ += bracket;
    // firstMember marks where this object's keys begin in members_. Nested objects push their keys
    // after it and drop them when they close, so each object's own keys are contiguous at its
    // close.
    open_.push_back({object, true, 0, members_.size()});
}

void TextWriter::close(char bracket) {
    const Open closing = open_.back();
    open_.pop_back();
    // An empty container closes on the same line, as {} or [].
    if (closing.count > 0) {
        if (!closing.sorted) sortMembers(closing);
        newLine(open_.size());
    }
    out_ += bracket;
    if (closing.object) members_.resize(closing.firstMember);
}

void TextWriter::beginObject() { open(true, '{'); }

void TextWriter::endObject() { close('}'); }

void TextWriter::beginArray() { open(false, '['); }

void TextWriter::endArray() { close(']'); }

void TextWriter::key(std::string_view name) {
    Open& object = open_.back();
    if (object.count++ > 0) {
        out_ += ',';
        // sorted stays true only while each key is strictly greater than the last, so an equal key
        // also sends the object through sortMembers.
        if (object.sorted && !(members_.back().key < name)) object.sorted = false;
    }
    out_ += '\n';
    // The start is taken after the newline and before the indent, so a member's text runs up to
    // the comma before the next member's start.
    members_.push_back({name, out_.size()});
    out_.append(open_.size() * 2, ' ');
    quoted(name);
    out_ += ": ";
}

void TextWriter::sortMembers(const Open& object) {
    // Each member is the text from its line start up to the ",\n" before the next one.
    const std::size_t first = object.firstMember;
    const std::size_t n = members_.size() - first;
    const std::size_t regionStart = members_[first].start;
    // The region is copied out because out_ is cut back to regionStart and rebuilt from these
    // pieces.
    scratch_.assign(out_, regionStart);
    const std::string_view region = scratch_;
    auto& order = order_;
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members_[first + a].key < members_[first + b].key; });
    out_.resize(regionStart);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t m = order[i];
        // Of a repeated key only the last written stays, as in a tree.
        if (i + 1 < n && members_[first + order[i + 1]].key == members_[first + m].key) continue;
        const std::size_t begin = members_[first + m].start - regionStart;
        // The -2 drops the ",\n" before the next start. For example, b then a gives order [1,0],
        // and the text is rebuilt as a's line, then ",\n", then b's line.
        const std::size_t end = m + 1 < n ? members_[first + m + 1].start - regionStart - 2 : region.size();
        if (any) out_ += ",\n";
        out_ += region.substr(begin, end - begin);
        any = true;
    }
}

void TextWriter::number(double v) {
    beforeValue();
    // The library's own shortest round-trip form, so that the bytes match serialize().
    std::array<char, 64> buffer{};
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out_.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

void TextWriter::integer(std::int64_t v) {
    beforeValue();
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out_.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

void TextWriter::boolean(bool v) {
    beforeValue();
    out_ += v ? "true" : "false";
}

void TextWriter::text(std::string_view v) {
    beforeValue();
    quoted(v);
}

void TextWriter::quoted(std::string_view v) {
    const bool plain = std::all_of(v.begin(), v.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
        out_ += '"';
        out_ += v;
        out_ += '"';
        return;
    }
    // Escapes and UTF-8 are rare in a project: the library's own escaping keeps them exact.
    try {
        // The strict handler throws on bytes that are not UTF-8. Nothing is then appended, and the
        // flag makes take() throw instead.
        out_ += Json(std::string(v)).dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
        notUtf8_ = true;
    }
}

std::string TextWriter::take() {
    if (notUtf8_) throw WriteError(std::string(notUtf8WriteMessage));
    return std::move(out_);
}

}  // namespace kavren::json
