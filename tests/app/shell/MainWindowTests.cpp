/*
 * Tests the main window's title and its modified mark, its close path through the save prompt, and
 * the desktop save prompt's buttons. The StateHarness supplies a scripted save prompt: `answers`
 * is queued before a close and `questions` records each time it was asked. The shown title is read
 * from the window handle, which holds the text after Qt has processed the "[*]" placeholder.
 */
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/shell/DesktopSavePrompt.h"
#include "app/shell/MainWindow.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace main_window_tests {

// The title the desktop is handed, after Qt has read the modified mark.
QString shownTitle(const MainWindow& window) { return window.windowHandle()->title(); }

// The title follows the state's window title, with "*" in front only when the project has unsaved
// edits. A literal "[*]" in the project's name is kept as text, not treated as the mark.
TEST(MainWindow, TheTitleCarriesTheModifiedMarkAndTheTextAsItIs) {
    struct Case {
        const char* name;
        const char* projectName;
        bool edited;
    };
    const std::vector<Case> cases{
        {"saved", "Shot", false},
        {"edited", "Shot", true},
        {"a mark-like text, saved", "Shot [*] v2", false},
        {"a mark-like text, edited", "Shot [*] v2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        Project named = s.project();
        named.name = c.projectName;
        s.newProject();
        MainWindow window;
        window.attach(s);
        // winId creates the native window, so windowHandle is not null when the title is read.
        window.winId();
        // Opening the project makes it the saved one; a rename then edits it.
        QTemporaryDir folder;
        const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("p.kavrenvfx")));
        // Writing right after setProject makes this the saved version, so isModified stays false
        // until the next edit.
        s.setProject(named);
        ASSERT_TRUE(s.write(url));
        if (c.edited) s.addRectangle();
        EXPECT_EQ(s.isModified(), c.edited);
        EXPECT_TRUE(s.windowTitle().contains(QString::fromUtf8(c.projectName)));
        EXPECT_EQ(window.isWindowModified(), c.edited);
        // For an edited "Shot", the shown title is "*" followed by the state's window title.
        EXPECT_EQ(shownTitle(window), (c.edited ? QStringLiteral("*") : QString()) + s.windowTitle());
    }
}

// Unedited, the window closes without asking. When edited, it asks once: Cancel keeps the window,
// Don't Save closes it, and Save on an untitled project leads to a Save As that the harness
// cancels, so the window stays.
TEST(MainWindow, ClosingAsksAboutUnsavedChanges) {
    struct Case {
        const char* name;
        bool edited;
        SaveChoice answer;
        bool asked;
        bool closes;
    };
    const std::vector<Case> cases{
        {"nothing to save", false, SaveChoice::cancel, false, true},
        {"cancel", true, SaveChoice::cancel, true, false},
        {"don't save", true, SaveChoice::dontSave, true, true},
        // Untitled: Save As is asked and cancelled, so the window stays.
        {"save, then Save As cancelled", true, SaveChoice::save, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        MainWindow window;
        window.attach(*h.state);
        window.show();
        if (c.edited) h.state->addRectangle();
        // One scripted answer per case; `questions` grows by one each time the prompt is asked.
        h.savePrompt.answers = {c.answer};
        // What belongs to the window (its floating panels) goes only once it has agreed to close.
        int ended = 0;
        // The callback counts how many times the window runs its close-time cleanup; it must run
        // once when closing goes ahead and never when closing is refused.
        window.setWhenClosed([&ended] { ++ended; });
        EXPECT_EQ(window.close(), c.closes);
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(h.savePrompt.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(ended, c.closes ? 1 : 0);
    }
}

// Each button maps to its SaveChoice, and Escape counts as cancel. The box shows the text it was
// given, labels Discard "Don’t Save", and makes Save the default button.
TEST(DesktopSavePrompt, EachButtonGivesItsAnswer) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton button;  // NoButton: Escape
        SaveChoice answer;
    };
    const std::vector<Case> cases{
        {"save", QMessageBox::Save, SaveChoice::save},
        {"don't save", QMessageBox::Discard, SaveChoice::dontSave},
        {"cancel", QMessageBox::Cancel, SaveChoice::cancel},
        {"escape", QMessageBox::NoButton, SaveChoice::cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        DesktopSavePrompt prompt(&parent);
        QString shownText;
        QString dontSaveText;
        bool saveIsDefault = false;
        // A zero-delay timer fires once the modal box's event loop is running inside ask, so the
        // callback can inspect the box and answer it.
        QTimer::singleShot(0, [&] {
            // The box is found as the application's active modal widget; if it isn't there, the
            // assertion fails inside the callback.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            dontSaveText = box->button(QMessageBox::Discard)->text();
            saveIsDefault = box->defaultButton() == box->button(QMessageBox::Save);
            if (c.button == QMessageBox::NoButton) {
                // An Escape key event sent straight to the box stands in for the user pressing
                // Escape, which closes it with no button clicked.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
            } else {
                box->button(c.button)->click();
            }
        });
        // ask blocks until the timer callback answers, so the values captured by the callback are
        // set before the checks below.
        EXPECT_EQ(prompt.ask(QStringLiteral("Save changes to \u201CShot\u201D?")), c.answer);
        EXPECT_EQ(shownText, QStringLiteral("Save changes to \u201CShot\u201D?"));
        EXPECT_EQ(dontSaveText, QStringLiteral("Don\u2019t Save"));
        EXPECT_TRUE(saveIsDefault);
    }
}

// With no state attached there is nothing to save, so closing succeeds without asking.
TEST(MainWindow, AWindowWithoutAStateClosesAtOnce) {
    MainWindow window;
    window.show();
    EXPECT_TRUE(window.close());
}

}  // namespace main_window_tests
}  // namespace kavren::testing
