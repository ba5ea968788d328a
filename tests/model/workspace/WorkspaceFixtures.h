#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/Uuid.h"
#include "model/workspace/DockNode.h"
#include "model/workspace/WorkspaceLayout.h"
#include "model/workspace/WorkspaceLibrary.h"

namespace kavren {

// Failures print the layout's stored form, or its shape when a number cannot be written.
template <class T>
void printStored(const T& value, std::ostream* os) {
    try {
        *os << json::toJson(value).dump();
    } catch (const json::WriteError&) {
        *os << "(not finite)";
    }
}
inline void PrintTo(const DockNode& node, std::ostream* os) { printStored(node, os); }
inline void PrintTo(const WorkspaceLayout& layout, std::ostream* os) { printStored(layout, os); }
inline void PrintTo(const WorkspaceLibrary& library, std::ostream* os) { printStored(library, os); }

}  // namespace kavren

// Dock trees built exactly as written (nothing repaired or collapsed), with fixed ids, so that a
// table row states its start and its expected value in full.
namespace kavren::fixtures {

// A fixed id per number: "00000000-0000-4000-8000-0000000000NN".
inline Uuid nid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *Uuid::parse(text);
}

// A group as stored; the selection defaults to the first tab, or `viewer` when there is none.
inline DockNode group(Uuid id, std::vector<PanelID> tabs, std::optional<PanelID> selected = std::nullopt) {
    TabGroup g;
    g.id = id;
    g.selected = selected ? *selected : tabs.empty() ? PanelID::viewer : tabs.front();
    g.tabs = std::move(tabs);
    return g;
}

inline DockNode hsplit(Uuid id, double ratio, DockNode first, DockNode second) {
    return SplitBox::asStored(id, DockAxis::horizontal, ratio, std::move(first), std::move(second));
}

inline DockNode vsplit(Uuid id, double ratio, DockNode first, DockNode second) {
    return SplitBox::asStored(id, DockAxis::vertical, ratio, std::move(first), std::move(second));
}

// A floated panel at (x, y) in the 420 × 320 frame that floating makes.
inline FloatingFrame frame(Uuid id, PanelID panel, double x = 120, double y = 80) {
    return {id, panel, x, y, 420, 320};
}

// A layout holding `root` as given (not collapsed), with a fixed id and name.
inline WorkspaceLayout layoutOf(DockNode root, std::vector<FloatingFrame> floating = {}) {
    WorkspaceLayout l;
    l.id = nid(900);
    l.name = "Test";
    l.root = std::move(root);
    l.floating = std::move(floating);
    return l;
}

// Stands in an expected value for an id that the operation must make afresh; two placeholders
// with different numbers stand for two different fresh ids.
inline Uuid fresh(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "FFFFFFFF-0000-4000-8000-%012d", n);
    return *Uuid::parse(text);
}

inline bool isFresh(const Uuid& id) { return id.bytes()[0] == 0xFF && id.bytes()[1] == 0xFF; }

// Every id of a layout: its own, its nodes' and its frames'.
inline void collectIds(const DockNode& node, std::set<Uuid>& out) {
    if (const auto* g = node.asGroup()) {
        out.insert(g->id);
        return;
    }
    out.insert(node.asSplit()->id);
    collectIds(node.asSplit()->first(), out);
    collectIds(node.asSplit()->second(), out);
}

inline std::set<Uuid> idsOf(const WorkspaceLayout& l) {
    std::set<Uuid> out{l.id};
    collectIds(l.root, out);
    for (const auto& f : l.floating) out.insert(f.id);
    return out;
}

// Placeholders of `want` replaced by the ids at the same places of `got` (where the shapes agree).
class FreshIds {
public:
    Uuid resolve(const Uuid& want, const Uuid& got) {
        if (!isFresh(want)) return want;
        return made_.emplace(want, got).first->second;
    }

    DockNode resolve(const DockNode& want, const DockNode* got) {
        if (const auto* g = want.asGroup()) {
            TabGroup out = *g;
            if (got && got->asGroup()) out.id = resolve(g->id, got->asGroup()->id);
            return out;
        }
        const auto& s = *want.asSplit();
        const SplitBox* gs = got ? got->asSplit() : nullptr;
        return SplitBox::asStored(gs ? resolve(s.id, gs->id) : s.id, s.axis, s.ratio,
                                  resolve(s.first(), gs ? &gs->first() : nullptr),
                                  resolve(s.second(), gs ? &gs->second() : nullptr));
    }

    WorkspaceLayout resolve(const WorkspaceLayout& want, const WorkspaceLayout& got) {
        WorkspaceLayout out = want;
        out.id = resolve(want.id, got.id);
        out.root = resolve(want.root, &got.root);
        for (std::size_t i = 0; i < out.floating.size() && i < got.floating.size(); ++i)
            out.floating[i].id = resolve(want.floating[i].id, got.floating[i].id);
        return out;
    }

    // Each fresh id is new to `before` and differs from the other fresh ones.
    ::testing::AssertionResult allNew(const std::set<Uuid>& before) const {
        std::set<Uuid> seen;
        for (const auto& [placeholder, made] : made_) {
            if (before.contains(made) || !seen.insert(made).second)
                return ::testing::AssertionFailure()
                       << "the id for " << placeholder.text() << " is not fresh: " << made.text();
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::map<Uuid, Uuid> made_;
};

// The layout with every id replaced by a placeholder, numbered in tree order: the expected value
// of a builder that makes every id afresh.
inline DockNode withPlaceholders(const DockNode& node, int& next) {
    if (const auto* g = node.asGroup()) {
        TabGroup out = *g;
        out.id = fresh(next++);
        return out;
    }
    const auto& s = *node.asSplit();
    const Uuid id = fresh(next++);
    DockNode first = withPlaceholders(s.first(), next);
    return SplitBox::asStored(id, s.axis, s.ratio, std::move(first), withPlaceholders(s.second(), next));
}

inline WorkspaceLayout withPlaceholders(WorkspaceLayout l) {
    int next = 1;
    l.id = fresh(next++);
    l.root = withPlaceholders(l.root, next);
    for (auto& f : l.floating) f.id = fresh(next++);
    return l;
}

inline std::set<Uuid> idsOf(const WorkspaceLibrary& lib) {
    std::set<Uuid> out = idsOf(lib.current);
    for (const auto& l : lib.custom) out.merge(idsOf(l));
    return out;
}

template <class T>
::testing::AssertionResult sameAfterResolving(const T& got, const T& resolved, const T& want, const FreshIds& ids,
                                              const T& before) {
    if (!(resolved == got)) {
        std::ostringstream gotText, wantText;
        PrintTo(got, &gotText);
        PrintTo(want, &wantText);
        return ::testing::AssertionFailure() << "got " << gotText.str() << "\nwant " << wantText.str();
    }
    return ids.allNew(idsOf(before));
}

// `got` equals `want` in full, where each placeholder id of `want` stands for a fresh id that is
// not among the ids of `before`.
inline ::testing::AssertionResult matches(const WorkspaceLayout& got, const WorkspaceLayout& want,
                                          const WorkspaceLayout& before) {
    FreshIds ids;
    return sameAfterResolving(got, ids.resolve(want, got), want, ids, before);
}

// The same over a whole library: one placeholder stands for one id in `current` and `custom`.
inline ::testing::AssertionResult matches(const WorkspaceLibrary& got, const WorkspaceLibrary& want,
                                          const WorkspaceLibrary& before) {
    FreshIds ids;
    WorkspaceLibrary resolved = want;
    resolved.current = ids.resolve(want.current, got.current);
    for (std::size_t i = 0; i < resolved.custom.size() && i < got.custom.size(); ++i)
        resolved.custom[i] = ids.resolve(want.custom[i], got.custom[i]);
    return sameAfterResolving(got, resolved, want, ids, before);
}

inline ::testing::AssertionResult matches(const DockNode& got, const DockNode& want, const DockNode& before) {
    return matches(layoutOf(got), layoutOf(want), layoutOf(before));
}

// One row of an operation table: the value before, the operation, and the value after in full, with
// fresh(n) wherever the operation must make a new id.
template <class T>
struct OpCase {
    const char* name;
    T start;
    std::function<T(const T&)> op;
    T expected;
};

template <class T>
void runCases(const std::vector<OpCase<T>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matches(c.op(c.start), c.expected, c.start));
    }
}

}  // namespace kavren::fixtures
