#pragma once

// The project panel shown in a host window at a dock's size, for the widget and window tests.

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "app/project/ProjectPanel.h"
#include "app/project/ProjectRowsView.h"
#include "tests/app/project/PanelPointer.h"
#include "tests/app/project/ProjectPanelFixtures.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {

// Shows `project`, or the panel project when none is given, with its first composition active.
struct ShownPanel {
    explicit ShownPanel(QSize size = {360, 500}, const Project* project = nullptr) {
        state.setProject(project ? *project : p.project);
        state.setActiveCompID(state.project().compositions.front().id);
        panel = new ProjectPanel(state, &host, harness.preferences.get(), harness.shortcuts.get());
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        host.setWindowTitle(QStringLiteral("Project"));
        host.resize(size);
        host.show();
        shown = QTest::qWaitForWindowExposed(&host);
    }

    ProjectRowsView& rows() const { return *panel->rows(); }
    QPoint name(const char* row) const { return PanelPointer::onName(rows(), QString::fromUtf8(row)); }
    QPoint chevron(const char* row) const { return PanelPointer::onChevron(rows(), QString::fromUtf8(row)); }
    // The row showing `row`; fails the test and answers 0 when none does.
    std::size_t index(const char* row) const {
        for (std::size_t i = 0; i < rows().entries().size(); ++i)
            if (rows().entries()[i].name == QString::fromUtf8(row)) return i;
        ADD_FAILURE() << "no row " << row;
        return 0;
    }
    const ProjectEntry& entry(const char* row) const { return rows().entries()[index(row)]; }
    QString token(const char* row) const { return entry(row).id; }
    std::vector<Row> shownRows() const { return namesAndDepths(rows().entries()); }

    // Right-clicks the row and, once its menu is up, hands it to `onMenu`, notes the items and
    // chooses `choice` by a click on it (none: closes the menu). Returns the items' titles.
    QStringList contextMenu(const char* row, const QString& choice = {}) {
        QStringList titles;
        QTimer::singleShot(0, &host, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            onMenu(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                titles.append(action->text());
                if (action->text() == choice) chosen = action;
            }
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        PanelPointer::click(&rows(), name(row), {}, Qt::RightButton);
        return titles;
    }
    std::function<void(QMenu*)> onMenu = [](QMenu*) {};

    StateHarness harness;
    AppState& state = *harness.state;
    PanelProject p;
    QWidget host;
    ProjectPanel* panel = nullptr;
    bool shown = false;
};

}  // namespace kavren::testing
