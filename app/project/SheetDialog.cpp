#include "app/project/SheetDialog.h"

#include <utility>

#include <QLabel>
#include <QVBoxLayout>

#include "app/controls/Theme.h"

namespace kavren {

namespace {

// The sheet's own dark palette, so it reads the same whatever the desktop's style is.
QPalette sheetPalette(QPalette palette) {
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, Theme::panel()},
        {QPalette::WindowText, Theme::text()},
        {QPalette::Base, Theme::bg()},
        {QPalette::AlternateBase, Theme::header()},
        {QPalette::Text, Theme::text()},
        {QPalette::PlaceholderText, Theme::dim()},
        {QPalette::Button, Theme::header()},
        {QPalette::ButtonText, Theme::text()},
        {QPalette::Highlight, Theme::accent()},
        {QPalette::HighlightedText, Theme::bg()},
        {QPalette::ToolTipBase, Theme::header()},
        {QPalette::ToolTipText, Theme::text()},
    };
    for (const auto& [role, colour] : roles) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Theme::panel());
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Theme::dim());
    return palette;
}

}  // namespace

SheetDialog::SheetDialog(AppState& store, ShowFlag flag, const QString& title, int width, QWidget* parent)
    : QDialog(parent), store_(store), flag_(flag), title_(new QLabel(title)), column_(new QVBoxLayout) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setPalette(sheetPalette(palette()));
    setAutoFillBackground(true);

    QFont titleFont = title_->font();
    titleFont.setPixelSize(18);  // points are device-independent pixels
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    title_->setTextFormat(Qt::PlainText);

    // The content is exactly `width` wide; the fixed-size constraint keeps the sheet's height at
    // what its rows need, also when a row appears or goes.
    auto* content = new QWidget;
    content->setFixedWidth(width - 2 * kPadding);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    column_->addWidget(title_);
    content->setLayout(column_);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(content);

    connect(&store_, &AppState::changed, this, &SheetDialog::fieldChanged);
}

void SheetDialog::reject() {
    // Written only while it is set: every write signals, and a host that closes the sheet because
    // the flag fell would otherwise be told again, without end.
    if ((store_.*flag_.get)()) (store_.*flag_.set)(false);
    if (isVisible()) QDialog::reject();
}

void SheetDialog::fieldChanged(Field field) {
    if (field == flag_.field) {
        if ((store_.*flag_.get)()) {
            refresh(true);
            open();
        } else if (isVisible()) {
            QDialog::done(QDialog::Rejected);
        }
        return;
    }
    if (shows(field)) refresh(false);
}

}  // namespace kavren
