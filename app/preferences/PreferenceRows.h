#pragma once

// What the preferences window shows, as data: the rows of every page and the two-way bindings
// between a row and its field of the record. The window only lays these out and turns each edit
// into one call here.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/settings/AppPreferences.h"
#include "app/settings/PreferencesStore.h"
#include "model/core/Values.h"

namespace kavren {

class FileDialogs;

enum class RowKind { toggle, stepper, slider, picker, folder, colour, textField, note, button, labels };

// The field a row reads and writes, by type; none for notes, buttons and the label rows.
using PrefField = std::variant<std::monostate, bool AppPreferences::*, std::int64_t AppPreferences::*,
                               double AppPreferences::*, std::string AppPreferences::*, StoredColor AppPreferences::*>;

struct PrefRow {
    RowKind kind;
    QString caption;  // title, placeholder or note text
    PrefField field;
    double lower = 0;  // steppers and sliders
    double upper = 0;
    QStringList choices;  // pickers, in order, as stored
    QString help;
    // What a picker shows for each choice where the stored text is not a word for this system; empty
    // when it shows the choices themselves.
    QStringList shown = {};
};

// The rows of a page, top to bottom. The Labels page is one `labels` row standing for its
// sixteen label rows.
const std::vector<PrefRow>& paneRows(PrefPane pane);
// The fifteen pages in sidebar order.
const std::vector<PrefPane>& allPanes();

// How a write through the store went.
enum class PrefWrite { stored, refused, skipped };

// The status text when the store could not keep the record.
QString preferencesNotSavedText();

namespace prefs {

// The two-way binding: reads the field of the current record; writes a copy of the record with
// the field replaced through PreferencesStore::setData, which stores it and tells the editor
// state even when nothing changed.
template <class T>
const T& get(const PreferencesStore& store, T AppPreferences::*field) {
    return store.data().*field;
}
template <class T>
PrefWrite set(PreferencesStore& store, T AppPreferences::*field, T value) {
    AppPreferences record = store.data();
    record.*field = std::move(value);
    return store.setData(std::move(record)) ? PrefWrite::stored : PrefWrite::refused;
}

// "Undo levels: 50".
QString stepperLabel(const QString& caption, std::int64_t value);
// One step of ±1 from `value`, held within the bounds; nothing when the step would leave them or
// not move.
std::optional<std::int64_t> step(std::int64_t value, int direction, double lower, double upper);

// Sliders run over fine integer positions mapped onto the real range; the value is not shown.
inline constexpr int kSliderPositions = 10000;
int sliderPosition(double value, double lower, double upper);
double sliderValue(int position, double lower, double upper);

// The choice showing the stored text, or -1 when the text is not one of them (nothing selected).
int pickerIndex(const QStringList& choices, const std::string& stored);

// Asks for a folder, offering the one the field names as the start, and writes its full path into
// the field; nothing (skipped) on cancel.
PrefWrite chooseFolder(PreferencesStore& store, std::string AppPreferences::*field, FileDialogs& dialogs);

// A colour row's pick, written with the same four channels.
PrefWrite setColour(PreferencesStore& store, StoredColor AppPreferences::*field, const RGBA& picked);

// The Labels page: sixteen rows whatever the lists hold. A name past the end of the list reads
// empty and ignores edits; a colour is written only while the list holds exactly sixteen.
inline constexpr int kLabelRows = 16;
QString labelName(const PreferencesStore& store, int index);
PrefWrite setLabelName(PreferencesStore& store, int index, const QString& name);
PrefWrite setLabelColour(PreferencesStore& store, int index, const RGBA& picked);
QString labelNameHelp(int index);
QString labelColourHelp(int index);

}  // namespace prefs

}  // namespace kavren
