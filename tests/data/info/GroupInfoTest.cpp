// The group and cross-tab grouping infos: what each comparison of a group's
// options answers, the report state's comparison of its groups and
// cross-tabs with the infos it keeps, and the records of both items.
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSGroupInfoItem.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDValueRange.h"
#include "tests/data/info/InfoTestSupport.h"

#include <functional>
#include <string>

using namespace infotest;
using reporttest::Bytes;

namespace {

// The grouping flags compareGroups raises, as one text.
std::string groupingFlagsOf(const DSReportStateChangeFlags& flags)
{
    // The names come out in a fixed order with one space between them, so a test compares the
    // whole set of flags with one text. Grouping and sorting together give "Grouping Sorting", and
    // no flag at all gives an empty text. An unexpected extra flag thus fails a test just as a
    // lost one does.
    std::string text;
    const auto add = [&text](uint16_t flag, const char* name) {
        if (flag)
            text += text.empty() ? name : std::string(" ") + name;
    };
    add(flags.groupingChanged, "Grouping");
    add(flags.groupingRequiresRefilter, "Refilter");
    add(flags.groupingRequiresRefresh, "Refresh");
    add(flags.sortingChanged, "Sorting");
    add(flags.topNChanged, "TopN");
    add(flags.groupNameFormulaChanged, "GroupName");
    return text;
}

class GroupInfoTest : public InfoTest {
protected:
    // compareGroups once to take the report's groups in, then with fresh
    // flags after `edit`.
    std::string flagsAfter(const std::function<void()>& edit)
    {
        // The state starts without infos, so taking the groups in raises flags of its own, which
        // are cleared before the edit. EXPECT is used because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_EQ(m_state->compareGroups(), Status::Ok);
        m_state->clearChangeFlags();
        edit();
        EXPECT_EQ(m_state->compareGroups(), Status::Ok);
        return groupingFlagsOf(m_state->getChangeFlags());
    }

    Bytes written(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        // The same archive kind and report serve for writing and reading, so an area pair stored
        // by its index is looked up in the list it came from.
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report, write);
    }
    std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
    }
};

// In each row at most one of the three answers is 1, which shows that the comparisons do not
// overlap: a changed top N is no change of settings, and a naming formula is neither of the two.
// The report state relies on this to raise a separate flag for each.
TEST_F(GroupInfoTest, EachComparisonAnswersForItsOwnSettings)
{
    RDFormulaFieldDefinition* namer = formula(u"Namer", 2, RDFieldDefinition::StringType, 20);
    // Used as a condition field, so it counts under the settings even though it is a formula; the
    // third comparison is about the naming formula.
    RDFormulaFieldDefinition* keyFormula = formula(u"Key", 1);
    struct Case {
        const char* what;
        std::function<void(RDGroupOptions&)> edit;
        int32_t settings;
        int32_t groupSort;
        int32_t secondFormula;
    };
    const Case cases[] = {
        {"nothing", [](RDGroupOptions&) {}, 0, 0, 0},
        {"the condition field", [&](RDGroupOptions& o) { o.setConditionField(m_region); }, 1, 0, 0},
        {"the direction", [](RDGroupOptions& o) { o.setSortDirection(RDGroupOptions::Descending); }, 1, 0, 0},
        {"the condition", [](RDGroupOptions& o) { o.setCondition(3); }, 1, 0, 0},
        {"the hierarchical flag", [](RDGroupOptions& o) { o.setHierarchicalSorting(1); }, 1, 0, 0},
        {"the parent field", [&](RDGroupOptions& o) { o.setParentField(m_region); }, 1, 0, 0},
        {"the specified others' name", [](RDGroupOptions& o) { o.setSpecifiedOthersName(u"Rest"); }, 1, 0, 0},
        {"top N", [](RDGroupOptions& o) { o.setGroupSortOptions(5, 1, 1); }, 0, 1, 0},
        {"what becomes of the others", [](RDGroupOptions& o) { o.setGroupSortOptions(0, 0, 0); }, 0, 1, 0},
        {"the top percentage", [](RDGroupOptions& o) { o.setGroupSortPercent(25.0, 1, 2); }, 0, 1, 0},
        {"the top-N others' name", [](RDGroupOptions& o) { o.setTopNOthersName(u"Small ones"); }, 0, 1, 0},
        {"the summaries sorted by", [](RDGroupOptions& o) { EXPECT_TRUE(o.getSortKeys().addPair(4, 1)); }, 0, 1, 0},
        {"a naming formula", [&](RDGroupOptions& o) { o.setCustomNameFormula(namer); }, 0, 0, 1},
        {"a formula condition field", [&](RDGroupOptions& o) { o.setConditionField(keyFormula); }, 1, 0, 0},
    };
    // The info is taken once from the unedited options. Each case edits a copy of them, so the
    // edits do not add up from row to row.
    const RDGroupOptions base(m_amount, 0, RDGroupOptions::Ascending);
    const DSGroupInfoItem item(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDGroupOptions live(base);
        c.edit(live);
        // An empty list says that no field of the report has changed, which leaves the options as
        // the sole source of a difference.
        const RDFieldDefinitionList none;
        EXPECT_EQ(item.compareSettings(live, none), c.settings);
        EXPECT_EQ(item.compareGroupSort(live), c.groupSort);
        EXPECT_EQ(item.compareSecondFormula(live, none), c.secondFormula);
    }
}

// A naming formula can change in three ways that are tried in turn: something it refers to
// changed, its own program changed, or the group dropped it. Each step begins from the same info,
// which still holds the program taken at the start.
TEST_F(GroupInfoTest, GroupFormulasAreComparedByProgramAndByWhatTheyReferTo)
{
    RDFormulaFieldDefinition* namer = formula(u"Namer", 2, RDFieldDefinition::StringType, 20);
    RDFormulaFieldDefinition* inner = formula(u"Inner", 1);
    // The group knows nothing of inner; it is reached through namer alone.
    refer(namer, {inner});
    RDGroupOptions live(m_amount, 0, RDGroupOptions::Ascending);
    live.setCustomNameFormula(namer);
    const DSGroupInfoItem item(live);
    ASSERT_NE(item.getSecondFormulaSnapshot(), nullptr);
    RDFieldDefinitionList changed;
    EXPECT_EQ(item.compareSecondFormula(live, changed), 0);
    // A field the formula reaches through another formula changed.
    ASSERT_TRUE(changed.add(inner));
    EXPECT_EQ(item.compareSecondFormula(live, changed), 1);
    // The same text compiled into another program.
    const RDFieldDefinitionList none;
    // The group still points at the same formula field and just its program is replaced. The
    // answer 1 shows that the info compares with the program it kept, not with the field's
    // identity.
    namer->setCode(statetest::programOf(0x55));
    EXPECT_EQ(item.compareSecondFormula(live, none), 1);
    // A kept program whose formula the group no longer has.
    live.setCustomNameFormula(nullptr);
    EXPECT_EQ(item.compareSecondFormula(live, none), 1);
}

TEST_F(GroupInfoTest, NamedGroupsDifferByNumberOrName)
{
    RDGroupOptions base(m_amount, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList ranges;
    fillNamedGroups(ranges, 1);
    base.setValueRangeList(&ranges);
    const DSGroupInfoItem item(base);
    const RDFieldDefinitionList none;
    // The same options must compare equal first, or the differences found below would prove
    // nothing.
    EXPECT_EQ(item.compareSettings(base, none), 0);
    RDValueRangeList renamed;
    fillNamedGroups(renamed, 1);
    // The number of named groups stays the same here, so the name alone has to be noticed.
    renamed.ranges.range(0)->name = u"Huge";
    RDValueRangeList longer;
    fillNamedGroups(longer, 1);
    ASSERT_TRUE(longer.addRange(u"Tiny", u"{Orders.Amount} < 1"));
    // The null entry stands for a group that has lost its named groups altogether.
    const RDValueRangeList* const lists[] = {&renamed, &longer, nullptr};
    for (const RDValueRangeList* list : lists) {
        RDGroupOptions live(base);
        live.setValueRangeList(list);
        // The others' name counts in compareSettings by itself. It is set again from the base
        // after the list, so the list is all that can make the difference.
        live.setSpecifiedOthersName(base.getSpecifiedOthersName());
        EXPECT_EQ(item.compareSettings(live, none), 1);
    }
}

// Each case starts from a report holding the given number of groups, already taken in by the
// state. Changing or adding a group raises grouping and sorting together, while an edit of top N
// or of the naming formula raises its own flag and leaves those two down.
TEST_F(GroupInfoTest, ReportEditsRaiseTheGroupingFlags)
{
    struct Case {
        const char* what;
        // How many groups the report has before the edit. The removal case needs two, so that one
        // is left to compare.
        int32_t groups;
        std::function<void()> edit;
        const char* flags;
    };
    const Case cases[] = {
        {"nothing", 1, [] {}, ""},
        {"another group field", 1, [&] { editGroup(0, [&](RDGroupOptions& o) { o.setConditionField(m_region); }); },
            "Grouping Sorting"},
        {"top N alone", 1, [&] { editGroup(0, [](RDGroupOptions& o) { o.setGroupSortOptions(3, 1, 1); }); }, "TopN"},
        {"a naming formula alone", 1,
            [&] {
                RDFormulaFieldDefinition* namer = formula(u"Namer", 2, RDFieldDefinition::StringType, 20);
                editGroup(0, [namer](RDGroupOptions& o) { o.setCustomNameFormula(namer); });
            },
            "GroupName"},
        {"an added group", 1, [&] { addGroup(); }, "Grouping Sorting"},
        {"an added group in specified order keeping the others together", 1,
            [&] {
                RDValueRangeList ranges;
    fillNamedGroups(ranges, 1);
                addGroup();
                // The last group is the one just added: with one group before, its index is 2 - 1
                // = 1.
                editGroup(m_report.definition->getNGroups() - 1, [&](RDGroupOptions& o) {
                    o.setSortDirection(RDGroupOptions::SpecifiedOrder);
                    o.setValueRangeList(&ranges);
                });
            },
            "Grouping Refilter Sorting"},
        {"an added group in specified order keeping the others apart", 1,
            [&] {
                // Apart from the 2 given to fillNamedGroups in place of 1, this is the case before
                // it, and that alone decides that no refilter is asked for.
                RDValueRangeList ranges;
    fillNamedGroups(ranges, 2);
                addGroup();
                editGroup(m_report.definition->getNGroups() - 1, [&](RDGroupOptions& o) {
                    o.setSortDirection(RDGroupOptions::SpecifiedOrder);
                    o.setValueRangeList(&ranges);
                });
            },
            "Grouping Sorting"},
        {"a removed group", 2, [&] { ASSERT_EQ(m_report.definition->deleteGroupAreaPair(m_report.definition->getGroupAreaPair(1)), Status::Ok); },
            "Grouping Sorting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The report outlives the cases, so the groups of the previous one are removed first.
        // Deleting index 0 until none is left avoids depending on how the remaining indexes shift.
        while (m_report.definition->getNGroups() > 0)
            ASSERT_EQ(m_report.definition->deleteGroupAreaPair(m_report.definition->getGroupAreaPair(0)), Status::Ok);
        // Made before the groups are added, so the first comparison in flagsAfter meets them as
        // new.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        for (int32_t i = 0; i < c.groups; ++i)
            addGroup();
        EXPECT_EQ(flagsAfter(c.edit), c.flags);
        // After any edit the state keeps one info for each group the report has now.
        EXPECT_EQ(m_state->getGroupingInfo().getSize(), m_report.definition->getNGroups());
    }
}

TEST_F(GroupInfoTest, AGroupCountThatChangedNeedsNoItemCompared)
{
    addGroup();
    ASSERT_EQ(m_state->compareGroups(), Status::Ok);
    // An item that would answer changed were it compared: the count decides
    // first, and the items are made anew from the report.
    auto* stale = new DSGroupInfoItem(RDGroupOptions(m_region, 0, RDGroupOptions::Descending));
    // Now two infos stand against one group. The unequal counts alone settle the answer, with the
    // same flags as for an added or removed group.
    ASSERT_TRUE(m_state->getGroupingInfo().add(stale));
    m_state->clearChangeFlags();
    ASSERT_EQ(m_state->compareGroups(), Status::Ok);
    EXPECT_EQ(groupingFlagsOf(m_state->getChangeFlags()), "Grouping Sorting");
    ASSERT_EQ(m_state->getGroupingInfo().getSize(), 1);
    EXPECT_EQ(static_cast<DSGroupInfoItem*>(m_state->getGroupingInfo().getAt(0))->getGroupOptions().getConditionField(),
        m_amount);
}

// Entering and leaving such an order are answered differently. A group that comes to keep the
// others together asks for a refilter; once it is back in ascending order a refresh is asked for
// instead. The state remembers the group's area pair in between.
TEST_F(GroupInfoTest, AGroupLeavingTheOthersTogetherOrderAsksForTheRecordsAgain)
{
    addGroup();
    RDValueRangeList ranges;
    fillNamedGroups(ranges, 1);
    editGroup(0, [&](RDGroupOptions& o) {
        o.setSortDirection(RDGroupOptions::SpecifiedOrder);
        o.setValueRangeList(&ranges);
    });
    ASSERT_EQ(m_state->compareGroups(), Status::Ok);
    EXPECT_EQ(m_state->getChangeFlags().groupingRequiresRefilter, 1);
    // The list holds the group for as long as it is in that order, and is expected to be empty
    // again at the end.
    ASSERT_EQ(m_state->getGroupAreaPairs().getSize(), 1);
    m_state->clearChangeFlags();
    // The direction alone is edited, and that is enough to end the specified order.
    editGroup(0, [](RDGroupOptions& o) { o.setSortDirection(RDGroupOptions::Ascending); });
    ASSERT_EQ(m_state->compareGroups(), Status::Ok);
    EXPECT_EQ(groupingFlagsOf(m_state->getChangeFlags()), "Grouping Refresh Sorting");
    EXPECT_EQ(m_state->getGroupAreaPairs().getSize(), 0);
}

// The group is on m_region, and nothing about it is edited in either round. The mark for string
// groups is set both times; the flags rise in the second round alone, because a new comparison
// mode can put the same strings into other groups.
TEST_F(GroupInfoTest, AStringGroupCountsAsChangedOnlyWhenTheComparisonModeChanged)
{
    for (const bool modeChanged : {false, true}) {
        SCOPED_TRACE(modeChanged);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        // The report keeps its group from the first round to the second, so it is made once; the
        // state is new each time.
        if (m_report.definition->getNGroups() == 0) {
            addGroup();
            editGroup(0, [&](RDGroupOptions& o) { o.setConditionField(m_region); });
        }
        ASSERT_EQ(m_state->compareGroups(), Status::Ok);
        m_state->clearChangeFlags();
        // Cleared so that the mark found below was set by the second comparison and is not left
        // from the first.
        m_state->marks() = DSReportStateMarks();
        // Set after the first comparison, so just the one being tested sees the new mode.
        m_state->setComparisonModeChanged(modeChanged);
        ASSERT_EQ(m_state->compareGroups(), Status::Ok);
        EXPECT_EQ(m_state->getMarks().stringGroupMark, 1);
        EXPECT_EQ(groupingFlagsOf(m_state->getChangeFlags()), modeChanged ? "Grouping Sorting" : "");
    }
}

class CrossTabInfoTest : public GroupInfoTest {
protected:
    FakeCrossTab& crossTab(int32_t rows, int32_t columns)
    {
        // Each cross-tab is allocated on its own, so the references and catalog pointers handed
        // out stay good when the vector grows.
        m_crossTabs.push_back(std::make_unique<FakeCrossTab>());
        FakeCrossTab& made = *m_crossTabs.back();
        made.section = detail();
        // Rows group on the amount ascending and columns on the region descending, so the two
        // sides cannot be taken for each other.
        for (int32_t i = 0; i < rows; ++i)
            made.rows.emplace_back(m_amount, 0, RDGroupOptions::Ascending);
        for (int32_t i = 0; i < columns; ++i)
            made.columns.emplace_back(m_region, 0, RDGroupOptions::Descending);
        m_catalog.crossTabs.push_back(&made);
        return made;
    }

    // The counterpart of flagsAfter for cross-tabs: compare once to take them in, clear the flags,
    // edit and compare again. The number of infos must follow the catalog even if the edit added
    // or dropped a cross-tab without raising the flag.
    bool changedAfter(const std::function<void()>& edit)
    {
        EXPECT_EQ(m_state->compareCrossTabGroupings(), Status::Ok);
        m_state->clearChangeFlags();
        edit();
        EXPECT_EQ(m_state->compareCrossTabGroupings(), Status::Ok);
        EXPECT_EQ(m_state->getCrossTabGroupingInfo().getSize(), static_cast<int32_t>(m_catalog.crossTabs.size()));
        return m_state->getChangeFlags().crossTabGroupingChanged != 0;
    }

    void TearDown() override
    {
        // The order matters: first the state, whose infos refer to the cross-tabs, then the
        // catalog that lists them, and last the cross-tabs themselves. Turned round, pointers to
        // destroyed objects would be left in use.
        m_state.reset();
        m_catalog.crossTabs.clear();
        m_crossTabs.clear();
        GroupInfoTest::TearDown();
    }

    std::vector<std::unique_ptr<FakeCrossTab>> m_crossTabs;
};

// Edits of the groupings or of the section raise the flag and also ask the cross-tab to reset. A
// change of validity raises the flag without a reset. A definition that was invalid and stays so
// is no change: 5 before and 5 after leaves the flag down.
TEST_F(CrossTabInfoTest, CrossTabEditsAndValidationRaiseTheFlag)
{
    struct Case {
        const char* what;
        uint16_t validationBefore;
        std::function<void(FakeCrossTab&)> edit;
        bool changed;
        int32_t resets;
    };
    const Case cases[] = {
        {"nothing", 0, [](FakeCrossTab&) {}, false, 0},
        {"a row grouping's field", 0, [&](FakeCrossTab& c) { c.rows[0].setConditionField(m_region); }, true, 1},
        {"a column grouping's top N", 0, [](FakeCrossTab& c) { c.columns[0].setGroupSortOptions(2, 1, 1); }, true, 1},
        {"one more row grouping", 0, [&](FakeCrossTab& c) { c.rows.emplace_back(m_region, 0, 0); }, true, 1},
        {"moved out of its section", 0, [](FakeCrossTab& c) { c.section = nullptr; }, true, 1},
        {"a definition that became invalid", 0, [](FakeCrossTab& c) { c.validation = 5; }, true, 0},
        {"an invalid definition that became valid", 5, [](FakeCrossTab& c) { c.validation = 0; }, true, 0},
        {"an invalid definition still invalid", 5, [](FakeCrossTab&) {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        m_catalog.crossTabs.clear();
        FakeCrossTab& made = crossTab(1, 1);
        // Set before the first comparison, so the info takes this code in and the edit is measured
        // against it.
        made.validation = c.validationBefore;
        EXPECT_EQ(changedAfter([&] { c.edit(made); }), c.changed);
        // The cross-tab is new in each case, so this counts the resets of both comparisons; the
        // first must ask for none.
        EXPECT_EQ(made.resets, c.resets);
    }
}

// A cross-tab that comes or goes does not by itself count as a change of grouping. It counts if
// its validation code is not zero, in either direction.
TEST_F(CrossTabInfoTest, CrossTabsComingAndGoingCountByTheirValidation)
{
    struct Case {
        const char* what;
        bool adds;
        uint16_t validation;
        bool changed;
    };
    const Case cases[] = {
        {"a valid cross-tab added", true, 0, false},
        {"an invalid cross-tab added", true, 3, true},
        {"a valid cross-tab dropped", false, 0, false},
        {"an invalid cross-tab dropped", false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_state = std::make_unique<DSReportState>(m_report.definition);
        m_catalog.crossTabs.clear();
        if (c.adds) {
            // Added inside the edit, so the first comparison finds no cross-tab at all.
            EXPECT_EQ(changedAfter([&] { crossTab(1, 0).validation = c.validation; }), c.changed);
        } else {
            crossTab(0, 1).validation = c.validation;
            // Just the catalog forgets it. m_crossTabs still owns the object, so the info's
            // pointer to it stays good during the second comparison.
            EXPECT_EQ(changedAfter([&] { m_catalog.crossTabs.clear(); }), c.changed);
        }
    }
}

TEST_F(GroupInfoTest, AGroupInfoReadsBackWhatItWrote)
{
    addGroup();
    RDFormulaFieldDefinition* namer = formula(u"Namer", 2, RDFieldDefinition::StringType, 20);
    editGroup(0, [&](RDGroupOptions& o) {
        o.setGroupSortOptions(4, 0, 1);
        o.setTopNOthersName(u"Rest");
        o.setCustomNameFormula(namer);
    });
    // A reference to the report's own options and not a copy, so the loaded info is compared with
    // what the report really holds.
    const RDGroupOptions& live = m_report.definition->getGroupAreaPair(0)->getGroupOptions();
    DSGroupInfoItem item(live);
    const Bytes bytes = written([&](CSRecordArchive& a) {
        const uint32_t status = item.store(a);
        // Without the sentinel, a load that left part of the record unread could still pass the
        // comparisons below.
        return status ? status : reporttest::writeSentinel(a);
    });
    DSGroupInfoItem loaded;
    auto archive = reader(bytes);
    ASSERT_EQ(loaded.load(*archive), Status::Ok);
    reporttest::expectSentinel(*archive);
    const RDFieldDefinitionList none;
    EXPECT_EQ(loaded.getAreaPair(), m_report.definition->getGroupAreaPair(0));
    EXPECT_EQ(loaded.compareSettings(live, none), 0);
    EXPECT_EQ(loaded.compareGroupSort(live), 0);
    // The naming formula's program has to travel with the record too, or the loaded info would see
    // the live formula as a new one.
    EXPECT_EQ(loaded.compareSecondFormula(live, none), 0);
    EXPECT_EQ(loaded.getGroupOptions().getTopN(), 4);
}

TEST_F(GroupInfoTest, AnAreaPairIndexPastTheReportsListIsRefused)
{
    const Bytes bytes = written([&](CSRecordArchive& a) {
        uint32_t status = a.beginRecord(DSGroupInfoItem::RecordTag, DSGroupInfoItem::RecordVersion, 1);
        status = status ? status : a.writeShort(1);
        // The count itself is the first index that does not exist: with five area pairs the valid
        // ones are 0 to 4, and 5 is written here. It catches a bound check that is off by one.
        status = status ? status : a.writeWord(static_cast<uint16_t>(m_report.definition->getAreaPairCount()));
        return status ? status : a.endRecord();
    });
    DSGroupInfoItem loaded;
    auto archive = reader(bytes);
    EXPECT_EQ(loaded.load(*archive), Status::InvalidTlvRecord);
}

TEST_F(CrossTabInfoTest, ACrossTabInfoReadsBackWhatItWrote)
{
    // An empty cross-tab goes into the catalog first, so the one being tested is second. A load
    // that simply took the first entry would return the wrong object.
    crossTab(0, 0);
    FakeCrossTab& made = crossTab(2, 1);
    made.validation = 4;
    made.identifier = 9;
    std::unique_ptr<DSCrossTabGroupInfoItem> item(DSCrossTabGroupInfoItem::create(&made));
    ASSERT_NE(item, nullptr);
    const Bytes bytes = written([&](CSRecordArchive& a) {
        const uint32_t status = item->store(a);
        return status ? status : reporttest::writeSentinel(a);
    });
    DSCrossTabGroupInfoItem loaded;
    auto archive = reader(bytes);
    ASSERT_EQ(loaded.load(*archive), Status::Ok);
    reporttest::expectSentinel(*archive);
    EXPECT_EQ(loaded.getCrossTab(), &made);
    EXPECT_EQ(loaded.getAreaPair(), made.getAreaPair());
    EXPECT_EQ(loaded.getValidationCode(), 4);
    EXPECT_EQ(loaded.getIdentifierByte(), 9);
    // Two rows against one column, so sides swapped in the record would be noticed.
    EXPECT_EQ(loaded.getRowGroups().getSize(), 2);
    EXPECT_EQ(loaded.getColumnGroups().getSize(), 1);
    EXPECT_FALSE(loaded.hasChanged(&made, RDFieldDefinitionList()));
    // A loaded info must still be able to find a change: the column grouped on m_region when it
    // was stored.
    made.columns[0].setConditionField(m_amount);
    EXPECT_TRUE(loaded.hasChanged(&made, RDFieldDefinitionList()));
}

// The number of rows is written twice, in the item's record and in the grouping record that
// follows, and the two must agree. Two against none and none against one are both refused. In the
// last case they agree at 60000, so the size itself has to be the ground for refusal.
TEST_F(CrossTabInfoTest, DamagedCrossTabRecordsAreRefused)
{
    struct Case {
        const char* what;
        int16_t pairIndex;
        uint16_t rows;
        uint16_t rowsInGrouping;
    };
    const Case cases[] = {
        {"an area pair past the list", 99, 0, 0},
        {"more rows than the grouping holds", 0, 2, 0},
        {"fewer rows than the grouping holds", 0, 0, 1},
        {"a count no cross-tab has", 0, 60000, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = written([&](CSRecordArchive& a) {
            uint32_t status = a.beginRecord(DSCrossTabGroupInfoItem::RecordTag, 0x0701, 1);
            status = status ? status : a.writeShort(-1);
            status = status ? status : a.writeShort(c.pairIndex);
            status = status ? status : a.writeWord(c.rows);
            status = status ? status : a.writeWord(0);
            status = status ? status : a.writeShort(0);
            status = status ? status : a.writeByte(1);
            status = status ? status : a.endRecord();
            // The grouping record follows the item's record and is not nested in it, so the first
            // is ended before this one begins.
            status = status ? status : a.beginRecord(DSCrossTabGroupInfoItem::GroupingTag, 0x0701, 1);
            // The count stands alone with no grouping items written behind it, so a count above
            // zero promises more than the bytes hold.
            status = status ? status : a.writeWord(c.rowsInGrouping);
            return status ? status : a.endRecord();
        });
        DSCrossTabGroupInfoItem loaded;
        auto archive = reader(bytes);
        EXPECT_EQ(loaded.load(*archive), Status::InvalidTlvRecord);
    }
}

} // namespace
