/*
 * Checks the panel's pure layout and decision functions with no widgets involved. Inputs are
 * fixed, and rows are often built with binEntry, compEntry and footageEntry from a PanelProject at
 * chosen depths. The tests cover column geometry, head labels and clicks, name cell indents, row
 * and chevron hit tests, drop targets, drag token parsing, context menu items, row help and the
 * selection colour. Table-driven cases run under SCOPED_TRACE or a streamed message, so a failure
 * names its case.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/controls/Theme.h"
#include "app/project/ProjectPanelRules.h"
#include "app/project/ProjectPanelStyle.h"
#include "tests/app/project/ProjectPanelFixtures.h"

namespace kavren::testing {
namespace project_panel_rules_tests {

using namespace projectpanel;

TEST(ProjectPanelRules, ColumnsInOrderWithTheirWidthsAndPlaces) {
    std::vector<QString> titles;
    std::vector<int> lefts;
    // Column lefts build up from an 8-pixel margin. Name starts at 8 and is 220 wide, so Label
    // starts at 228.
    for (std::size_t i = 0; i < columns().size(); ++i) {
        titles.push_back(columns()[i].title);
        lefts.push_back(columnLeft(i));
    }
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("Name"), QStringLiteral("Label"), QStringLiteral("Type"),
                                            QStringLiteral("Size"), QStringLiteral("Frame Rate"),
                                            QStringLiteral("Duration"), QStringLiteral("Path")}));
    // The differences give widths of 220, 70, 90, 90, 80 and 80, and with Path the seven add up to
    // 790.
    EXPECT_EQ(lefts, (std::vector<int>{8, 228, 298, 388, 478, 558, 638}));
    // The table is the columns plus an 8-pixel margin on each side, 806 in all, and must not be
    // narrower than kMinListWidth.
    EXPECT_EQ(tableWidth(), 8 + 790 + 8);
    EXPECT_GE(tableWidth(), kMinListWidth);
}

// One headLabel case: what names it in the trace, order is the current sort, and label is the
// expected head text.
struct HeadCase {
    const char* what;
    ProjectSort key;
    ProjectOrder order;
    QString label;
};

// Only the sorted column's head carries an arrow after its title, a different one for each
// direction. Every other column shows its bare title.
TEST(ProjectPanelRules, HeadLabelsCarryTheArrowOfTheSortedColumnOnly) {
    const Column& name = columns()[0];
    const Column& size = columns()[3];
    const std::vector<std::pair<Column, HeadCase>> cases{
        {name, {"sorted ascending", ProjectSort::name, {ProjectSort::name, true}, QStringLiteral("Name \u2191")}},
        {name, {"sorted descending", ProjectSort::name, {ProjectSort::name, false}, QStringLiteral("Name \u2193")}},
        {name, {"another column", ProjectSort::name, {ProjectSort::size, false}, QStringLiteral("Name")}},
        {size, {"size descending", ProjectSort::size, {ProjectSort::size, false}, QStringLiteral("Size \u2193")}},
    };
    for (const auto& [column, c] : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(headLabel(column, c.order), c.label);
    }
    // A head's help is "Sort by" followed by the column title.
    EXPECT_EQ(headHelp(columns()[4]), QStringLiteral("Sort by Frame Rate"));
}

TEST(ProjectPanelRules, HeadClickFlipsTheSameColumnAndKeepsTheDirectionForAnother) {
    const std::vector<std::pair<ProjectOrder, std::pair<ProjectSort, ProjectOrder>>> cases{
        {{ProjectSort::name, true}, {ProjectSort::name, {ProjectSort::name, false}}},
        {{ProjectSort::name, false}, {ProjectSort::name, {ProjectSort::name, true}}},
        {{ProjectSort::name, false}, {ProjectSort::size, {ProjectSort::size, false}}},
        {{ProjectSort::path, true}, {ProjectSort::label, {ProjectSort::label, true}}},
    };
    // Clicking the sorted column flips its direction, while clicking another column takes it with
    // the same direction. For example, path ascending followed by a click on label gives label
    // ascending.
    for (const auto& [before, click] : cases) EXPECT_EQ(headClick(before, click.first), click.second);
}

TEST(ProjectPanelRules, NameCellIndentsByDepthWithTheChevronOnFoldersOnly) {
    const PanelProject p;
    // At depth 2 a folder's chevron begins 28 pixels into the Name column. The chip and then the
    // text follow it, each kNameSpacing apart.
    const NameCell folder = nameCell(binEntry(p.plates, 2));
    ASSERT_TRUE(folder.chevronLeft);
    EXPECT_EQ(*folder.chevronLeft - columnLeft(0), 28);
    EXPECT_EQ(folder.chipLeft, *folder.chevronLeft + kChevronWidth + kNameSpacing);
    EXPECT_EQ(folder.textLeft, folder.chipLeft + kChipSize + kNameSpacing);
    // A composition at the same depth puts its chip where the chevron would sit, with no space
    // held for one. Its text runs up to the Label column's left edge.
    const NameCell comp = nameCell(compEntry(p.shotA, 2));
    EXPECT_FALSE(comp.chevronLeft);
    EXPECT_EQ(comp.chipLeft - columnLeft(0), 28) << "no gap for a chevron";
    EXPECT_EQ(comp.textRight, columnLeft(1));
}

TEST(ProjectPanelRules, RowAtAndChevronHits) {
    // rowAt gives y / kRowHeight while y lies inside the count rows, here 3. It gives nothing
    // below 0 or from 3 * kRowHeight on, and y = kRowHeight is the top of row 1.
    const std::vector<std::pair<int, std::optional<std::size_t>>> rows{{-1, std::nullopt},      {0, 0},
                                                                       {kRowHeight - 1, 0},     {kRowHeight, 1},
                                                                       {3 * kRowHeight - 1, 2}, {3 * kRowHeight, {}}};
    for (const auto& [y, index] : rows) EXPECT_EQ(rowAt(y, 3), index) << y;

    const PanelProject p;
    const ProjectEntry folder = binEntry(p.shots, 1);
    const int chevron = *nameCell(folder).chevronLeft;
    // The chevron's hit band reaches kNameSpacing past each side of its kChevronWidth, with the
    // left end included and the right end excluded.
    const std::vector<std::pair<int, bool>> xs{{chevron - kNameSpacing - 1, false},
                                               {chevron - kNameSpacing, true},
                                               {chevron + kChevronWidth / 2, true},
                                               {chevron + kChevronWidth + kNameSpacing - 1, true},
                                               {chevron + kChevronWidth + kNameSpacing, false}};
    for (const auto& [x, hit] : xs) EXPECT_EQ(hitsChevron(folder, x), hit) << x;
    // A non-folder row never hits, even at an x inside a folder's chevron band.
    EXPECT_FALSE(hitsChevron(compEntry(p.shotA, 1), chevron + 2)) << "compositions have no chevron";
}

TEST(ProjectPanelRules, DropTargetIsTheRowsFolderOrTheTopLevel) {
    const PanelProject p;
    const ProjectEntry plates = binEntry(p.plates, 1);
    const ProjectEntry shotA = compEntry(p.shotA, 1);
    const ProjectEntry plate = footageEntry(p.plate, 2);
    const ProjectEntry comp1 = compEntry(p.comp1, 0);
    const ProjectEntry logo = footageEntry(p.logo, 0);
    // A folder row targets itself, and a row inside a folder targets that folder, so plate.png
    // targets Plates. A top-level row, or no row at all, targets the top level.
    const std::vector<std::pair<const ProjectEntry*, std::optional<Uuid>>> cases{
        {&plates, p.plates.id}, {&shotA, p.shots.id},  {&plate, p.plates.id},
        {&comp1, std::nullopt}, {&logo, std::nullopt}, {nullptr, std::nullopt},
    };
    for (const auto& [row, target] : cases) {
        SCOPED_TRACE(row ? row->name.toStdString() : "below the rows");
        EXPECT_EQ(dropTarget(p.project, row), target);
    }
}

TEST(ProjectPanelRules, DragTokensAreTheTextsLinesThatNameItems) {
    const QString comp = QStringLiteral("comp:0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    const QString bin = QStringLiteral("bin:1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(dragTokens(comp), QStringList{comp});
    // Lines split on either line ending are trimmed and blanks dropped, and their order is kept.
    EXPECT_EQ(dragTokens(QStringLiteral(" ") + bin + QStringLiteral("\r\n\n") + comp + QStringLiteral(" \n")),
              (QStringList{bin, comp}));
    EXPECT_TRUE(dragTokens(QStringLiteral(" \n ")).isEmpty());
    // Paths and file URLs give no tokens, and a comp: prefix without a valid id is refused as
    // well.
    EXPECT_TRUE(dragTokens(QStringLiteral("/home/me/clip.mov\nfile:///home/me/clip.mov")).isEmpty());
    EXPECT_TRUE(dragTokens(QStringLiteral("comp:not-an-id")).isEmpty());
}

TEST(ProjectPanelRules, ContextMenuOffersRevealForFootageRowsOnly) {
    const PanelProject p;
    const std::vector<ContextItem> common{
        {ContextAction::rename, QStringLiteral("Rename"), QStringLiteral("Rename this item")},
        {ContextAction::remove, QStringLiteral("Delete"),
         QStringLiteral("Delete. A folder that still has items asks first.")},
    };
    std::vector<ContextItem> withReveal = common;
    withReveal.push_back({ContextAction::reveal, QStringLiteral("Reveal in File Manager"),
                          QStringLiteral("Show the file in the file manager")});
    // Folders and compositions get Rename and Delete, and footage rows add Reveal in File Manager
    // last.
    EXPECT_EQ(contextItems(binEntry(p.shots, 0)), common);
    EXPECT_EQ(contextItems(compEntry(p.comp1, 0)), common);
    EXPECT_EQ(contextItems(footageEntry(p.logo, 0)), withReveal);
}

TEST(ProjectPanelRules, RowHelpNamesTheRow) {
    const PanelProject p;
    // Folder help invites drops, while compositions and footage say Open with the name.
    EXPECT_EQ(rowHelp(binEntry(p.shots, 0)), QStringLiteral("Folder Shots. Drag items here."));
    EXPECT_EQ(rowHelp(compEntry(p.comp1, 0)), QStringLiteral("Open Comp 1"));
    EXPECT_EQ(rowHelp(footageEntry(p.logo, 0)), QStringLiteral("Open logo.png"));
}

// selectionTint is the accent at 0.18 alpha, and selectedRowColour is that tint already blended
// over the panel. Each channel is 0.18 of the accent plus 0.82 of the panel, checked here on red
// and blue.
TEST(ProjectPanelStyle, SelectedRowIsTheAccentAtEighteenPercentOverThePanel) {
    EXPECT_EQ(selectionTint().rgb(), Theme::accent().rgb());
    EXPECT_NEAR(selectionTint().alphaF(), 0.18, 0.002);
    const QColor shown = selectedRowColour();
    EXPECT_NEAR(shown.redF(), 0.18 * Theme::accent().redF() + 0.82 * Theme::panel().redF(), 0.002);
    EXPECT_NEAR(shown.blueF(), 0.18 * Theme::accent().blueF() + 0.82 * Theme::panel().blueF(), 0.002);
}

}  // namespace project_panel_rules_tests
}  // namespace kavren::testing
