#pragma once

#include <array>
#include <optional>

#include <QString>

namespace kavren {

// The page of the editor's side area: the graph editor or the render queue.
enum class SideTab { graph, render };

inline constexpr std::array<SideTab, 2> allSideTabs{SideTab::graph, SideTab::render};

// "Graph" and "Render".
inline QString rawValue(SideTab tab) {
    return tab == SideTab::graph ? QStringLiteral("Graph") : QStringLiteral("Render");
}

// Exactly "Graph" or "Render"; any other text gives none.
inline std::optional<SideTab> sideTabFromRaw(const QString& text) {
    for (SideTab tab : allSideTabs)
        if (rawValue(tab) == text) return tab;
    return std::nullopt;
}

}  // namespace kavren
