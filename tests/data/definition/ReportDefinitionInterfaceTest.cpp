/*
 * Builds a report with three groups and checks what a view of it, limited to a range of levels,
 * takes in. Level 0 is the report, 1 to 3 are the groups and 4 the details; build receives a first
 * and a last level, and from these follow the area pairs, sections, objects, sorts and fields in
 * scope. Views that stop above the details can add copies of deeper summaries to their own last
 * level, which go away with the view. A view is counted by uses, so each test gives back the one
 * it gets. The last tests check the level ranges themselves.
 */
#include "data/definition/DSReportDefinitionInterface.h"

#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "fields/manager/DSFieldManagerInterface.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportOptions.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <vector>

namespace {

// A chart, as the scope queries see one.
class ChartStandIn : public RDReportObject {
public:
    explicit ChartStandIn(RDSection* section) : RDReportObject(section) {}
    // The scope queries ask this and nothing more of a chart, so a bare report object is enough.
    bool isChartObject() const override { return true; }
};

// Tells whether the summary it watches went away.
class SummaryGoneProbe : public CSObject {
public:
    explicit SummaryGoneProbe(CSObject* watched) : m_watched(watched) {}
    // Registered with addDependent, the probe is told of changes in the watched object. It reacts
    // to hint 2 from that object and ignores other senders and hints.
    void update(CSObject* sender, int32_t hint, void*) override
    {
        if (sender == m_watched && hint == 2)
            gone = true;
    }
    bool gone = false;

private:
    // Compared as an address and not followed, so it does no harm that it outlives the object.
    CSObject* m_watched;
};

// A report with three groups (on the amount, the region and the weight),
// and views of it.
class DefinitionViewTest : public statetest::ReportStateTest {
protected:
    // Adds the groups in order, so m_groups[0] is level 1 and m_groups[2] is level 3. That puts
    // the detail level at 3 + 1 = 4, the number the tests pass to reach the details.
    void SetUp() override
    {
        ReportStateTest::SetUp();
        m_weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        RDFieldDefinition* conditions[] = {m_amount, m_region, m_weight};
        for (RDFieldDefinition* condition : conditions) {
            RDGroupAreaPair* group = addGroup();
            group->setGroupOptions(RDGroupOptions(condition, 0, RDGroupOptions::Ascending));
            m_groups.push_back(group);
        }
        ASSERT_EQ(m_report.definition->getNGroups(), 3);
    }

    RDSection* headerOf(RDAreaPair* pair) const { return pair->getHeaderArea()->getSection(0); }
    RDSection* footerOf(RDAreaPair* pair) const { return pair->getFooterArea()->getSection(0); }
    RDAreaPair* detailPair() const { return m_report.definition->getDetailArea(); }

    // Visibility is read from the header area's options, and nothing here turns it back on, so a
    // test must do its checks on visible details first.
    void hideDetail() { detailPair()->getHeaderArea()->getAreaOptions().setVisible(0); }

    // A view made by the data engine's rule; the test owns one use.
    DSReportDefinitionInterface* view(uint16_t first, uint16_t last, bool includePageArea = true)
    {
        auto* made = new DSReportDefinitionInterface(m_report.definition);
        // This use belongs to the caller, who ends the view with releaseUse.
        made->addUse();
        // A view reaches the details when its last level is the detail level, 4 in this fixture.
        // The flag is worked out here and handed to build along with the range.
        const bool reachesDetail = last == made->getDetailLevel();
        EXPECT_EQ(made->build(first, last, reachesDetail, includePageArea), Status::Ok);
        return made;
    }

    // Copies the list into a vector of addresses, so one comparison checks members, order and
    // count, and a failure prints both sides.
    static std::vector<const CSObject*> entries(const CSObjectArray& list)
    {
        std::vector<const CSObject*> result;
        for (int32_t i = 0; i < list.getSize(); ++i)
            result.push_back(list.getAt(i));
        return result;
    }

    // The sections of `pairs`, header sections before footer sections.
    static std::vector<const CSObject*> sectionsOf(std::initializer_list<RDAreaPair*> pairs)
    {
        std::vector<const CSObject*> result;
        for (RDAreaPair* pair : pairs) {
            for (bool header : {true, false}) {
                for (int32_t i = 0; i < pair->getArea(header)->getSectionCount(); ++i)
                    result.push_back(pair->getArea(header)->getSection(i));
            }
        }
        return result;
    }

    RDFieldDefinition* m_weight = nullptr;
    std::vector<RDGroupAreaPair*> m_groups;
};

// Range 0 to 1 takes in the report and the first group. The detail pair is listed too while it is
// visible, although the range stops well above it. What sits in group 2, a chart and a formula,
// must stay out.
TEST_F(DefinitionViewTest, AViewOfTheTopLevelsListsOnlyThoseGroupsAndTheDetailWhenVisible)
{
    RDAreaPair* page = m_report.definition->getPageAreaPair();
    RDAreaPair* report = m_report.definition->getReportAreaPair();
    RDAreaPair* group1 = m_groups[0];
    auto* inScope = new ChartStandIn(headerOf(group1));
    headerOf(group1)->addObject(inScope);
    auto* outOfScope = new ChartStandIn(headerOf(m_groups[1]));
    headerOf(m_groups[1])->addObject(outOfScope);
    RDFieldDefinition* shownInGroup2 = formula(u"deep", 1);
    show(shownInGroup2, footerOf(m_groups[1]));

    // Visible comes first, since hideDetail can't be undone within the test.
    for (bool hidden : {false, true}) {
        if (hidden)
            hideDetail();
        DSReportDefinitionInterface* top = view(0, 1);
        if (hidden) {
            EXPECT_EQ(entries(top->getAreaPairs()), (std::vector<const CSObject*>{page, report, group1}));
            EXPECT_EQ(entries(top->getSections()), sectionsOf({page, report, group1}));
            EXPECT_EQ(top->getDetailAreaPair(), nullptr);
        } else {
            EXPECT_EQ(entries(top->getAreaPairs()),
                (std::vector<const CSObject*>{page, report, group1, detailPair()}));
            EXPECT_EQ(entries(top->getSections()), sectionsOf({page, report, group1, detailPair()}));
        }
        EXPECT_EQ(entries(top->getGroupAreaPairs()), std::vector<const CSObject*>{group1});
        // One chart is in scope and one is not; the list must hold the first alone.
        EXPECT_EQ(entries(top->getObjects()), std::vector<const CSObject*>{inScope});
        EXPECT_TRUE(top->hasChartOrMapInScope());
        // A section outside the scope is answered with -1, not with its place in the whole report.
        EXPECT_EQ(top->findSection(headerOf(m_groups[1])), -1);
        EXPECT_GE(top->findSection(headerOf(group1)), 0);
        EXPECT_FALSE(top->getFieldManager()->containsField(shownInGroup2));
        // Zero means this was the last use, so the view is gone before the next round builds
        // another.
        EXPECT_EQ(top->releaseUse(), 0u);
    }
}

// Range 0 to 0 without the page area leaves the report pair and, as the details are visible, the
// detail pair.
TEST_F(DefinitionViewTest, WithoutThePageAreaAViewStartsAtTheReportPair)
{
    DSReportDefinitionInterface* top = view(0, 0, false);
    EXPECT_EQ(entries(top->getAreaPairs()),
        (std::vector<const CSObject*>{m_report.definition->getReportAreaPair(), detailPair()}));
    EXPECT_FALSE(top->hasChartOrMapInScope());
    top->releaseUse();
}

// The view ends at level 1. The amount summary of group 2 already has a counterpart at group 1, so
// no copy is made for it. The region summary of group 3 has none, so it is copied to group 1. Both
// deeper summaries are shown within the view's sections, which is what brings them into scope.
TEST_F(DefinitionViewTest, TheLastLevelGetsCopiesOfTheDeeperSummariesItDoesNotHave)
{
    RDAreaPair* group1 = m_groups[0];
    RDSummaryFieldDefinition* amountAtGroup1 = addSummary(m_amount, group1);
    RDSummaryFieldDefinition* amountAtGroup2 = addSummary(m_amount, m_groups[1]);
    RDSummaryFieldDefinition* regionAtGroup3 = addSummary(m_region, m_groups[2]);
    show(amountAtGroup1, footerOf(group1));
    show(amountAtGroup2, footerOf(group1));
    show(regionAtGroup3, footerOf(m_report.definition->getReportAreaPair()));
    const int32_t summariesBefore = m_report.fields->getNSummaryFields();

    DSReportDefinitionInterface* top = view(0, 1);
    DSFieldManagerInterface* fields = top->getFieldManager();
    ASSERT_EQ(entries(fields->getExtraSummaryFields()), std::vector<const CSObject*>{});
    ASSERT_EQ(top->addLastLevelSummaries(), Status::Ok);

    // One copy, for the region; a second would mean that the amount summary at group 1 wasn't
    // recognised as a match.
    ASSERT_EQ(fields->getExtraSummaryFields().getSize(), 1);
    auto* copy = static_cast<RDSummaryFieldDefinition*>(fields->getExtraSummaryFields().getAt(0));
    EXPECT_EQ(copy->getAreaPair(), group1);
    EXPECT_EQ(copy->getSummarizedField(), m_region);
    EXPECT_EQ(copy->getUseCount(), 1);
    // The copy is the data engine's, no part of the report that is saved.
    EXPECT_EQ(m_report.fields->getNSummaryFields(), summariesBefore);
    // The report's field manager doesn't know the copy, so its count and its indexes are
    // unaffected by the view.
    EXPECT_EQ(m_report.fields->getFieldIndex(copy), RDFieldManagerInterface::NoIndex);
    CSObjectArray lastLevel;
    ASSERT_TRUE(top->getLastLevelSummaries(1, lastLevel, true));
    EXPECT_EQ(entries(lastLevel), (std::vector<const CSObject*>{amountAtGroup1, copy}));

    // Asked again, the copy already matches.
    ASSERT_EQ(top->addLastLevelSummaries(), Status::Ok);
    EXPECT_EQ(fields->getExtraSummaryFields().getSize(), 1);

    // The view goes with its last use, and the copy with it.
    SummaryGoneProbe probe(copy);
    // The probe is attached while the copy is alive, as the pointer can't be looked at after the
    // view has gone.
    copy->addDependent(&probe);
    // A second use keeps view and copy alive through the first release; they go with the release
    // that returns 0.
    EXPECT_EQ(top->addUse(), 2u);
    EXPECT_EQ(top->releaseUse(), 1u);
    EXPECT_FALSE(probe.gone);
    EXPECT_EQ(top->releaseUse(), 0u);
    EXPECT_TRUE(probe.gone);
    EXPECT_EQ(m_report.fields->getNSummaryFields(), summariesBefore);
    // With the view gone, the report's own summary is left with a single use, so the view has kept
    // no hold on it.
    EXPECT_EQ(amountAtGroup1->getUseCount(), 1);
}

// Copies can also be given back while the view lives on. The weight summary of group 3 is copied
// to group 1, and removal destroys that copy at once and leaves the report's own summary alone.
TEST_F(DefinitionViewTest, RemovingTheLastLevelSummariesGivesTheCopiesBack)
{
    addSummary(m_weight, m_groups[2]);
    show(m_report.fields->getSummaryField(0), footerOf(m_groups[0]));
    DSReportDefinitionInterface* top = view(0, 1);
    ASSERT_EQ(top->addLastLevelSummaries(), Status::Ok);
    ASSERT_EQ(top->getFieldManager()->getExtraSummaryFields().getSize(), 1);
    EXPECT_EQ(m_report.fields->getNSummaryFields(), 1);
    auto* copy = static_cast<RDSummaryFieldDefinition*>(top->getFieldManager()->getExtraSummaryFields().getAt(0));
    SummaryGoneProbe probe(copy);
    copy->addDependent(&probe);
    EXPECT_EQ(top->removeLastLevelSummaries(), Status::Ok);
    EXPECT_TRUE(probe.gone);
    EXPECT_EQ(top->getFieldManager()->getExtraSummaryFields().getSize(), 0);
    EXPECT_EQ(m_report.fields->getNSummaryFields(), 1);
    top->releaseUse();
}

// With the last level at the details, the detail pair belongs to the view even when hidden, unlike
// in a view that stops at a group.
TEST_F(DefinitionViewTest, ASetReachingTheDetailsHasTheDetailPairAsItsLastLevelHiddenOrNot)
{
    const uint16_t detailLevel = 4;
    for (bool hidden : {false, true}) {
        if (hidden)
            hideDetail();
        DSReportDefinitionInterface* all = view(0, detailLevel);
        EXPECT_EQ(all->getDetailLevel(), detailLevel);
        EXPECT_TRUE(all->reachesDetail());
        EXPECT_EQ(all->getAreaPairForLevel(detailLevel), detailPair()) << hidden;
        EXPECT_EQ(all->getAreaPairForLevel(0), m_report.definition->getReportAreaPair());
        EXPECT_EQ(all->getAreaPairForLevel(2), m_groups[1]);
        // A level past the last one also gives the detail pair.
        EXPECT_EQ(all->getAreaPairForLevel(9), detailPair());
        // Page, report, three groups and details make six.
        EXPECT_EQ(all->getAreaPairs().getSize(), 6);
        // Nothing to add for a set that reads every record.
        ASSERT_EQ(all->addLastLevelSummaries(), Status::Ok);
        EXPECT_EQ(all->getFieldManager()->getExtraSummaryFields().getSize(), 0);
        all->releaseUse();
    }
}

// The view starts at level 2, so its first group pair answers to level 2 and not to level 1. A
// lookup that took the level as a plain index into the view's groups would be off here.
TEST_F(DefinitionViewTest, AScopeBelowTheFirstGroupFindsItsGroupsByTheirLevels)
{
    RDSummaryFieldDefinition* deep = addSummary(m_weight, m_groups[2]);
    show(deep, footerOf(m_groups[1]));
    DSReportDefinitionInterface* middle = view(2, 2);
    EXPECT_EQ(middle->getAreaPairForLevel(2), m_groups[1]);
    // Level 1 is a real group of the report but lies outside this view.
    EXPECT_EQ(middle->getAreaPairForLevel(1), nullptr);
    // One level past the range gives the detail pair, which is visible here.
    EXPECT_EQ(middle->getAreaPairForLevel(3), detailPair());
    ASSERT_EQ(middle->addLastLevelSummaries(), Status::Ok);
    ASSERT_EQ(middle->getFieldManager()->getExtraSummaryFields().getSize(), 1);
    const auto* copy =
        static_cast<const RDSummaryFieldDefinition*>(middle->getFieldManager()->getExtraSummaryFields().getAt(0));
    // The last level is group 2, so the copy of the weight summary is attached there.
    EXPECT_EQ(copy->getAreaPair(), m_groups[1]);
    EXPECT_EQ(copy->getSummarizedField(), m_weight);
    middle->releaseUse();
}

// Kinds 1 to 4 select the page, report, group and detail pairs; 0 and 5 select nothing. The group
// index starts at zero and matters for kind 3: index 1 is the second group, and index 3 is past
// the last of the three. A section index beyond the area gives null as well.
TEST_F(DefinitionViewTest, ScopedSectionsByKind)
{
    DSReportDefinitionInterface* all = view(0, 4);
    struct Case {
        uint32_t kind;
        int32_t sectionIndex;
        int32_t groupIndex;
        bool header;
        RDSection* expected;
    };
    const Case cases[] = {
        {1, 0, 0, true, headerOf(m_report.definition->getPageAreaPair())},
        {2, 0, 0, false, footerOf(m_report.definition->getReportAreaPair())},
        {3, 0, 1, true, headerOf(m_groups[1])},
        {3, 0, 2, false, footerOf(m_groups[2])},
        {3, 0, 3, true, nullptr},
        {4, 0, 0, true, headerOf(detailPair())},
        {4, 7, 0, true, nullptr},
        {5, 0, 0, true, nullptr},
        {0, 0, 0, true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(all->getAreaSection(c.kind, c.sectionIndex, c.groupIndex, c.header), c.expected) << c.kind;
    all->releaseUse();
}

// Collects the condition fields of the groups between two levels. A range that ends at the detail
// level gives none, and level 0 adds nothing because the report has no condition.
TEST_F(DefinitionViewTest, GroupConditionFieldsStopAtTheDetailLevel)
{
    DSReportDefinitionInterface* all = view(0, 4);
    CSObjectArray fields;
    // Put in beforehand to show that the call empties the list and doesn't append to it.
    ASSERT_TRUE(fields.add(m_weight));
    ASSERT_TRUE(all->getGroupConditionFields(0, 4, fields));
    EXPECT_EQ(fields.getSize(), 0);
    ASSERT_TRUE(all->getGroupConditionFields(0, 2, fields));
    EXPECT_EQ(entries(fields), (std::vector<const CSObject*>{m_amount, m_region}));
    // Both ends count: levels 2 and 3 give region and weight.
    ASSERT_TRUE(all->getGroupConditionFields(2, 3, fields));
    EXPECT_EQ(entries(fields), (std::vector<const CSObject*>{m_region, m_weight}));
    all->releaseUse();
}

// The index counts original order groups alone, so 0 is the second group of the report and 2 is
// past the end. A view that stops at group 1, which is sorted ascending, has none.
TEST_F(DefinitionViewTest, OriginalOrderGroupsAreCountedAndFoundInScope)
{
    m_groups[1]->setGroupOptions(RDGroupOptions(m_region, 0, RDGroupOptions::OriginalOrder));
    m_groups[2]->setGroupOptions(RDGroupOptions(m_weight, 0, RDGroupOptions::OriginalOrder));
    DSReportDefinitionInterface* all = view(0, 4);
    EXPECT_EQ(all->countOriginalOrderGroups(), 2);
    EXPECT_EQ(all->getOriginalOrderGroup(0), m_groups[1]);
    EXPECT_EQ(all->getOriginalOrderGroup(1), m_groups[2]);
    EXPECT_EQ(all->getOriginalOrderGroup(2), nullptr);
    all->releaseUse();
    DSReportDefinitionInterface* top = view(0, 1);
    EXPECT_EQ(top->countOriginalOrderGroups(), 0);
    top->releaseUse();
}

// A record sort is in scope only when the view reaches the details. A group sort is in scope when
// the group of its summary lies in the range: with 0 to 1 the sort by group 1 stays and the one by
// group 3 drops out, and so does its summary field.
TEST_F(DefinitionViewTest, RecordSortsNeedTheDetailsAndGroupSortsTheirLevelInRange)
{
    m_amount->addUse();
    RDSummaryFieldDefinition* byGroup3 = addSummary(m_amount, m_groups[2]);
    RDSummaryFieldDefinition* byGroup1 = addSummary(m_region, m_groups[0]);
    auto* recordSort = new RDSortField(m_amount, 0);
    ASSERT_GE(m_report.definition->insertRecordSortField(0, recordSort), 0);
    auto* deepSort = new RDSortField(byGroup3, 0);
    auto* topSort = new RDSortField(byGroup1, 0);
    ASSERT_GE(m_report.definition->insertGroupSortField(0, deepSort), 0);
    ASSERT_GE(m_report.definition->insertGroupSortField(1, topSort), 0);

    DSReportDefinitionInterface* top = view(0, 1);
    EXPECT_EQ(top->getRecordSortFields().getSize(), 0);
    EXPECT_EQ(entries(top->getGroupSortFields()), std::vector<const CSObject*>{topSort});
    EXPECT_TRUE(top->getFieldManager()->containsField(byGroup1));
    EXPECT_FALSE(top->getFieldManager()->containsField(byGroup3));
    top->releaseUse();

    DSReportDefinitionInterface* all = view(0, 4);
    EXPECT_EQ(entries(all->getRecordSortFields()), std::vector<const CSObject*>{recordSort});
    // Both are in range now and keep the order they have in the report, the deeper one first.
    EXPECT_EQ(entries(all->getGroupSortFields()), (std::vector<const CSObject*>{deepSort, topSort}));
    EXPECT_TRUE(all->getFieldManager()->containsField(m_amount));
    all->releaseUse();
}

// The formula called later is made first, and the one called earlier is shown in the report
// footer, whose pair comes before group 1. The expected order follows the making of the fields, so
// the order in which the sections are gone through must not show in the result.
TEST_F(DefinitionViewTest, TheFieldsOfTheScopeAreInTheWorkingSetInTheReportsOrder)
{
    RDFormulaFieldDefinition* later = formula(u"later", 1);
    RDFormulaFieldDefinition* earlier = formula(u"earlier", 1);
    RDFormulaFieldDefinition* hidden = formula(u"deep", 1);
    show(earlier, footerOf(m_report.definition->getReportAreaPair()));
    show(later, headerOf(m_groups[0]));
    show(hidden, headerOf(m_groups[2]));
    DSReportDefinitionInterface* top = view(0, 1);
    const DSFieldManagerInterface& fields = *top->getFieldManager();
    ASSERT_EQ(fields.getNFormulaFields(true), 2);
    EXPECT_EQ(fields.getFormulaField(0, true), later);
    EXPECT_EQ(fields.getFormulaField(1, true), earlier);
    // Shown in group 3 alone, beyond the view's last level.
    EXPECT_FALSE(fields.containsField(hidden));
    CSObjectArray lookAhead;
    ASSERT_TRUE(top->collectLookAheadFormulas(lookAhead));
    EXPECT_EQ(entries(lookAhead), (std::vector<const CSObject*>{later, earlier}));
    top->releaseUse();
}

// One formula drives conditions on two sections of group 1 and must be collected once. The formula
// on group 3 appears when the range reaches that far.
TEST_F(DefinitionViewTest, TheLookAheadConditionsAreThoseOfTheSectionsInScope)
{
    const auto condition = [this] {
        return formula(u"", 1, RDFieldDefinition::BooleanType, 2, RDFieldDefinition::FormatFormula);
    };
    RDFormulaFieldDefinition* near = condition();
    RDFormulaFieldDefinition* far = condition();
    headerOf(m_groups[0])->setConditionFormula(near, RDSectionOptions::NewPageBeforeFormula);
    footerOf(m_groups[0])->setConditionFormula(near, RDSectionOptions::KeepTogetherFormula);
    headerOf(m_groups[2])->setConditionFormula(far, RDSectionOptions::PrintedFormula);
    DSReportDefinitionInterface* top = view(0, 1);
    CSObjectArray conditions;
    ASSERT_TRUE(top->collectLookAheadConditions(conditions));
    EXPECT_EQ(entries(conditions), std::vector<const CSObject*>{near});
    top->releaseUse();
    DSReportDefinitionInterface* all = view(0, 4);
    // Emptied so that the second list starts fresh and doesn't depend on what the first call left.
    conditions.setSize(0);
    ASSERT_TRUE(all->collectLookAheadConditions(conditions));
    EXPECT_EQ(entries(conditions), (std::vector<const CSObject*>{near, far}));
    all->releaseUse();
}

// Region and weight are the conditions of groups 2 and 3, outside a view of levels 0 to 1, so the
// alert is what can bring region in. The disabled alert brings in nothing, and the condition
// formula itself stays out of the working set.
TEST_F(DefinitionViewTest, AnEnabledAlertBringsInWhatItsFormulasReadButNotTheFormulas)
{
    m_region->addUse();
    m_weight->addUse();
    // Builds an alert whose condition reads one field, and returns the condition so that the test
    // can ask for it later.
    const auto addAlert = [this](const char16_t* name, RDFieldDefinition* read, bool enabled) {
        auto* alert = new RDReportAlert(m_report.definition);
        alert->setName(name);
        RDFormulaFieldDefinition* condition =
            formula(u"", 1, RDFieldDefinition::BooleanType, 2, RDFieldDefinition::AlertCondition);
        refer(condition, {read});
        alert->setConditionFormula(condition);
        alert->setEnabled(enabled ? 1 : 0);
        EXPECT_GE(m_report.definition->addAlert(alert), 0);
        return condition;
    };
    RDFormulaFieldDefinition* onCondition = addAlert(u"on", m_region, true);
    addAlert(u"off", m_weight, false);
    DSReportDefinitionInterface* top = view(0, 1);
    const DSFieldManagerInterface& fields = *top->getFieldManager();
    EXPECT_TRUE(fields.containsField(m_region));
    EXPECT_FALSE(fields.containsField(m_weight));
    EXPECT_FALSE(fields.containsField(onCondition));
    // The count covers both alerts, the disabled one too.
    EXPECT_EQ(top->getNReportAlerts(false), 2);
    top->releaseUse();
}

// The answer follows the field's use count at the time of the question. The view is built before
// the use is added and given back, and its answer changes both times without a new build.
TEST_F(DefinitionViewTest, ThePageCountFieldCountsOnlyWhileInUse)
{
    DSReportDefinitionInterface* top = view(0, 1);
    RDSpecialVarFieldDefinition* pageCount = specialField(RDFieldDefinition::TotalPageCountSpecialKind);
    EXPECT_FALSE(top->usesPageCountField());
    pageCount->addUse();
    EXPECT_TRUE(top->usesPageCountField());
    pageCount->releaseUse();
    EXPECT_FALSE(top->usesPageCountField());
    top->releaseUse();
}

// The subreport sits in group 3, so a view of levels 0 to 1 neither lists it nor counts its pages.
// The view of level 3 looks into the subreport's own fields and finds the page count in use there.
TEST_F(DefinitionViewTest, ASubreportInScopeThatCountsPagesCountsForTheView)
{
    auto* child = new RDReportDocument(m_report.document, 0);
    auto* childDefinition = new RDReportDefinition(child);
    child->setReportDefinition(childDefinition);
    auto* childFields = new RDFieldManager(childDefinition);
    childDefinition->setFieldManager(childFields);
    RDFieldDefinitionInterface* pageCount = nullptr;
    // The page count field belongs to the child's field manager; the main report doesn't use one,
    // so a true answer has to come from the subreport.
    ASSERT_EQ(childFields->getSpecialField(RDFieldDefinition::TotalPageCountSpecialKind, pageCount), Status::Ok);
    pageCount->addUse();
    auto* subreport = new RDSubreportObject(headerOf(m_groups[2]), child->getNumber());
    headerOf(m_groups[2])->addObject(subreport);

    DSReportDefinitionInterface* top = view(0, 1);
    EXPECT_EQ(top->getSubreportObjects().getSize(), 0);
    EXPECT_FALSE(top->usesPageCountField());
    top->releaseUse();
    DSReportDefinitionInterface* deep = view(3, 3);
    EXPECT_EQ(entries(deep->getSubreportObjects()), std::vector<const CSObject*>{subreport});
    EXPECT_TRUE(deep->usesPageCountField());
    // The child's use is looked up on each call as well, so the answer turns false without
    // rebuilding the view.
    pageCount->releaseUse();
    EXPECT_FALSE(deep->usesPageCountField());
    deep->releaseUse();
}

// The first request makes the view's temporary stream manager and, along with it, the one the
// document holds. Repeated requests return the same object.
TEST_F(DefinitionViewTest, StreamManagersAreMadeOnceOverTheDocument)
{
    DSReportDefinitionInterface* top = view(0, 1);
    ASSERT_EQ(m_report.document->getTempStreamManager(), nullptr);
    DSTempStreamMgr* temporary = top->getTempStreamMgr();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(top->getTempStreamMgr(), temporary);
    CSObject* documentStreams = m_report.document->getTempStreamManager();
    ASSERT_NE(documentStreams, nullptr);
    EXPECT_TRUE(documentStreams->IsKindOf(RUNTIME_CLASS(RDTempStreamMgr)));
    DSPmtStreamMgr* permanent = top->getPmtStreamMgr();
    ASSERT_NE(permanent, nullptr);
    EXPECT_EQ(top->getPmtStreamMgr(), permanent);

    // A second view shares the document's manager.
    DSReportDefinitionInterface* other = view(0, 4);
    ASSERT_NE(other->getTempStreamMgr(), nullptr);
    // Each view has its own manager, while the document's manager beneath them is made once and
    // stays the same.
    EXPECT_NE(other->getTempStreamMgr(), temporary);
    EXPECT_EQ(m_report.document->getTempStreamManager(), documentStreams);
    other->releaseUse();
    top->releaseUse();
}

// The options are changed after the view is built, so these answers must come from the definition
// at the time of the call and not from a copy taken by build.
TEST_F(DefinitionViewTest, ForwardingQueriesAnswerWhatTheDefinitionSays)
{
    DSReportDefinitionInterface* top = view(0, 1);
    RDReportOptions& options = m_report.definition->getReportOptions();
    options.convertNullFieldToDefault = 1;
    // Set differently from the option before it, so two queries that were mixed up would fail.
    options.convertOtherNullsToDefault = 0;
    options.caseSensitiveSQLData = 1;
    options.enableSelectDistinctRecords = 1;
    EXPECT_TRUE(top->convertsNullFieldsToDefault());
    EXPECT_FALSE(top->convertsOtherNullsToDefault());
    EXPECT_TRUE(top->isCaseSensitiveSQLData());
    EXPECT_TRUE(top->selectsDistinctRecords());
    options.caseSensitiveSQLData = 0;
    EXPECT_FALSE(top->isCaseSensitiveSQLData());
    m_report.document->setReportKind(2);
    EXPECT_EQ(top->getDefinitionKind(), 2);
    EXPECT_EQ(top->getDocument(), m_report.document);
    EXPECT_EQ(top->getGroupSelectionFormula(),
        m_report.definition->getSelectionFormula(RDFieldDefinition::GroupSelection));
    EXPECT_EQ(top->getRecordSelectionFormula(),
        m_report.definition->getSelectionFormula(RDFieldDefinition::RecordSelection));
    std::array<int32_t, 4> viaView{};
    std::array<int32_t, 4> direct{};
    // Both calls fill an array and return a value, and each pair is compared.
    EXPECT_EQ(top->getPageMargins(viaView), m_report.definition->getPageMargins(direct));
    EXPECT_EQ(viaView, direct);
    top->releaseUse();
}

// For three groups the single range runs from 0 to 4, the detail level. With no range before it,
// each first level is its own start.
TEST(GroupLevelRangesTest, TheSingleRangeStartsEverySetAtItsFirstLevel)
{
    DSGroupLevelRanges ranges;
    ASSERT_TRUE(ranges.setSingleRange(3));
    ASSERT_EQ(ranges.getSize(), 1);
    EXPECT_EQ(ranges.getFirstLevel(0), 0);
    EXPECT_EQ(ranges.getLastLevel(0), 4);
    for (uint16_t first : {0, 1, 2, 4})
        EXPECT_EQ(ranges.getPreviousRangeEnd(first), first) << first;
}

// A range that begins after a gap starts where the one before it ended: 3 gives 2, because the
// range before it is 1 to 2. Where the ranges touch, as at 1, the answer is the level itself.
TEST(GroupLevelRangesTest, ASetAfterAnotherStartsWhereThatOneEnds)
{
    DSGroupLevelRanges ranges;
    ASSERT_TRUE(ranges.addPair(0, 1));
    ASSERT_TRUE(ranges.addPair(1, 2));
    ASSERT_TRUE(ranges.addPair(3, 4));
    struct Case {
        uint16_t first;
        uint16_t start;
    };
    // No range starts at 2 or 4, and none comes before the one at 0; these levels come back
    // unchanged.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(ranges.getPreviousRangeEnd(c.first), c.start) << c.first;
}

} // namespace
