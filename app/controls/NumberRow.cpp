#include "app/controls/NumberRow.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "app/controls/ControlIcons.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

QFont rowFont() {
    QFont font = QApplication::font();
    font.setPixelSize(11);  // points are device-independent pixels
    return font;
}

QToolButton* plainButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(NumberRow::kIconSize, NumberRow::kIconSize));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 1px; background: transparent; }"));
    return button;
}

}  // namespace

NumberRow::NumberRow(AppState& store, NumberRowModel model, QWidget* parent, ShortcutStore* shortcuts)
    : QWidget(parent),
      store_(store),
      shortcuts_(shortcuts ? *shortcuts : ShortcutStore::shared()),
      model_(std::move(model)),
      stopwatch_(plainButton(this)),
      diamond_(plainButton(this)),
      title_(new QLabel(this)),
      edit_(new QLineEdit(this)),
      slider_(new ValueSlider(this)) {
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(rowFont());
    title_->setFixedWidth(kTitleWidth);
    title_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::text());
    title_->setPalette(titlePalette);
    title_->installEventFilter(this);

    edit_->setFont(rowFont());
    edit_->setFixedWidth(kFieldWidth);
    edit_->setFrame(true);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    for (QWidget* w : std::initializer_list<QWidget*>{stopwatch_, diamond_, title_, edit_})
        row->addWidget(w, 0, Qt::AlignVCenter);
    row->addWidget(slider_, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Every callback runs from a copy: the owner's redraw during the call may replace the model,
    // and with it the callback and what it captured.
    connect(stopwatch_, &QToolButton::clicked, this, [this] {
        if (auto run = model_.onStopwatch) run();
    });
    connect(diamond_, &QToolButton::clicked, this, [this] {
        if (auto run = model_.onDiamond) run();
    });
    // textEdited: the user's keystrokes only, never the text the row sets itself.
    connect(edit_, &QLineEdit::textEdited, this, &NumberRow::textEdited);
    connect(edit_, &QLineEdit::editingFinished, this, &NumberRow::editFinished);
    slider_->setOnChange([this](double value) {
        if (auto run = model_.onChange) run(value);
    });
    connect(&store_, &AppState::changed, this, [this](AppState::Field field) {
        if (field == AppState::Field::fieldText) showFieldText();
    });
    connect(&shortcuts_, &ShortcutStore::bindingsChanged, this, &NumberRow::showHelp);

    showModel();
}

void NumberRow::setModel(NumberRowModel model) {
    model_ = std::move(model);
    showModel();
}

QString NumberRow::stopwatchHelp() { return QStringLiteral("Stopwatch \u2014 turn keyframes on or off"); }

QString NumberRow::keyframeHelp() const {
    return Tips::text(QStringLiteral("Keyframe: add or remove a key at the playhead"), keyedCommand(), shortcuts_);
}

QString NumberRow::valueHelp() const {
    return Tips::text(model_.title + QStringLiteral(": type a value or drag the slider"), keyedCommand(), shortcuts_);
}

void NumberRow::textEdited(const QString& text) {
    auto entries = store_.fieldText();
    entries[model_.field] = text;
    store_.setFieldText(std::move(entries));
    if (model_.commitOnFinish) return;
    if (const auto number = numberrow::readTypedNumber(text); number && model_.onChange)
        std::function(model_.onChange)(*number);
}

NumberRow::~NumberRow() {
    // The field outlives this part of the row: losing the focus as the base class deletes it would
    // finish an edit on a row that is no longer one.
    edit_->disconnect(this);
}

void NumberRow::editFinished() {
    // Only text the user typed and has not been taken yet.
    const auto typed = store_.fieldText().find(model_.field);
    if (typed == store_.fieldText().end()) return;
    const QString text = typed->second;
    if (model_.commitOnFinish && model_.onChange)
        if (const auto number = numberrow::readTypedNumber(text)) std::function(model_.onChange)(*number);
    // The edit is over: from here the field shows what the store holds, so text it refused ("abc",
    // "1e309") or a number it clamped does not stay on screen as if it had been taken.
    auto entries = store_.fieldText();
    if (entries.erase(model_.field) > 0) store_.setFieldText(std::move(entries));
}

void NumberRow::showFieldText() {
    const QString text = store_.displayNumber(model_.field, model_.value);
    // Only a real change is written, so the caret stays where the user is typing.
    if (edit_->text() != text) edit_->setText(text);
}

void NumberRow::showModel() {
    stopwatch_->setIcon(stopwatchIcon(model_.animated, kIconSize));
    diamond_->setIcon(diamondIcon(model_.keyed, kIconSize));
    using Keys = NumberRowModel::KeyButtons;
    for (QToolButton* button : {stopwatch_, diamond_}) {
        QSizePolicy policy = button->sizePolicy();
        if (policy.retainSizeWhenHidden() != (model_.keyButtons == Keys::blank)) {
            policy.setRetainSizeWhenHidden(model_.keyButtons == Keys::blank);
            button->setSizePolicy(policy);
        }
        button->setVisible(model_.keyButtons == Keys::shown);
    }
    title_->setText(model_.title);
    // Names by the row's key, so accessibility tools and the walkthrough test find each control.
    setObjectName(QStringLiteral("numberRow:") + model_.field);
    stopwatch_->setObjectName(QStringLiteral("stopwatch:") + model_.field);
    diamond_->setObjectName(QStringLiteral("keyframe:") + model_.field);
    edit_->setObjectName(QStringLiteral("value:") + model_.field);
    // A title longer than the column ("Repeater Rotation") widens its own row rather than being cut.
    title_->setFixedWidth(std::max(kTitleWidth, title_->fontMetrics().horizontalAdvance(model_.title) + 2));
    slider_->showValue(model_.value, model_.range);
    showFieldText();
    showHelp();
}

void NumberRow::showHelp() {
    stopwatch_->setToolTip(stopwatchHelp());
    diamond_->setToolTip(keyframeHelp());
    const QString help = valueHelp();
    title_->setToolTip(help);
    edit_->setToolTip(help);
    slider_->setToolTip(help);
}

bool NumberRow::eventFilter(QObject* watched, QEvent* event) {
    // The title answers a single click and nothing else; the slider is the only drag control.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && title_->rect().contains(mouse->position().toPoint()) &&
            model_.onSelect)
            std::function(model_.onSelect)();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavren
