// The analysis-object infos and the value-grid infos of every kind: what
// each takes from its grid definition, what counts as a change of grouping
// or values, whether a detail grid can be computed while reading, and
// their records.
#include "data/info/DSAnalysisObjectInfoItem.h"
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSValueGridDefinition.h"
#include "data/info/DSValueGridInfoItem.h"
#include "data/state/DSStateChange.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/data/info/InfoTestSupport.h"

#include <functional>

using namespace infotest;
using reporttest::Bytes;

namespace {

// A grid definition of any kind, its answers set by the test.
class FakeGridDefinition : public DSValueGridDefinition {
public:
    uint32_t getKind() const override { return kind; }
    // Counts are taken from the vectors themselves, so a test that clears or extends a vector
    // changes the count with it.
    int32_t getConditionCount() const override { return static_cast<int32_t>(conditions.size()); }
    const RDGroupOptions* getCondition(int32_t i) const override { return &conditions[static_cast<size_t>(i)]; }
    int32_t getSummaryCount() const override { return static_cast<int32_t>(summaries.size()); }
    RDFieldDefinition* getSummaryField(int32_t i) const override { return summaries[static_cast<size_t>(i)]; }
    bool asksForRegrouping() const override { return regroup; }
    int16_t getDetailOption() const override { return detailOption; }
    std::vector<uint16_t> getDetailValues() const override { return detailValues; }
    // Sort fields exist for list 0 alone; a caller asking for another list gets null and has to
    // cope with that.
    const RDSortFieldList* getSortFields(int32_t list) const override { return list == 0 ? &sorts : nullptr; }
    int16_t getDetailFlag() const override { return detailFlag; }
    RDFieldDefinition* getDetailField() const override { return detailField; }
    uint32_t getGridOption() const override { return gridOption; }
    DSCrossTabSource* getCrossTab() const override { return crossTab; }
    int16_t getCrossTabOption() const override { return crossTabOption; }
    // The plain, cross-tab and OLAP summary queries read the same vector, so a test sets the
    // summaries once whatever kind the grid has.
    int32_t getCrossTabSummaryCount() const override { return static_cast<int32_t>(summaries.size()); }
    RDFieldDefinition* getCrossTabSummary(int32_t i) const override { return summaries[static_cast<size_t>(i)]; }
    int32_t getCurrentSummaryIndex() const override { return current; }
    // What is set here is what getCurrentSummaryIndex answers afterwards, which lets a test see a
    // correction made to the index while an info was being created.
    void setCurrentSummaryIndex(int32_t index) override { current = index; }
    CSObject* getOlapGrid() const override { return olapGrid; }
    // Index 0 goes with ObjectCatalog::getOlapGridAt, which hands out its grid for that index and
    // null for the rest; -1 says there is no OLAP grid.
    int32_t getOlapGridIndex() const override { return olapGrid ? 0 : -1; }
    uint32_t getFirstValue() const override { return firstValue; }
    int16_t getSecondValue() const override { return secondValue; }
    std::vector<uint32_t> getValueList() const override { return valueList; }
    std::vector<CString> getStrings() const override { return strings; }
    int32_t getOlapSummaryCount() const override { return static_cast<int32_t>(summaries.size()); }
    RDFieldDefinition* getOlapSummary(int32_t i) const override { return summaries[static_cast<size_t>(i)]; }
    bool hasLayoutChanged() const override { return layoutChanged; }
    void clearLayoutSetting() override { layoutChanged = false; }

    // Tests add sort fields made with new, so the list is emptied with deleteAll, both here and in
    // reset.
    ~FakeGridDefinition() override { sorts.deleteAll(); }

    // Back to a grid of `newKind` grouping on `field` and summing `summary`.
    void reset(uint32_t newKind, RDFieldDefinition* field, RDFieldDefinition* summary)
    {
        // Every member is put back, not just those the current kind uses. The tests run many cases
        // on one grid, and a value left over from one case would show up as a change, or hide one,
        // in the next. A member added to this class needs its line here too.
        kind = newKind;
        conditions.clear();
        // The grouping is built anew rather than edited, so a condition field or top N set by an
        // earlier case goes with the old one.
        conditions.emplace_back(field, 0, RDGroupOptions::Ascending);
        summaries = {summary};
        regroup = false;
        detailOption = 0;
        detailValues.clear();
        sorts.deleteAll();
        detailFlag = 0;
        detailField = nullptr;
        gridOption = 0;
        crossTab = nullptr;
        crossTabOption = 0;
        current = -1;
        olapGrid = nullptr;
        firstValue = 0;
        secondValue = 0;
        valueList.clear();
        strings.clear();
        layoutChanged = false;
    }

    // The starting values are those reset restores, except that the two vectors start empty while
    // reset leaves one grouping and one summary. A test using the grid without the fixture's reset
    // would see neither.
    uint32_t kind = GroupKind;
    std::vector<RDGroupOptions> conditions;
    std::vector<RDFieldDefinition*> summaries;
    bool regroup = false;
    int16_t detailOption = 0;
    std::vector<uint16_t> detailValues;
    RDSortFieldList sorts;
    int16_t detailFlag = 0;
    RDFieldDefinition* detailField = nullptr;
    uint32_t gridOption = 0;
    DSCrossTabSource* crossTab = nullptr;
    int16_t crossTabOption = 0;
    int32_t current = -1;
    CSObject* olapGrid = nullptr;
    uint32_t firstValue = 0;
    int16_t secondValue = 0;
    std::vector<uint32_t> valueList;
    std::vector<CString> strings;
    bool layoutChanged = false;
};

// An analysis object that answers from its public members and counts what it is asked to do. The
// counters are how a test sees which reset the report state chose, since the resets themselves do
// nothing here.
class FakeAnalysisObject : public DSAnalysisObjectSource {
public:
    RDSection* getSection() const override { return section; }
    int32_t getIndexInSection() const override { return 0; }
    // Derived from the section, so moving the object to another section moves its area pair as
    // well, and an object in no section has neither.
    RDAreaPair* getAreaPair() const override { return section ? section->getAreaPair() : nullptr; }
    uint32_t getDefinitionKind() const override { return definitionKind; }
    DSValueGridDefinition* getGridDefinition() const override { return grid; }
    bool isComputedInFirstPass() const override { return firstPass; }
    bool hasUsableData() const override { return usableData; }
    bool isChanged() const override { return changed; }
    uint32_t getKind() const override { return 1; }
    // Answers zero, which the status chains in these tests treat as success, so a check that calls
    // this goes on.
    uint32_t resetGrouping() override
    {
        ++groupingResets;
        return 0;
    }
    uint32_t resetValues() override
    {
        ++valueResets;
        return 0;
    }
    void infoReplaced() override { ++replacements; }

    // By default the object is computed in the first pass, has usable data and reports no change
    // of its own. A case then turns a single answer to see what that one does.
    bool firstPass = true;
    bool usableData = true;
    bool changed = false;
    int32_t groupingResets = 0;
    int32_t valueResets = 0;
    int32_t replacements = 0;

    // The section and the grid belong to others; the fixture points them at the report's detail
    // section and at its own grid definition.
    RDSection* section = nullptr;
    uint32_t definitionKind = 1;
    DSValueGridDefinition* grid = nullptr;
};

// Lists the analysis objects and the OLAP grid besides the cross-tabs.
class ObjectCatalog : public FakeCatalog {
public:
    // The report asked about is ignored: the same objects are listed for any definition.
    std::vector<DSAnalysisObjectSource*> getAnalysisObjects(const RDReportDefinition*) const override
    {
        return objects;
    }
    CSObject* getOlapGridAt(const RDReportDefinition*, int32_t index) const override
    {
        return index == 0 ? olapGrid : nullptr;
    }
    std::vector<DSAnalysisObjectSource*> objects;
    CSObject* olapGrid = nullptr;
};

class AnalysisObjectInfoTest : public InfoTest {
protected:
    void SetUp() override
    {
        InfoTest::SetUp();
        // This catalog is a different object from m_catalog, which other tests here also fill. A
        // cross-tab that has to be found through either one must be put into both.
        SetAnalysisObjectCatalog(&m_objects);
        m_total = addSummary(m_amount, m_report.definition->getReportAreaPair());
        m_grid.reset(DSValueGridDefinition::GroupKind, m_region, m_total);
        m_object.section = detail();
        m_object.grid = &m_grid;
        m_objects.objects.push_back(&m_object);
    }
    void TearDown() override
    {
        // The list is emptied before the base class tears down, so the catalog no longer names
        // m_object while the report is being taken apart.
        m_objects.objects.clear();
        InfoTest::TearDown();
    }

    // Writing and reading both use a plain archive on the same report, so references stored as
    // positions in the report lead back to the same objects.
    Bytes written(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report, write);
    }
    std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
    }

    // Makes an info of m_object as it stands now, so edits made afterwards are what hasChanged
    // finds. The caller owns the result. A failed creation is reported but does not end the test,
    // because a function that returns a value cannot use ASSERT; callers therefore assert that the
    // result is not null before using it.
    std::unique_ptr<DSAnalysisObjectInfoItem> made()
    {
        DSAnalysisObjectInfoItem* item = nullptr;
        EXPECT_EQ(DSAnalysisObjectInfoItem::create(&m_object, item), Status::Ok);
        return std::unique_ptr<DSAnalysisObjectInfoItem>(item);
    }

    ObjectCatalog m_objects;
    RDSummaryFieldDefinition* m_total = nullptr;
    FakeGridDefinition m_grid;
    FakeAnalysisObject m_object;
    // Stands for the report's OLAP grid.
    RDValueRangeList m_olapGrid;
};

// Takes each kind through the same path: set up the grid, make the info, store it, load it into an
// empty info and compare that with the live grid. The last step covers values that have no getter
// checked here: one that is compared and was lost on the way would come back as a change.
TEST_F(AnalysisObjectInfoTest, EachGridKindReadsBackWhatItTook)
{
    FakeCrossTab crossTab;
    crossTab.section = detail();
    crossTab.rows.emplace_back(m_amount, 0, RDGroupOptions::Ascending);
    // Entered in both catalogs, so the loaded cross-tab info can find it whichever one is asked.
    m_catalog.crossTabs.push_back(&crossTab);
    m_objects.crossTabs.push_back(&crossTab);
    m_objects.olapGrid = &m_olapGrid;
    struct Case {
        uint32_t definitionKind;
        uint32_t infoKind;
        std::function<void(FakeGridDefinition&)> setUp;
    };
    // The first column is the kind the definition reports, the second the kind of info expected
    // from it. They are separate sets of constants, and the last row shows a definition of kind
    // 99, which has no info class of its own, ending up with the base info.
    const Case cases[] = {
        {DSValueGridDefinition::GroupKind, DSValueGridInfoItemBase::GroupKind, [](FakeGridDefinition&) {}},
        {DSValueGridDefinition::DetailKind, DSValueGridInfoItemBase::DetailKind,
            [&](FakeGridDefinition& g) {
                // These values differ from what reset leaves, so a detail setting that was read
                // back as its default would not match the grid.
                g.detailOption = 2;
                g.detailValues = {7, 9};
                g.detailFlag = 1;
                g.detailField = m_amount;
                // A failing ASSERT leaves just this lambda, not the test, so the case would run on
                // without its sort field and still be reported as failed.
                ASSERT_TRUE(g.sorts.add(new RDSortField(m_region, RDSortField::Descending)));
            }},
        {DSValueGridDefinition::CrossTabKind, DSValueGridInfoItemBase::CrossTabKind,
            [&](FakeGridDefinition& g) {
                g.crossTab = &crossTab;
                g.gridOption = 3;
                g.crossTabOption = 1;
                g.current = 0;
            }},
        {DSValueGridDefinition::OlapKind, DSValueGridInfoItemBase::OlapKind,
            [&](FakeGridDefinition& g) {
                g.olapGrid = &m_olapGrid;
                g.gridOption = 5;
                // 300 does not fit in a byte, 70000 below does not fit in 16 bits, and -2 needs
                // its sign. A field written too narrow or read back unsigned would therefore not
                // match.
                g.firstValue = 300;
                g.secondValue = -2;
                g.valueList = {1, 70000};
                g.strings = {u"Year", u"Region"};
            }},
        {99, DSValueGridInfoItemBase::BaseKind, [](FakeGridDefinition&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoKind);
        // The kind is set on its own because the grid is already in its reset state, from SetUp
        // for the first case and from the end of the loop for the later ones.
        m_grid.kind = c.definitionKind;
        c.setUp(m_grid);
        std::unique_ptr<DSAnalysisObjectInfoItem> item = made();
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->getValueGridInfo()->getKind(), c.infoKind);
        // The grid groups on m_region in every case, yet just the group and detail infos answer
        // for it. The cross-tab, OLAP and base infos are expected to say no with the same
        // condition present.
        EXPECT_TRUE(item->hasStringGroup() == (c.infoKind == DSValueGridInfoItemBase::GroupKind
                                                  || c.infoKind == DSValueGridInfoItemBase::DetailKind));
        // The sentinel behind the item proves that load stops exactly where store did; reading too
        // little or too much would miss it.
        const Bytes bytes = written([&](CSRecordArchive& a) {
            const uint32_t status = item->store(a);
            return status ? status : reporttest::writeSentinel(a);
        });
        DSAnalysisObjectInfoItem loaded;
        auto archive = reader(bytes);
        ASSERT_EQ(loaded.load(*archive), Status::Ok);
        reporttest::expectSentinel(*archive);
        // The pointers are equal, so the record leads to the live object in the catalog and not to
        // a copy.
        EXPECT_EQ(loaded.getAnalysisObject(), &m_object);
        EXPECT_EQ(loaded.getAreaPair(), m_object.getAreaPair());
        EXPECT_EQ(loaded.getValueGridInfo()->getKind(), c.infoKind);
        EXPECT_EQ(loaded.hasStringGroup(), item->hasStringGroup());
        // What was read back describes the same grid: unchanged.
        bool grouping = true;
        // Both answers start as true, so finding them false below proves that hasChanged writes
        // them and does not merely leave them alone.
        bool values = true;
        loaded.hasChanged(RDFieldDefinitionList(), grouping, values);
        EXPECT_FALSE(grouping);
        EXPECT_FALSE(values);
        // Besides clearing the case's settings, this drops the grid's pointer to crossTab, which
        // does not outlive the test, while m_grid does.
        m_grid.reset(DSValueGridDefinition::GroupKind, m_region, m_total);
    }
    // crossTab is local to this test and the catalogs are members of the fixture, so its address
    // is taken out before it is destroyed.
    m_catalog.crossTabs.clear();
    m_objects.crossTabs.clear();
}

// The info is made first and the edit follows, so hasChanged compares the earlier state with the
// later one. Wherever the table expects a change of grouping it expects a change of values as
// well; the reverse does not hold. A changed top N, for instance, answers false for grouping and
// true for values, while another first grouping field answers true for both.
TEST_F(AnalysisObjectInfoTest, EditsOfTheObjectOrItsGridAreChangesOfGroupingOrValues)
{
    // Made so that the report has a group section for the object to move to in the second case.
    RDGroupAreaPair* group = addGroup();
    struct Case {
        const char* what;
        uint32_t kind;
        std::function<void()> edit;
        bool grouping;
        bool values;
    };
    const Case cases[] = {
        {"nothing", DSValueGridDefinition::GroupKind, [] {}, false, false},
        {"moved to another section", DSValueGridDefinition::GroupKind,
            [&] { m_object.section = m_report.definition->getSection(RDAreaPairCode::GroupKind, 0, 0, true); }, true,
            true},
        {"another definition kind", DSValueGridDefinition::GroupKind, [&] { m_object.definitionKind = 2; }, true,
            true},
        {"another first grouping field", DSValueGridDefinition::GroupKind,
            [&] { m_grid.conditions[0].setConditionField(m_amount); }, true, true},
        {"a grouping's top N", DSValueGridDefinition::GroupKind,
            [&] { m_grid.conditions[0].setGroupSortOptions(3, 1, 1); }, false, true},
        {"one summary less", DSValueGridDefinition::GroupKind, [&] { m_grid.summaries.clear(); }, false, true},
        {"a regrouping asked for", DSValueGridDefinition::GroupKind, [&] { m_grid.regroup = true; }, false, true},
        {"a detail value", DSValueGridDefinition::DetailKind, [&] { m_grid.detailValues = {4}; }, false, true},
        {"a detail sort field", DSValueGridDefinition::DetailKind,
            [&] { ASSERT_TRUE(m_grid.sorts.add(new RDSortField(m_amount, 0))); }, false, true},
        {"the detail field", DSValueGridDefinition::DetailKind, [&] { m_grid.detailField = m_region; }, false, true},
        {"an OLAP value", DSValueGridDefinition::OlapKind, [&] { m_grid.firstValue = 8; }, false, true},
        {"an OLAP layout", DSValueGridDefinition::OlapKind, [&] { m_grid.layoutChanged = true; }, true, true},
    };
    (void)group;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The section and the definition kind belong to the object and not to the grid, so
        // m_grid.reset leaves them alone. They are put back here, before the info is made, or the
        // moved object of one case would be the starting point of the next.
        m_object.section = detail();
        m_object.definitionKind = 1;
        m_grid.reset(c.kind, m_region, m_total);
        std::unique_ptr<DSAnalysisObjectInfoItem> item = made();
        ASSERT_NE(item, nullptr);
        c.edit();
        bool grouping = false;
        bool values = false;
        item->hasChanged(RDFieldDefinitionList(), grouping, values);
        EXPECT_EQ(grouping, c.grouping);
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(AnalysisObjectInfoTest, AnObjectInNoSectionCannotBeDescribed)
{
    // Without a section there is no area pair either. Creation is refused with NotSupported and
    // the out parameter stays null, so the caller has nothing to free.
    m_object.section = nullptr;
    DSAnalysisObjectInfoItem* item = nullptr;
    EXPECT_EQ(DSAnalysisObjectInfoItem::create(&m_object, item), Status::NotSupported);
    EXPECT_EQ(item, nullptr);
}

// A single print-time input is enough to rule out computing while reading, wherever it enters: as
// the detail field, as the field a summary sums, or as the field of a grouping. The formulas made
// with 2 are the print-time ones; the one made with 1 is evaluated while reading and does no harm.
TEST_F(AnalysisObjectInfoTest, ADetailGridWithPrintTimeInputsCannotBeComputedWhileReading)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool whileReading;
    };
    const Case cases[] = {
        {"plain fields", [] {}, true},
        {"a print-time detail field", [&] { m_grid.detailField = formula(u"Late", 2); }, false},
        {"a while-reading detail field", [&] { m_grid.detailField = formula(u"Early", 1); }, true},
        {"a summary of a print-time formula",
            [&] { m_grid.summaries = {addSummary(formula(u"Printed", 2), m_report.definition->getReportAreaPair())}; },
            false},
        {"a grouping on a print-time formula",
            [&] { m_grid.conditions[0].setConditionField(formula(u"Grouped", 2)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_grid.reset(DSValueGridDefinition::DetailKind, m_region, m_total);
        c.setUp();
        std::unique_ptr<DSAnalysisObjectInfoItem> item = made();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getValueGridInfo()->canComputeWhileReading(), c.whileReading);
    }
}

// One info made before the loop serves all cases, unlike the other change tests. Each case edits
// the live grid or cross-tab, and the end of the loop takes the edit back.
TEST_F(AnalysisObjectInfoTest, ACrossTabGridFollowsItsCrossTabAndSummary)
{
    FakeCrossTab crossTab;
    crossTab.section = detail();
    crossTab.columns.emplace_back(m_amount, 0, RDGroupOptions::Ascending);
    m_grid.kind = DSValueGridDefinition::CrossTabKind;
    m_grid.crossTab = &crossTab;
    // The grid has one summary, so 0 is the one index that exists and 4 lies past the end.
    // Creating the info writes the corrected index back into the definition.
    m_grid.current = 4;
    std::unique_ptr<DSAnalysisObjectInfoItem> item = made();
    ASSERT_NE(item, nullptr);
    // A summary index past the cross-tab's summaries became the first.
    EXPECT_EQ(m_grid.current, 0);
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool grouping;
        bool values;
    };
    // The info was taken with option 0. Setting it to 2 changes a higher bit and counts for the
    // values alone; setting it to 1 changes the lowest bit and counts for the grouping too. Losing
    // the cross-tab altogether counts as both.
    const Case cases[] = {
        {"nothing", [] {}, false, false},
        {"the option's upper bit", [&] { m_grid.gridOption = 2; }, false, true},
        {"the option's lowest bit", [&] { m_grid.gridOption = 1; }, true, true},
        {"a column grouping", [&] { crossTab.columns[0].setConditionField(m_region); }, true, true},
        {"no cross-tab", [&] { m_grid.crossTab = nullptr; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        bool grouping = false;
        bool values = false;
        item->hasChanged(RDFieldDefinitionList(), grouping, values);
        EXPECT_EQ(grouping, c.grouping);
        EXPECT_EQ(values, c.values);
        // Puts back the three things a case may have touched, so the next one again differs from
        // the info by its own edit alone.
        m_grid.gridOption = 0;
        m_grid.crossTab = &crossTab;
        crossTab.columns[0].setConditionField(m_amount);
    }
}

TEST_F(AnalysisObjectInfoTest, DamagedAnalysisObjectRecordsAreRefused)
{
    struct Case {
        const char* what;
        uint16_t pairIndex;
        uint32_t gridKind;
        uint32_t layers;
    };
    // Each row has one thing wrong and the other fields acceptable, so the refusal can be put down
    // to it. A single layer is a modest count; the last row is refused because the object it would
    // belong to cannot be found.
    const Case cases[] = {
        {"an area pair past the list", 500, 1, 0},
        {"an unknown grid kind", 0, 9, 0},
        {"more layers than a map holds", 0, 1, 100000},
        {"layers of an object not found", 0, 1, 1},
    };
    // With the catalog empty no record can find its object, which the last case depends on.
    m_objects.objects.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = written([&](CSRecordArchive& a) {
            // Once a step fails its status is carried through and nothing more is written, so
            // written sees the first failure.
            uint32_t status = a.beginRecord(DSAnalysisObjectInfoItem::RecordTag, 0x0701, 1);
            status = status ? status : a.writeWord(0xFFFF);
            status = status ? status : a.writeShort(0);
            status = status ? status : a.writePackedWord(1U);
            status = status ? status : a.writeWord(0);
            status = status ? status : a.writeWord(0);
            status = status ? status : a.writeWord(c.pairIndex);
            status = status ? status : a.writePackedWord(c.gridKind);
            status = status ? status : a.writeDword(c.layers);
            return status ? status : a.endRecord();
        });
        DSAnalysisObjectInfoItem loaded;
        auto archive = reader(bytes);
        EXPECT_EQ(loaded.load(*archive), Status::InvalidTlvRecord);
    }
}

// The first check takes the object in, the edit follows, and the second check compares. A change
// of grouping leads to resetGrouping alone although hasChanged reports the values as changed too,
// so the expected counts are 1 and 0, not 1 and 1. The flag stays down if a reset is enough, and
// goes up if the object reports a change itself or has no usable data.
TEST_F(AnalysisObjectInfoTest, TheCheckComparesFirstPassObjectsWithTheirInfos)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool flag;
        int32_t groupingResets;
        int32_t valueResets;
    };
    const Case cases[] = {
        {"nothing", [] {}, false, 0, 0},
        {"another first grouping", [&] { m_grid.conditions[0].setConditionField(m_amount); }, false, 1, 0},
        {"a summary less", [&] { m_grid.summaries.clear(); }, false, 0, 1},
        {"a summary less, the object reporting a change",
            [&] {
                m_grid.summaries.clear();
                m_object.changed = true;
            },
            true, 0, 1},
        {"a summary less, the object without usable data",
            [&] {
                m_grid.summaries.clear();
                m_object.usableData = false;
            },
            true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state has no infos and no flags, so each case starts by taking the object in for
        // the first time.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        m_grid.reset(DSValueGridDefinition::GroupKind, m_region, m_total);
        m_object.changed = false;
        m_object.usableData = true;
        DSStateChange change;
        ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, false), Status::Ok);
        ASSERT_EQ(m_state->getAnalysisObjectInfo().getSize(), 1);
        // Cleared after the first check, so the counts below belong to the second one.
        m_object.groupingResets = m_object.valueResets = m_object.replacements = 0;
        c.edit();
        ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, false), Status::Ok);
        EXPECT_EQ(m_state->getChangeFlags().firstPassAnalysisObjectChanged != 0, c.flag);
        EXPECT_EQ(m_object.groupingResets, c.groupingResets);
        EXPECT_EQ(m_object.valueResets, c.valueResets);
        // A changed object gets a new info and is told so.
        EXPECT_EQ(m_object.replacements, c.groupingResets + c.valueResets);
        // Still one info: the new one takes the place of the old and is not added beside it.
        ASSERT_EQ(m_state->getAnalysisObjectInfo().getSize(), 1);
    }
}

// There is no earlier info to compare with here, so a single check is enough: lacking data alone
// raises the flag. The change is reported twice, in the state's own flags and in the DSStateChange
// passed in, and both have to agree.
TEST_F(AnalysisObjectInfoTest, ANewFirstPassObjectWithoutDataCountsAsChanged)
{
    m_object.usableData = false;
    DSStateChange change;
    ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, false), Status::Ok);
    EXPECT_EQ(m_state->getChangeFlags().firstPassAnalysisObjectChanged, 1);
    EXPECT_EQ(change.get(DSStateChange::FirstPassAnalysisObject), 1);
}

} // namespace
