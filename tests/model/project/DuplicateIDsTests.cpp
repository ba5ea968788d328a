#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/project/DuplicateIDs.h"
#include "tests/model/project/ProjectFixtures.h"

namespace kavren {
namespace duplicate_i_ds_tests {

// Main is composition 0 of the rich project; its layer 0 holds every optional field, layer 2 is
// the shape layer and layer 3 the adjustment layer with every effect.
Composition& mainComp(Project& p) { return p.compositions.at(0); }
Layer& everything(Project& p) { return mainComp(p).layers.at(0); }

TEST(DuplicateIDs, AProjectWithoutRepeatsIsLeftAsItWas) {
    Project p = fixtures::richProject();
    const Project before = p;
    EXPECT_EQ(renewDuplicateIDs(p), 0u);
    EXPECT_EQ(p, before);
}

// Each row gives a later item of one scope the id of an earlier one and names both; the earlier
// one keeps its id and the later one gets a fresh one.
TEST(DuplicateIDs, EveryLaterHolderInAScopeGetsAFreshID) {
    struct Case {
        const char* name;
        std::function<Uuid&(Project&)> first;
        std::function<Uuid&(Project&)> later;
    };
    const std::vector<Case> cases{
        {"compositions", [](Project& p) -> Uuid& { return p.compositions.at(0).id; },
         [](Project& p) -> Uuid& { return p.compositions.at(1).id; }},
        {"footage", [](Project& p) -> Uuid& { return p.footage.at(0).id; },
         [](Project& p) -> Uuid& { return p.footage.at(1).id; }},
        {"folders", [](Project& p) -> Uuid& { return p.bins.at(0).id; },
         [](Project& p) -> Uuid& { return p.bins.at(1).id; }},
        {"render-queue entries", [](Project& p) -> Uuid& { return p.renderQueue.at(0).id; },
         [](Project& p) -> Uuid& { return p.renderQueue.at(2).id; }},
        {"layers", [](Project& p) -> Uuid& { return mainComp(p).layers.at(1).id; },
         [](Project& p) -> Uuid& { return mainComp(p).layers.at(4).id; }},
        {"composition markers", [](Project& p) -> Uuid& { return mainComp(p).markers.at(0).id; },
         [](Project& p) -> Uuid& { return mainComp(p).markers.at(1).id; }},
        {"masks", [](Project& p) -> Uuid& { return everything(p).masks.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).masks.at(2).id; }},
        {"mask points", [](Project& p) -> Uuid& { return everything(p).masks.at(2).points.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).masks.at(2).points.at(1).id; }},
        {"effects", [](Project& p) -> Uuid& { return mainComp(p).layers.at(3).effects.at(0).id; },
         [](Project& p) -> Uuid& { return mainComp(p).layers.at(3).effects.at(5).id; }},
        {"layer markers", [](Project& p) -> Uuid& { return everything(p).markers.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).markers.at(1).id; }},
        {"text animators", [](Project& p) -> Uuid& { return everything(p).text->animators.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).text->animators.at(1).id; }},
        {"keys of one value", [](Project& p) -> Uuid& { return everything(p).opacity.keyframes.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).opacity.keyframes.at(2).id; }},
        {"keys of two values of a layer",
         [](Project& p) -> Uuid& { return everything(p).positionX.keyframes.at(0).id; },
         [](Project& p) -> Uuid& { return everything(p).masks.at(2).feather.keyframes.at(1).id; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = fixtures::richProject();
        everything(p).markers.push_back(Marker{Uuid::random(), 2, 0, "Second"});
        const Uuid shared = c.first(p);
        c.later(p) = shared;
        Project expected = p;
        EXPECT_EQ(renewDuplicateIDs(p), 1u);
        EXPECT_EQ(c.first(p), shared);
        EXPECT_NE(c.later(p), shared);
        // Nothing else changed.
        c.later(expected) = c.later(p);
        EXPECT_EQ(p, expected);
        // Once renewed, the project reads as one without repeats.
        EXPECT_EQ(renewDuplicateIDs(p), 0u);
    }
}

TEST(DuplicateIDs, TheSameIDInSeparateScopesStays) {
    Project p = fixtures::richProject();
    // A layer of another composition, a key of another layer, a mask of another layer.
    p.compositions.at(1).layers.at(0).id = mainComp(p).layers.at(0).id;
    mainComp(p).layers.at(1).opacity = everything(p).opacity;
    mainComp(p).layers.at(1).masks = {everything(p).masks.at(0)};
    const Project before = p;
    EXPECT_EQ(renewDuplicateIDs(p), 0u);
    EXPECT_EQ(p, before);
}

TEST(DuplicateIDs, ReferencesKeepNamingTheFirstHolder) {
    Project p = fixtures::richProject();
    Composition& main = mainComp(p);
    // Three layers share the rig's id; the first of them is the one the parent link names.
    const Uuid rig = main.layers.back().id;
    main.layers.at(1).id = rig;
    main.layers.at(2).id = rig;
    everything(p).parentID = rig;
    // The nested composition's id also held by a third composition made later.
    Composition copy = p.compositions.at(1);
    copy.name = "Nested again";
    p.compositions.push_back(copy);
    const Uuid nested = p.compositions.at(1).id;

    EXPECT_EQ(renewDuplicateIDs(p), 3u);
    const Composition& renewedMain = mainComp(p);
    EXPECT_EQ(renewedMain.layers.at(1).id, rig);
    EXPECT_NE(renewedMain.layers.at(2).id, rig);
    EXPECT_NE(renewedMain.layers.back().id, rig);
    EXPECT_NE(renewedMain.layers.at(2).id, renewedMain.layers.back().id);
    EXPECT_EQ(renewedMain.layers.at(0).parentID, rig);
    EXPECT_EQ(renewedMain.layer(rig)->name, "Title");
    EXPECT_EQ(p.composition(nested)->name, "Nested");
    EXPECT_EQ(p.composition(p.compositions.back().id)->name, "Nested again");
    EXPECT_EQ(renewedMain.layers.at(7).precompID, nested);
}

}  // namespace duplicate_i_ds_tests
}  // namespace kavren
