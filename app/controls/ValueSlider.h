#pragma once

#include <functional>

#include <QSlider>

#include "app/controls/NumberRowRules.h"

namespace kavren {

// A horizontal slider over a range of doubles, continuous to `numberrow::kSliderSteps` steps.
// Every movement (drag, click, key) reports the value under the handle; then the handle goes back to
// the value last shown, which the owner's redraw during the report has replaced with the stored one,
// so a refused or clamped move does not stay on screen. Values outside the range show at its ends.
class ValueSlider : public QSlider {
public:
    explicit ValueSlider(QWidget* parent = nullptr);

    // Shows `value` over `range`; reports nothing.
    void showValue(double value, ValueRange range);
    void setOnChange(std::function<void(double)> onChange) { onChange_ = std::move(onChange); }

    ValueRange valueRange() const { return range_; }

private:
    void moved(int position);

    double value_ = 0;
    ValueRange range_;
    std::function<void(double)> onChange_;
};

}  // namespace kavren
