/*
 * Builds the Project panel widget from the editor state and passes every user gesture to the
 * `projectpanel` action functions. The layout stacks the button row, the search field, a strip of
 * column heads and a scroll area holding `ProjectRowsView`. The panel stores no project data of
 * its own. `stateChanged` matches each changed field to the parts that must be redrawn: sorting
 * changes relabel the heads and rebuild the rows, while selection and rename changes only sync and
 * repaint the rows. The heads are laid out by hand and follow the scroll area's horizontal scroll
 * bar.
 */
#include "app/project/ProjectPanel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/PanelChrome.h"
#include "app/controls/Theme.h"
#include "app/controls/Tips.h"
#include "app/project/ProjectPanelActions.h"
#include "app/project/ProjectPanelRules.h"
#include "app/project/ProjectPanelStyle.h"
#include "app/project/ProjectRowsView.h"
#include "app/settings/PreferencesStore.h"
#include "app/settings/ShortcutStore.h"
#include "app/state/AppState.h"

namespace kavren {

using namespace projectpanel;
using Field = EditorFields::Field;

namespace {

// A column head: its label flush left in the head's width, no frame.
class HeadButton final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // A pressed head is drawn in the accent colour, and a title wider than the head is cut short
    // with an ellipsis.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(isDown() ? Theme::accent() : Theme::text());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// The heads' strip: each head at its column's place, whatever the strip's width, so a narrow
// panel cuts the strip instead of being widened by it.
class HeadStrip final : public QWidget {
public:
    // With an ignored horizontal policy the layout does not take the strip's width hint into
    // account; the heads are placed absolutely by `placeHeads`, not by a layout.
    explicit HeadStrip(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(kHeadHeight);
    }

protected:
    // The bottom pixel row is a divider; `placeHeads` makes each head one pixel shorter than the
    // strip so the divider stays visible.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, height() - 1, width(), 1, Theme::line());
    }
};

QToolButton* textButton(const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFont(projectpanel::font(11));
    return button;
}

}  // namespace

// Without a given store, the shared ones are used; the references are bound once and stay bound
// for the panel's lifetime.
ProjectPanel::ProjectPanel(AppState& store, QWidget* parent, PreferencesStore* preferences, ShortcutStore* shortcuts)
    : QWidget(parent),
      store_(store),
      preferences_(preferences ? *preferences : PreferencesStore::shared()),
      shortcuts_(shortcuts ? *shortcuts : ShortcutStore::shared()) {
    auto* content = new QWidget;
    content->setPalette(projectpanel::palette());
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* buttons = new QWidget(content);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(kPadding, 6, kPadding, 0);
    newComp_ = textButton(QStringLiteral("New Comp"), buttons);
    newFolder_ = textButton(QStringLiteral("New Folder"), buttons);
    import_ = textButton(QStringLiteral("Import"), buttons);
    buttonRow->addWidget(newComp_);
    buttonRow->addWidget(newFolder_);
    buttonRow->addWidget(import_);
    buttonRow->addStretch(1);
    connect(newComp_, &QToolButton::clicked, this, [this] { store_.beginNewComp(); });
    connect(newFolder_, &QToolButton::clicked, this, [this] { projectpanel::newFolder(store_); });
    connect(import_, &QToolButton::clicked, this, [this] { store_.importFootage(); });

    auto* searchBox = new QWidget(content);
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    search_ = new QLineEdit(searchBox);
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setToolTip(searchHelp);
    search_->setFont(projectpanel::font(12));
    searchRow->addWidget(search_);
    // `textEdited` fires only for the user's typing, not for `setText`, so `showSearch` writing
    // the state back into the field does not loop back into the store.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { store_.setProjectSearch(text); });

    heads_ = new HeadStrip(content);
    for (std::size_t i = 0; i < columns().size(); ++i) {
        const Column& column = columns()[i];
        auto* head = new HeadButton(heads_);
        head->setFont(projectpanel::font(10, QFont::DemiBold));
        head->setToolTip(headHelp(column));
        // The lambda captures the column's key, not its index, so `clickHead` receives the sort
        // key directly.
        connect(head, &QAbstractButton::clicked, this, [this, key = column.key] { clickHead(store_, key); });
        // `headButtons_` has seven slots, the same as the seven entries in `columns()`, and is
        // indexed in the same order.
        headButtons_[i] = head;
    }

    scroll_ = new QScrollArea(content);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows_ = new ProjectRowsView(store_, preferences_);
    scroll_->setWidget(rows_);
    // Heads left behind while the rows scroll would name other columns and sort them.
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ProjectPanel::placeHeads);
    // This positions the heads once at the current scroll offset, before any scroll signal has
    // fired.
    placeHeads(scroll_->horizontalScrollBar()->value());

    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buttons);
    stack->addWidget(searchBox);
    stack->addWidget(heads_);
    stack->addWidget(scroll_, 1);

    chrome_ = new PanelChrome(QStringLiteral("Project"), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(chrome_);

    connect(&store_, &AppState::changed, this, &ProjectPanel::stateChanged);
    // Preference changes only repaint the rows and do not rebuild them, because the entries
    // themselves don't depend on preferences.
    connect(&preferences_, &PreferencesStore::dataChanged, rows_, qOverload<>(&QWidget::update));
    connect(&shortcuts_, &ShortcutStore::bindingsChanged, this, &ProjectPanel::showHelp);
    // The initial calls fill the panel, since `changed` is only emitted for later edits.
    showHelp();
    showSearch();
    showHeads();
    showEntries();
}

// Returns null for a key that no column uses.
QAbstractButton* ProjectPanel::headButton(ProjectSort key) const {
    for (std::size_t i = 0; i < columns().size(); ++i)
        if (columns()[i].key == key) return headButtons_[i];
    return nullptr;
}

void ProjectPanel::stateChanged(Field field) {
    switch (field) {
    case Field::projectSort:
    case Field::projectSortAscending:
        showHeads();
        showEntries();
        break;
    case Field::projectSearch:
        showSearch();
        showEntries();
        break;
    case Field::project:
    case Field::expandedBins: showEntries(); break;
    // Selection and renaming do not change the rows themselves, so the entries are kept and only
    // the rename field and the painting are refreshed.
    case Field::selectedProjectIDs:
    case Field::renamingProjectID:
        rows_->syncRenameField();
        rows_->update();
        break;
    case Field::renameBuffer: rows_->syncRenameField(); break;
    // Fields the panel doesn't show are ignored.
    default: break;
    }
}

void ProjectPanel::showEntries() { rows_->setEntries(projectpanel::shownEntries(store_)); }

void ProjectPanel::showHeads() {
    const ProjectOrder current = order(store_);
    for (std::size_t i = 0; i < columns().size(); ++i) headButtons_[i]->setText(headLabel(columns()[i], current));
}

// For example, the Label head starts at kPadding plus 220; with the rows scrolled 100 pixels it
// sits at kPadding plus 120.
void ProjectPanel::placeHeads(int scrolled) {
    for (std::size_t i = 0; i < columns().size(); ++i)
        headButtons_[i]->setGeometry(columnLeft(i) - scrolled, 0, columns()[i].width, kHeadHeight - 1);
}

void ProjectPanel::showSearch() {
    // Setting the text only when it differs leaves the field and its cursor alone while the state
    // already holds what the user typed.
    if (search_->text() != store_.projectSearch()) search_->setText(store_.projectSearch());
}

// Re-run when the bindings change, so each tooltip shows the chord that is bound at that moment.
void ProjectPanel::showHelp() {
    newComp_->setToolTip(
        Tips::text(QStringLiteral("New Composition: create a composition"), CommandID::newComp, shortcuts_));
    newFolder_->setToolTip(Tips::text(QStringLiteral("New Folder: make a bin. It lands inside the selected folder."),
                                      CommandID::newFolder, shortcuts_));
    import_->setToolTip(
        Tips::text(QStringLiteral("Import: bring in a still or a movie"), CommandID::import, shortcuts_));
}

}  // namespace kavren
