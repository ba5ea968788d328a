// Reading JSON text into a tree: the one parser of the project file and the settings documents.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "model/core/Json.h"

namespace kavren::json {

namespace {

// Builds the tree from the parser's events (the library's SAX interface) rather than letting the
// library build it: nesting is refused where it is met, and the tree under construction stays
// ours when memory runs out, so it can be freed with release() rather than by the destructor.
class TreeBuilder {
public:
    explicit TreeBuilder(Json& root) : tree_(root) {}

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool v) { return add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(Json(v)); }
    // The parser itself refuses a number that overflows a double, before this is called.
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(Json(v)); }
    bool string(Json::string_t& v) { return add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }  // never in JSON text

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        tree_.key(std::move(k));
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        errorPosition_ = position;
        errorTokenLength_ = token.size();
        errorId_ = e.id;
        errorText_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t errorPosition() const { return errorPosition_; }
    int errorId() const { return errorId_; }
    std::size_t errorTokenLength() const { return errorTokenLength_; }
    const std::string& errorText() const { return errorText_; }

private:
    bool add(Json&& value) {
        tree_.add(std::move(value));
        return true;
    }
    bool open(Json&& container) {
        if (tree_.depth() >= static_cast<std::size_t>(maxDepth)) {
            tooDeep_ = true;
            return false;
        }
        tree_.open(std::move(container));
        return true;
    }
    bool close() {
        tree_.close();
        return true;
    }

    TreeBuilding tree_;
    bool tooDeep_ = false;
    std::size_t errorPosition_ = 0;
    std::size_t errorTokenLength_ = 0;
    int errorId_ = 0;
    std::string errorText_;
};

// " at line L, column C" for a byte offset: lines counted from 1 at each line feed, columns from 1
// in characters (UTF-8 lead bytes), as a text editor shows them.
std::string where(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = 1;
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens more than maxDepth containers. The parser has read
// the text up to there, so strings in it are well formed.
std::size_t tooDeepOffset(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// "UTF-16" or "UTF-32" when the text starts with their byte-order mark or, without one, with the
// zero bytes that any JSON text (which begins with an ASCII character) has in those encodings.
std::string_view wideEncoding(std::string_view text) {
    auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
    const bool utf32 = (byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) ||
                       (byte(0) == 0 && byte(1) == 0 && byte(2) == 0xFE && byte(3) == 0xFF) ||
                       (byte(0) == 0 && byte(1) == 0 && byte(2) == 0 && byte(3) < 0x80) ||
                       (byte(0) < 0x80 && byte(0) != 0 && byte(1) == 0 && byte(2) == 0 && byte(3) == 0);
    if (utf32) return "UTF-32";
    const bool utf16 = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) ||
                       (byte(0) == 0 && byte(1) < 0x80 && byte(1) != 0) ||
                       (byte(0) < 0x80 && byte(0) != 0 && byte(1) == 0);
    return utf16 ? "UTF-16" : "";
}

[[noreturn]] void failParse(std::string_view text, const TreeBuilder& builder) {
    if (builder.tooDeep())
        throw ReadError({}, "The data is nested too deeply (more than " + std::to_string(maxDepth) + " levels)" +
                                where(text, tooDeepOffset(text)) + ".");
    // The parser's position counts the offending character itself.
    const std::size_t position = builder.errorPosition();
    const std::string at = where(text, position > 0 ? position - 1 : 0);
    const std::string& detail = builder.errorText();
    auto says = [&](const char* words) { return detail.find(words) != std::string::npos; };
    if (builder.errorId() == 406) {
        // The whole number has been read: name where it starts.
        const std::size_t start = position > builder.errorTokenLength() ? position - builder.errorTokenLength() : 0;
        throw ReadError({}, "The data holds a number too large to read" + where(text, start) + ".");
    }
    std::string problem;
    if (says("unexpected end of input") || says("missing closing quote"))
        problem = "it ends before the document is complete" + at;
    else if (says("ill-formed UTF-8"))
        problem = "the text" + at + " is not UTF-8";
    else if (says("control character"))
        problem = "a line break or other control character stands inside quotes" + at;
    else
        problem = "unexpected text" + at;
    throw ReadError({}, "The data is not valid JSON: " + problem + ".");
}

}  // namespace

Json parse(std::string_view text) {
    if (const auto encoding = wideEncoding(text); !encoding.empty())
        throw ReadError({}, "The data is " + std::string(encoding) + " text, not UTF-8 text.");
    Json tree;
    TreeBuilder builder(tree);
    bool complete = false;
    try {
        complete = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
    } catch (const std::bad_alloc&) {
        release(tree);
        throw ReadError({}, std::string(outOfMemoryMessage));
    }
    if (!complete) {
        release(tree);
        failParse(text, builder);
    }
    return tree;
}

}  // namespace kavren::json
