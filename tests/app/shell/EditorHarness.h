#pragma once

// The main window exactly as the editor furnishes it, over a state on fakes and a workspace store
// of the test's own, shown at the editor's size: the harness of the window tests that drive the
// real editor.

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/controls/DarkAppearance.h"
#include "app/shell/EditorWindow.h"
#include "app/shell/MainWindow.h"
#include "app/workspace/WorkspaceStore.h"
#include "tests/app/settings/TestSettings.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

struct Editor {
    Editor() {
        applyDarkAppearance();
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
    const Layer& layer(const Uuid& id) const {
        const auto& layers = h.state->activeComposition()->layers;
        return *std::ranges::find_if(layers, [&](const Layer& l) { return l.id == id; });
    }

    StateHarness h;
    TestSettings workspaceSettings;
    WorkspaceStore workspaces{workspaceSettings.open()};
    MainWindow window;
};

}  // namespace kavren::testing
