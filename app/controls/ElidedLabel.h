#pragma once

#include <QLabel>

namespace kavren {

// A one-line label that gives way to its neighbours by eliding its text at the right end rather
// than by being cut off or by growing. `text()` keeps the whole text; what shows is its start.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Room for one letter and the ellipsis.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kavren
