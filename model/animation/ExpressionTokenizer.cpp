/*
 * Tokenizes expression text in three stages. Ill-formed UTF-8 is first repaired into a local copy.
 * The text is then split into grapheme clusters by a per-thread ICU character iterator, and a
 * single loop classifies each cluster by its first code point and gathers runs of clusters into
 * tokens. Numbers are recognized loosely, by Unicode numeric type, but read strictly as ASCII
 * decimals, so a run that only looks numeric becomes a notANumber error. The cluster views point
 * into the input or the repaired copy until a token copies its text out.
 */
#include "model/animation/ExpressionTokenizer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace kavren {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The text itself when it is well-formed UTF-8; otherwise a copy in `repaired` with every
// ill-formed sequence replaced, so that messages quoting a character stay valid UTF-8.
std::string_view wellFormed(std::string_view text, std::string& repaired) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    bool clean = true;
    // This first pass only checks. U8_NEXT gives a negative code point for an ill-formed sequence,
    // and when the scan ends clean the input is returned without copying.
    while (i < length && clean) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        clean = c >= 0;
    }
    if (clean) return text;
    repaired.clear();
    i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // Each ill-formed sequence is replaced as a whole and every well-formed one is copied byte
        // for byte, so the repaired text keeps the input's order.
        if (c < 0)
            repaired += kReplacementCharacter;
        else
            repaired.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
    return repaired;
}

// One character iterator per thread: creating one loads rules, which is far dearer than a reset.
icu::BreakIterator& characterIterator() {
    // Being thread_local also keeps one iterator's state away from the other threads the engine
    // may run on, since setText changes that state.
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) throw std::runtime_error("no character break iterator");
        iterator = std::move(made);
    }
    return *iterator;
}

// The grapheme clusters of well-formed UTF-8 text, as views into it.
std::vector<std::string_view> graphemeClusters(std::string_view text) {
    std::vector<std::string_view> clusters;
    if (text.empty()) return clusters;
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUTextPointer utext(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    auto& iterator = characterIterator();
    iterator.setText(utext.getAlias(), status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot iterate the expression's characters");
    // With UTF-8 text the boundaries are byte offsets.
    int32_t start = iterator.first();
    // Each pair of neighbouring boundaries becomes one cluster. For example, "e" followed by a
    // combining acute accent yields one cluster spanning three bytes.
    for (int32_t end = iterator.next(); end != icu::BreakIterator::DONE; start = end, end = iterator.next())
        clusters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    return clusters;
}

UChar32 firstCodePoint(std::string_view cluster) {
    const auto* s = reinterpret_cast<const uint8_t*>(cluster.data());
    int32_t i = 0;
    UChar32 c;
    U8_NEXT(s, i, static_cast<int32_t>(cluster.size()), c);
    return c;
}

bool isNumeric(std::string_view cluster) {
    // Any numeric type counts, so non-ASCII digits and vulgar fractions also start a number run,
    // which readNumber then rejects.
    return u_getIntPropertyValue(firstCodePoint(cluster), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isLetter(std::string_view cluster) { return (U_GET_GC_MASK(firstCodePoint(cluster)) & U_GC_L_MASK) != 0; }

bool isSkipped(std::string_view c) {
    // A carriage return and line feed form one character; it is skipped like either of its parts.
    return c == " " || c == "\n" || c == "\t" || c == "\r" || c == "\r\n";
}

bool punctuation(std::string_view c, Tok::Kind& kind) {
    // A single byte is required. A sign followed by a combining mark forms a longer cluster, so it
    // is not an operator and falls through to unexpectedCharacter.
    if (c.size() != 1) return false;
    switch (c[0]) {
    case '+': kind = Tok::Kind::plus; return true;
    case '-': kind = Tok::Kind::minus; return true;
    case '*': kind = Tok::Kind::star; return true;
    case '/': kind = Tok::Kind::slash; return true;
    case '(': kind = Tok::Kind::lparen; return true;
    case ')': kind = Tok::Kind::rparen; return true;
    case ',': kind = Tok::Kind::comma; return true;
    default: return false;
    }
}

// Plain decimal reading, independent of the locale: digits 0–9 with at most one ".", no sign and
// no exponent. A value beyond the double range reads as infinity and one below it as zero, as
// correct rounding gives.
double readNumber(std::string_view run) {
    bool digits = false;
    bool whole = false;  // a non-zero digit before the point
    bool point = false;
    for (char ch : run) {
        if (ch >= '0' && ch <= '9') {
            digits = true;
            if (ch != '0' && !point) whole = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            throw ExprError(exprmsg::notANumber(run));
        }
    }
    if (!digits) throw ExprError(exprmsg::notANumber(run));
    double v = 0;
    const char* end = run.data() + run.size();
    const auto [ptr, ec] = std::from_chars(run.data(), end, v, std::chars_format::fixed);
    // `whole` tells overflow from underflow. A run of 400 digits starting with 1 gives infinity,
    // while "0." followed by 400 zeros and a 1 gives 0.
    if (ec == std::errc::result_out_of_range) return whole ? HUGE_VAL : 0.0;
    if (ec != std::errc{} || ptr != end) throw ExprError(exprmsg::notANumber(run));
    return v;
}

std::string_view span(std::string_view first, std::string_view last) {
    return {first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data())};
}

}  // namespace

std::vector<Tok> tokenize(std::string_view input) {
    // ICU takes lengths as int32_t, so longer text is refused before any cast.
    if (input.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("expression text too long");
    std::string repaired;
    const std::string_view text = wellFormed(input, repaired);
    const auto clusters = graphemeClusters(text);
    const std::size_t n = clusters.size();

    std::vector<Tok> tokens;
    std::size_t i = 0;
    while (i < n) {
        const std::string_view c = clusters[i];
        Tok::Kind kind;
        if (isSkipped(c)) {
            ++i;
        } else if (punctuation(c, kind)) {
            tokens.push_back(Tok::make(kind));
            ++i;
        } else if (c == "\"") {
            std::size_t close = i + 1;
            while (close < n && clusters[close] != "\"") ++close;
            if (close == n) throw ExprError(std::string(exprmsg::quoteNotClosed));
            const char* begin = c.data() + c.size();
            // The content is the raw bytes between the two quotes, copied so that the token
            // outlives the text; "" gives an empty string.
            tokens.push_back(Tok::makeString(std::string(begin, clusters[close].data())));
            i = close + 1;
        } else if (c == "." || isNumeric(c)) {
            bool point = false;
            std::size_t j = i;
            for (; j < n; ++j) {
                const std::string_view d = clusters[j];
                if (d == ".") {
                    // A second point ends the run, so 1.2.3 reads as the numbers 1.2 and .3, which
                    // the parser then rejects as extra text.
                    if (point) break;
                    point = true;
                } else if (!isNumeric(d)) {
                    break;
                }
            }
            tokens.push_back(Tok::makeNumber(readNumber(span(c, clusters[j - 1]))));
            i = j;
        } else if (c == "_" || isLetter(c)) {
            // Digits may follow the first character, so x2 and _a1 are single identifiers, while
            // 2x is a number followed by an identifier.
            std::size_t j = i + 1;
            while (j < n && (clusters[j] == "_" || isLetter(clusters[j]) || isNumeric(clusters[j]))) ++j;
            tokens.push_back(Tok::makeIdent(std::string(span(c, clusters[j - 1]))));
            i = j;
        } else {
            throw ExprError(exprmsg::unexpectedCharacter(c));
        }
    }
    return tokens;
}

}  // namespace kavren
