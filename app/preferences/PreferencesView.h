#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "app/preferences/PreferenceRows.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kavren {

class AppState;

// The preferences window: the page list beside the selected page's rows, 650 × 480. Every control
// writes its field through the store at once; there is no Apply or Cancel. The page shown is the
// store's `pane`, so it survives closing and reopening. Closing by any route (Done included)
// writes the state's `showPreferences` false. A refused write shows in the state's status.
class PreferencesView : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSidebarWidth = 190;
    static constexpr int kContentWidth = 460;
    static constexpr int kHeight = 480;
    static constexpr int kInset = 16;
    static constexpr int kRowSpacing = 10;

    // The state and the store must outlive the window; the state's file panels choose folders.
    PreferencesView(AppState& state, PreferencesStore& store, QWidget* parent = nullptr);

    QListWidget* sidebar() const { return sidebar_; }
    QScrollArea* contentArea() const { return content_; }
    QLabel* heading() const { return heading_; }
    QPushButton* doneButton() const { return done_; }
    // The widget of each row of the page shown, in order (the Labels page: its sixteen rows).
    const std::vector<QWidget*>& rowWidgets() const { return rows_; }

    void done(int result) override;

private:
    void showPane();
    void refresh();
    void report(PrefWrite write);
    QWidget* makeRow(const PrefRow& row);
    QWidget* makeToggle(const PrefRow& row);
    QWidget* makeStepper(const PrefRow& row);
    QWidget* makeSlider(const PrefRow& row);
    QWidget* makePicker(const PrefRow& row);
    QWidget* makeFolder(const PrefRow& row);
    QWidget* makeColour(const PrefRow& row);
    QWidget* makeTextField(const PrefRow& row);
    QWidget* makeNote(const PrefRow& row);
    QWidget* makeButton(const PrefRow& row);
    QWidget* makeLabelRow(int index);

    AppState& state_;
    PreferencesStore& store_;
    QListWidget* sidebar_;
    QScrollArea* content_;
    QLabel* heading_ = nullptr;
    QPushButton* done_ = nullptr;
    std::vector<QWidget*> rows_;
    // Each row's redraw from the current record, run on every change of the store.
    std::vector<std::function<void()>> refreshers_;
};

}  // namespace kavren
