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

// A colour swatch that opens a non-modal colour dialog with alpha. Every colour the user picks there
// reaches `onChange` as sRGB components. The swatch and the open dialog both show the colour the
// owner last gave (undo, redo, another panel's edit, a change of layer or time), and showing it is
// never a pick: only what the user picks in the dialog reaches `onChange`. A well over the store
// (given `readStored`) shows what the store holds once it has answered each pick: a refused pick (a
// locked layer) puts the store's colour back on the swatch and in the dialog, whose field the user
// was typing in keeps the keys.
//
// The dialog lives only while its swatch is shown: it opens from a shown swatch, and it closes when
// the swatch is hidden (its panel shows another layer's controls or its empty state, or is closed)
// or destroyed, so no panel needs a rule of its own. A pick never reaches the owner while the
// swatch is not shown: it would apply nowhere.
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
    ~ColorWell() override;

    // The owner's redraw: takes the current callback, the help text and the colour, which the open
    // dialog shows too.
    void updateFrom(RGBA color, const QString& helpText, OnChange onChange);
    // Where the well reads the store after each pick; called on the GUI thread only.
    void readStored(Stored stored) { stored_ = std::move(stored); }
    // Shows the stored colour on the swatch and in the open dialog, without reporting a pick. The
    // well calls it itself after every pick.
    void showStored();

    // The colour the swatch shows.
    RGBA color() const { return color_; }
    // True while the colour dialog is shown.
    bool picking() const;
    // Null until the swatch is first clicked.
    QColorDialog* dialog() const;
    // Opens (or brings forward) the colour dialog on the swatch's colour; does nothing while the
    // swatch is not shown.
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
    void hideEvent(QHideEvent* event) override;

private:
    void picked(const QColor& colour);
    // Takes `color` as the swatch's and the open dialog's colour.
    void follow(RGBA color);
    void showInDialog();
    // Closes the open dialog unless the swatch is shown (again) by now.
    void closeUnlessShown();

    RGBA color_;
    Coordinator coordinator_;
    Stored stored_;
    QPointer<QColorDialog> dialog_;
    // True while a pick is being reported: the dialog is told nothing until its report is over.
    bool reporting_ = false;
};

}  // namespace kavren
