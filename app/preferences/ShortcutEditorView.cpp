/*
 * Builds the keyboard shortcuts dialog over a ShortcutStore and keeps it in step through the
 * store's signals. Binding and search changes rebuild the command list, recording changes repaint
 * the status line and chord colours, and preset changes rebuild the Load Preset menu. User actions
 * call the store directly, and each operation that returns false is reported through the app
 * state's status text. While a command is being recorded, an application-wide event filter takes
 * the keys aimed at this window and hands them to AppState::handleKey. Closing by any route
 * cancels the recording and clears the state's showShortcuts flag.
 */
#include "app/preferences/ShortcutEditorView.h"

#include <functional>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/Theme.h"
#include "app/preferences/SheetStyle.h"
#include "app/preferences/ShortcutEditorModel.h"
#include "app/settings/KeyEventTranslation.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

QString titleText(CommandID id) {
    const auto t = title(id);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// A command's row: a click anywhere on it but its Clear button starts recording the command.
class CommandRow final : public QWidget {
public:
    CommandRow(std::function<void()> onClick, QWidget* parent) : QWidget(parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Other buttons get QWidget's default handling. A left press starts recording; presses on
        // the Clear button are taken by that button and never reach the row.
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        onClick_();
        event->accept();
    }

private:
    std::function<void()> onClick_;
};

QPushButton* plainButton(const QString& text, const QString& help, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(help);
    // With autoDefault off, Enter does not press these buttons; Done is the dialog's only default
    // button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ShortcutEditorView::ShortcutEditorView(AppState& state, ShortcutStore& store, QWidget* parent)
    : QDialog(parent), state_(state), store_(store) {
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    // Window-modal blocks input to the parent window chain only while the dialog is open.
    setWindowModality(Qt::WindowModal);
    sheetStyle::apply(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    // Title row.
    auto* titleRow = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Keyboard Shortcuts"), this);
    heading->setFont(sheetStyle::font(18, true));
    reset_ = plainButton(QStringLiteral("Reset Defaults"), QStringLiteral("Restore the built-in shortcuts"), this);
    done_ = new QPushButton(QStringLiteral("Done"), this);
    done_->setToolTip(QStringLiteral("Close the shortcut editor"));
    done_->setDefault(true);
    titleRow->addWidget(heading);
    titleRow->addStretch(1);
    titleRow->addWidget(reset_);
    titleRow->addWidget(done_);
    column->addLayout(titleRow);
    // Only the success flag is used here; the redrawn list arrives through the store's signals.
    connect(reset_, &QPushButton::clicked, this, [this] { report(store_.resetToDefaults()); });
    // accept() goes through done(), so Done gets the same cleanup as every other way of closing.
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);

    // Search.
    search_ = new QLineEdit(QString::fromStdString(store_.search()), this);
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setToolTip(QStringLiteral("Filter commands"));
    column->addWidget(search_);
    connect(search_, &QLineEdit::textEdited, this,
            [this](const QString& text) { store_.setSearch(text.toStdString()); });

    // Status line: its height is kept while empty, so the list does not jump when it appears.
    auto* status = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusText_ = new QLabel(status);
    statusText_->setFont(sheetStyle::font(11));
    replace_ = plainButton(QStringLiteral("Replace"),
                           QStringLiteral("Give this shortcut to the command you are recording"), status);
    cancel_ = plainButton(QStringLiteral("Cancel"), QStringLiteral("Keep the existing shortcut"), status);
    statusRow->addWidget(statusText_);
    statusRow->addWidget(replace_);
    statusRow->addWidget(cancel_);
    statusRow->addStretch(1);
    // The height comes from Replace's size hint, so the row keeps its room while Replace and
    // Cancel are hidden and the text is empty.
    status->setFixedHeight(replace_->sizeHint().height());
    column->addWidget(status);
    connect(replace_, &QPushButton::clicked, this, [this] { report(shortcutEditor::replace(store_)); });
    connect(cancel_, &QPushButton::clicked, this, [this] { store_.cancelRecording(); });

    // Command list.
    list_ = new QScrollArea(this);
    list_->setFixedHeight(kListHeight);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setFrameShape(QFrame::NoFrame);
    column->addWidget(list_);

    // Presets.
    auto* presetRow = new QHBoxLayout;
    presetName_ = new QLineEdit(QString::fromStdString(store_.presetName()), this);
    presetName_->setPlaceholderText(QStringLiteral("Preset name"));
    presetName_->setToolTip(QStringLiteral("Name for a shortcut preset"));
    savePreset_ =
        plainButton(QStringLiteral("Save Preset"), QStringLiteral("Save the current shortcuts as a preset"), this);
    loadPreset_ = plainButton(QStringLiteral("Load Preset"), QStringLiteral("Load a saved shortcut preset"), this);
    // The menu is parented to the Load Preset button and is deleted with it.
    presetMenu_ = new QMenu(loadPreset_);
    // A popup menu is its own window, and Qt does not pass a palette on to child windows by
    // default, so the menu gets the sheet palette directly.
    presetMenu_->setPalette(sheetStyle::palette());
    loadPreset_->setMenu(presetMenu_);
    presetRow->addWidget(presetName_, 1);
    presetRow->addWidget(savePreset_);
    presetRow->addWidget(loadPreset_);
    column->addLayout(presetRow);
    connect(presetName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { store_.setPresetName(text.toStdString()); });
    connect(savePreset_, &QPushButton::clicked, this, [this] { report(store_.savePreset()); });

    connect(&store_, &ShortcutStore::bindingsChanged, this, &ShortcutEditorView::rebuildList);
    connect(&store_, &ShortcutStore::searchChanged, this, [this] {
        const QString text = QString::fromStdString(store_.search());
        // Comparing first avoids resetting the text, and its cursor, when the store echoes the
        // user's own typing.
        if (search_->text() != text) search_->setText(text);
        rebuildList();
    });
    connect(&store_, &ShortcutStore::recordingChanged, this, &ShortcutEditorView::showRecording);
    connect(&store_, &ShortcutStore::presetsChanged, this, &ShortcutEditorView::rebuildPresetMenu);
    connect(&store_, &ShortcutStore::presetNameChanged, this, [this] {
        const QString text = QString::fromStdString(store_.presetName());
        // The same comparison as for search, so typing in the name field is not disturbed by its
        // own echo.
        if (presetName_->text() != text) presetName_->setText(text);
    });

    rebuildList();
    rebuildPresetMenu();
    // Only the width is a constant. The height is the layout's after the first build, and the
    // list's fixed height keeps it steady as rows come and go.
    setFixedSize(kWidth, sizeHint().height());

    // Keys of this window are looked at before any of its controls sees them; see eventFilter.
    qApp->installEventFilter(this);
}

ShortcutEditorView::~ShortcutEditorView() {
    qApp->removeEventFilter(this);
    disconnect(&store_, nullptr, this, nullptr);  // nothing of this window is redrawn any more
    // This runs after the disconnect, so any recordingChanged it emits reaches no slot of a window
    // being destroyed.
    store_.cancelRecording();
}

void ShortcutEditorView::done(int result) {
    // Every way of closing ends a recording or clash left open.
    store_.cancelRecording();
    // The flag is written only when it is set, so an already-false flag is not written again.
    if (state_.showShortcuts()) state_.setShowShortcuts(false);
    QDialog::done(result);
}

bool ShortcutEditorView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A ShortcutOverride comes before the KeyPress for a key that might trigger a shortcut; both
    // must be intercepted.
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!store_.recording()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees every object in the application, so only widgets inside this dialog are
    // considered.
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<KeyPress> press = translateKeyEvent(key->key(), key->modifiers());
    if (!press) return false;  // a lone modifier, or a key no chord can hold
    if (type == QEvent::ShortcutOverride) {
        // Claim the key, so no menu or window shortcut runs; it then arrives as a key press.
        event->accept();
        return true;
    }
    // The key goes through AppState rather than straight to the store, and the returned flag
    // decides whether the focused control still receives it.
    const bool handled = state_.handleKey(press->code, press->characters, press->flagsRaw);
    // The store is read after the press, to detect a binding that was made but could not be saved.
    if (shortcutEditor::recordedKeyRefused(store_, press->code)) report(false);
    return handled;
}

void ShortcutEditorView::report(bool stored) {
    if (!stored) state_.setStatus(shortcutEditor::shortcutsNotSavedText());
}

QWidget* ShortcutEditorView::row(CommandID id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.row;
}

QLabel* ShortcutEditorView::chordLabel(CommandID id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.chord;
}

QToolButton* ShortcutEditorView::clearButton(CommandID id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.clear;
}

QList<QLabel*> ShortcutEditorView::headers() const {
    QList<QLabel*> found;
    // Only direct children tagged groupHeader are returned; the command labels are children of
    // their rows and are excluded.
    if (!list_->widget()) return found;
    for (QLabel* label : list_->widget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->objectName() == QLatin1String("groupHeader")) found.push_back(label);
    return found;
}

void ShortcutEditorView::rebuildList() {
    // The scroll position is kept across the rebuild, so a change does not jump the view back to
    // the top.
    const int scrolled = list_->verticalScrollBar()->value();
    // The map is emptied first; the old widgets live on until deleteLater runs, but the accessors
    // no longer return them.
    rows_.clear();
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    // The right margin keeps the chord and Clear columns clear of the always-on vertical scroll
    // bar.
    stack->setContentsMargins(0, 0, 8, 0);
    stack->setSpacing(4);
    for (const QString& group : shortcutEditor::groups(store_)) {
        auto* header = new QLabel(group.toUpper(), content);
        header->setObjectName(QStringLiteral("groupHeader"));
        header->setFont(sheetStyle::font(10, true));
        header->setContentsMargins(0, 6, 0, 0);
        sheetStyle::setTextColour(header, Theme::dim());
        stack->addWidget(header);
        for (const CommandID id : shortcutEditor::commands(store_, group)) {
            // The command id is captured by value. A click sets the recording, and the store's
            // recordingChanged signal then repaints through showRecording.
            auto* row = new CommandRow([this, id] { store_.setRecording(id); }, content);
            row->setToolTip(shortcutEditor::rowHelp(id));
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 2, 0, 2);
            auto* name = new QLabel(titleText(id), row);
            auto* chord = new QLabel(shortcutEditor::chordText(store_, id), row);
            auto* clear = new QToolButton(row);
            clear->setText(QStringLiteral("Clear"));
            clear->setAutoRaise(true);  // borderless until hovered
            clear->setToolTip(shortcutEditor::clearHelp(id));
            // The arrow cursor overrides the row's pointing hand, showing that this button does
            // not start recording.
            clear->setCursor(Qt::ArrowCursor);
            layout->addWidget(name);
            layout->addStretch(1);
            layout->addWidget(chord);
            layout->addWidget(clear);
            connect(clear, &QToolButton::clicked, this, [this, id] { report(store_.clear(id)); });
            stack->addWidget(row);
            // groupName gives each command a single group, so each id is placed once.
            rows_.emplace(id, Row{row, chord, clear});
        }
    }
    stack->addStretch(1);
    // The old list may be the sender of the click being handled (Clear): it goes on a later turn.
    if (QWidget* old = list_->takeWidget()) old->deleteLater();
    list_->setWidget(content);
    // QScrollBar clamps the restored value to the new range when the list got shorter.
    list_->verticalScrollBar()->setValue(scrolled);
    // The new chord labels are created uncoloured; this colours them and the status line for the
    // current recording.
    showRecording();
}

void ShortcutEditorView::showRecording() {
    const auto line = shortcutEditor::statusLine(store_);
    using Kind = shortcutEditor::StatusLine::Kind;
    statusText_->setText(line.text);
    sheetStyle::setTextColour(statusText_, line.kind == Kind::prompt ? Theme::accent() : Theme::text());
    // Replace shows only for a clash with a binding, while Cancel shows for any banner.
    replace_->setVisible(line.kind == Kind::banner && line.replaceable);
    cancel_->setVisible(line.kind == Kind::banner);
    const auto recording = store_.recording();
    for (const auto& [id, r] : rows_)
        sheetStyle::setTextColour(r.chord, recording == id ? Theme::accent() : Theme::dim());
}

void ShortcutEditorView::rebuildPresetMenu() {
    // clear() deletes the menu's actions that are not shown elsewhere, and their triggered
    // connections go with them.
    presetMenu_->clear();
    for (const QString& name : shortcutEditor::presetNames(store_)) {
        connect(presetMenu_->addAction(name), &QAction::triggered, this,
                [this, name] { report(store_.loadPreset(name.toStdString())); });
    }
}

}  // namespace kavren
