#pragma once

// A workspace store over a settings file of the test's own, with the pointer, the main window's
// frame, the screen under the pointer and the editor's status line replaced by plain values.

#include <memory>
#include <optional>
#include <string>

#include <QPointF>
#include <QRectF>
#include <QString>

#include "app/settings/EditorStateLink.h"
#include "app/workspace/WorkspaceStore.h"
#include "model/workspace/WorkspaceFile.h"
#include "tests/app/settings/TestSettings.h"

namespace kavren::testing {

class FakeEditor final : public EditorStateLink {
public:
    void preferencesChanged() override {}
    void clearFrameCache() override {}
    void setStatus(const QString& text) override { status = text; }
    QString status;
};

struct StoreHarness {
    TestSettings settings;
    FakeEditor editor;
    std::optional<QPointF> pointer = QPointF(50, 50);
    std::optional<QRectF> mainFrame = QRectF(0, 0, 1000, 800);
    // In screen points (y up): a 1920 × 1080 screen without panels, and no window manager's frame.
    std::optional<WorkspaceStore::ScreenArea> screen = WorkspaceStore::ScreenArea{QRectF(0, 0, 1920, 1080), {}};
    std::unique_ptr<WorkspaceStore> store;

    StoreHarness() { make(); }

    // A fresh store over the same settings file, as a relaunch would build it.
    WorkspaceStore& make() {
        store = std::make_unique<WorkspaceStore>(settings.open());
        store->setPointerProvider([this] { return pointer; });
        store->setMainFrameProvider([this] { return mainFrame; });
        store->setScreenAreaProvider([this](QPointF) { return screen; });
        store->setEditorState([this]() -> EditorStateLink* { return &editor; });
        return *store;
    }

    std::string stored() const { return settings.text(std::string(WorkspaceStore::defaultsKey).c_str()); }
    // The stored library read back; fails the test when it does not read.
    WorkspaceLibrary storedLibrary() const { return workspaceFile::read(stored()); }
};

}  // namespace kavren::testing
