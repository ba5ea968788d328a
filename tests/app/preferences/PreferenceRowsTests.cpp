/*
 * Checks the preference window's content against one flat table: every row of all fifteen pages,
 * in order, with its kind, caption, record key, bounds, choices and help. Then it checks the
 * helpers behind the controls: stepper labels and steps that stay within bounds, the mapping
 * between slider positions and real values, and picker lookup of a stored text. `expectedRows` is
 * walked in step with `allPanes` and `paneRows`, so adding, removing or moving a row means editing
 * the table in the same place.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/preferences/PreferenceRows.h"
#include "tests/app/preferences/PreferencesTestSupport.h"

namespace kavren::testing {
namespace preference_rows_tests {

// `lower` and `upper` are 0 for rows without numeric bounds. `choices` is filled only for pickers.
struct RowCase {
    PrefPane pane;
    RowKind kind;
    const char* caption;
    const char* key;  // the record's JSON key of the field; "" for none
    double lower;
    double upper;
    QStringList choices;
    const char* help;
};

using K = RowKind;
using Pane = PrefPane;

// Every row of every page, top to bottom, in page order.
const std::vector<RowCase>& expectedRows() {
    // Static, so the table is built once and the references the test keeps stay valid across
    // calls.
    static const std::vector<RowCase> rows = {
        {Pane::general, K::stepper, "Undo levels", "undoLevels", 1, 99, {}, "How many undos to keep"},
        {Pane::general, K::toggle, "Show tool tips", "showToolTips", 0, 0, {}, "Show hover descriptions"},
        {Pane::general,
         K::toggle,
         "Create layers at the start of the composition",
         "createLayersAtCompositionStart",
         0,
         0,
         {},
         "New layers begin at time zero instead of the playhead"},
        {Pane::general,
         K::toggle,
         "Default spatial interpolation to linear",
         "spatialInterpolationLinear",
         0,
         0,
         {},
         "New keyframes use linear interpolation"},
        {Pane::previews,
         K::slider,
         "Adaptive resolution floor",
         "adaptiveResolution",
         0.1,
         1,
         {},
         "Lowest preview scale while interacting"},
        {Pane::previews,
         K::toggle,
         "Show cache indicators",
         "showCacheIndicators",
         0,
         0,
         {},
         "Show when a frame is cached"},
        {Pane::previews,
         K::slider,
         "Motion path length (seconds)",
         "motionPathSeconds",
         0,
         10,
         {},
         "How much of a motion path to draw"},
        {Pane::previews,
         K::toggle,
         "Show rendering progress",
         "showRenderingProgress",
         0,
         0,
         {},
         "Show progress while a preview or render is working"},
        {Pane::display,
         K::toggle,
         "Hardware accelerate panels",
         "hardwareAcceleratePanels",
         0,
         0,
         {},
         "Use the GPU for panel drawing"},
        {Pane::display,
         K::note,
         "Frames are drawn by the CPU image engine. No GPU shaders are compiled.",
         "",
         0,
         0,
         {},
         ""},
        {Pane::importPane,
         K::slider,
         "Still duration (seconds)",
         "stillDuration",
         1,
         3600,
         {},
         "Length used for a still when it does not follow the composition"},
        {Pane::importPane,
         K::toggle,
         "Stills use the composition length",
         "stillUsesCompLength",
         0,
         0,
         {},
         "Imported stills match the open composition’s duration"},
        {Pane::importPane,
         K::slider,
         "Sequence frame rate",
         "sequenceFPS",
         1,
         120,
         {},
         "Frame rate assumed for an image sequence"},
        {Pane::importPane,
         K::picker,
         "Unlabeled alpha",
         "unlabeledAlpha",
         0,
         0,
         {"Guess", "Premultiplied", "Straight"},
         "How to read alpha when a file does not say"},
        {Pane::output,
         K::folder,
         "Overflow volume",
         "overflowVolume",
         0,
         0,
         {},
         "Extra disk used when the render disk fills"},
        {Pane::output, K::toggle, "Segment movies", "segmentMovies", 0, 0, {}, "Split long renders into pieces"},
        {Pane::output,
         K::stepper,
         "Segment size (MB, 0 = off)",
         "segmentMegabytes",
         0,
         100000,
         {},
         "Maximum size of one movie piece"},
        {Pane::grids, K::toggle, "Show grid", "showGrid", 0, 0, {}, "Draw a grid in the composition viewer"},
        {Pane::grids, K::toggle, "Show guides", "showGuides", 0, 0, {}, "Draw center guides in the viewer"},
        {Pane::grids,
         K::toggle,
         "Show safe margins",
         "showSafeMargins",
         0,
         0,
         {},
         "Draw title-safe and action-safe frames"},
        {Pane::grids, K::slider, "Grid horizontal", "gridSpacingH", 8, 400, {}, "Horizontal grid spacing in pixels"},
        {Pane::grids, K::slider, "Grid vertical", "gridSpacingV", 8, 400, {}, "Vertical grid spacing in pixels"},
        {Pane::grids, K::slider, "Title safe %", "titleSafe", 50, 100, {}, "Title-safe inset"},
        {Pane::grids, K::slider, "Action safe %", "actionSafe", 50, 100, {}, "Action-safe inset"},
        {Pane::grids, K::colour, "Grid", "gridColor", 0, 0, {}, "Grid color"},
        {Pane::grids, K::colour, "Guides", "guideColor", 0, 0, {}, "Guide color"},
        {Pane::grids, K::colour, "Safe", "safeColor", 0, 0, {}, "Safe-margin color"},
        {Pane::labels, K::labels, "", "", 0, 0, {}, ""},
        {Pane::cache, K::folder, "Disk cache", "cacheFolder", 0, 0, {}, "Where preview frames are stored"},
        {Pane::cache, K::stepper, "Cache size (MB)", "cacheSizeMB", 256, 102400, {}, "Maximum disk cache"},
        {Pane::cache, K::button, "Clean Disk Cache", "", 0, 0, {}, "Empty the disk cache and the RAM preview"},
        {Pane::video,
         K::picker,
         "Video preview device",
         "videoPreviewDevice",
         0,
         0,
         {"None", "Main Display"},
         "External video preview device"},
        {Pane::appearance, K::slider, "UI brightness", "uiBrightness", 0.15, 0.8, {}, "Interface brightness"},
        {Pane::appearance, K::colour, "Highlight", "highlight", 0, 0, {}, "Accent color"},
        {Pane::newProject,
         K::stepper,
         "Default width",
         "newProjectWidth",
         16,
         16384,
         {},
         "Width for a new composition"},
        {Pane::newProject,
         K::stepper,
         "Default height",
         "newProjectHeight",
         16,
         16384,
         {},
         "Height for a new composition"},
        {Pane::newProject,
         K::slider,
         "Default frame rate",
         "newProjectFPS",
         1,
         120,
         {},
         "Frame rate for a new composition"},
        {Pane::newProject,
         K::slider,
         "Default duration",
         "newProjectDuration",
         0.1,
         36000,
         {},
         "Duration for a new composition, in seconds"},
        {Pane::newProject,
         K::textField,
         "Template name",
         "newProjectTemplate",
         0,
         0,
         {},
         "Name of the new-composition template"},
        {Pane::autoSave, K::toggle, "Auto-save", "autoSaveEnabled", 0, 0, {}, "Save a copy on a timer"},
        {Pane::autoSave, K::slider, "Minutes", "autoSaveMinutes", 1, 120, {}, "How often to auto-save"},
        {Pane::autoSave,
         K::folder,
         "Auto-save folder",
         "autoSaveFolder",
         0,
         0,
         {},
         "Where the auto-save copy is written"},
        {Pane::memory,
         K::slider,
         "RAM reserved for the system (GB)",
         "ramReserveGB",
         1,
         32,
         {},
         "Memory left free for the rest of the system"},
        {Pane::audio,
         K::picker,
         "Device",
         "audioDevice",
         0,
         0,
         {"System Default", "None"},
         "Audio output device. The viewer does not play sound yet."},
        {Pane::audio, K::stepper, "Sample rate", "audioSampleRate", 22050, 192000, {}, "Audio sample rate"},
        {Pane::audio, K::picker, "Mapping", "audioMapping", 0, 0, {"Stereo", "Mono"}, "Channel mapping"},
        {Pane::type, K::picker, "Text engine", "textEngine", 0, 0, {"Core Text"}, "The text engine used to draw type"},
    };
    return rows;
}

TEST(PreferenceRows, EveryPageHoldsItsRowsInOrder) {
    // Counts all rows first, so the size check stops the walk below before `i` can run past the
    // table.
    std::vector<const PrefRow*> actual;
    for (const PrefPane pane : allPanes())
        for (const PrefRow& row : paneRows(pane)) actual.push_back(&row);
    ASSERT_EQ(actual.size(), expectedRows().size());
    std::size_t i = 0;
    for (const PrefPane pane : allPanes()) {
        for (const PrefRow& row : paneRows(pane)) {
            // `i` runs on across page boundaries, which is why the table is one list in page
            // order.
            const RowCase& want = expectedRows()[i++];
            SCOPED_TRACE(std::string(title(pane)) + " / " + want.caption);
            EXPECT_EQ(pane, want.pane);
            EXPECT_EQ(row.kind, want.kind);
            EXPECT_EQ(row.caption, QString::fromUtf8(want.caption));
            // Rows without a field, such as the note, the labels page and the Clean Disk Cache
            // button, expect an empty key.
            EXPECT_EQ(fieldKey(row.field), want.key);
            // Exact comparison works because both sides come from the same literal bounds.
            EXPECT_EQ(row.lower, want.lower);
            EXPECT_EQ(row.upper, want.upper);
            EXPECT_EQ(row.choices, want.choices);
            EXPECT_EQ(row.help, QString::fromUtf8(want.help));
        }
    }
}

TEST(PreferenceRows, TheSidebarListsTheFifteenPagesInOrder) {
    ASSERT_EQ(allPanes().size(), 15u);
    EXPECT_EQ(allPanes().front(), PrefPane::general);
    // Labels is the seventh page, after General, Previews, Display, Import, Output and Grids.
    EXPECT_EQ(allPanes()[6], PrefPane::labels);
    EXPECT_EQ(allPanes().back(), PrefPane::type);
}

TEST(PreferenceRows, StepperLabelsAndBounds) {
    // The label is the caption, a colon, a space and the value.
    EXPECT_EQ(prefs::stepperLabel(QStringLiteral("Undo levels"), 50), QStringLiteral("Undo levels: 50"));
    EXPECT_EQ(prefs::stepperLabel(QStringLiteral("Segment size (MB, 0 = off)"), 0),
              QStringLiteral("Segment size (MB, 0 = off): 0"));
    struct Case {
        const char* name;
        std::int64_t value;
        int direction;
        double lower, upper;
        std::optional<std::int64_t> next;
    };
    // A step past either bound gives no value. A value already outside the range comes back to the
    // nearest bound, whichever way the step points: 500 stepping up gives 99, and -4 stepping down
    // gives 1. A floor of 0 allows Segment size to go from 1 down to 0, but not below.
    const std::vector<Case> cases = {
        {"undo up", 50, +1, 1, 99, 51},
        {"undo down", 50, -1, 1, 99, 49},
        {"undo at its floor", 1, -1, 1, 99, std::nullopt},
        {"undo at its ceiling", 99, +1, 1, 99, std::nullopt},
        {"segment size down to off", 1, -1, 0, 100000, 0},
        {"segment size below off", 0, -1, 0, 100000, std::nullopt},
        {"sample rate up by one", 48000, +1, 22050, 192000, 48001},
        {"sample rate at its floor", 22050, -1, 22050, 192000, std::nullopt},
        {"cache size at its ceiling", 102400, +1, 256, 102400, std::nullopt},
        {"cache size down by one", 102400, -1, 256, 102400, 102399},
        {"a hand-edited value above the range comes back inside", 500, +1, 1, 99, 99},
        {"a hand-edited value below the range comes back inside", -4, -1, 1, 99, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefs::step(c.value, c.direction, c.lower, c.upper), c.next);
    }
}

TEST(PreferenceRows, SlidersMapFinePositionsOntoTheRealRange) {
    struct Case {
        const char* name;
        double lower, upper;
        int position;
        double value;
    };
    // A position maps linearly: 2500 gives a quarter of the range and 5000 half of it, so
    // `kSliderPositions` is 10000. For minutes that is 1 + 119 × 0.25 = 30.75. A position below 0
    // is held at the floor.
    const std::vector<Case> cases = {
        {"floor", 1, 120, 0, 1},
        {"ceiling exactly", 0.15, 0.8, prefs::kSliderPositions, 0.8},
        {"a fraction of minutes", 1, 120, 2500, 1 + 119 * 0.25},
        {"duration from a tenth", 0.1, 36000, 5000, 0.1 + (36000 - 0.1) * 0.5},
        {"below the floor is held", 8, 400, -5, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(prefs::sliderValue(c.position, c.lower, c.upper), c.value);
    }
    // Every position survives the trip to a value and back.
    for (int p = 0; p <= prefs::kSliderPositions; p += 37)
        EXPECT_EQ(prefs::sliderPosition(prefs::sliderValue(p, 0.1, 36000), 0.1, 36000), p) << p;
    // A value above the ceiling is held at the last position, and NaN maps to position 0.
    EXPECT_EQ(prefs::sliderPosition(500, 8, 400), prefs::kSliderPositions) << "held at the ceiling";
    EXPECT_EQ(prefs::sliderPosition(std::nan(""), 8, 400), 0);
}

TEST(PreferenceRows, APickerShowsNothingForAStoredTextThatIsNoChoice) {
    const QStringList choices{"Guess", "Premultiplied", "Straight"};
    // Matching is exact and case-sensitive. A text that matches no choice gives -1, so the picker
    // shows no selection.
    EXPECT_EQ(prefs::pickerIndex(choices, "Straight"), 2);
    EXPECT_EQ(prefs::pickerIndex(choices, "straight"), -1) << "exact text";
    EXPECT_EQ(prefs::pickerIndex(choices, "Linear"), -1);
}

}  // namespace preference_rows_tests
}  // namespace kavren::testing
