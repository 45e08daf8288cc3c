// The designer's layout description of an OLAP grid and its transfer to
// and from the grid: the option words against the style's words (word 2
// written, never read back), group colours and aliases by generation key,
// the stored group descriptions, and formats kept by key.
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "tests/analysis/olap/OlapRebuildSupport.h"

#include <algorithm>
#include <map>

namespace {

using olaptest::colourOf;
using olaptest::keyOf;
using olaptest::paint;

TEST(OlapGridLayoutDesc, ANewDescriptionHasTheDefaults)
{
    // No setter runs before the checks, so each value comes from the constructor alone.
    const VGridObjectLayoutDesc layout;
    // Indexed by option word: 0 to 3, 7 and 8 start at 1, while 4, 5, 6 and 9 start at 0. The loop
    // below runs to OptionWordCount, so a word added to the layout needs an entry here too, or the
    // loop reads past the table.
    const uint16_t words[] = {1, 1, 1, 1, 0, 0, 0, 1, 1, 0};
    for (int32_t i = 0; i < VGridObjectLayoutDesc::OptionWordCount; ++i)
        EXPECT_EQ(layout.getOptionWord(i), words[i]) << i;
    EXPECT_EQ(layout.getIndentWidth(), 720u);
    EXPECT_EQ(layout.getRowKeyCount(), 0);
    EXPECT_EQ(layout.getColumnKeyCount(), 0);
    EXPECT_EQ(layout.getGroupDescriptions().getCount(), 0);
    EXPECT_TRUE(layout.getGridLineOptions() == RDGridObjectFormattingOptions());
}

TEST(OlapGridLayoutDesc, GroupsAreSetOnlyWithinTheKeys)
{
    VGridObjectLayoutDesc layout;
    // The key count has to be set first, because a group can only be put at an index the count
    // already covers. Two keys allow the indexes 0 and 1.
    ASSERT_EQ(layout.setRowKeyCount(2), 0u);
    // Index 2 is one past the last key and -1 lies before the first. Both are refused through the
    // return value.
    EXPECT_FALSE(layout.setRowGroup(2, u"[Time]0", 5, u"a"));
    EXPECT_FALSE(layout.setRowGroup(-1, u"[Time]0", 5, u"a"));
    EXPECT_TRUE(layout.setRowGroup(1, u"[Time]1", 0x123, u"Quarters"));
    // The description is looked up by generation key and not by index, since the keys and the
    // descriptions are held apart.
    const VOlapGroupDesc* made = layout.getGroupDescriptions().find(u"[Time]1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->colour, 0x123u);
    EXPECT_EQ(made->getText(), CString(u"Quarters"));
    // The same key again gives the description new values.
    EXPECT_TRUE(layout.setRowGroup(0, u"[Time]1", 0x456, u"Q"));
    // Both row indexes now carry [Time]1, yet there is one description, with the colour and alias
    // of the later call.
    EXPECT_EQ(layout.getGroupDescriptions().getCount(), 1);
    EXPECT_EQ(layout.getGroupDescriptions().find(u"[Time]1")->colour, 0x456u);

    // An index of an empty key (no description) answers the key only.
    ASSERT_EQ(layout.setColumnKeyCount(1), 0u);
    CString key = u"x";
    // Colour and alias start with values the layout does not hold, so the checks below can tell an
    // output left alone from one that was written. The key starts as "x" and must come back empty.
    uint32_t colour = 0x00FFFFFF;
    CString alias = u"kept";
    EXPECT_TRUE(layout.getColumnGroup(0, key, colour, alias));
    EXPECT_EQ(key, CString());
    EXPECT_EQ(colour, 0x00FFFFFFu);
    EXPECT_EQ(alias, CString(u"kept"));
    // With one column key, index 1 is out of range and the call answers false, unlike index 0,
    // which exists but has an empty key.
    EXPECT_FALSE(layout.getColumnGroup(1, key, colour, alias));
    // A background is stored in the description of the index's key. Column 0 has an empty key and
    // so nothing to colour, while row 0 has [Time]1 and takes the 7.
    EXPECT_FALSE(layout.setColumnBackground(0, 7));
    EXPECT_TRUE(layout.setRowBackground(0, 7));
    EXPECT_EQ(layout.getGroupDescriptions().find(u"[Time]1")->colour, 7u);
}

TEST(OlapGridLayoutDesc, AssignCopiesAndMerges)
{
    VGridObjectLayoutDesc from;
    ASSERT_EQ(from.setRowKeyCount(1), 0u);
    ASSERT_TRUE(from.setRowGroup(0, u"[Product]0", 9, u"P"));
    from.setOptionWord(5, 3);
    from.setIndentWidth(100);
    from.setCellFormats(ObjectInGridFmtOptionsArray());
    VGridObjectLayoutDesc to;
    // The target starts with a column key and a description of its own, so the test can tell what
    // assign replaces from what it adds to.
    ASSERT_EQ(to.setColumnKeyCount(1), 0u);
    ASSERT_TRUE(to.setColumnGroup(0, u"[Time]0", 4, u"T"));
    ASSERT_EQ(to.assign(from), 0u);
    // The key lists are taken over whole: the row key arrives, and the target's single column key
    // is gone because the source has none.
    EXPECT_EQ(to.getRowKeys(), from.getRowKeys());
    EXPECT_EQ(to.getColumnKeyCount(), 0);
    // Descriptions are merged, not replaced.
    EXPECT_NE(to.getGroupDescriptions().find(u"[Time]0"), nullptr);
    EXPECT_EQ(to.getGroupDescriptions().find(u"[Product]0")->colour, 9u);
    EXPECT_EQ(to.getOptionWord(5), 3);
    EXPECT_EQ(to.getIndentWidth(), 100u);
}

class OlapGridLayout : public olaptest::OlapRebuildTest {};

// The axis lists its innermost dimension first and the grid its outermost first, so the keys come
// out in reverse order of dimension. An axis of Time, Product gives Product's keys and then
// Time's.
TEST_F(OlapGridLayout, KeysAreReadFromTheServerLastDimensionFirst)
{
    // Two, three, one and no dimensions on the rows. The empty axis has to succeed as well and
    // leave no keys.
    const std::vector<std::vector<std::u16string>> axes = {
        {u"Time", u"Product"}, {u"Geography", u"Time", u"Product"}, {u"Product"}, {}};
    for (const std::vector<std::u16string>& rows : axes) {
        // Whatever is not on the rows goes to the slicer, so each round places all three
        // dimensions and takes away what the round before had put on the rows.
        std::vector<std::u16string> slicer;
        for (const std::u16string name : {u"Time", u"Geography", u"Product"})
            if (std::find(rows.begin(), rows.end(), name) == rows.end())
                slicer.push_back(name);
        m_sales.place({}, rows, slicer);
        VGridObjectLayoutDesc layout;
        // Axis 2 is the rows axis, and the final true asks for the keys to be stored as row keys.
        ASSERT_EQ(layout.readKeysFromServer(m_sales.dimensions(2).get(), m_sales.view.get(), true), 0u);
        EXPECT_EQ(layout.getRowKeys(), expectedKeys(rows));
        for (const CString& key : layout.getRowKeys()) {
            const VOlapGroupDesc* description = layout.getGroupDescriptions().find(key);
            ASSERT_NE(description, nullptr);
            // Reading keys also makes a description for each of them, with the colour 0xFFFFFFFF
            // and no alias, because the server knows neither.
            EXPECT_EQ(description->colour, 0xFFFFFFFFu);
            EXPECT_TRUE(description->alias.IsEmpty());
        }
    }
    VGridObjectLayoutDesc layout;
    // With neither a dimension list nor a view the read fails with status 31779.
    EXPECT_EQ(layout.readKeysFromServer(nullptr, nullptr, false), 31779u);
}

TEST_F(OlapGridLayout, TheOptionWordsTravelByTheirTable)
{
    // layout word -> the style word that applyLayoutStyle writes.
    struct Entry {
        int32_t word;
        uint16_t RDGridStyle::*style;
    };
    // Word 0 is listed twice because it sets two style members. Words 1 and 2 are left out, as
    // they have no style member in this table.
    const Entry table[] = {
        {0, &RDGridStyle::showGridLines},
        {0, &RDGridStyle::showGrid},
        {3, &RDGridStyle::keepColumnsTogether},
        {4, &RDGridStyle::repeatRowLabels},
        {5, &RDGridStyle::suppressEmptyRows},
        {6, &RDGridStyle::suppressEmptyColumns},
        {7, &RDGridStyle::columnTotalsOnTop},
        {8, &RDGridStyle::rowTotalsOnLeft},
        {9, &RDGridStyle::indentRowLabels},
    };
    VGridObjectLayoutDesc layout;
    // Each word gets a value of its own, 40 plus its index, so a word that lands in the wrong
    // style member shows up: keepColumnsTogether must be 43 and no other number.
    for (int32_t i = 0; i < VGridObjectLayoutDesc::OptionWordCount; ++i)
        layout.setOptionWord(i, static_cast<uint16_t>(40 + i));
    layout.setIndentWidth(333);
    RDGridObjectFormattingOptions lines;
    lines.setColour(2, 0x0000FF);
    layout.setGridLineOptions(lines);
    applyLayoutStyle(*m_style, layout);
    for (const Entry& entry : table)
        EXPECT_EQ(m_style->*entry.style, 40 + entry.word) << entry.word;
    EXPECT_EQ(m_style->rowLabelIndent, 333);
    EXPECT_TRUE(m_style->formattingOptions == lines);

    // Read back: word 0 from the first grid switch only.
    m_style->showGrid = 7;
    // The fetch option belongs to the definition and not to the style, so word 2 must read back as
    // this 2 and not as the 42 that the first layout held.
    m_definition->setFetchOption(2);
    VGridObjectLayoutDesc back;
    ASSERT_EQ(m_definition->fillLayoutFromDefinition(back), 0u);
    // showGrid was changed to 7 above. Getting 40 here shows that showGridLines is the source of
    // word 0.
    EXPECT_EQ(back.getOptionWord(0), 40);
    EXPECT_EQ(back.getOptionWord(2), 2);
    // Words 7 and 8 come through the style's yes-or-no getters.
    for (const Entry& entry : table) {
        if (entry.word != 0) {
            // The style holds 47 and 48 for these two words, but a yes-or-no getter gives 1 for
            // both. The other words keep their number, such as 45 for word 5.
            const int32_t expected = entry.word == 7 || entry.word == 8 ? 1 : 40 + entry.word;
            EXPECT_EQ(back.getOptionWord(entry.word), expected) << entry.word;
        }
    }
    EXPECT_EQ(back.getIndentWidth(), 333u);
    EXPECT_TRUE(back.getGridLineOptions() == lines);
}

TEST_F(OlapGridLayout, ApplyingALayoutColoursAndNamesTheGroups)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    VGridObjectLayoutDesc layout;
    // The layout is filled from the grid first, so that its keys match the groups and the two row
    // indexes set below exist.
    ASSERT_EQ(m_definition->fillLayoutFromDefinition(layout), 0u);
    EXPECT_EQ(layout.getRowKeys(), expectedKeys({u"Time"}));
    EXPECT_EQ(layout.getColumnKeys(), expectedKeys({u"Product"}));
    ASSERT_TRUE(layout.setRowGroup(0, keyOf(u"Time", 0), 0x00AA00, u"Years"));
    ASSERT_TRUE(layout.setRowGroup(1, keyOf(u"Time", 1), 0x0000BB, CString()));
    layout.setOptionWord(1, 1);
    // One more than the present fetch option, so that applying the layout is sure to change it.
    layout.setOptionWord(2, static_cast<uint16_t>(m_definition->getFetchOption() + 1));
    const int32_t drops = m_owner.drops;
    ASSERT_EQ(m_definition->applyLayout(layout), 0u);
    const RDGridGroup* first = m_definition->getRowGrouping(0);
    const auto* second = static_cast<const RDOlapGridRow*>(m_definition->getRowGrouping(1));
    EXPECT_EQ(first->getColour(), 0x00AA00u);
    EXPECT_EQ(first->getAlias(), CString(u"Years"));
    EXPECT_EQ(second->getColour(), 0x0000BBu);
    // An empty alias names the group after its generation field; the
    // description keeps it empty.
    EXPECT_EQ(second->getAlias(), second->getGenerationField()->getName());
    EXPECT_TRUE(m_definition->getGroupDescriptions().find(keyOf(u"Time", 1))->alias.IsEmpty());
    EXPECT_EQ(m_definition->getFetchOption(), layout.getOptionWord(2));
    // Applying the layout with a new fetch option drops the owner's data once.
    EXPECT_EQ(m_owner.drops, drops + 1);
    VGridObjectLayoutDesc back;
    ASSERT_EQ(m_definition->fillLayoutFromDefinition(back), 0u);
    EXPECT_EQ(back.getOptionWord(1), 1);
    layout.setOptionWord(1, 0);
    // This time only word 1 differs from what the grid has. The change is taken, but the drop
    // count at the end is still the one from the first call.
    ASSERT_EQ(m_definition->applyLayout(layout), 0u);
    ASSERT_EQ(m_definition->fillLayoutFromDefinition(back), 0u);
    EXPECT_EQ(back.getOptionWord(1), 0);
    EXPECT_EQ(m_owner.drops, drops + 1);
}

TEST_F(OlapGridLayout, GroupDescriptionsAreStoredAndLoadedKeepingPresentKeys)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    m_definition->getRowGrouping(0)->setColour(0x112233);
    m_definition->getRowGrouping(0)->setAlias(u"Y");
    // Colours and aliases set on the groups reach the stored descriptions through this capture, so
    // it has to come before the store.
    ASSERT_EQ(m_definition->captureGroupDescriptions(), 0u);
    const int32_t count = static_cast<int32_t>(m_definition->getGroupDescriptions().getCount());
    // Each row and column group has a generation key of its own here, so there is one description
    // for each group.
    EXPECT_EQ(count, m_definition->getRowGroupingCount() + m_definition->getColumnGroupingCount());
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return m_definition->storeGroupDescriptions(archive); });

    RDOlapGridDefinition other(nullptr);
    // This key is also in the archive, with colour 0x112233 and alias "Y". Loading must leave the
    // values that are already present and add only the missing keys.
    ASSERT_EQ(other.getGroupDescriptions().setDescription(keyOf(u"Time", 0), 0x999999, u"mine"), 0u);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return other.loadGroupDescriptions(archive); }), 0u);
    // The key that was present is not added twice, so the total equals the stored count.
    EXPECT_EQ(static_cast<int32_t>(other.getGroupDescriptions().getCount()), count);
    EXPECT_EQ(other.getGroupDescriptions().find(keyOf(u"Time", 0))->colour, 0x999999u);
    EXPECT_EQ(other.getGroupDescriptions().find(keyOf(u"Time", 0))->alias, CString(u"mine"));
    EXPECT_EQ(other.getGroupDescriptions().find(keyOf(u"Product", 0))->colour,
        m_definition->getColumnGrouping(0)->getColour());

    // A cut short archive fails with the reader's status.
    reporttest::LegacyBytes shortBytes([](CSArchive& archive) { return archive.writeWordSafe(uint16_t{3}); });
    RDOlapGridDefinition third(nullptr);
    EXPECT_NE(shortBytes.read([&](CSArchive& archive) { return third.loadGroupDescriptions(archive); }), 0u);
}

TEST_F(OlapGridLayout, TheFirstKeptFormatWinsAndApplyingForgetsIt)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    RDReportObject* first = m_definition->getRowGrouping(0)->getHeading();
    RDReportObject* second = m_definition->getRowGrouping(1)->getHeading();
    paint(first, 0x0A0A0A);
    paint(second, 0x0B0B0B);
    // Two saves under one key both succeed, but the second does not replace the first. The heading
    // painted 0x0A0A0A is therefore the one that comes back below.
    ASSERT_EQ(m_definition->saveGroupCellFormat(u"k", first), 0u);
    ASSERT_EQ(m_definition->saveGroupCellFormat(u"k", second), 0u);
    RDReportObject* target = m_definition->getColumnGrouping(0)->getHeading();
    ASSERT_EQ(m_definition->applyGroupCellFormat(u"k", target), 0u);
    EXPECT_EQ(colourOf(target), 0x0A0A0Au);
    // Repainted so that a second transfer would be visible. The key is already used up, so the
    // next apply succeeds and leaves 0x0C0C0C alone.
    paint(target, 0x0C0C0C);
    ASSERT_EQ(m_definition->applyGroupCellFormat(u"k", target), 0u);
    EXPECT_EQ(colourOf(target), 0x0C0C0Cu);
    EXPECT_EQ(m_definition->getCellFormats().find(u"k"), nullptr);

    // A cell without an object keeps and gives nothing.
    RDGridCell* cell = m_definition->getCellAt(0);
    // Taking away the summary leaves the cell without an object to copy a format from or to. Both
    // directions must then return success, and the format list must stay empty.
    ASSERT_EQ(cell->removeSummaryAt(0), 0u);
    ASSERT_EQ(m_definition->transferCellFormat(cell, true), 0u);
    EXPECT_EQ(m_definition->getCellFormats().getCount(), 0);
    ASSERT_EQ(m_definition->transferCellFormat(cell, false), 0u);
}

} // namespace
