/*
 * Checks which AppState commands empty the RAM-preview frame cache. Each case builds a fresh
 * harness showing the small project and pushes one undo step, so that undo and redo have something
 * to act on. It then plants one frame at index 4 and runs the command. Afterwards the cache must
 * be empty exactly for the cases marked as emptying it, and must still hold the planted frame for
 * the rest.
 */
#include <functional>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "model/project/ProjectFile.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace frame_cache_rule_tests {

// Assumes the shown project has at least one composition with at least one layer, which
// smallProject provides.
Uuid firstLayer(const AppState& s) { return s.project().compositions.front().layers.front().id; }

// Commands that change what a composition shows empty the RAM-preview frames, so no frame of the
// old content plays back; the others keep them.
TEST(FrameCacheRule, WhoEmptiesTheRamPreview) {
    QTemporaryDir dir;
    const QUrl saved = QUrl::fromLocalFile(dir.filePath(QStringLiteral("saved.kavrenvfx")));
    {
        QFile f(saved.toLocalFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(ProjectFile::data(smallProject())));
    }
    struct Case {
        const char* name;
        std::function<void(AppState&)> command;
        bool empties;
    };
    const std::vector<Case> cases{
        {"new project", [](AppState& s) { s.newProject(); }, true},
        {"open", [&](AppState& s) { s.open(saved), waitForDocuments(s); }, true},
        {"undo", [](AppState& s) { s.undo(); }, true},
        {"redo", [](AppState& s) { s.undo(), s.redo(); }, true},
        {"refresh", [](AppState& s) { s.refreshViewer(); }, false},
        {"dismiss the splash", [](AppState& s) { s.dismissSplash(); }, false},
        {"a failed open",
         [&](AppState& s) { s.open(QUrl::fromLocalFile(dir.filePath("absent"))), waitForDocuments(s); }, false},
        {"write", [&](AppState& s) { s.write(QUrl::fromLocalFile(dir.filePath("out.kavrenvfx"))); }, false},
        {"an undo step alone", [](AppState& s) { s.pushUndo(QStringLiteral("marker")); }, false},
        {"composition settings", [](AppState& s) { s.beginCompSettings(), s.applyCompSettings(); }, true},
        {"a new composition", [](AppState& s) { s.beginNewComp(), s.applyCompSettings(); }, true},
        {"opening a composition", [](AppState& s) { s.openComp(s.project().compositions.front().id); }, false},
        {"a new layer", [](AppState& s) { s.addRectangle(); }, true},
        {"a layer edit", [](AppState& s) { s.updateLayer(firstLayer(s), std::nullopt, false, [](Layer&) {}); }, true},
        {"a refused layer edit", [](AppState& s) { s.updateLayer(Uuid::random(), std::nullopt, false, [](Layer&) {}); },
         false},
        {"delete", [](AppState& s) { s.select(firstLayer(s), false), s.deleteSelectedLayers(); }, true},
        {"duplicate", [](AppState& s) { s.select(firstLayer(s), false), s.duplicateSelected(); }, true},
        {"reorder", [](AppState& s) { s.select(firstLayer(s), false), s.moveSelected(1); }, true},
        {"precompose", [](AppState& s) { s.select(firstLayer(s), false), s.precomposeSelected(); }, true},
        {"select", [](AppState& s) { s.select(firstLayer(s), false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateHarness h;
        AppState& s = *h.state;
        show(s, smallProject());
        s.pushUndo(QStringLiteral("edit"));
        // Any frame index would do; the check looks only at whether the cache is empty.
        s.frameCache()[4] = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
        c.command(s);
        EXPECT_EQ(s.frameCache().empty(), c.empties);
    }
}

}  // namespace frame_cache_rule_tests
}  // namespace kavren::testing
