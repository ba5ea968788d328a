/*
 * Drives the preferences view with real clicks and key presses on a view built over StateHarness
 * fakes. It then checks the PreferencesStore record, how often its dataChanged signal fired, and
 * what a new store over the same settings file reads back. ViewHarness sets the store's pane
 * before it builds the view, so the view opens on that page. Rows are reached by index through
 * rowWidgets, and the control inside a row is found by its C++ type. A table of EditCase entries
 * covers one user edit per row kind; the other tests cover stepper bounds, pickers with unknown
 * text, folder choice through fake dialogs, the label lists, page memory, closing, and a write the
 * settings refuse.
 */
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/controls/ColorWell.h"
#include "app/controls/Theme.h"
#include "app/preferences/PreferencesView.h"
#include "tests/app/preferences/PreferencesTestSupport.h"

namespace kavren::testing {
namespace preferences_view_tests {

// Returns the row itself when it is a W, or else the first descendant in findChildren order that
// is one. Returns nullptr when nothing matches, and a test that dereferences the result then
// crashes instead of failing cleanly.
template <class W>
W* find(QWidget* row) {
    // Not every control declares its own meta-object (ColorWell), so the search goes by C++ type.
    if (auto* self = dynamic_cast<W*>(row)) return self;
    for (QWidget* child : row->findChildren<QWidget*>())
        if (auto* match = dynamic_cast<W*>(child)) return match;
    return nullptr;
}

// A click on a check box's indicator.
void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// A view over a state built on fakes, with the page chosen through the sidebar.
struct ViewHarness {
    // The pane goes to the store before the view is built, because the view opens on the store's
    // page; the default opens General.
    explicit ViewHarness(PrefPane pane = PrefPane::general) {
        harness.preferences->setPane(pane);
        view = std::make_unique<PreferencesView>(*harness.state, *harness.preferences);
        view->show();  // laid out, so clicks land where the controls are
    }
    // at() throws on an index past the page's rows, so a wrong row number in a case fails loudly
    // instead of reading stray memory.
    QWidget* row(std::size_t i) const { return view->rowWidgets().at(i); }
    const AppPreferences& data() const { return harness.preferences->data(); }

    // Declared before view, so the harness is built first and destroyed last; the view holds
    // references to its state and store.
    StateHarness harness;
    std::unique_ptr<PreferencesView> view;
};

// One user edit of one row kind, and what it must leave in the record.
struct EditCase {
    const char* name;
    PrefPane pane;
    std::size_t row;
    // Acts like a user on the row's own controls, so the view's real signal wiring is what reaches
    // the store.
    std::function<void(QWidget* row)> edit;
    int stores;  // -1: at least one, as many as the control reports
    // Reads the record after the edit; the starting values it relies on are the store's defaults,
    // such as 50 undo levels, which the stepper case raises to 51.
    std::function<bool(const AppPreferences&)> check;
};

// Row indices count within the chosen page. In the stepper rows, tool button 0 steps down and
// button 1 steps up. The text case types two keys and expects two stores, so clear() must not
// store. The slider case sets three values, expects three stores, and checks only the last value,
// 30.
std::vector<EditCase> editCases() {
    return {
        {"toggle", PrefPane::general, 1, [](QWidget* r) { clickBox(find<QCheckBox>(r)); }, 1,
         [](const AppPreferences& p) { return !p.showToolTips; }},
        {"stepper up", PrefPane::general, 0,
         [](QWidget* r) { QTest::mouseClick(r->findChildren<QToolButton*>().at(1), Qt::LeftButton); }, 1,
         [](const AppPreferences& p) { return p.undoLevels == 51; }},
        {"stepper down", PrefPane::audio, 1,
         [](QWidget* r) { QTest::mouseClick(r->findChildren<QToolButton*>().at(0), Qt::LeftButton); }, 1,
         [](const AppPreferences& p) { return p.audioSampleRate == 47999; }},
        {"slider, a fraction of a minute", PrefPane::autoSave, 1, [](QWidget* r) { find<QSlider>(r)->setValue(1); }, 1,
         [](const AppPreferences& p) { return p.autoSaveMinutes == prefs::sliderValue(1, 1, 120); }},
        {"slider dragged over three values", PrefPane::grids, 3,
         [](QWidget* r) {
             auto* s = find<QSlider>(r);
             for (int v : {10, 20, 30}) s->setValue(v);
         },
         3, [](const AppPreferences& p) { return p.gridSpacingH == prefs::sliderValue(30, 8, 400); }},
        {"picker", PrefPane::importPane, 3,
         [](QWidget* r) {
             auto* combo = find<QComboBox>(r);
             combo->setFocus();
             QTest::keyClick(combo, Qt::Key_Down);
         },
         1, [](const AppPreferences& p) { return p.unlabeledAlpha == "Premultiplied"; }},
        {"text field, one store per keystroke", PrefPane::newProject, 4,
         [](QWidget* r) {
             auto* edit = find<QLineEdit>(r);
             edit->clear();
             QTest::keyClicks(edit, QStringLiteral("4K"));
         },
         2, [](const AppPreferences& p) { return p.newProjectTemplate == "4K"; }},
        {"folder typed", PrefPane::output, 0,
         [](QWidget* r) { QTest::keyClicks(find<QLineEdit>(r), QStringLiteral("/v")); }, 2,
         [](const AppPreferences& p) { return p.overflowVolume == "/v"; }},
        {"colour", PrefPane::grids, 7,
         [](QWidget* r) {
             auto* well = find<ColorWell>(r);
             well->openDialog();
             // setCurrentColor makes the dialog report a colour while it is open, and hide() then
             // closes it. The check allows 1e-3 because the colour goes through float channels.
             well->dialog()->setCurrentColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 1.0f));
             well->dialog()->hide();
         },
         -1,
         [](const AppPreferences& p) {
             return std::abs(p.gridColor.r - 0.25) < 1e-3 && std::abs(p.gridColor.b - 0.75) < 1e-3 &&
                    p.gridColor.a == 1;
         }},
    };
}

// Each case gets a new harness and a CountingLink as its editor state, so counts from one case
// never carry into the next.
TEST(PreferencesView, EveryEditStoresTheRecordAndRearmsAutosaveOncePerChange) {
    for (const auto& c : editCases()) {
        SCOPED_TRACE(c.name);
        ViewHarness h(c.pane);
        CountingLink link;
        h.harness.preferences->setEditorState([&] { return &link; });
        int published = 0;
        QObject::connect(h.harness.preferences.get(), &PreferencesStore::dataChanged, [&] { ++published; });
        c.edit(h.row(c.row));
        // A negative count marks the colour case, where the number of stores follows how many
        // colour changes the dialog reports.
        if (c.stores < 0) {
            EXPECT_GE(published, 1);
        } else {
            EXPECT_EQ(published, c.stores);
        }
        // Each publish must reach the editor state exactly once, so rearms has to match the
        // dataChanged count.
        EXPECT_EQ(link.rearms, published);
        EXPECT_TRUE(c.check(h.data()));
        // Stored: a new store over the same settings reads it back.
        EXPECT_EQ(PreferencesStore(h.harness.settings.open()).data(), h.data());
    }
}

// The segment size starts at 0. At that value the down button is disabled, so the row cannot step
// below 0. One click up stores 1, rewrites the label, and enables stepping down again.
TEST(PreferencesView, AStepStoresEvenWhenTheRecordIsUnchangedButNotPastItsBound) {
    ViewHarness h(PrefPane::output);
    auto* label = find<QLabel>(h.row(2));
    EXPECT_EQ(label->text(), QStringLiteral("Segment size (MB, 0 = off): 0"));
    auto buttons = h.row(2)->findChildren<QToolButton*>();
    EXPECT_FALSE(buttons.at(0)->isEnabled()) << "already off";
    EXPECT_TRUE(buttons.at(1)->isEnabled());
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    EXPECT_EQ(h.data().segmentMegabytes, 1);
    EXPECT_EQ(label->text(), QStringLiteral("Segment size (MB, 0 = off): 1"));
    EXPECT_TRUE(buttons.at(0)->isEnabled());
}

TEST(PreferencesView, StepperLabelsShowTheStoredValue) {
    ViewHarness h(PrefPane::general);
    EXPECT_EQ(find<QLabel>(h.row(0))->text(), QStringLiteral("Undo levels: 50"));
    // Changes the store directly and not through the view, so the label is shown to follow the
    // store. Up is disabled at 99, which makes 99 the row's upper bound.
    h.harness.setUndoLevels(99);
    EXPECT_EQ(find<QLabel>(h.row(0))->text(), QStringLiteral("Undo levels: 99"));
    EXPECT_FALSE(h.row(0)->findChildren<QToolButton*>().at(1)->isEnabled());
    EXPECT_EQ(h.row(0)->toolTip(), QStringLiteral("How many undos to keep"));
}

// A stored text that matches no choice leaves the combo at index -1, and the store keeps that
// text.
TEST(PreferencesView, APickerKeepsAnUnknownStoredTextUntilTheUserPicks) {
    ViewHarness h(PrefPane::importPane);
    AppPreferences odd = h.data();
    odd.unlabeledAlpha = "Linear";
    h.harness.preferences->setData(odd);
    auto* combo = find<QComboBox>(h.row(3));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(h.data().unlabeledAlpha, "Linear");
    // Reopening changes nothing either.
    ViewHarness again(PrefPane::importPane);
    again.harness.preferences->setData(odd);
    EXPECT_EQ(again.data().unlabeledAlpha, "Linear");

    // Key_Down from index -1 selects the first entry, "Guess", and only this user pick writes to
    // the record.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(h.data().unlabeledAlpha, "Guess");
    EXPECT_EQ(combo->currentIndex(), 0);
}

// The engine picker shows its one entry as selected, although its text differs from the stored
// value.
TEST(PreferencesView, TheTypeAndVideoPickersOfferTheirChoices) {
    ViewHarness type(PrefPane::type);
    auto* engine = find<QComboBox>(type.row(0));
    ASSERT_EQ(engine->count(), 1);
    // The stored value stays "Core Text"; the picker names what lays the type out here.
    EXPECT_EQ(engine->itemText(0), QStringLiteral("Qt text layout"));
    EXPECT_EQ(engine->currentIndex(), 0);
    EXPECT_EQ(type.data().textEngine, "Core Text");
    ViewHarness video(PrefPane::video);
    auto* device = find<QComboBox>(video.row(0));
    ASSERT_EQ(device->count(), 2);
    EXPECT_EQ(device->itemText(1), QStringLiteral("Main Display"));
    EXPECT_EQ(device->toolTip(), QStringLiteral("External video preview device"));
}

// The fake dialog service answers each folder request from dialogs.answers and logs it in
// dialogs.requests.
TEST(PreferencesView, ChoosingAFolderWritesItsPathAndCancellingChangesNothing) {
    ViewHarness h(PrefPane::autoSave);
    const std::string before = h.data().autoSaveFolder;
    ASSERT_FALSE(before.empty());
    auto* choose = find<QPushButton>(h.row(2));
    ASSERT_EQ(choose->text(), QStringLiteral("Choose"));
    EXPECT_EQ(choose->toolTip(), QStringLiteral("Choose a folder"));
    auto* edit = find<QLineEdit>(h.row(2));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Auto-save folder"));

    int published = 0;
    QObject::connect(h.harness.preferences.get(), &PreferencesStore::dataChanged, [&] { ++published; });
    // Both a missing answer and an empty URL count as a cancel: nothing is published, and the
    // record and the field keep the old path.
    h.harness.dialogs.answers = {std::nullopt};
    QTest::mouseClick(choose, Qt::LeftButton);
    h.harness.dialogs.answers = {QUrl()};  // an empty answer is a cancel too
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(h.data().autoSaveFolder, before);
    EXPECT_EQ(edit->text(), QString::fromStdString(before));

    const QString chosen = QDir::tempPath() + QStringLiteral("/Kavren Saves");
    // A local-file URL is written to the record and the field as its plain path, with a single
    // publish.
    h.harness.dialogs.answers = {QUrl::fromLocalFile(chosen)};
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(published, 1);
    EXPECT_EQ(h.data().autoSaveFolder, chosen.toStdString());
    EXPECT_EQ(edit->text(), chosen);
    ASSERT_EQ(h.harness.dialogs.requests.size(), 3u);
    EXPECT_EQ(h.harness.dialogs.requests.back().kind, QStringLiteral("folder"));
    // Each panel is offered the folder the field names as its start.
    for (const auto& request : h.harness.dialogs.requests)
        EXPECT_EQ(request.suggestedFolder, QString::fromStdString(before));
    // After a pick, the next request starts from the chosen folder, so the suggestion follows the
    // field's current text.
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(h.harness.dialogs.requests.back().suggestedFolder, chosen);
}

// The page always shows 16 rows. Each row holds a name field and a 36×18 colour well, and their
// tooltips count from 1.
TEST(PreferencesView, TheLabelsPageHasSixteenRowsWhateverTheLists) {
    ViewHarness h(PrefPane::labels);
    ASSERT_EQ(h.view->rowWidgets().size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        auto* edit = find<QLineEdit>(h.row(std::size_t(i)));
        auto* well = find<ColorWell>(h.row(std::size_t(i)));
        EXPECT_EQ(edit->placeholderText(), QStringLiteral("Label"));
        EXPECT_EQ(edit->toolTip(), QStringLiteral("Name for label %1").arg(i + 1));
        EXPECT_EQ(well->toolTip(), QStringLiteral("Color for label %1").arg(i + 1));
        EXPECT_EQ(well->size(), QSize(36, 18));
        EXPECT_EQ(edit->text(), QString::fromStdString(h.data().labelNames[std::size_t(i)]));
    }

    // Clearing a name stores the empty text; the placeholder is never stored.
    auto* third = find<QLineEdit>(h.row(2));
    // Select-all then Backspace is a user edit down to empty, and an empty name is stored as it
    // is.
    third->selectAll();
    QTest::keyClick(third, Qt::Key_Backspace);
    EXPECT_EQ(h.data().labelNames[2], "");
    EXPECT_EQ(h.harness.preferences->labelName(2), "");

    // A colour for row 3 is label 2's, and every label number that wraps onto it.
    auto* well = find<ColorWell>(h.row(2));
    well->openDialog();
    well->dialog()->setCurrentColor(QColor::fromRgbF(0.5f, 0.25f, 1.0f, 1.0f));
    // A colour set while the dialog is still open is stored at once, before the dialog is hidden.
    // Label 18 is 16 past label 2 and shares its colour.
    EXPECT_NEAR(h.harness.preferences->labelColor(2).g, 0.25, 1e-3);
    EXPECT_EQ(h.harness.preferences->labelColor(18), h.harness.preferences->labelColor(2));
    well->dialog()->hide();
}

// A label's colour changed while its dialog is open (another window, a reset): the well and the
// dialog show the stored colour, and showing it stores nothing.
TEST(PreferencesView, AnOpenLabelColourDialogFollowsTheStore) {
    // The store changes while the well's dialog is open, and the test counts publishes from that
    // change onward.
    ViewHarness h(PrefPane::labels);
    auto* well = find<ColorWell>(h.row(2));
    well->openDialog();
    AppPreferences changed = h.data();
    changed.labelColors[2] = StoredColor::fromRGBA(RGBA{0, 0.5, 1, 1});
    int published = 0;
    QObject::connect(h.harness.preferences.get(), &PreferencesStore::dataChanged, [&] { ++published; });
    h.harness.preferences->setData(changed);
    EXPECT_EQ(published, 1);
    const QColor shown = ColorWell::toQColor(h.harness.preferences->labelColor(2));
    EXPECT_EQ(ColorWell::toQColor(well->color()).rgba(), shown.rgba());
    EXPECT_EQ(well->dialog()->currentColor().rgba(), shown.rgba());
    // Flushes queued events so that any delayed echo of the dialog's colour change would show up
    // as a second publish.
    QApplication::processEvents();
    EXPECT_EQ(published, 1) << "showing the stored colour is no pick";
    EXPECT_EQ(h.data(), changed);
    well->dialog()->hide();
}

// Names are cut to 3 and colours to 15, but the page still builds 16 rows. Row 5, past the names,
// reads empty and refuses typing.
TEST(PreferencesView, ShortLabelListsReadEmptyAndIgnoreEditsAndPicks) {
    ViewHarness h(PrefPane::labels);
    AppPreferences shorter = h.data();
    shorter.labelNames.resize(3);
    shorter.labelColors.resize(15);
    h.harness.preferences->setData(shorter);
    ASSERT_EQ(h.view->rowWidgets().size(), 16u);
    auto* past = find<QLineEdit>(h.row(5));
    EXPECT_EQ(past->text(), QString());
    int published = 0;
    QObject::connect(h.harness.preferences.get(), &PreferencesStore::dataChanged, [&] { ++published; });
    QTest::keyClicks(past, QStringLiteral("x"));
    EXPECT_EQ(past->text(), QString()) << "no name to edit";
    // Row 1 lies within both shortened lists, yet its pick stores nothing, and the well goes back
    // to the colour the store holds.
    auto* well = find<ColorWell>(h.row(1));
    well->openDialog();
    well->dialog()->setCurrentColor(Qt::red);
    well->dialog()->hide();
    EXPECT_EQ(published, 0);
    EXPECT_EQ(well->color(), h.harness.preferences->labelColor(1)) << "the well shows what the store holds";
    EXPECT_EQ(h.data(), shorter);
}

// The page lives in the store: row 5 of the sidebar is Grids & Guides, which has 10 rows. The
// inner scope destroys the first view, and a view reopened on the same store shows that page.
TEST(PreferencesView, ThePageIsTheStoresAndKeptAcrossReopening) {
    StateHarness harness;
    {
        PreferencesView view(*harness.state, *harness.preferences);
        EXPECT_EQ(view.heading()->text(), QStringLiteral("General"));
        view.sidebar()->setCurrentRow(5);
        EXPECT_EQ(harness.preferences->pane(), PrefPane::grids);
        EXPECT_EQ(view.heading()->text(), QStringLiteral("Grids & Guides"));
        EXPECT_EQ(view.rowWidgets().size(), 10u);
    }
    PreferencesView reopened(*harness.state, *harness.preferences);
    // A click that would leave no page selected keeps the shown one.
    reopened.sidebar()->clearSelection();
    ASSERT_EQ(reopened.sidebar()->selectedItems().size(), 1);
    EXPECT_EQ(reopened.sidebar()->row(reopened.sidebar()->selectedItems().front()), 5);
    EXPECT_EQ(reopened.sidebar()->currentRow(), 5);
    EXPECT_EQ(reopened.heading()->text(), QStringLiteral("Grids & Guides"));
    // A relaunch starts on General.
    PreferencesStore relaunched(harness.settings.open());
    EXPECT_EQ(relaunched.pane(), PrefPane::general);
}

// Done is the default button, so Return presses it too. Either way the view hides and the state's
// showPreferences flag is cleared.
TEST(PreferencesView, DoneAndReturnCloseTheSheet) {
    ViewHarness h;
    ASSERT_EQ(h.view->doneButton()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(h.view->doneButton()->isDefault());
    EXPECT_EQ(h.view->doneButton()->toolTip(), QStringLiteral("Close preferences"));
    h.harness.state->setShowPreferences(true);
    h.view->show();
    QTest::keyClick(h.view.get(), Qt::Key_Return);
    EXPECT_FALSE(h.view->isVisible());
    EXPECT_FALSE(h.harness.state->showPreferences());

    h.harness.state->setShowPreferences(true);
    h.view->show();
    QTest::mouseClick(h.view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(h.view->isVisible());
    EXPECT_FALSE(h.harness.state->showPreferences());
}

// The Display page has two rows. The second row is itself a QLabel with 11 px dim text and no
// control.
TEST(PreferencesView, TheDisplayNoteIsDimTextAndNoControl) {
    ViewHarness h(PrefPane::display);
    ASSERT_EQ(h.view->rowWidgets().size(), 2u);
    auto* note = qobject_cast<QLabel*>(h.row(1));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Frames are drawn by the CPU image engine. No GPU shaders are compiled."));
    EXPECT_EQ(note->palette().color(QPalette::WindowText), Theme::dim());
    EXPECT_EQ(note->font().pixelSize(), 11);
}

TEST(PreferencesView, CleanDiskCacheSetsTheStatus) {
    ViewHarness h(PrefPane::cache);
    auto* button = find<QPushButton>(h.row(2));
    ASSERT_EQ(button->text(), QStringLiteral("Clean Disk Cache"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(h.harness.state->status(), QStringLiteral("Disk cache cleaned"));
}

// The settings folder is blocked by a plain file, so the toggle's write fails. The new value stays
// in memory, and the failure is shown in the status text; the expected text uses a typographic
// apostrophe.
TEST(PreferencesView, ARefusedWriteSaysSoInTheStatus) {
    RefusingHarness h;
    PreferencesView view(*h.state, *h.preferences);
    view.show();
    clickBox(find<QCheckBox>(view.rowWidgets().at(1)));
    EXPECT_FALSE(h.preferences->data().showToolTips) << "kept in memory all the same";
    EXPECT_EQ(h.state->status(), QStringLiteral("The preferences couldn’t be saved."));
}

}  // namespace preferences_view_tests
}  // namespace kavren::testing
