#pragma once

// The main window exactly as the editor furnishes it, over a state on fakes and a workspace store
// of the test's own, shown at the editor's size: the harness of the window tests that drive the
// real editor.

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/controls/ControlRules.h"
#include "app/controls/DarkAppearance.h"
#include "app/shell/EditorWindow.h"
#include "app/shell/MainWindow.h"
#include "app/workspace/WorkspaceStore.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/state/PrimaryLayer.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

struct Editor {
    Editor() {
        applyDarkAppearance();
        installControlRules();
        furnishMainWindow(window, *h.state, workspaces);
        window.resize(1440, 900);
        window.show();
        h.enterWorkspace();
    }
    // The panel brought to the front of its group, opened first when it is closed.
    void front(PanelID panel) {
        for (int i = 0; i < 2 && !workspaces.isFront(panel); ++i) workspaces.menuToggle(panel);
        QApplication::processEvents();
    }
    template <class T>
    T* find() {
        for (QWidget* w : window.findChildren<QWidget*>())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) return t;
        return nullptr;
    }
    QImage grab() {
        QApplication::processEvents();
        QTest::qWait(50);
        return window.grab().toImage();
    }
    // Scrolls the panel that holds `w` until it shows (`atTop`: at the top of the view), as a person
    // would, once laid out.
    void reveal(QWidget* w, bool atTop = false) {
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::processEvents();
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p)) {
                    if (atTop)
                        area->verticalScrollBar()->setValue(w->mapTo(area->widget(), QPoint(0, 0)).y() - 8);
                    else
                        area->ensureWidgetVisible(w, 0, 40);
                    break;
                }
        }
    }
    QRect rectOf(QWidget* w) const { return {w->mapTo(&window, QPoint(0, 0)), w->size()}; }
    const Layer& layer(const Uuid& id) const { return layerIn(*h.state, id); }

    StateHarness h;
    TestSettings workspaceSettings;
    WorkspaceStore workspaces{workspaceSettings.open()};
    MainWindow window;
};

}  // namespace kavren::testing
