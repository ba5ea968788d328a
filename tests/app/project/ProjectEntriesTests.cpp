/*
 * Checks how project rows are built and ordered for the project panel: binEntry, compEntry and
 * footageEntry turn folders, compositions and footage into ProjectEntry rows with a kind-prefixed
 * token and display texts. sortedItems and sortedBins order one level by a column, and tree nests
 * open folders under folders-first levels. flat lists everything without nesting, shownEntries
 * picks the tree or a filtered flat list by the search text, and parentOf maps a row back to its
 * folder. Fixtures come from PanelProject, with namesAndDepths reducing rows to name and depth
 * pairs.
 */
#include <string>
#include <vector>

#include <QLocale>

#include <gtest/gtest.h>

#include "app/project/ProjectEntries.h"
#include "tests/app/project/ProjectPanelFixtures.h"

namespace kavren::testing {
namespace project_entries_tests {

using namespace projectpanel;

TEST(ProjectEntries, RowsOfEachKindCarryTheirTokenAndDisplayTexts) {
    // Two decimals with a point even where the user's locale writes a comma.
    const QLocale previous;
    // A German default locale would write 23.976 as "23,98"; the fps and duration texts must still
    // use a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ProjectBin bin{Uuid::random(), "Shots", std::nullopt, 3};
    Composition comp = Composition::make("Main", 1920, 1080, 30, 8);
    comp.label = 5;
    comp.folderID = bin.id;
    FootageItem movie = footage("Clip", "/media/clip.mov", 640, 480, 23.976, 12.5);
    movie.kind = FootageKind::video;
    movie.label = -2;

    const ProjectEntry b = binEntry(bin, 2);
    const ProjectEntry c = compEntry(comp, 1);
    const ProjectEntry f = footageEntry(movie, 0);
    // Restored as soon as the rows exist, so later tests see the previous default whatever the
    // checks below find.
    QLocale::setDefault(previous);

    EXPECT_EQ(b.id, QStringLiteral("bin:") + QString::fromStdString(bin.id.text()).toUpper());
    EXPECT_EQ(b.id, QStringLiteral("bin:") + QString::fromStdString(bin.id.text()));
    // Depth is whatever the caller passed, not derived from the folder's parent.
    EXPECT_EQ(b.depth, 2);
    EXPECT_EQ(b.name, QStringLiteral("Shots"));
    EXPECT_EQ(b.label, 3);
    EXPECT_EQ(b.type, QStringLiteral("Folder"));
    // Folder rows leave every numeric and path column empty.
    EXPECT_TRUE(b.size.isEmpty() && b.fps.isEmpty() && b.duration.isEmpty() && b.path.isEmpty());
    EXPECT_TRUE(b.isBin);
    EXPECT_EQ(b.binID, bin.id);
    // Folder rows carry binID only, item rows carry itemID only.
    EXPECT_FALSE(b.itemID);

    EXPECT_EQ(c.id, QStringLiteral("comp:") + QString::fromStdString(comp.id.text()));
    EXPECT_EQ(c.depth, 1);
    EXPECT_EQ(c.label, 5);
    EXPECT_EQ(c.type, QStringLiteral("Composition"));
    // Size is width, a multiplication sign, then height.
    EXPECT_EQ(c.size, QStringLiteral("1920\u00D71080"));
    // Numbers are always written with two decimals, so 30 becomes "30.00" and 8 becomes "8.00".
    EXPECT_EQ(c.fps, QStringLiteral("30.00"));
    EXPECT_EQ(c.duration, QStringLiteral("8.00"));
    EXPECT_TRUE(c.path.isEmpty());
    EXPECT_FALSE(c.isBin);
    EXPECT_FALSE(c.binID) << "a composition row does not carry its folder";
    EXPECT_EQ(c.itemID, comp.id);

    EXPECT_EQ(f.id, QStringLiteral("footage:") + QString::fromStdString(movie.id.text()));
    EXPECT_EQ(f.type, QStringLiteral("Footage")) << "stills and movies alike";
    EXPECT_EQ(f.size, QStringLiteral("640\u00D7480"));
    // Rounded to two decimals: 23.976 gives "23.98", and 12.5 below gives "12.50".
    EXPECT_EQ(f.fps, QStringLiteral("23.98"));
    EXPECT_EQ(f.duration, QStringLiteral("12.50"));
    EXPECT_EQ(f.path, QStringLiteral("/media/clip.mov"));
    EXPECT_EQ(f.label, -2);
    EXPECT_EQ(f.itemID, movie.id);
}

TEST(ProjectEntries, TokensAreUpperCase) {
    // A lowercase UUID text, so the check proves the token is upper-cased rather than copied as
    // written.
    const Uuid id = *Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    const ProjectBin bin{id, "x", std::nullopt, 0};
    EXPECT_EQ(binEntry(bin, 0).id, QStringLiteral("bin:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"));
}

// Items of one level, stored in this order: compositions "b", "B", "alpha", footage "clip",
// "Still". Chosen so every text column orders by text, not number, and has ties.
struct ItemLevel {
    ItemLevel() {
        comps.push_back(Composition::make("b", 1920, 1080, 24, 10));
        comps.push_back(Composition::make("B", 640, 480, 120, 8));
        comps.push_back(Composition::make("alpha", 1920, 1080, 30, 8));
        // Labels b=2, B=1, alpha=2, clip=0, Still=1 give the label order clip, B, Still, b, alpha,
        // with ties kept in stored order.
        comps[0].label = 2;
        comps[1].label = 1;
        comps[2].label = 2;
        items.push_back(footage("clip", "/b/clip.mov", 640, 480, 24, 10));
        items.push_back(footage("Still", "/a/still.png", 1920, 1080, 30, 8));
        items[0].label = 0;
        items[1].label = 1;
    }
    // Sorts one level at depth 1 and returns the names; every row must keep the depth it was
    // given.
    std::vector<std::string> names(ProjectOrder order) const {
        std::vector<const Composition*> c;
        for (const Composition& comp : comps) c.push_back(&comp);
        std::vector<const FootageItem*> f;
        for (const FootageItem& item : items) f.push_back(&item);
        std::vector<std::string> out;
        for (const ProjectEntry& e : sortedItems(c, f, 1, order)) {
            EXPECT_EQ(e.depth, 1);
            out.push_back(e.name.toStdString());
        }
        return out;
    }
    std::vector<Composition> comps;
    std::vector<FootageItem> items;
};

struct SortCase {
    const char* what;
    ProjectSort sort;
    // The ascending order expected; descending is checked against its exact reverse.
    std::vector<std::string> ascending;
};

TEST(ProjectEntries, SortedItemsOrderEveryColumnStablyAndDescendingIsTheExactReverse) {
    // Frame rates b=24, B=120, alpha=30, clip=24, Still=30 compare as the texts "24.00", "120.00"
    // and "30.00"; durations compare "10.00" against "8.00" the same way.
    const std::vector<SortCase> cases{
        // "b" and "B" tie without case and keep their stored order.
        {"name", ProjectSort::name, {"alpha", "b", "B", "clip", "Still"}},
        {"label", ProjectSort::label, {"clip", "B", "Still", "b", "alpha"}},
        // Compositions before footage; ties in stored order.
        {"type", ProjectSort::type, {"b", "B", "alpha", "clip", "Still"}},
        // 1920×1080 before 640×480: texts, not numbers.
        {"size", ProjectSort::size, {"b", "alpha", "Still", "B", "clip"}},
        // 120.00 before 24.00 before 30.00.
        {"frame rate", ProjectSort::frameRate, {"B", "b", "clip", "alpha", "Still"}},
        // 10.00 before 8.00.
        {"duration", ProjectSort::duration, {"b", "clip", "B", "alpha", "Still"}},
        // Compositions have no path and come first, in stored order.
        {"path", ProjectSort::path, {"b", "B", "alpha", "Still", "clip"}},
    };
    const ItemLevel level;
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(level.names({c.sort, true}), c.ascending);
        // Descending reverses ties too, so "b" and "B" swap places instead of keeping stored
        // order.
        std::vector<std::string> reversed(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(level.names({c.sort, false}), reversed);
    }
}

TEST(ProjectEntries, TextColumnsCompareCodePointsCaseSensitively) {
    // Paths compare by code point: "/A" (U+0041) comes before "/a" (U+0061).
    std::vector<FootageItem> items{
        footage("lower", "/a/x.png", 1, 1, 1, 1),
        footage("upper", "/A/x.png", 1, 1, 1, 1),
        // U+1F600 is above every BMP character; UTF-16 would put its surrogates below U+FF21.
        footage("emoji", QStringLiteral("/\U0001F600").toStdString(), 1, 1, 1, 1),
        footage("wide", QStringLiteral("/\uFF21").toStdString(), 1, 1, 1, 1),
        // A decomposed é sorts with the composed one.
        footage("decomposed", QStringLiteral("/e\u0301b").toStdString(), 1, 1, 1, 1),
        footage("composed", QStringLiteral("/\u00E9a").toStdString(), 1, 1, 1, 1),
    };
    // Only footage at depth 0; the composition list is empty, so every row here has a path.
    std::vector<const FootageItem*> pointers;
    for (const FootageItem& item : items) pointers.push_back(&item);
    std::vector<std::string> names;
    for (const ProjectEntry& e : sortedItems({}, pointers, 0, {ProjectSort::path, true}))
        names.push_back(e.name.toStdString());
    // Composed before decomposed holds only if "e" plus U+0301 is compared as "é", so "/éa"
    // precedes "/éb".
    EXPECT_EQ(names, (std::vector<std::string>{"upper", "lower", "composed", "decomposed", "wide", "emoji"}));
}

TEST(ProjectEntries, SortedBinsOrderByNameOrLabelAndKeepStoredOrderOtherwise) {
    // Labels b=3, A=1, B=3: ascending by label gives A, then the tie b, B in stored order.
    std::vector<ProjectBin> bins{
        {Uuid::random(), "b", std::nullopt, 3},
        {Uuid::random(), "A", std::nullopt, 1},
        {Uuid::random(), "B", std::nullopt, 3},
    };
    const auto names = [&](ProjectOrder order) {
        std::vector<std::string> out;
        for (const ProjectBin& b : sortedBins(bins, order)) out.push_back(b.name);
        return out;
    };
    // Folders have only name and label to sort by; every other column leaves the stored order b,
    // A, B.
    const std::vector<SortCase> cases{
        {"name", ProjectSort::name, {"A", "b", "B"}},
        {"label", ProjectSort::label, {"A", "b", "B"}},
        {"type", ProjectSort::type, {"b", "A", "B"}},
        {"size", ProjectSort::size, {"b", "A", "B"}},
        {"frame rate", ProjectSort::frameRate, {"b", "A", "B"}},
        {"duration", ProjectSort::duration, {"b", "A", "B"}},
        {"path", ProjectSort::path, {"b", "A", "B"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names({c.sort, true}), c.ascending);
        EXPECT_EQ(names({c.sort, false}), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
    }
}

TEST(ProjectEntries, TreeNestsOpenFoldersAndPutsFoldersFirstInBothDirections) {
    const PanelProject p;
    // Shots and Plates are open; Archive contents stay hidden either way.
    const std::set<Uuid> expanded{p.shots.id, p.plates.id};
    // Descending reverses folders and items within each level, but folders still come before
    // items, so Shots leads and logo.png precedes Comp 1.
    const std::vector<std::pair<ProjectOrder, std::vector<Row>>> cases{
        {{ProjectSort::name, true},
         {{"Archive", 0},
          {"Shots", 0},
          {"Plates", 1},
          {"plate.png", 2},
          {"Shot A", 1},
          {"Comp 1", 0},
          {"logo.png", 0}}},
        {{ProjectSort::name, false},
         {{"Shots", 0},
          {"Plates", 1},
          {"plate.png", 2},
          {"Shot A", 1},
          {"Archive", 0},
          {"logo.png", 0},
          {"Comp 1", 0}}},
    };
    for (const auto& [order, rows] : cases) {
        SCOPED_TRACE(order.ascending ? "ascending" : "descending");
        // Children sit one depth below their folder, directly after it and before the next
        // sibling.
        EXPECT_EQ(namesAndDepths(tree(p.project, expanded, order)), rows);
    }
    // A closed folder hides its contents, and an inner folder that was open shows again with it.
    EXPECT_EQ(namesAndDepths(tree(p.project, {p.plates.id}, {})),
              (std::vector<Row>{{"Archive", 0}, {"Shots", 0}, {"Comp 1", 0}, {"logo.png", 0}}));
    // One level below a given folder.
    EXPECT_EQ(namesAndDepths(tree(p.project, {}, {}, p.shots.id, 3)), (std::vector<Row>{{"Plates", 3}, {"Shot A", 3}}));
}

TEST(ProjectEntries, TreeShowsOnlyFoldersReachableFromTheTopAndEndsOnLoops) {
    PanelProject p;
    // selfParent names itself as parent, orphan names an id no folder has, and X and Y name each
    // other; none lead back to the top.
    const ProjectBin self{Uuid::random(), "Self", std::nullopt, 0};
    ProjectBin selfParent = self;
    selfParent.parentID = self.id;
    const ProjectBin orphan{Uuid::random(), "Orphan", Uuid::random(), 0};
    // Two folders naming each other: neither is reachable.
    const Uuid x = Uuid::random();
    const Uuid y = Uuid::random();
    // A hand-edited duplicate: "Twin" shares the id of the top-level "Loop" and sits inside it.
    const ProjectBin loop{Uuid::random(), "Loop", std::nullopt, 0};
    // Twin shares Loop's id, so expanding Loop must not recurse through it without end.
    const ProjectBin twin{loop.id, "Twin", loop.id, 0};
    p.project.bins = {selfParent, orphan, {x, "X", y, 0}, {y, "Y", x, 0}, loop, twin};
    Composition inLoop = Composition::make("In Loop", 64, 64, 25, 1);
    inLoop.folderID = loop.id;
    p.project.compositions = {inLoop};
    p.project.footage.clear();

    // All looping ids are expanded, so only reachability decides which folders show: just Loop and
    // the composition filed in it.
    const std::vector<ProjectEntry> entries = tree(p.project, {self.id, x, y, loop.id}, {});
    // Twin is not listed under Loop even though its parent is Loop's id.
    EXPECT_EQ(namesAndDepths(entries), (std::vector<Row>{{"Loop", 0}, {"In Loop", 1}}));
    // The flat list still names every folder.
    EXPECT_EQ(flat(p.project).size(), 7u);
}

// flat keeps stored order and gives every row depth 0, ignoring folders and their open state.
TEST(ProjectEntries, FlatListsFoldersCompositionsThenFootageInStoredOrder) {
    const PanelProject p;
    std::vector<std::string> names;
    for (const ProjectEntry& e : flat(p.project)) {
        EXPECT_EQ(e.depth, 0);
        names.push_back(e.name.toStdString());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Shots", "Plates", "Archive", "Comp 1", "Shot A", "plate.png", "logo.png"}));
}

struct SearchCase {
    const char* what;
    QString search;
    ProjectOrder order;
    std::vector<Row> rows;
};

TEST(ProjectEntries, ShownEntriesAreTheTreeOrTheSearchedFlatList) {
    PanelProject p;
    // A top-level folder whose name contains "comp", to show that folders match the search too.
    p.project.bins.push_back({Uuid::random(), "Old comps", std::nullopt, 0});
    const std::set<Uuid> expanded{p.shots.id};
    // A blank or whitespace-only search shows the tree; any other text shows a flat list matched
    // case-insensitively after trimming.
    const std::vector<SearchCase> cases{
        {"empty",
         QString(),
         {},
         {{"Archive", 0},
          {"Old comps", 0},
          {"Shots", 0},
          {"Plates", 1},
          {"Shot A", 1},
          {"Comp 1", 0},
          {"logo.png", 0}}},
        {"blanks and line breaks are no search",
         QStringLiteral(" \t\n "),
         {},
         {{"Archive", 0},
          {"Old comps", 0},
          {"Shots", 0},
          {"Plates", 1},
          {"Shot A", 1},
          {"Comp 1", 0},
          {"logo.png", 0}}},
        // Folders first in stored order, then compositions; the folder's contents only by their own names.
        {"capitals", QStringLiteral("COMP"), {}, {{"Old comps", 0}, {"Comp 1", 0}}},
        {"trimmed", QStringLiteral("  plate \n"), {}, {{"Plates", 0}, {"plate.png", 0}}},
        // Inside a closed folder, and the column sort does not apply.
        {"in a closed folder, sort ignored",
         QStringLiteral("p"),
         {ProjectSort::name, false},
         {{"Plates", 0}, {"Old comps", 0}, {"Comp 1", 0}, {"plate.png", 0}, {"logo.png", 0}}},
        {"nothing matches", QStringLiteral("zebra"), {}, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // "p" matches Plates, Old comps, Comp 1, plate.png and logo.png, including plate.png
        // hidden inside closed Plates.
        EXPECT_EQ(namesAndDepths(shownEntries(p.project, expanded, c.order, c.search)), c.rows);
    }
    const Project empty;
    // An empty project gives no rows either with or without a search.
    EXPECT_TRUE(shownEntries(empty, {}, {}, QString()).empty());
    EXPECT_TRUE(shownEntries(empty, {}, {}, QStringLiteral("a")).empty());
}

TEST(ProjectEntries, ParentOfNamesTheFolderHoldingTheItem) {
    const PanelProject p;
    // A composition that is not in the project has no folder to find.
    ProjectEntry gone = compEntry(Composition::make("Gone", 64, 64, 25, 1), 0);
    ProjectEntry unknown = footageEntry(p.plate, 0);
    // The id is plate's, but with an unknown prefix the row must not resolve.
    unknown.id = QStringLiteral("clip:") + QString::fromStdString(p.plate.id.text());
    // Folder rows give nullopt even where the folder sits inside another, as Plates sits in Shots.
    const std::vector<std::pair<ProjectEntry, std::optional<Uuid>>> cases{
        {compEntry(p.shotA, 1), p.shots.id},
        {footageEntry(p.plate, 2), p.plates.id},
        {compEntry(p.comp1, 0), std::nullopt},
        {footageEntry(p.logo, 0), std::nullopt},
        {binEntry(p.plates, 1), std::nullopt},
        {gone, std::nullopt},
        {unknown, std::nullopt},
    };
    for (const auto& [entry, folder] : cases) {
        // Names alone repeat across cases, so the first eight characters of the token are added to
        // tell them apart.
        SCOPED_TRACE(entry.name.toStdString() + " " + entry.id.left(8).toStdString());
        EXPECT_EQ(parentOf(p.project, entry), folder);
    }
}

}  // namespace project_entries_tests
}  // namespace kavren::testing
