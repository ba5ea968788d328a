/*
 * Turns typed text into a number only when the whole text is a plain decimal literal, picks a row
 * title's keyframe command from a fixed table, and maps between slider steps and values. `finite`
 * and `usable` guard both slider mappings, so a bad range yields a fixed step or value rather than
 * a non-finite one.
 */
#include "app/controls/NumberRowRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/state/NumberText.h"

namespace kavren::numberrow {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// True when the whole text follows the decimal grammar; the value is read separately.
bool isDecimalLiteral(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Consumes a run of digits from `i` and returns how many it took, so callers can require at
    // least one.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isDigit(text[i])) ++i;
        return i - start;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    // Digits before and after the point are counted together: "5." and ".5" pass, while "." or "+"
    // alone leave the mantissa at zero and fail. For "-.5e3": sign, no digits, point, one digit
    // (mantissa 1), then "e" and "3".
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
        // An exponent marker needs digits, so "1e" and "1e+" fail.
        if (digits() == 0) return false;
    }
    // Anything left over, or a leading blank that stopped the scan at once, fails here.
    return i == n;
}

// The difference is checked too, since two finite bounds such as -1e308 and 1e308 have an infinite
// span.
bool finite(ValueRange r) { return std::isfinite(r.low) && std::isfinite(r.high) && std::isfinite(r.high - r.low); }
// Equal or reversed bounds are not usable, which keeps the divisions below off zero and negative
// spans.
bool usable(ValueRange r) { return finite(r) && r.high > r.low; }

}  // namespace

std::optional<double> readTypedNumber(const QString& text) {
    if (!isDecimalLiteral(text)) return std::nullopt;
    // The grammar leaves only plain decimal literals; the C-locale reader converts them and refuses
    // an overflow to infinity.
    return readNumber(text);
}

std::optional<CommandID> keyedCommand(const QString& title) {
    static const std::array<std::pair<std::u16string_view, CommandID>, 14> table{{
        {u"Position X", CommandID::keyPosition},
        {u"Position Y", CommandID::keyPosition},
        {u"Position Z", CommandID::keyPosition},
        {u"Scale X", CommandID::keyScale},
        {u"Scale Y", CommandID::keyScale},
        {u"Scale Z", CommandID::keyScale},
        {u"Rotation", CommandID::keyRotation},
        {u"X Rotation", CommandID::keyRotation},
        {u"Y Rotation", CommandID::keyRotation},
        {u"Z Rotation", CommandID::keyRotation},
        {u"Opacity", CommandID::keyOpacity},
        {u"Anchor X", CommandID::keyAnchor},
        {u"Anchor Y", CommandID::keyAnchor},
        {u"Anchor Z", CommandID::keyAnchor},
    }};
    // A linear, exact UTF-16 comparison; the first matching entry wins.
    for (const auto& [name, command] : table)
        if (QStringView(name) == title) return command;
    return std::nullopt;
}

int sliderPosition(double value, ValueRange range) {
    // NaN passes through `std::clamp` unchanged, so it is stopped before it reaches `lround`.
    if (!usable(range) || std::isnan(value)) return 0;
    // Value 2.5 over 0..10 gives t = 0.25 and step 2500; values outside the range clamp to step 0
    // or the last step.
    const double t = std::clamp((value - range.low) / (range.high - range.low), 0.0, 1.0);
    return static_cast<int>(std::lround(t * kSliderSteps));
}

std::optional<double> sliderValue(int position, ValueRange range) {
    if (!finite(range)) return std::nullopt;
    // A finite but empty or reversed range has only one value to report.
    if (!usable(range)) return range.low;
    const int step = std::clamp(position, 0, kSliderSteps);
    // The ends are exact, so dragging to either end gives the bound itself.
    if (step == 0) return range.low;
    if (step == kSliderSteps) return range.high;
    // Step 2500 over 0..10 gives 2.5; at the last step this sum could differ from the high bound
    // by rounding, hence the early returns.
    return range.low + (range.high - range.low) * (static_cast<double>(step) / kSliderSteps);
}

}  // namespace kavren::numberrow
