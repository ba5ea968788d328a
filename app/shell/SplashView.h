#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace kavren {

class AppState;

// Where the splash's text block sits in its 720 × 405 frame, from the bottom up: the version line,
// the progress bar and the status line, 6 points apart and 16 from the left and bottom edges.
struct SplashLayout {
    QRectF status;
    QRectF bar;
    QRectF version;
    QRectF shade;  // the 110-point band along the bottom edge
};
SplashLayout splashLayout(QSizeF frame, double statusHeight, double versionHeight);

// The part of an image of `image` size that covers `frame` with the image's aspect kept: the
// image scaled up or down to fill and cut equally at the two overhanging edges. Empty for an empty
// image.
QRectF fillSourceRect(QSizeF image, QSizeF frame);

// The splash: a frameless, translucent window on top that shows artwork, the state's loading
// status and progress and a version line on a rounded 720 × 405 card. One click ends the splash
// through the state. Repaints on the state's splash fields.
class SplashView final : public QWidget {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 405;
    static constexpr double kRadius = 16;
    static constexpr double kShadeHeight = 110;

    explicit SplashView(AppState& state, QWidget* parent = nullptr);

    // The artwork: the resource ":/Splash.jpg", else "Resources/Splash.jpg" under the working
    // directory, else a null image (the flat colour stands in). Read again on every call.
    static QImage loadArtwork();
    // The colour shown without artwork.
    static QColor flatColour();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<AppState> state_;
};

}  // namespace kavren
