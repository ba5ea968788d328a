#pragma once

#include <QMargins>
#include <QScrollArea>

#include "app/panels/FlowRule.h"

namespace kavren {

// A row of controls that wraps onto further lines when the panel is too narrow for it in one line
// (flow::place), so every control stays in view. It is as high as its lines need at the width it
// is given. Only a panel narrower than the row's widest control makes it scroll sideways, without
// bars; the ordinary wheel scrolls it then, as well as a sideways one.
class WrapRow : public QScrollArea {
public:
    WrapRow(QMargins margins, flow::Spacing spacing, QWidget* parent = nullptr);
    ~WrapRow() override;

    // Appends a control; the row takes ownership.
    void addWidget(QWidget* widget);
    // Flexible space: the controls added after it keep to the right end of their lines.
    void addStretch();
    // The widget that holds the controls.
    QWidget* strip() const { return widget(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Layout;
    void fitStrip();
    int stripWidth(int width) const;

    Layout* layout_;
};

}  // namespace kavren
