/*
 * Builds the window-modal preferences dialog: a fixed-width list of pages on the left and a scroll
 * area holding the page the store names. Each page is rebuilt from paneRows when the store reports
 * paneChanged. Every row widget sends its edits through one prefs call whose outcome goes to
 * report, and registers a refresher closure that redraws the row from the store. refresh runs all
 * refreshers on dataChanged; the closures block their control's signals while setting it, so
 * redrawing a value never writes it back. The sidebar's current row and the store's pane are kept
 * equal in both directions.
 */
#include "app/preferences/PreferencesView.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/ColorWell.h"
#include "app/controls/Theme.h"
#include "app/preferences/SheetStyle.h"
#include "app/state/AppState.h"

namespace kavren {

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// A horizontal row without margins of its own; the page's column spaces the rows.
QHBoxLayout* rowLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Shows the text unless it is already shown, so the cursor of the field being typed in stays.
void showText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// The page list's rows: the selection spans the whole row, the name sits inset from its edge.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The name is drawn this many pixels in from the row's left edge, and the size hint widens by
    // the same amount so the name is not clipped.
    static constexpr int kInset = 10;
    // Rows are at least this tall, whatever the style asks for.
    static constexpr int kRowHeight = 24;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is taken out before the style draws the item, so the style paints the
        // background and selection across the full row. The name is then drawn separately at the
        // inset.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        // The pen follows the selection state so the name stays readable on the highlight colour.
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The text rectangle is inset 10 on the left and 4 on the right, and the text is centred
        // vertically.
        painter->drawText(opt.rect.adjusted(kInset, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + kInset, std::max(size.height(), kRowHeight)};
    }
};

}  // namespace

PreferencesView::PreferencesView(AppState& state, PreferencesStore& store, QWidget* parent)
    : QDialog(parent), state_(state), store_(store), sidebar_(new QListWidget(this)), content_(new QScrollArea(this)) {
    setWindowTitle(QStringLiteral("Preferences"));
    // Window-modal: the dialog blocks its parent window, not the whole application.
    setWindowModality(Qt::WindowModal);
    // The size is fixed, with sidebar and content side by side at kHeight; a taller page scrolls
    // vertically.
    setFixedSize(kSidebarWidth + kContentWidth, kHeight);
    sheetStyle::apply(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    sidebar_->setFixedWidth(kSidebarWidth);
    sidebar_->setToolTip(QStringLiteral("Choose a preferences pane"));
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
    sidebar_->setItemDelegate(new SidebarDelegate(sidebar_));
    for (const PrefPane pane : allPanes()) {
        const auto name = title(pane);
        sidebar_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    connect(sidebar_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 (no current row) and rows past the page list are ignored. Otherwise the row's
        // index in allPanes picks the pane, and the page follows once the store reports
        // paneChanged.
        if (row >= 0 && row < static_cast<int>(allPanes().size()))
            store_.setPane(allPanes()[static_cast<std::size_t>(row)]);
    });
    // Exactly one page is always selected: a click that would leave none selects the shown page again.
    connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] {
        if (sidebar_->selectedItems().isEmpty())
            sidebar_->setCurrentRow(static_cast<int>(store_.pane()), QItemSelectionModel::ClearAndSelect);
    });
    layout->addWidget(sidebar_);

    content_->setFixedSize(kContentWidth, kHeight);
    // widgetResizable makes the page as wide as the view, so rows never need the horizontal
    // scrolling that is switched off.
    content_->setWidgetResizable(true);
    content_->setFrameShape(QFrame::NoFrame);
    content_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(content_);

    // The first page is built straight away below. Later pages are built only on paneChanged,
    // while dataChanged redraws values in place without rebuilding.
    connect(&store_, &PreferencesStore::paneChanged, this, &PreferencesView::showPane);
    connect(&store_, &PreferencesStore::dataChanged, this, &PreferencesView::refresh);
    showPane();
}

void PreferencesView::done(int result) {
    // Every way of closing ends the sheet's flag, not only Done.
    if (state_.showPreferences()) state_.setShowPreferences(false);
    QDialog::done(result);
}

void PreferencesView::report(PrefWrite write) {
    // Only a refused write reaches the user. Stored writes show up through the refreshers, and
    // skipped ones change nothing.
    if (write == PrefWrite::refused) state_.setStatus(preferencesNotSavedText());
}

void PreferencesView::showPane() {
    const PrefPane pane = store_.pane();
    {
        // Signals are blocked so that selecting the row here does not emit currentRowChanged and
        // call setPane back into the store. The row number equals the pane's enum value.
        const QSignalBlocker quiet(sidebar_);
        sidebar_->setCurrentRow(static_cast<int>(pane));
    }
    // The old refreshers hold raw pointers to the old page's widgets, which are deleted when the
    // new page replaces it. Both lists are emptied before any new row is made, so refresh never
    // reaches a deleted widget.
    rows_.clear();
    refreshers_.clear();

    // The page has no parent until setWidget takes it into the scroll area.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(kRowSpacing);

    const auto name = title(pane);
    heading_ = new QLabel(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), page);
    heading_->setFont(sheetStyle::font(18, true));
    column->addWidget(heading_);

    for (const PrefRow& row : paneRows(pane)) {
        if (row.kind == RowKind::labels) {
            // The single labels placeholder becomes kLabelRows rows, indices 0 to 15.
            for (int i = 0; i < prefs::kLabelRows; ++i) rows_.push_back(makeLabelRow(i));
        } else {
            rows_.push_back(makeRow(row));
        }
    }
    for (QWidget* row : rows_) column->addWidget(row);

    auto* doneRow = new QWidget(page);
    auto* doneLayout = rowLayout(doneRow);
    doneLayout->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Done"), doneRow);
    // Done is the default button, so Enter in a field closes the dialog. The other buttons turn
    // autoDefault off so they cannot take over that role while focused.
    done_->setDefault(true);
    done_->setToolTip(QStringLiteral("Close preferences"));
    // accept ends in done, which also clears the sheet's flag.
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    doneLayout->addWidget(done_);
    column->addWidget(doneRow);
    // The trailing stretch keeps the rows at the top of a short page.
    column->addStretch(1);

    content_->setWidget(page);  // the previous page goes with its rows
}

void PreferencesView::refresh() {
    // Refreshers run in the order their rows were made, and each one reads the store afresh.
    for (const auto& redraw : refreshers_) redraw();
}

QWidget* PreferencesView::makeRow(const PrefRow& row) {
    // Dispatches by kind. Each maker expects field to hold the matching member-pointer type, and
    // std::get throws bad_variant_access otherwise.
    switch (row.kind) {
    case RowKind::toggle: return makeToggle(row);
    case RowKind::stepper: return makeStepper(row);
    case RowKind::slider: return makeSlider(row);
    case RowKind::picker: return makePicker(row);
    case RowKind::folder: return makeFolder(row);
    case RowKind::colour: return makeColour(row);
    case RowKind::textField: return makeTextField(row);
    case RowKind::note: return makeNote(row);
    case RowKind::button: return makeButton(row);
    case RowKind::labels: break;
    }
    // showPane expands the labels kind itself, so it never reaches here; it falls through to an
    // empty widget.
    return new QWidget;
}

QWidget* PreferencesView::makeToggle(const PrefRow& row) {
    const auto field = std::get<bool AppPreferences::*>(row.field);
    auto* box = new QCheckBox(row.caption);
    box->setToolTip(row.help);
    // clicked is emitted for user clicks only, not for setChecked, so each click writes once.
    connect(box, &QCheckBox::clicked, this, [this, field](bool on) { report(prefs::set(store_, field, on)); });
    refreshers_.push_back([this, box, field] {
        // Blocking the box keeps the programmatic setChecked from emitting signals during the
        // redraw.
        const QSignalBlocker quiet(box);
        box->setChecked(prefs::get(store_, field));
    });
    // Run once now so the new control shows the stored value before the page appears. The other
    // makers do the same, except colour rows, whose well is built with the value.
    refreshers_.back()();
    return box;
}

QWidget* PreferencesView::makeStepper(const PrefRow& row) {
    const auto field = std::get<std::int64_t AppPreferences::*>(row.field);
    auto* widget = new QWidget;
    widget->setToolTip(row.help);
    auto* layout = rowLayout(widget);
    auto* label = new QLabel(widget);
    auto* down = new QToolButton(widget);
    auto* up = new QToolButton(widget);
    down->setArrowType(Qt::DownArrow);
    up->setArrowType(Qt::UpArrow);
    down->setAccessibleName(QStringLiteral("Decrement"));
    up->setAccessibleName(QStringLiteral("Increment"));
    layout->addWidget(label);
    layout->addWidget(down);
    layout->addWidget(up);
    layout->addStretch(1);
    const auto stepBy = [this, field, lower = row.lower, upper = row.upper](int direction) {
        // The step starts from the stored value, not from the label, and writes only when step
        // gives a new value; at a bound nothing is written.
        if (const auto next = prefs::step(prefs::get(store_, field), direction, lower, upper))
            report(prefs::set(store_, field, *next));
    };
    connect(down, &QToolButton::clicked, this, [stepBy] { stepBy(-1); });
    connect(up, &QToolButton::clicked, this, [stepBy] { stepBy(+1); });
    // Redraws the label and disables any arrow whose step would not move the value: with bounds 1
    // to 99 and 99 stored, up is disabled and down enabled.
    refreshers_.push_back([this, label, down, up, field, caption = row.caption, lower = row.lower, upper = row.upper] {
        const std::int64_t value = prefs::get(store_, field);
        label->setText(prefs::stepperLabel(caption, value));
        down->setEnabled(prefs::step(value, -1, lower, upper).has_value());
        up->setEnabled(prefs::step(value, +1, lower, upper).has_value());
    });
    refreshers_.back()();
    return widget;
}

QWidget* PreferencesView::makeSlider(const PrefRow& row) {
    const auto field = std::get<double AppPreferences::*>(row.field);
    auto* widget = new QWidget;
    widget->setToolTip(row.help);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(row.caption, widget);
    caption->setFont(sheetStyle::font(11));
    auto* slider = new QSlider(Qt::Horizontal, widget);
    slider->setRange(0, prefs::kSliderPositions);
    // Keys and the page step move the value in hundredths of the range.
    slider->setSingleStep(prefs::kSliderPositions / 100);
    // The page step is 1000 positions, a tenth of the range.
    slider->setPageStep(prefs::kSliderPositions / 10);
    layout->addWidget(caption);
    layout->addWidget(slider);
    // valueChanged fires for drags and keys alike, and each position is written at once. Position
    // 2500 on Grid horizontal (8 to 400) stores 8 + 392 × 0.25 = 106.
    connect(slider, &QSlider::valueChanged, this, [this, field, lower = row.lower, upper = row.upper](int position) {
        report(prefs::set(store_, field, prefs::sliderValue(position, lower, upper)));
    });
    refreshers_.push_back([this, slider, field, lower = row.lower, upper = row.upper] {
        // Without the blocker, setting the position would emit valueChanged and write back the
        // value rounded to the nearest position, replacing the one stored.
        const QSignalBlocker quiet(slider);
        slider->setValue(prefs::sliderPosition(prefs::get(store_, field), lower, upper));
    });
    refreshers_.back()();
    return widget;
}

QWidget* PreferencesView::makePicker(const PrefRow& row) {
    const auto field = std::get<std::string AppPreferences::*>(row.field);
    auto* widget = new QWidget;
    auto* layout = rowLayout(widget);
    auto* caption = new QLabel(row.caption, widget);
    auto* combo = new QComboBox(widget);
    // Pickers with shown display those texts but store from choices; the two lists share indices.
    combo->addItems(row.shown.isEmpty() ? row.choices : row.shown);
    combo->setToolTip(row.help);
    caption->setBuddy(combo);
    layout->addWidget(caption);
    layout->addWidget(combo);
    layout->addStretch(1);
    // activated fires for user choices only. The index selects from choices, so a displayed label
    // is never what gets stored.
    connect(combo, &QComboBox::activated, this, [this, field, choices = row.choices](int index) {
        if (index >= 0 && index < choices.size()) report(prefs::set(store_, field, choices[index].toStdString()));
    });
    refreshers_.push_back([this, combo, field, choices = row.choices] {
        const QSignalBlocker quiet(combo);
        // A stored text that is not among the choices gives -1, and the box then shows no
        // selection.
        combo->setCurrentIndex(prefs::pickerIndex(choices, prefs::get(store_, field)));
    });
    refreshers_.back()();
    return widget;
}

QWidget* PreferencesView::makeFolder(const PrefRow& row) {
    const auto field = std::get<std::string AppPreferences::*>(row.field);
    auto* widget = new QWidget;
    auto* layout = rowLayout(widget);
    auto* edit = new QLineEdit(widget);
    edit->setPlaceholderText(row.caption);
    edit->setToolTip(row.help);
    auto* choose = new QPushButton(QStringLiteral("Choose"), widget);
    choose->setToolTip(QStringLiteral("Choose a folder"));
    // In a dialog, an autoDefault button becomes the default while it has focus; turning this off
    // leaves Enter to Done.
    choose->setAutoDefault(false);
    layout->addWidget(edit, 1);
    layout->addWidget(choose);
    // textEdited fires on typing, not on setText, so each keystroke writes the whole text and
    // refreshes do not echo it back.
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { report(prefs::set(store_, field, text.toStdString())); });
    connect(choose, &QPushButton::clicked, this,
            [this, field] { report(prefs::chooseFolder(store_, field, state_.fileDialogs())); });
    refreshers_.push_back([this, edit, field] { showText(edit, fromStd(prefs::get(store_, field))); });
    refreshers_.back()();
    return widget;
}

QWidget* PreferencesView::makeColour(const PrefRow& row) {
    const auto field = std::get<StoredColor AppPreferences::*>(row.field);
    auto* widget = new QWidget;
    auto* layout = rowLayout(widget);
    auto* caption = new QLabel(row.caption, widget);
    caption->setFixedWidth(80);
    // onChange is kept so that each refresh can hand the well the same write path again.
    const auto onChange = [this, field](RGBA picked) { report(prefs::setColour(store_, field, picked)); };
    auto* well = new ColorWell(prefs::get(store_, field).toRGBA(), row.help, onChange, widget);
    // The well is also given a way to read the colour back from the store.
    well->readStored([this, field]() -> std::optional<RGBA> { return prefs::get(store_, field).toRGBA(); });
    well->setFixedSize(44, 18);
    layout->addWidget(caption);
    layout->addWidget(well, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // No immediate call follows, because the well was already built with the stored colour.
    refreshers_.push_back([this, well, field, help = row.help, onChange] {
        well->updateFrom(prefs::get(store_, field).toRGBA(), help, onChange);
    });
    return widget;
}

QWidget* PreferencesView::makeTextField(const PrefRow& row) {
    const auto field = std::get<std::string AppPreferences::*>(row.field);
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(row.caption);
    edit->setToolTip(row.help);
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { report(prefs::set(store_, field, text.toStdString())); });
    refreshers_.push_back([this, edit, field] { showText(edit, fromStd(prefs::get(store_, field))); });
    refreshers_.back()();
    return edit;
}

QWidget* PreferencesView::makeNote(const PrefRow& row) {
    // Notes bind to nothing and register no refresher.
    auto* note = new QLabel(row.caption);
    note->setFont(sheetStyle::font(11));
    note->setWordWrap(true);
    sheetStyle::setTextColour(note, Theme::dim());
    return note;
}

QWidget* PreferencesView::makeButton(const PrefRow& row) {
    auto* widget = new QWidget;
    auto* layout = rowLayout(widget);
    auto* button = new QPushButton(row.caption, widget);
    button->setToolTip(row.help);
    button->setAutoDefault(false);
    layout->addWidget(button);
    layout->addStretch(1);
    // The one button row of the pages.
    connect(button, &QPushButton::clicked, this, [this] { store_.cleanCache(); });
    return widget;
}

QWidget* PreferencesView::makeLabelRow(int index) {
    auto* widget = new QWidget;
    auto* layout = rowLayout(widget);
    auto* edit = new QLineEdit(widget);
    edit->setPlaceholderText(QStringLiteral("Label"));
    edit->setToolTip(prefs::labelNameHelp(index));
    // The colour write goes through setLabelColour, which skips a pick unless the stored list
    // holds exactly sixteen colours.
    const auto onChange = [this, index](RGBA picked) { report(prefs::setLabelColour(store_, index, picked)); };
    auto* well = new ColorWell(store_.labelColor(index), prefs::labelColourHelp(index), onChange, widget);
    // A pick the store skips (a short list) or refuses leaves the stored colour shown.
    well->readStored([this, index]() -> std::optional<RGBA> { return store_.labelColor(index); });
    well->setFixedSize(36, 18);
    layout->addWidget(edit, 1);
    layout->addWidget(well, 0, Qt::AlignVCenter);
    // Captures edit so it can empty the field when the index has no stored name, matching what the
    // refresher would show.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, index](const QString& text) {
        const PrefWrite write = prefs::setLabelName(store_, index, text);
        if (write == PrefWrite::skipped) edit->clear();  // no name to edit: the row stays empty
        report(write);
    });
    refreshers_.push_back([this, edit, well, index, onChange] {
        // A name past the end of the list reads empty, however much was typed into it.
        showText(edit, prefs::labelName(store_, index));
        // The colour comes from the store's labelColor rather than from a prefs getter, with the
        // help text rebuilt for this index.
        well->updateFrom(store_.labelColor(index), prefs::labelColourHelp(index), onChange);
    });
    refreshers_.back()();
    return widget;
}

}  // namespace kavren
