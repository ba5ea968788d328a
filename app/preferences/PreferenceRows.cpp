/*
 * Describes the preferences window's content as data, plus the small operations that bind each row
 * to its field. makeRows spells out every page's rows with helper constructors. allPanes and
 * paneRows build their vectors once, on the first call, and return references that stay valid for
 * the rest of the run. The prefs functions convert between stored values and control state
 * (stepper steps, slider positions, picker indices). They write through PreferencesStore by
 * copying the whole record, changing one field and passing it to setData, whose result becomes
 * stored or refused; input they cannot apply comes back as skipped without touching the store.
 */
#include "app/preferences/PreferenceRows.h"

#include <algorithm>
#include <cmath>

#include "app/state/FileDialogs.h"

namespace kavren {

namespace {

using P = AppPreferences;

// Each helper fills PrefRow in its declared order (kind, caption, field, lower, upper, choices,
// help) and leaves shown empty. The member pointer's type picks the matching PrefField
// alternative, so a toggle row holds a bool pointer that the view reads back with std::get.
PrefRow toggle(const char* caption, bool P::*field, const char* help) {
    return {RowKind::toggle, QString::fromUtf8(caption), field, 0, 0, {}, QString::fromUtf8(help)};
}
// Bounds are kept as doubles and cut to whole numbers by prefs::step; the stepper rows here all
// use whole bounds, such as 1 to 99 for undo levels.
PrefRow stepper(const char* caption, std::int64_t P::*field, double lower, double upper, const char* help) {
    return {RowKind::stepper, QString::fromUtf8(caption), field, lower, upper, {}, QString::fromUtf8(help)};
}
PrefRow slider(const char* caption, double P::*field, double lower, double upper, const char* help) {
    return {RowKind::slider, QString::fromUtf8(caption), field, lower, upper, {}, QString::fromUtf8(help)};
}
// choices are the stored texts, in the order the picker lists them; choosing index i stores the
// text at i.
PrefRow picker(const char* caption, std::string P::*field, QStringList choices, const char* help) {
    return {RowKind::picker, QString::fromUtf8(caption), field, 0, 0, std::move(choices), QString::fromUtf8(help)};
}
PrefRow folder(const char* caption, std::string P::*field, const char* help) {
    return {RowKind::folder, QString::fromUtf8(caption), field, 0, 0, {}, QString::fromUtf8(help)};
}
PrefRow colour(const char* caption, StoredColor P::*field, const char* help) {
    return {RowKind::colour, QString::fromUtf8(caption), field, 0, 0, {}, QString::fromUtf8(help)};
}
PrefRow textField(const char* caption, std::string P::*field, const char* help) {
    return {RowKind::textField, QString::fromUtf8(caption), field, 0, 0, {}, QString::fromUtf8(help)};
}
// A note has no field and no help; its text travels as the caption.
PrefRow note(const char* text) { return {RowKind::note, QString::fromUtf8(text), {}, 0, 0, {}, {}}; }
// Buttons carry no field, only a caption and help.
PrefRow button(const char* caption, const char* help) {
    return {RowKind::button, QString::fromUtf8(caption), {}, 0, 0, {}, QString::fromUtf8(help)};
}

// Returns a fresh vector whose order is the page's order top to bottom; paneRows calls it once per
// page.
std::vector<PrefRow> makeRows(PrefPane pane) {
    switch (pane) {
    case PrefPane::general:
        return {stepper("Undo levels", &P::undoLevels, 1, 99, "How many undos to keep"),
                toggle("Show tool tips", &P::showToolTips, "Show hover descriptions"),
                toggle("Create layers at the start of the composition", &P::createLayersAtCompositionStart,
                       "New layers begin at time zero instead of the playhead"),
                toggle("Default spatial interpolation to linear", &P::spatialInterpolationLinear,
                       "New keyframes use linear interpolation")};
    case PrefPane::previews:
        return {
            slider("Adaptive resolution floor", &P::adaptiveResolution, 0.1, 1,
                   "Lowest preview scale while interacting"),
            toggle("Show cache indicators", &P::showCacheIndicators, "Show when a frame is cached"),
            slider("Motion path length (seconds)", &P::motionPathSeconds, 0, 10, "How much of a motion path to draw"),
            toggle("Show rendering progress", &P::showRenderingProgress,
                   "Show progress while a preview or render is working")};
    case PrefPane::display:
        // The frames are drawn by our own CPU engine, so the note says that rather than naming a
        // GPU framework this program does not use.
        return {toggle("Hardware accelerate panels", &P::hardwareAcceleratePanels, "Use the GPU for panel drawing"),
                note("Frames are drawn by the CPU image engine. No GPU shaders are compiled.")};
    case PrefPane::importPane:
        return {slider("Still duration (seconds)", &P::stillDuration, 1, 3600,
                       "Length used for a still when it does not follow the composition"),
                toggle("Stills use the composition length", &P::stillUsesCompLength,
                       "Imported stills match the open composition’s duration"),
                slider("Sequence frame rate", &P::sequenceFPS, 1, 120, "Frame rate assumed for an image sequence"),
                picker("Unlabeled alpha", &P::unlabeledAlpha, {"Guess", "Premultiplied", "Straight"},
                       "How to read alpha when a file does not say")};
    case PrefPane::output:
        return {
            folder("Overflow volume", &P::overflowVolume, "Extra disk used when the render disk fills"),
            toggle("Segment movies", &P::segmentMovies, "Split long renders into pieces"),
            stepper("Segment size (MB, 0 = off)", &P::segmentMegabytes, 0, 100000, "Maximum size of one movie piece")};
    case PrefPane::grids:
        return {toggle("Show grid", &P::showGrid, "Draw a grid in the composition viewer"),
                toggle("Show guides", &P::showGuides, "Draw center guides in the viewer"),
                toggle("Show safe margins", &P::showSafeMargins, "Draw title-safe and action-safe frames"),
                slider("Grid horizontal", &P::gridSpacingH, 8, 400, "Horizontal grid spacing in pixels"),
                slider("Grid vertical", &P::gridSpacingV, 8, 400, "Vertical grid spacing in pixels"),
                slider("Title safe %", &P::titleSafe, 50, 100, "Title-safe inset"),
                slider("Action safe %", &P::actionSafe, 50, 100, "Action-safe inset"),
                colour("Grid", &P::gridColor, "Grid color"),
                colour("Guides", &P::guideColor, "Guide color"),
                colour("Safe", &P::safeColor, "Safe-margin color")};
    // The Labels page holds one placeholder row with no caption or field; the view expands it into
    // kLabelRows name-and-colour rows.
    case PrefPane::labels: return {{RowKind::labels, {}, {}, 0, 0, {}, {}}};
    case PrefPane::cache:
        return {folder("Disk cache", &P::cacheFolder, "Where preview frames are stored"),
                stepper("Cache size (MB)", &P::cacheSizeMB, 256, 102400, "Maximum disk cache"),
                button("Clean Disk Cache", "Empty the disk cache and the RAM preview")};
    case PrefPane::video:
        return {picker("Video preview device", &P::videoPreviewDevice, {"None", "Main Display"},
                       "External video preview device")};
    case PrefPane::appearance:
        return {slider("UI brightness", &P::uiBrightness, 0.15, 0.8, "Interface brightness"),
                colour("Highlight", &P::highlight, "Accent color")};
    case PrefPane::newProject:
        return {stepper("Default width", &P::newProjectWidth, 16, 16384, "Width for a new composition"),
                stepper("Default height", &P::newProjectHeight, 16, 16384, "Height for a new composition"),
                slider("Default frame rate", &P::newProjectFPS, 1, 120, "Frame rate for a new composition"),
                slider("Default duration", &P::newProjectDuration, 0.1, 36000,
                       "Duration for a new composition, in seconds"),
                textField("Template name", &P::newProjectTemplate, "Name of the new-composition template")};
    case PrefPane::autoSave:
        return {toggle("Auto-save", &P::autoSaveEnabled, "Save a copy on a timer"),
                slider("Minutes", &P::autoSaveMinutes, 1, 120, "How often to auto-save"),
                folder("Auto-save folder", &P::autoSaveFolder, "Where the auto-save copy is written")};
    case PrefPane::memory:
        return {slider("RAM reserved for the system (GB)", &P::ramReserveGB, 1, 32,
                       "Memory left free for the rest of the system")};
    case PrefPane::audio:
        return {picker("Device", &P::audioDevice, {"System Default", "None"},
                       "Audio output device. The viewer does not play sound yet."),
                stepper("Sample rate", &P::audioSampleRate, 22050, 192000, "Audio sample rate"),
                picker("Mapping", &P::audioMapping, {"Stereo", "Mono"}, "Channel mapping")};
    case PrefPane::type: {
        // The one choice is also the value stored by earlier versions; it stays as it is, and the
        // picker names the layout that really draws the type.
        PrefRow engine = picker("Text engine", &P::textEngine, {"Core Text"}, "The text engine used to draw type");
        // shown runs parallel to choices: index 0 displays this text while the stored text stays
        // the single choice, so pickerIndex still matches the stored value.
        engine.shown = {QStringLiteral("Qt text layout")};
        return {engine};
    }
    }
    // Reached only for a pane value that no case above names; that page then has no rows.
    return {};
}

}  // namespace

const std::vector<PrefPane>& allPanes() {
    // Built once, on the first call, in the order the pane's EnumTraits list their cases. The
    // sidebar shows its rows in this order.
    static const std::vector<PrefPane> panes = [] {
        std::vector<PrefPane> all;
        for (const auto& [pane, raw] : json::EnumTraits<PrefPane>::cases) all.push_back(pane);
        return all;
    }();
    return panes;
}

const std::vector<PrefRow>& paneRows(PrefPane pane) {
    // Every page's rows are made together on the first call and then shared. The outer vector is
    // indexed by the pane's enum value, so this relies on allPanes listing the panes in the order
    // of their values, starting at zero.
    static const std::vector<std::vector<PrefRow>> rows = [] {
        std::vector<std::vector<PrefRow>> all;
        for (const PrefPane p : allPanes()) all.push_back(makeRows(p));
        return all;
    }();
    return rows[static_cast<std::size_t>(pane)];
}

// The view shows this as the status whenever a write comes back refused.
QString preferencesNotSavedText() { return QStringLiteral("The preferences couldn’t be saved."); }

namespace prefs {

QString stepperLabel(const QString& caption, std::int64_t value) {
    return caption + QStringLiteral(": ") + QString::number(value);
}

std::optional<std::int64_t> step(std::int64_t value, int direction, double lower, double upper) {
    // The double bounds are converted by truncation toward zero, so a bound of 1.9 acts as 1.
    const auto lo = static_cast<std::int64_t>(lower);
    const auto hi = static_cast<std::int64_t>(upper);
    // A stored value outside the bounds (a hand-edited record) is brought back inside by the step.
    const std::int64_t next = std::clamp(direction > 0 ? value + 1 : value - 1, lo, hi);
    // If the clamp leaves the value where it was, the value sits on the bound it moves toward: 99
    // stepped up within 1 to 99 gives 100, clamped back to 99, so nothing. A value of 150 outside
    // that range gives 99 in either direction, which pulls it back in.
    if (next == value) return std::nullopt;
    return next;
}

int sliderPosition(double value, double lower, double upper) {
    // An empty or reversed range, or a NaN or infinite value, puts the slider at position 0 rather
    // than dividing by zero or rounding a non-finite number.
    if (!(upper > lower) || !std::isfinite(value)) return 0;
    // Worked example: 0.55 in the range 0.1 to 1 gives t = 0.45 / 0.9 = 0.5, so position 5000.
    // Values outside the range pin to 0 or 10000.
    const double t = std::clamp((value - lower) / (upper - lower), 0.0, 1.0);
    return static_cast<int>(std::lround(t * kSliderPositions));
}

double sliderValue(int position, double lower, double upper) {
    // Positions out of range are pinned first. Position 5000 in 0.1 to 1 gives 0.1 + 0.9 × 5000 /
    // 10000 = 0.55, the inverse of sliderPosition up to rounding to the nearest position.
    const int p = std::clamp(position, 0, kSliderPositions);
    if (p == kSliderPositions) return upper;  // exactly the bound, not a rounding short of it
    return lower + (upper - lower) * p / kSliderPositions;
}

int pickerIndex(const QStringList& choices, const std::string& stored) {
    // indexOf matches the whole text exactly and gives -1 when it is absent.
    return choices.indexOf(QString::fromStdString(stored));
}

PrefWrite chooseFolder(PreferencesStore& store, std::string AppPreferences::*field, FileDialogs& dialogs) {
    // The panel has no title of its own: the row beside it says what the folder is for. It starts in
    // the folder the field names, when there is one.
    const std::optional<QString> path = dialogs.openFolder(QString(), QString::fromStdString(store.data().*field));
    // Cancelling gives no path, and an empty path is treated the same way; both leave the field
    // and the store untouched.
    if (!path || path->isEmpty()) return PrefWrite::skipped;
    // Otherwise the path goes through the same copy-and-setData write as any other field.
    return set(store, field, path->toStdString());
}

PrefWrite setColour(PreferencesStore& store, StoredColor AppPreferences::*field, const RGBA& picked) {
    // The picked colour is converted to the stored form, then written by the ordinary set.
    return set(store, field, StoredColor::fromRGBA(picked));
}

QString labelName(const PreferencesStore& store, int index) {
    const auto& names = store.data().labelNames;
    // Indices outside the stored names read as empty, so the view can always show sixteen rows.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return QString::fromStdString(names[static_cast<std::size_t>(index)]);
}

PrefWrite setLabelName(PreferencesStore& store, int index, const QString& name) {
    // The whole record is copied and only one name replaced. An index past the list's end is
    // skipped before anything is written, so the list never grows here.
    AppPreferences record = store.data();
    if (index < 0 || static_cast<std::size_t>(index) >= record.labelNames.size()) return PrefWrite::skipped;
    record.labelNames[static_cast<std::size_t>(index)] = name.toStdString();
    return store.setData(std::move(record)) ? PrefWrite::stored : PrefWrite::refused;
}

PrefWrite setLabelColour(PreferencesStore& store, int index, const RGBA& picked) {
    AppPreferences record = store.data();
    // Unlike names, colours are written only while the list holds exactly kLabelRows entries; with
    // a shorter or longer list, every pick is skipped.
    if (record.labelColors.size() != kLabelRows || index < 0 || index >= kLabelRows) return PrefWrite::skipped;
    record.labelColors[static_cast<std::size_t>(index)] = StoredColor::fromRGBA(picked);
    return store.setData(std::move(record)) ? PrefWrite::stored : PrefWrite::refused;
}

// Rows count from one for the user: index 0 gives "Name for label 1".
QString labelNameHelp(int index) { return QStringLiteral("Name for label ") + QString::number(index + 1); }
QString labelColourHelp(int index) { return QStringLiteral("Color for label ") + QString::number(index + 1); }

}  // namespace prefs

}  // namespace kavren
