#include "app/controls/ValueSlider.h"

#include <QSignalBlocker>

namespace kavren {

ValueSlider::ValueSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, numberrow::kSliderSteps);
    setSingleStep(numberrow::kSliderSteps / 100);
    setPageStep(numberrow::kSliderSteps / 10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QSlider::valueChanged, this, &ValueSlider::moved);
}

void ValueSlider::showValue(double value, ValueRange range) {
    value_ = value;
    range_ = range;
    const QSignalBlocker quiet(this);  // showing the value is not a movement
    setValue(numberrow::sliderPosition(value, range));
}

void ValueSlider::moved(int position) {
    // Runs from a copy: the owner's redraw during the call may replace the callback.
    if (const auto reported = numberrow::sliderValue(position, range_); reported && onChange_) {
        const auto run = onChange_;
        run(*reported);
    }
    const QSignalBlocker quiet(this);
    setValue(numberrow::sliderPosition(value_, range_));
}

}  // namespace kavren
