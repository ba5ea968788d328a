#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "model/core/Values.h"

class QColorDialog;

namespace kavren {

// A colour swatch that opens a non-modal colour dialog with alpha. Every colour picked there
// reaches `onChange` as sRGB components; while the dialog is open, colours coming from the model
// leave the swatch and the dialog alone, so the colour being picked never jumps. A well over the
// store (given `readStored`) shows what the store holds once it has answered each pick: a refused
// pick (a locked layer) puts the store's colour back on the swatch and in the dialog.
class ColorWell : public QWidget {
public:
    using OnChange = std::function<void(RGBA)>;
    // The colour the store holds now; none when it holds nothing for the well.
    using Stored = std::function<std::optional<RGBA>()>;

    // Hands the dialog's colours to the owner's current callback; made only with that callback.
    class Coordinator {
    public:
        explicit Coordinator(OnChange onChange) : onChange(std::move(onChange)) {}
        // Calls `onChange` with the colour's sRGB components (an invalid colour is dropped).
        void changed(const QColor& colour) const;
        OnChange onChange;
    };

    ColorWell(RGBA color, const QString& helpText, OnChange onChange, QWidget* parent = nullptr);

    // The owner's redraw: takes the current callback and help text always, and the colour only when
    // the dialog is not open.
    void updateFrom(RGBA color, const QString& helpText, OnChange onChange);
    // Where the well reads the store after each pick; called on the GUI thread only.
    void readStored(Stored stored) { stored_ = std::move(stored); }
    // Shows the stored colour on the swatch and, when it differs from the colour being picked, in
    // the dialog too, without reporting a pick. The well calls it itself after every pick.
    void showStored();

    // The colour the swatch shows.
    RGBA color() const { return color_; }
    // True while the colour dialog is shown.
    bool picking() const;
    // Null until the swatch is first clicked.
    QColorDialog* dialog() const;
    // Opens (or brings forward) the colour dialog on the swatch's colour.
    void openDialog();

    // The colour's red, green, blue and alpha in sRGB, whatever model it was picked in; none for an
    // invalid colour.
    static std::optional<RGBA> srgbComponents(const QColor& colour);
    static QColor toQColor(RGBA color);

    QSize sizeHint() const override { return {44, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void picked(const QColor& colour);

    RGBA color_;
    Coordinator coordinator_;
    Stored stored_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace kavren
