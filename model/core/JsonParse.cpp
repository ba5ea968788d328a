// Reading JSON text into a tree: the one parser of the project file and the settings documents.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "model/core/Json.h"
#include "model/core/JsonSetAside.h"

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

// The reader of the common case, twice as fast as the library's parser: it builds the very
// tree the library's parser builds for every text it accepts (numbers of the same types and bits,
// the last of a repeated key), straight into the tree with no event per value. On anything it
// refuses, or does not care to handle (a byte-order mark, a number that underflows), it gives up
// and the library's parser reads the text again, so faults are named in one set of words.
class FastReader {
public:
    explicit FastReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // False, with `root` holding whatever was built, when the text is to be read the slow way.
    // `depth` counts the containers around the text in its whole document.
    bool document(Json& root, int depth = 0) {
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;
        skipSpace();
        if (!value(root, depth)) return false;
        skipSpace();
        return p_ == end_;
    }

    // The root object's array under `key` is stepped over rather than read: its items' texts go to
    // `items` and the array is left empty.
    void setAside(std::string_view key, std::vector<std::string_view>& items) {
        asideKey_ = key;
        aside_ = &items;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // `depth` counts the containers around the value, as the slow reader's limit does.
    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return object(out, depth);
        case '[': return array(out, depth);
        case '"': {
            out = Json::value_t::string;
            return string(out.get_ref<std::string&>());
        }
        case 't': return literal("true", out, true);
        case 'f': return literal("false", out, false);
        case 'n': return literal("null", out, nullptr);
        default: return number(out);
        }
    }

    template <class V>
    bool literal(std::string_view word, Json& out, V v) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = v;
        return true;
    }

    bool object(Json& out, int depth) {
        if (depth >= maxDepth) return false;
        ++p_;
        out = Json::value_t::object;
        auto& members = out.get_ref<Json::object_t&>();
        skipSpace();
        if (take('}')) return true;
        std::string name;
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            name.clear();
            if (!string(name)) return false;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            // A repeated key is left to the slow way: the last value counts, which may be either.
            const bool named = depth == 0 && aside_ && name == asideKey_;
            if (named && asideTaken_) return false;
            const bool setAside = named && p_ != end_ && *p_ == '[';
            asideTaken_ = asideTaken_ || named;
            // Our files have their keys in order, so the end is tried first; a repeated key's slot
            // is filled again and keeps the last value.
            Json& slot = members.emplace_hint(members.end(), std::move(name), nullptr)->second;
            if (!(setAside ? itemsAside(slot) : value(slot, depth + 1))) return false;
            skipSpace();
            if (take('}')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    bool array(Json& out, int depth) {
        if (depth >= maxDepth) return false;
        ++p_;
        out = Json::value_t::array;
        auto& items = out.get_ref<Json::array_t&>();
        skipSpace();
        if (take(']')) return true;
        while (true) {
            if (!value(items.emplace_back(), depth + 1)) return false;
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    // The items of an array of objects, each stepped over by its brackets; the reader of each item
    // checks it in full.
    bool itemsAside(Json& out) {
        ++p_;
        out = Json::value_t::array;
        skipSpace();
        if (take(']')) return true;
        while (true) {
            const char* start = p_;
            if (p_ == end_ || *p_ != '{' || !skipObject()) return false;
            aside_->emplace_back(start, std::size_t(p_ - start));
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
            skipSpace();
        }
    }

    // From an opening brace past its closing one, minding only quotes and escapes.
    bool skipObject() {
        std::size_t depth = 0;
        while (p_ != end_) {
            const char c = *p_++;
            if (c == '"') {
                while (true) {
                    while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
                    if (p_ == end_) return false;
                    const char d = *p_++;
                    if (d == '"') break;
                    if (d == '\\' && p_++ == end_) return false;
                }
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return true;
            }
        }
        return false;
    }

    // The library's types: a whole number is unsigned when it is not negative and integer when it
    // is, each while it fits; every other number is a double, correctly rounded as strtod does.
    bool number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !isDigit(*p_)) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && isDigit(*p_)) ++p_;
        }
        const char* wholeEnd = p_;
        bool fraction = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            fraction = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !isDigit(*p_)) return false;
            while (p_ != end_ && isDigit(*p_)) ++p_;
            fraction = true;
        }
        if (!fraction) {
            std::uint64_t magnitude = 0;
            const char* digits = start + (negative ? 1 : 0);
            const auto [end, ec] = std::from_chars(digits, wholeEnd, magnitude);
            if (ec == std::errc() && end == wholeEnd) {
                if (!negative) {
                    out = Json::number_unsigned_t{magnitude};
                    return true;
                }
                if (magnitude <= std::uint64_t{1} << 63) {
                    out = Json::number_integer_t(std::uint64_t{0} - magnitude);
                    return true;
                }
            }
            // Too large for its type: read as a double below, as the library does.
        }
        double v = 0;
        const auto [end, ec] = std::from_chars(start, p_, v);
        // Out of range either way: an overflow the slow reader names, or an underflow it reads as 0.
        if (ec != std::errc() || end != p_ || !std::isfinite(v)) return false;
        out = v;
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Four hex digits after "\u", or -1.
    int codeUnit() {
        if (end_ - p_ < 4) return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int d = hexDigit(p_[i]);
            if (d < 0) return -1;
            unit = unit * 16 + d;
        }
        p_ += 4;
        return unit;
    }

    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // After the backslash.
    bool escape(std::string& out) {
        if (p_ == end_) return false;
        const char c = *p_++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        const int unit = codeUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit < 0xD800 || unit > 0xDBFF) {
            appendUtf8(out, static_cast<std::uint32_t>(unit));
            return true;
        }
        // A high surrogate stands only before a low one.
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
        p_ += 2;
        const int low = codeUnit();
        if (low < 0xDC00 || low > 0xDFFF) return false;
        appendUtf8(out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                            (static_cast<std::uint32_t>(low) - 0xDC00));
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes at p_ (RFC 3629: no overlong forms,
    // surrogates or code points past U+10FFFF), stepped over.
    bool multibyte() {
        const auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto follows = [&](std::ptrdiff_t i, unsigned lo, unsigned hi) {
            return p_ + i < end_ && at(i) >= lo && at(i) <= hi;
        };
        const unsigned lead = at(0);
        int length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = follows(1, 0x80, 0xBF) ? 2 : 0;
        } else if (lead == 0xE0) {
            length = follows(1, 0xA0, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            length = follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) ? 3 : 0;
        } else if (lead == 0xED) {
            length = follows(1, 0x80, 0x9F) && follows(2, 0x80, 0xBF) ? 3 : 0;
        } else if (lead == 0xF0) {
            length = follows(1, 0x90, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = follows(1, 0x80, 0xBF) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
        } else if (lead == 0xF4) {
            length = follows(1, 0x80, 0x8F) && follows(2, 0x80, 0xBF) && follows(3, 0x80, 0xBF) ? 4 : 0;
        }
        p_ += length;
        return length != 0;
    }

    // From the opening quote; `out` gains the text. Runs without escapes are copied whole.
    bool string(std::string& out) {
        ++p_;
        const char* run = p_;
        while (true) {
            while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                ++p_;
                if (!escape(out)) return false;
                run = p_;
            } else if (c < 0x80 || !multibyte()) {
                return false;  // a control character or a byte that is not UTF-8
            }
        }
    }

    // The bytes that stand for themselves inside quotes.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
        return plain;
    }();

    const char* p_;
    const char* end_;
    std::string_view asideKey_;
    std::vector<std::string_view>* aside_ = nullptr;
    bool asideTaken_ = false;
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

bool parseSettingAside(std::string_view text, std::string_view key, Json& root, std::vector<std::string_view>& items) {
    items.clear();
    if (!wideEncoding(text).empty()) return false;
    FastReader reader(text);
    reader.setAside(key, items);
    return reader.document(root);
}

bool parseItem(std::string_view text, int depth, Json& out) { return FastReader(text).document(out, depth); }

Json parse(std::string_view text) {
    if (const auto encoding = wideEncoding(text); !encoding.empty())
        throw ReadError({}, "The data is " + std::string(encoding) + " text, not UTF-8 text.");
    Json tree;
    try {
        if (FastReader(text).document(tree)) return tree;
    } catch (const std::bad_alloc&) {
        release(tree);
        throw ReadError({}, std::string(outOfMemoryMessage));
    }
    release(tree);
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
    // The library's lexer ends the text at a zero byte; what follows one is no part of a document.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        release(tree);
        throw ReadError({}, "The data is not valid JSON: unexpected text" + where(text, zero) + ".");
    }
    return tree;
}

}  // namespace kavren::json
