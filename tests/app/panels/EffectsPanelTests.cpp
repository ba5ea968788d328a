/*
 * Tests filterEffects, which groups catalogue entries into category sections and narrows them by a
 * search text, and EffectsPanel, which lists those sections and applies a clicked effect. The
 * filter tests run on a four-entry fixture catalogue and flatten the sections with listed into one
 * comparable string. The panel tests set up AppState with a primary layer, type into the search
 * field, click a row and then read the composition and the side tab.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

#include "app/panels/EffectsPanel.h"
#include "model/project/LayerFactories.h"
#include "tests/app/state/StateTestSupport.h"

namespace kavren::testing {
namespace effects_panel_tests {

// Fills only kind, name, category and summary, the fields the filter and the listing read.
EffectSpec spec(EffectKind kind, const char* name, const char* category, const char* summary) {
    EffectSpec s;
    s.kind = kind;
    s.name = name;
    s.category = category;
    s.summary = summary;
    return s;
}

// A small catalogue: categories in order of first appearance, one of them interleaved.
const std::vector<EffectSpec>& fixture() {
    // Held in a static because sections hold const EffectSpec pointers into the vector (see
    // listed), so the catalogue must outlive every result.
    static const std::vector<EffectSpec> catalogue{
        spec(EffectKind::gaussianBlur, "Gaussian Blur", "Blur", "Soft blur in both directions"),
        spec(EffectKind::tint, "Tint", "Color", "Map dark and light to two colours"),
        spec(EffectKind::directionalBlur, "Directional Blur", "Blur", "Smear along an angle"),
        spec(EffectKind::glow, "Glow", "Stylize", "Bright parts bloom"),
    };
    return catalogue;
}

// "Category: name, name | …"
QString listed(const std::vector<EffectSection>& sections) {
    // Sections are joined with " | " and names within a section with ", ", so an empty result is
    // the empty string.
    QStringList out;
    for (const EffectSection& s : sections) {
        QStringList names;
        for (const EffectSpec* e : s.effects) names << QString::fromStdString(e->name);
        out << s.category + ": " + names.join(", ");
    }
    return out.join(" | ");
}

TEST(EffectFilter, SectionsForASearchText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Matching ignores case and looks in the name and the summary but never the category. The text
    // is not trimmed: "blur " matches only "Soft blur in both directions", because "Gaussian Blur"
    // ends without a blank. A section appears under its own header only when one of its entries
    // matches.
    const std::vector<Case> cases{
        {"", "Blur: Gaussian Blur, Directional Blur | Color: Tint | Stylize: Glow"},
        {"blur", "Blur: Gaussian Blur, Directional Blur"},
        {"BLUR", "Blur: Gaussian Blur, Directional Blur"},
        {"angle", "Blur: Directional Blur"},  // the summary alone
        {"colou", "Color: Tint"},             // the summary alone, under its header
        {"stylize", ""},                      // category names are not searched
        {"nothing like it", ""},
        {" blur", "Blur: Gaussian Blur, Directional Blur"},  // the blank is kept and matches
        {"blur ", "Blur: Gaussian Blur"},                    // only "Soft blur in" holds "blur "
        {"Glow ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(listed(filterEffects(fixture(), QString::fromUtf8(c.text))), c.expected);
    }
}

TEST(EffectsPanel, TheRealCatalogueInItsOrder) {
    QStringList categories;
    // An empty search keeps every section, in the order each category first appears in the
    // catalogue.
    for (const EffectSection& s : filterEffects(effectCatalog(), {})) categories << s.category;
    EXPECT_EQ(categories, QStringList({"Blur", "Color", "Keying", "Stylize", "Distort", "Transition", "Simulation"}));
}

TEST(EffectsPanel, TypingNarrowsAndAClickAppliesToThePrimaryLayer) {
    StateHarness h;
    AppState& s = *h.state;
    Project project = smallProject();
    Composition& comp = project.compositions.front();
    comp.layers.insert(comp.layers.begin(), LayerFactory::solid("S", comp, RGBA::white, 10, 10));
    const Uuid id = comp.layers.front().id;
    show(s, project);
    s.setPrimaryLayerID(id);
    s.setSelectedLayerIDs({id});

    EffectsPanel panel(s);
    panel.resize(300, 600);
    // Section headers are shown in capitals, ahead of their entries.
    EXPECT_EQ(panel.shownEntries().first(), "BLUR");
    QTest::keyClicks(panel.searchField(), "gaussian");
    EXPECT_EQ(panel.shownEntries(), QStringList({"BLUR", "Gaussian Blur"}));

    // A click on the blank right part of the row counts.
    QWidget* row = panel.rowFor(EffectKind::gaussianBlur);
    ASSERT_NE(row, nullptr);
    panel.show();
    // Clicking 5 px from the row's right edge, away from its text, still applies the effect.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));
    const auto& layers = s.activeComposition()->layers;
    const Layer& layer = *std::ranges::find_if(layers, [&](const Layer& l) { return l.id == id; });
    ASSERT_EQ(layer.effects.size(), 1u);
    EXPECT_EQ(layer.effects[0].kind, EffectKind::gaussianBlur);
    EXPECT_EQ(panel.searchField()->text(), "gaussian") << "applying keeps the search";
    // After applying, the row's tooltip reads "Apply Gaussian Blur to the selected layer" and the
    // search text stays.
    EXPECT_EQ(row->toolTip(), "Apply Gaussian Blur to the selected layer");

    // The field now holds "gaussianzzz", which matches nothing, so not even a header is left.
    QTest::keyClicks(panel.searchField(), "zzz");
    EXPECT_TRUE(panel.shownEntries().isEmpty());
}

// Without a primary or selected layer, clicking an effect changes no project data and only moves
// the side tab from render to graph.
TEST(EffectsPanel, WithoutALayerTheGraphTabStillShows) {
    StateHarness h;
    AppState& s = *h.state;
    show(s, smallProject());
    s.setPrimaryLayerID(std::nullopt);
    s.setSelectedLayerIDs({});
    s.setSideTab(SideTab::render);
    EffectsPanel panel(s);
    panel.resize(300, 600);
    panel.show();
    QWidget* row = panel.rowFor(EffectKind::glow);
    ASSERT_NE(row, nullptr);
    const Project before = s.project();
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(s.project(), before);
    EXPECT_EQ(s.sideTab(), SideTab::graph);
}

}  // namespace effects_panel_tests
}  // namespace kavren::testing
