#include "app/controls/ColorWell.h"

#include <utility>

#include <QColorDialog>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/controls/ControlRules.h"
#include "app/controls/Theme.h"

namespace kavren {

void ColorWell::Coordinator::changed(const QColor& colour) const {
    const auto rgba = srgbComponents(colour);
    if (rgba && onChange) onChange(*rgba);
}

std::optional<RGBA> ColorWell::srgbComponents(const QColor& colour) {
    if (!colour.isValid()) return std::nullopt;
    // HSV, HSL and CMYK colours convert to sRGB; extended sRGB keeps components beyond 0…1.
    const QColor rgb = colour.spec() == QColor::ExtendedRgb ? colour : colour.toRgb();
    return RGBA{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor ColorWell::toQColor(RGBA c) {
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                            static_cast<float>(c.a));
}

ColorWell::ColorWell(RGBA color, const QString& helpText, OnChange onChange, QWidget* parent)
    : QWidget(parent), color_(color), coordinator_(std::move(onChange)) {
    setToolTip(helpText);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ColorWell::~ColorWell() {
    // Closed rather than only deleted with the swatch: it leaves as every closed dialog does, and
    // the keys go back to the window it was opened from.
    if (dialog_) {
        dialog_->disconnect(this);
        dialog_->close();
    }
}

void ColorWell::updateFrom(RGBA color, const QString& helpText, OnChange onChange) {
    coordinator_.onChange = std::move(onChange);
    setToolTip(helpText);
    follow(color);
}

QColorDialog* ColorWell::dialog() const { return dialog_.data(); }

bool ColorWell::picking() const { return dialog_ && dialog_->isVisible(); }

void ColorWell::openDialog() {
    if (!isVisible()) return;
    if (!dialog_) {
        dialog_ = new QColorDialog(this);
        // Qt's own dialog: it reports every change while picking, on every desktop.
        dialog_->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog |
                            QColorDialog::NoButtons);
        dialog_->setModal(false);
        connect(dialog_, &QColorDialog::currentColorChanged, this, [this](const QColor& c) { picked(c); });
    }
    if (!dialog_->isVisible()) {
        const QSignalBlocker quiet(dialog_);  // opening is not a pick
        dialog_->setCurrentColor(toQColor(color_));
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void ColorWell::picked(const QColor& colour) {
    // The swatch went between the hide and the dialog's close: the pick would apply nowhere.
    if (!isVisible()) {
        closeUnlessShown();
        return;
    }
    if (const auto rgba = srgbComponents(colour)) {
        color_ = *rgba;
        QWidget::update();
    }
    const QPointer<ColorWell> alive(this);
    const bool outer = std::exchange(reporting_, true);
    // From a copy of the coordinator: the owner's redraw during the call replaces its callback.
    controlrules::handOver(
        this, std::function<void(QColor)>([answer = coordinator_](const QColor& c) { answer.changed(c); }), colour);
    if (alive) reporting_ = outer;
}

void ColorWell::showStored() {
    if (const std::optional<RGBA> held = stored_ ? stored_() : std::nullopt) follow(*held);
}

void ColorWell::follow(RGBA color) {
    if (!(color == color_)) {
        color_ = color;
        QWidget::update();
    }
    if (!picking()) return;
    // Inside its own report the dialog sets its pickers to the pick once the signal returns, over
    // what it was given: it follows once the report is over.
    if (reporting_)
        QMetaObject::invokeMethod(this, &ColorWell::showInDialog, Qt::QueuedConnection);
    else
        showInDialog();
}

void ColorWell::showInDialog() {
    // Compared in the dialog's eight bits a channel: a grey the user picked keeps its hue there.
    if (!picking() || toQColor(color_).rgba() == dialog_->currentColor().rgba()) return;
    // Given one of its basic or custom colours, the dialog moves the focus to that grid; the field
    // the user was typing in keeps the keys.
    const QPointer<QWidget> focus = dialog_->focusWidget();
    {
        const QSignalBlocker quiet(dialog_);  // showing the owner's colour is not a pick
        dialog_->setCurrentColor(toQColor(color_));
    }
    if (focus && dialog_->focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
}

void ColorWell::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A window the manager minimised keeps its dialogs, as the manager decides. A panel moved in the
    // dock is hidden and shown again in one turn of the event loop: the dialog stays with it.
    if (!event->spontaneous() && picking())
        QMetaObject::invokeMethod(this, &ColorWell::closeUnlessShown, Qt::QueuedConnection);
}

void ColorWell::closeUnlessShown() {
    if (picking() && !isVisible()) dialog_->close();
}

void ColorWell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Theme::line(), 1));
    p.setBrush(Theme::header());
    p.drawRoundedRect(frame, 4, 4);
    const QRectF swatch = frame.adjusted(3, 3, -3, -3);
    // Half the swatch on white and half on black, so a translucent colour shows its alpha.
    if (color_.a < 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(swatch.topLeft(), QSizeF(swatch.width() / 2, swatch.height())));
        p.setBrush(Qt::black);
        p.drawRect(QRectF(swatch.center().x(), swatch.top(), swatch.width() / 2, swatch.height()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(color_));
    p.drawRect(swatch);
    if (hasFocus()) {
        p.setPen(QPen(Theme::accent(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 4, 4);
    }
}

void ColorWell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openDialog();
}

void ColorWell::keyPressEvent(QKeyEvent* event) {
    // In a dialog the controls' rules give Return to the dialog's default button first.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        openDialog();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace kavren
