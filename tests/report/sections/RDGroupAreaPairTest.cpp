/*
 * Exercises group area pairs as they live inside a report definition: their names and levels,
 * renumbering, section order, group matching, summary collection, memory snapshots and the notices
 * sent to dependents. The fixture builds a report with its default pairs and three database
 * fields, and addGroup appends a pair before giving it its options. Group indexes count from zero
 * while the visible names count from one, so most expectations differ by one between the two. A
 * pair taken out with removeGroupAreaPair belongs to the test, which then deletes it; pairs left
 * in the definition are not deleted here.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

// Records the renumbering notices a pair sends.
class AreaPairListener : public CSObject {
public:
    // The data pointer is read as an int32_t only after the hint matches, because its type depends
    // on the hint. The number is copied at once, so nothing points into the sender's memory after
    // the call.
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        if (hint == RDAreaPair::RenumberedHint)
            heard.push_back({sender, *static_cast<int32_t*>(data)});
    }
    // Kept in arrival order, so a test can check which pair was told first as well as what it was
    // told.
    std::vector<std::pair<CSObject*, int32_t>> heard;
};

class GroupPairTest : public ReportTest {
protected:
    // The default pairs have to exist before any group goes in, since the tests look up report,
    // page and detail pairs around the groups.
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        m_date = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
        m_flag = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::BooleanType);
    }

    // The new pair takes the current group count as its index, so it lands after the existing
    // groups: with two groups present it gets index 2 and is shown as "Group #3". The options are
    // set after insertion, so the pair is already part of the definition when they arrive.
    RDGroupAreaPair* addGroup(RDFieldDefinition* field, int32_t direction = 0)
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        pair->setGroupOptions(RDGroupOptions(field, 0, direction));
        return pair;
    }

    TestReport m_report;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_date = nullptr;
    RDFieldDefinition* m_flag = nullptr;
};

// Index 0 gives level 1, because level 0 is the report pair. The long name is built from the group
// number, the field and a letter for the direction.
TEST_F(GroupPairTest, FirstGroupIsLevelOneWithItsNumberAndShortNames)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    EXPECT_EQ(pair->getLevel(), 1);
    EXPECT_EQ(pair->getGroupNumberName(), CString(u"Group #1"));
    EXPECT_EQ(pair->getShortName(), CString(u"G 1"));
    EXPECT_EQ(pair->getName(), CString(u"Group #1: Customer.Region - A"));
    EXPECT_EQ(pair->getNameWithFormulaName(), CString(u"Group #1: Customer.Region - A"));
}

TEST_F(GroupPairTest, GroupNamesFollowTheFieldAndTheSortDirection)
{
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        int32_t direction;
        const char16_t* name;
        const char16_t* withFormulaName;
    };
    // The last letter comes from the direction: 0 gives A, 1 gives D, 2 gives O and 3 gives S. The
    // plain name adds parentheses for a date outside specified order and for a boolean in original
    // order; the formula-name form leaves them out. A missing field shows as "?", and an unknown
    // direction such as 9 cuts the name down to the group number.
    const Case cases[] = {
        {"descending string", m_region, 1, u"Group #1: Customer.Region - D", u"Group #1: Customer.Region - D"},
        {"date not in specified order", m_date, 0, u"Group #1: Orders.Date () - A", u"Group #1: Orders.Date - A"},
        {"date in specified order", m_date, 3, u"Group #1: Orders.Date - S", u"Group #1: Orders.Date - S"},
        {"boolean in original order", m_flag, 2, u"Group #1: Orders.Shipped () - O", u"Group #1: Orders.Shipped - O"},
        {"boolean ascending", m_flag, 0, u"Group #1: Orders.Shipped - A", u"Group #1: Orders.Shipped - A"},
        {"no field", nullptr, 0, u"Group #1: ? - A", u"Group #1: ? - A"},
        {"unknown direction", m_region, 9, u"Group #1", u"Group #1"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDGroupAreaPair* pair = addGroup(entry.field, entry.direction);
        // Each row removes its group again, so the next one is also added as the first. The names
        // are then read from a pair that is outside the definition, which shows that they depend
        // on the pair's own index and options.
        ASSERT_TRUE(m_report.definition->removeGroupAreaPair(pair));
        pair->setGroupIndex(0);
        EXPECT_EQ(pair->getName(), CString(entry.name));
        EXPECT_EQ(pair->getNameWithFormulaName(), CString(entry.withFormulaName));
        EXPECT_EQ(pair->getLongName(), CString(entry.name));
        delete pair;
    }
}

TEST_F(GroupPairTest, InsertingAndRemovingGroupsRenumbersTheFollowingOnesWithTheOldIndex)
{
    RDGroupAreaPair* first = addGroup(m_region);
    RDGroupAreaPair* second = addGroup(m_date);
    RDGroupAreaPair* third = addGroup(m_flag);
    // The listener is registered after the three groups are in place, so it hears nothing of their
    // own insertion.
    AreaPairListener listener;
    second->addDependent(&listener);
    third->addDependent(&listener);
    auto* inserted = new RDGroupAreaPair(1, m_report.definition);
    ASSERT_TRUE(m_report.definition->restoreGroupAreaPair(inserted, 1));
    ASSERT_EQ(listener.heard.size(), 2u);
    // The notice carries the index the pair had before the move. Inserting at 1 pushes second from
    // 1 to 2 and third from 2 to 3, so the payloads are 1 and 2 while the pairs already report 2
    // and 3.
    EXPECT_EQ(listener.heard[0], std::make_pair(static_cast<CSObject*>(second), 1));
    EXPECT_EQ(listener.heard[1], std::make_pair(static_cast<CSObject*>(third), 2));
    EXPECT_EQ(second->getAreaPairCode().getGroupIndex(), 2);
    EXPECT_EQ(third->getAreaPairCode().getGroupIndex(), 3);
    EXPECT_EQ(m_report.definition->getGroupAreaPair(1), inserted);
    // Among all pairs the groups start at position 2, so group index 1 is found at 3.
    EXPECT_EQ(m_report.definition->getAreaPair(3), inserted);

    // Clearing first lets the same positions in the list describe the removal alone. Taking out
    // index 0 moves inserted from 1 to 0, second from 2 to 1 and third from 3 to 2. Only two
    // notices are heard, as inserted has no listener.
    listener.heard.clear();
    ASSERT_TRUE(m_report.definition->removeGroupAreaPair(first));
    delete first;
    ASSERT_EQ(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[0], std::make_pair(static_cast<CSObject*>(second), 2));
    EXPECT_EQ(second->getAreaPairCode().getGroupIndex(), 1);
    EXPECT_EQ(third->getGroupNumberName(), CString(u"Group #3"));
    EXPECT_EQ(inserted->getAreaPairCode().getGroupIndex(), 0);
    // The pairs stay in the report after this body ends, whereas the listener is a local, so it
    // must be unregistered before it goes out of scope.
    second->removeDependent(&listener);
    third->removeDependent(&listener);
}

// With two groups, level 0 is the report, 1 and 2 are the groups, and everything tested past them
// is the detail area, even a level as far off as 40. A negative level gives null instead of being
// clamped.
TEST_F(GroupPairTest, LevelsMapToReportGroupsAndDetail)
{
    RDGroupAreaPair* first = addGroup(m_region);
    RDGroupAreaPair* second = addGroup(m_date);
    RDReportDefinition* definition = m_report.definition;
    EXPECT_EQ(definition->getAreaPairByLevel(0), definition->getReportAreaPair());
    EXPECT_EQ(definition->getAreaPairByLevel(1), first);
    EXPECT_EQ(definition->getAreaPairByLevel(2), second);
    EXPECT_EQ(definition->getAreaPairByLevel(3), definition->getDetailArea());
    EXPECT_EQ(definition->getAreaPairByLevel(40), definition->getDetailArea());
    EXPECT_EQ(definition->getAreaPairByLevel(-1), nullptr);
}

TEST_F(GroupPairTest, SectionListRunsFromReportHeaderThroughGroupsToPageFooter)
{
    RDGroupAreaPair* outer = addGroup(m_region);
    RDGroupAreaPair* inner = addGroup(m_date);
    const RDSectionList& sections = m_report.definition->getSections();
    // Groups nest, so the headers run outer, inner at 2 and 3 and the footers run inner, outer at
    // 5 and 6.
    ASSERT_EQ(sections.getSize(), 9);
    EXPECT_EQ(sections.section(2)->getAreaPair(), outer);
    EXPECT_EQ(sections.section(3)->getAreaPair(), inner);
    EXPECT_EQ(sections.section(5)->getAreaPair(), inner);
    EXPECT_FALSE(sections.section(5)->getArea()->isHeader());
    EXPECT_EQ(sections.section(6)->getAreaPair(), outer);
    // The arguments are kind, group index, section index and header flag, so this asks for the
    // first footer section of the inner group. A group index equal to the group count, or a kind
    // that does not exist, gives null.
    EXPECT_EQ(m_report.definition->getSection(RDAreaPairCode::GroupKind, 1, 0, false), sections.section(5));
    EXPECT_EQ(m_report.definition->getSection(RDAreaPairCode::GroupKind, 2, 0, true), nullptr);
    EXPECT_EQ(m_report.definition->getSection(9, 0, 0, true), nullptr);
}

TEST_F(GroupPairTest, HiddenDetailBelowIsTrueForGroupsUnlessTheDrillDownRuleApplies)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    EXPECT_TRUE(pair->checkHiddenDetailBelow());
    EXPECT_FALSE(m_report.definition->getPageAreaPair()->checkHiddenDetailBelow());
    EXPECT_FALSE(m_report.definition->getReportAreaPair()->checkHiddenDetailBelow());
    EXPECT_FALSE(m_report.definition->getDetailArea()->checkHiddenDetailBelow());
    // The options source is shared beyond this report, so the one it replaces is kept and put back
    // at the end; otherwise later tests would run with the drill-down option switched on.
    RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.showAllHeadersOnDrillDown = 1;
    });
    m_report.definition->getDetailArea()->getHeaderArea()->getAreaOptions().visible = 0;
    // Without two group level ranges in the document's data the rule does
    // not hold.
    EXPECT_TRUE(pair->checkHiddenDetailBelow());
    SetDesignerOptionsSource(previous);
}

// Kind 1 puts the detail area in columns but never the group. Kind 2 leaves the group out as well
// until the multi-column flag is set.
TEST_F(GroupPairTest, FormattingInColumnsFollowsTheReportKind)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    RDAreaPair* detail = m_report.definition->getDetailArea();
    EXPECT_FALSE(detail->isFormattedInColumns());
    m_report.definition->setReportKind(1);
    EXPECT_TRUE(detail->isFormattedInColumns());
    EXPECT_FALSE(pair->isFormattedInColumns());
    m_report.definition->setReportKind(2);
    EXPECT_FALSE(pair->isFormattedInColumns());
    m_report.definition->getMultiColumnInfo().formatGroupsWithMultipleColumns = 1;
    EXPECT_TRUE(pair->isFormattedInColumns());
}

TEST_F(GroupPairTest, MatchingAGroupComparesFieldConditionAndDirection)
{
    RDGroupAreaPair* pair = addGroup(m_date, RDGroupOptions::Descending);
    // The condition is changed in place through the returned reference, because addGroup builds
    // its options with condition 0.
    pair->getGroupOptions().setCondition(4);
    struct Case {
        RDFieldDefinition* field;
        int32_t condition;
        int32_t direction;
        bool ignoreDirection;
        bool fieldOnly;
        bool matches;
    };
    // The group holds the date field, condition 4 and direction 1. A differing direction fails
    // unless it is ignored, a differing condition fails, and comparing the field only skips both.
    // The last row shows that the field itself is still compared then.
    const Case cases[] = {
        {m_date, 4, 1, false, false, true},
        {m_date, 4, 0, false, false, false},
        {m_date, 4, 0, true, false, true},
        {m_date, 3, 1, false, false, false},
        {m_date, 3, 0, false, true, true},
        {m_region, 4, 1, false, true, false},
    };
    for (const Case& entry : cases) {
        RDGroupOptions options(entry.field, entry.condition, entry.direction);
        EXPECT_EQ(pair->matchesGroup(options, entry.ignoreDirection, entry.fieldOnly), entry.matches);
    }
}

TEST_F(GroupPairTest, GroupFieldsComeFromTheFieldManagerOrFromTheSections)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    RDGroupAreaPair* other = addGroup(m_date);
    auto* mine = new RDSummaryFieldDefinition(m_report.fields, u"Sum1", m_date, pair);
    auto* theirs = new RDSummaryFieldDefinition(m_report.fields, u"Sum2", m_date, other);
    ASSERT_TRUE(m_report.fields->addField(mine));
    ASSERT_TRUE(m_report.fields->addField(theirs));
    CSObArray fromManager;
    // With false the fields come from the field manager, which picks the summaries bound to this
    // pair: mine is found although no object shows it.
    EXPECT_TRUE(pair->collectGroupFields(fromManager, false));
    ASSERT_EQ(fromManager.getSize(), 1);
    EXPECT_EQ(fromManager.getAt(0), mine);
    // With true the objects in the pair's own sections decide. The summary of the other group is
    // found because it is placed here, the pair's own unplaced one is not, and the plain database
    // field is passed over.
    place(pair->getFooterArea()->getSection(0), RECT{0, 0, 10, 10}, TestObject::Kind::field)->setField(theirs);
    place(pair->getFooterArea()->getSection(0), RECT{0, 0, 10, 10}, TestObject::Kind::field)->setField(m_region);
    CSObArray fromSections;
    EXPECT_TRUE(pair->collectGroupFields(fromSections, true));
    ASSERT_EQ(fromSections.getSize(), 1);
    EXPECT_EQ(fromSections.getAt(0), theirs);
}

TEST_F(GroupPairTest, SnapshotRebuildsTheGroupPairInMemory)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    pair->setRepeatGroupHeader(1);
    pair->setKeepGroupTogether(1);
    pair->setGroupIndent(720);
    pair->getHeaderArea()->setAreaValue(31);
    pair->getFooterArea()->getAreaOptions().newPageAfter = 1;
    pair->getXmlTag()->setName(u"Region");
    CSMemFile file;
    ASSERT_EQ(pair->saveToMemory(file), Status::Ok);
    // Saving leaves the position at the end of the file, so it has to be rewound before loading.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    std::unique_ptr<RDGroupAreaPair> read(RDGroupAreaPair::loadFromMemory(file, m_report.fields, m_report.definition));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getAreaPairCode(), pair->getAreaPairCode());
    EXPECT_EQ(read->getRepeatGroupHeader(), 1);
    EXPECT_EQ(read->getKeepGroupTogether(), 1);
    EXPECT_EQ(read->getGroupIndent(), 720);
    EXPECT_EQ(read->getHeaderArea()->getAreaValue(), 31);
    EXPECT_EQ(read->getFooterArea()->getAreaOptions().newPageAfter, 1);
    // The areas must point to the rebuilt pair and not to the source. The sections are not part of
    // the snapshot, hence the count of 0.
    EXPECT_EQ(read->getHeaderArea()->getOwner(), read.get());
    EXPECT_EQ(read->getHeaderArea()->getSectionCount(), 0);
    EXPECT_EQ(read->getXmlTag()->getName(), CString(u"Region"));
}

TEST_F(GroupPairTest, SnapshotOfAnotherClassIsRefused)
{
    // The inner scope ends the archive before the file is rewound and read. Only the class entry
    // of a detail area is written, which is enough for the load to return null.
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        ASSERT_EQ(archive.writeClassSafe(RUNTIME_CLASS(RDDetailArea)), Status::Ok);
        archive.Close();
    }
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    EXPECT_EQ(RDGroupAreaPair::loadFromMemory(file, m_report.fields, m_report.definition), nullptr);
}

TEST_F(GroupPairTest, SettingGroupOptionsTellsTheDependantsWithCode12)
{
    struct Counter : CSObject {
        // The comparison adds 1 for hint 12 and 0 for any other, so unrelated notices do not
        // disturb the count.
        void update(CSObject*, int32_t hint, void*) override { count += hint == 12; }
        int count = 0;
    } counter;
    RDGroupAreaPair* pair = addGroup(m_region);
    // Registered after addGroup, which sets options itself and would otherwise raise the count to
    // 2.
    pair->addDependent(&counter);
    pair->setGroupOptions(RDGroupOptions(m_date, 0, 1));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(pair->getGroupOptions().getConditionField(), m_date);
    // The temporary passed in belongs to no pair, yet the pair's own options remain attached after
    // taking over its values.
    EXPECT_TRUE(pair->getGroupOptions().isAttached());
    pair->removeDependent(&counter);
}

} // namespace

namespace {

TEST_F(GroupPairTest, WhatWatchesAGroupForgetsItWhenThePairIsDeleted)
{
    RDGroupAreaPair* pair = addGroup(m_region);
    // The summary is a local that outlives the pair, so a pointer kept after the deletion would
    // dangle.
    RDSummaryFieldDefinition summary(m_report.fields, u"Count", m_date, pair);
    auto* reset = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr, pair, nullptr);
    reset->activate();
    // The condition is counted by reference; this hold keeps it alive until the checks are done
    // and is given back in the last line.
    reset->addReference();
    ASSERT_EQ(summary.getAreaPair(), pair);
    ASSERT_EQ(reset->getAreaPair(), pair);
    ASSERT_TRUE(m_report.definition->removeGroupAreaPair(pair));
    delete pair;
    EXPECT_EQ(summary.getAreaPair(), nullptr);
    EXPECT_EQ(reset->getAreaPair(), nullptr);
    // Losing the group also clears the kind, so no on-change condition is left without a group to
    // follow.
    EXPECT_EQ(reset->getConditionKind(), RDRTotalConditionRef::NoCondition);
    reset->releaseReference();
}

} // namespace
