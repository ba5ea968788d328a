/*
 * Estimates the pixel size of a text layer's raster from its font size, tracking, line count and
 * longest line. Lines are cut at each line feed, and each line's user-perceived characters are
 * counted with ICU's character break iterator. The iterator is created lazily once per thread and
 * reused by every count on that thread. If ICU cannot create it, counting falls back to code
 * points.
 */
#include "model/project/TextRasterSize.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kavren {

namespace {

// One iterator per thread: creating one loads the break rules, and an iterator is not safe to
// share between threads.
icu::BreakIterator* textCharacterIterator() {
    // The lambda runs once per thread on first use; a failed creation leaves that thread's pointer
    // null for good, so all its later counts take the code point path.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

double atLeast64(double v) { return std::isfinite(v) && v >= 64 ? v : 64; }

}  // namespace

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    icu::BreakIterator* it = textCharacterIterator();
    if (it == nullptr) return static_cast<std::size_t>(text.countChar32());  // no break data: code points
    // `setText` resets the shared iterator for this text, so earlier calls on the thread leave no
    // state behind.
    it->setText(text);
    std::size_t count = 0;
    // Each boundary after the start closes one character: "ab" has boundaries at 1 and 2, giving
    // 2.
    it->first();
    while (it->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

RasterSize textRasterSize(const std::optional<TextContent>& content) {
    if (!content) return {400, 200};
    return textRasterSize(*content);
}

// Tracing "Hi\nabc" at size 10, tracking −2: 2 lines, 3 characters; width 10 + 18.6 + 2 × 2 + 480
// = 512.6, height 10 + 27 + 480 = 517.
RasterSize textRasterSize(const TextContent& content) {
    std::size_t lines = 0;
    std::size_t chars = 0;
    std::string_view rest = content.string;
    while (true) {
        const auto feed = rest.find('\n');
        chars = std::max(chars, graphemeCount(rest.substr(0, feed)));
        ++lines;
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
    }
    const double size = content.fontSize;
    const double n = static_cast<double>(chars);
    // With no characters there are no gaps; without this check an empty line would give −1 gaps.
    const double gaps = chars > 0 ? n - 1 : 0;
    const double width = size + (n * size * 0.62 + gaps * std::fabs(content.tracking)) + 480;
    const double height = size + static_cast<double>(lines) * size * 1.35 + 480;
    return {atLeast64(width), atLeast64(height)};
}

}  // namespace kavren
