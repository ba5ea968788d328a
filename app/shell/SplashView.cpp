/*
 * Paints the launch splash and lays out its text block. splashLayout stacks the version line,
 * progress bar and status line upward from the bottom padding. fillSourceRect picks the part of
 * the artwork that covers the card. SplashView repaints when the state's splash progress or status
 * changes and copies the status into its accessible name; a click asks the state to dismiss the
 * splash. The state is held through a QPointer, so once it is gone painting shows an empty bar and
 * no status, and clicks do nothing.
 */
#include "app/shell/SplashView.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/controls/Theme.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

constexpr double kPadding = 16;
constexpr double kSpacing = 6;
constexpr double kBarWidth = 180;
constexpr double kBarHeight = 4;

QFont statusFont() {
    QFont f;
    f.setPointSizeF(12);
    f.setWeight(QFont::Medium);
    return f;
}

QFont versionFont() {
    QFont f;
    f.setPointSizeF(10);
    return f;
}

QColor white(double opacity) {
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

}  // namespace

// Say the status height is 18 and the version height is 14 in a 720 × 405 frame. The bottom is
// 389, the version spans 375–389, the bar 365–369 and the status 341–359, and the shade starts at
// 295.
SplashLayout splashLayout(QSizeF frame, double statusHeight, double versionHeight) {
    SplashLayout l;
    const double bottom = frame.height() - kPadding;
    l.version = QRectF(kPadding, bottom - versionHeight, frame.width() - 2 * kPadding, versionHeight);
    l.bar = QRectF(kPadding, l.version.top() - kSpacing - kBarHeight, kBarWidth, kBarHeight);
    l.status = QRectF(kPadding, l.bar.top() - kSpacing - statusHeight, frame.width() - 2 * kPadding, statusHeight);
    l.shade = QRectF(0, frame.height() - SplashView::kShadeHeight, frame.width(), SplashView::kShadeHeight);
    return l;
}

// The larger ratio makes the scaled image cover both sides. A 1000 × 1000 image on 720 × 405
// scales by max(0.72, 0.405) = 0.72, sees 1000 × 562.5, and starts at (0, 218.75), so top and
// bottom are cut equally.
QRectF fillSourceRect(QSizeF image, QSizeF frame) {
    if (image.isEmpty() || frame.isEmpty()) return {};
    const double scale = std::max(frame.width() / image.width(), frame.height() / image.height());
    const QSizeF seen(frame.width() / scale, frame.height() / scale);
    return QRectF(QPointF((image.width() - seen.width()) / 2, (image.height() - seen.height()) / 2), seen);
}

SplashView::SplashView(AppState& state, QWidget* parent) : QWidget(parent), state_(&state) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);
    setToolTip(QStringLiteral("Click to open the project"));
    // A status change renames and repaints, a progress change only repaints, and every other field
    // is ignored.
    connect(&state, &AppState::changed, this, [this](AppState::Field field) {
        if (field == AppState::Field::splashStatus) setAccessibleName(state_->splashStatus());
        if (field == AppState::Field::splashProgress || field == AppState::Field::splashStatus) update();
    });
    // The status is painted; screen readers (and the walkthrough test) read it from here.
    setAccessibleName(state.splashStatus());
    setObjectName(QStringLiteral("splash"));
}

QImage SplashView::loadArtwork() {
    QImage image(QStringLiteral(":/Splash.jpg"));
    if (image.isNull()) image = QImage(QDir::current().filePath(QStringLiteral("Resources/Splash.jpg")));
    return image;
}

QColor SplashView::flatColour() { return QColor::fromRgbF(0.08f, 0.08f, 0.09f); }

void SplashView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, kWidth, kHeight);
    QPainterPath card;
    card.addRoundedRect(frame, kRadius, kRadius);
    p.setClipPath(card);

    // The artwork is loaded again on every paint, from the resource or else the working directory.
    const QImage artwork = loadArtwork();
    if (artwork.isNull())
        p.fillRect(frame, flatColour());
    else
        p.drawImage(frame, artwork, fillSourceRect(artwork.size(), frame.size()));

    const QFontMetricsF statusMetrics(statusFont());
    const QFontMetricsF versionMetrics(versionFont());
    const SplashLayout l = splashLayout(frame.size(), statusMetrics.height(), versionMetrics.height());

    // Transparent over the band's upper half, darkening to 55% black at the bottom edge.
    QLinearGradient shade(l.shade.center(), QPointF(l.shade.center().x(), l.shade.bottom()));
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    // 0.55 × 255 + 0.5 truncates to an alpha of 140.
    shade.setColorAt(1, QColor(0, 0, 0, int(0.55 * 255 + 0.5)));
    p.fillRect(l.shade, shade);

    // Progress is clamped, so 1.3 draws a full bar and −0.2 an empty one.
    const double progress = state_ ? std::clamp(state_->splashProgress(), 0.0, 1.0) : 0.0;
    const QString status = state_ ? state_->splashStatus() : QString();
    p.setFont(statusFont());
    p.setPen(white(0.92));
    p.drawText(l.status, Qt::AlignLeft | Qt::AlignVCenter, status);

    p.setPen(Qt::NoPen);
    p.setBrush(white(0.22));
    p.drawRoundedRect(l.bar, kBarHeight / 2, kBarHeight / 2);
    // At zero only the track is drawn; above it, the accent fill grows from the left to width ×
    // progress.
    if (progress > 0) {
        p.setBrush(Theme::accent());
        p.drawRoundedRect(QRectF(l.bar.topLeft(), QSizeF(l.bar.width() * progress, l.bar.height())), kBarHeight / 2,
                          kBarHeight / 2);
    }

    p.setFont(versionFont());
    p.setPen(white(0.72));
    p.drawText(l.version, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 1.0"));
}

void SplashView::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press is not passed on to a parent.
    event->accept();
    if (state_) state_->dismissSplash();
}

}  // namespace kavren
