/*
 * Builds the pieces the settings sheets are laid out from: bound text fields and index pickers,
 * titled rows with a fixed title column, and the Cancel / OK row. Writes flow from Qt's user-only
 * signals (textEdited, activated, clicked) into std::function callbacks. Reads flow the other way
 * through showBoundText, which a LabeledRow calls from refresh with its binding's read. Every
 * button made here has auto-default off, so only the button marked default takes Return.
 */
#include "app/project/DialogLayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavren {

namespace {

QPushButton* plainButton(const QString& text, const QString& help, std::function<void()> action, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(help);
    // A focused button takes Return for itself only while it is auto-default; these are not, so
    // Return always reaches the dialog's default button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        // An empty action makes the button do nothing, rather than calling an empty std::function.
        if (action) action();
    });
    return button;
}

}  // namespace

QLineEdit* boundField(const QString& placeholder, const QString& help, std::function<void(const QString&)> write) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setToolTip(help);
    // textEdited fires for typing only, not for setText, so showBoundText putting the draft's text
    // back does not loop into write.
    QObject::connect(field, &QLineEdit::textEdited, field, [write = std::move(write)](const QString& text) {
        if (write) write(text);
    });
    return field;
}

QComboBox* indexPicker(const QStringList& titles, const QString& help, std::function<void(std::size_t)> pick) {
    auto* picker = new QComboBox;
    picker->addItems(titles);
    picker->setToolTip(help);
    // activated: the user's choice only, never the entry the sheet shows.
    QObject::connect(picker, &QComboBox::activated, picker, [picker, pick = std::move(pick)](int index) {
        // Both an empty pick and an index outside the entries are dropped, so pick only ever sees
        // a valid position in titles.
        if (pick && index >= 0 && index < picker->count()) pick(std::size_t(index));
    });
    return picker;
}

void showBoundText(QLineEdit* field, const QString& text, bool force) {
    // Equal text is left untouched, so a refresh that changes nothing keeps the caret and
    // selection where they are.
    if (field->text() == text) return;
    // The equality test comes first, so even a forced refresh skips a field that already shows the
    // text.
    if (!force && field->hasFocus()) return;
    field->setText(text);
}

TitledRow::TitledRow(const QString& title, QWidget* control, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), control_(control), row_(new QHBoxLayout(this)) {
    title_->setTextFormat(Qt::PlainText);
    title_->setFixedWidth(kTitleWidth);
    title_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kGap);
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    // A row may be built with no control, leaving only the title.
    if (control) {
        // Reparenting makes the row own the control and delete it with itself.
        control->setParent(this);
        row_->addWidget(control, 1, Qt::AlignVCenter);
        // A control of fixed width (a colour well, a check box) keeps to the left of the row.
        if (control->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ||
            control->minimumWidth() == control->maximumWidth())
            row_->addStretch(1);
    }
}

TitledRow* TitledRow::checkBoxRow(QWidget* box) {
    // A Fixed horizontal policy is what makes the TitledRow constructor add the trailing stretch;
    // the vertical policy is kept as it was.
    box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());
    return new TitledRow(QString(), box);
}

LabeledRow::LabeledRow(const QString& title, TextBinding binding, const QString& help, QWidget* parent)
    : TitledRow(title, boundField(title, help, binding.write), parent),
      binding_(std::move(binding)),
      field_(static_cast<QLineEdit*>(control())) {
    titleLabel()->setToolTip(help);
    // Forced, because a new row must show the bound text even if it already has focus.
    refresh(true);
}

void LabeledRow::refresh(bool force) {
    if (binding_.read) showBoundText(field_, binding_.read(), force);
}

LabeledRow* labeled(const QString& title, TextBinding binding, const QString& help) {
    return new LabeledRow(title, std::move(binding), help);
}

DialogButtons::DialogButtons(std::function<void()> cancel, std::function<void()> ok, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(0, 0, 0, 0);
    row_->addStretch(1);
    cancel_ = plainButton(QStringLiteral("Cancel"), QStringLiteral("Close without creating the layer"),
                          std::move(cancel), this);
    ok_ = plainButton(QStringLiteral("OK"), QStringLiteral("Create the layer"), std::move(ok), this);
    ok_->setDefault(true);
    row_->addWidget(cancel_, 0, Qt::AlignVCenter);
    row_->addWidget(ok_, 0, Qt::AlignVCenter);
}

QPushButton* DialogButtons::addLeadingButton(const QString& text, const QString& help, std::function<void()> action) {
    QPushButton* button = plainButton(text, help, std::move(action), this);
    // Before the space, after the leading buttons added earlier.
    row_->insertWidget(row_->indexOf(cancel_) - 1, button, 0, Qt::AlignVCenter);
    return button;
}

DialogButtons* dialogButtons(std::function<void()> cancel, std::function<void()> ok) {
    return new DialogButtons(std::move(cancel), std::move(ok));
}

}  // namespace kavren
