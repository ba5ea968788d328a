#pragma once

// The decisions of the numeric property row, apart from its widgets: which typed texts are
// numbers, which command's chord its help texts show, and how its slider's integer steps map onto
// the property's range.

#include <optional>

#include <QString>

#include "app/settings/CommandID.h"

namespace kavren {

// A closed range of doubles, the slider's bounds.
struct ValueRange {
    double low = 0;
    double high = 1;
    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

namespace numberrow {

// The slider's resolution: this many integer steps span the whole range.
inline constexpr int kSliderSteps = 10000;

// The typed text as a number, in the locale-independent decimal form only: an optional sign,
// digits with an optional decimal point (at least one digit), an optional exponent ("e3", "E-2").
// None for the empty text, a leading blank, anything left over, hexadecimal, infinity and NaN
// spellings, and a number too large for a double: no non-finite value may reach the row's owner.
std::optional<double> readTypedNumber(const QString& text);

// The command whose chord the help texts of a row with this title show; exact, case-sensitive.
std::optional<CommandID> keyedCommand(const QString& title);

// The slider step showing `value` over `range`: clamped to the ends, 0 for NaN or a range that is
// empty, reversed or not finite.
int sliderPosition(double value, ValueRange range);
// The value of a slider step: the bounds exactly at the ends, the low bound for an empty or reversed
// range, none when the range is not finite (nothing non-finite is reported).
std::optional<double> sliderValue(int position, ValueRange range);

}  // namespace numberrow

}  // namespace kavren
