// What the data source asks of the report state besides the check: placed
// values by field, the constant offsets it lays out, whether the selection
// can be evaluated on what it reads, the section words, the print-time
// formulas objects show, and the totaller info made by the installed
// provider.
#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/records/DSDataContext.h"
#include "data/state/DSCheckServices.h"
#include "data/state/DSStateChange.h"
#include "data/state/DSTotallerInfoProvider.h"
#include "report/fields/RDValueRange.h"
#include "report/formulas/FormulaVariableUse.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <map>

using namespace statetest;

namespace {

// Drives a report state through a small report and compares what it answers about placed values,
// constant offsets, the record selection, section words, print-time formulas and totaller infos.
// Several tests make formulas with the fixture, put them on the report with show() and let
// buildFieldLists() place them before they ask anything. The classes in between take the part of
// services the state calls: a totaller info provider, an analysis object catalog, check services
// and an evaluating context. Provider and catalog are installed globally, so the tests that use
// them take them out again at the end.
class ReportStateAccessTest : public ReportStateTest {};

// The item in the recurring list is the measure here: findOffset() has to answer the same offset
// and null index, so both ways of asking lead to one place in the record.
TEST_F(ReportStateAccessTest, PlacedValuesAreFoundByField)
{
    // The length of 1000 lies well past 512, so the width answered further down shows the cut and
    // not the declared length.
    RDFormulaFieldDefinition* text = formula(u"Text", 1, RDFieldDefinition::StringType, 1000);
    show(text);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    uint32_t offset = 0;
    uint32_t width = 0;
    uint16_t nullIndex = 0;
    ASSERT_EQ(m_state->findOffset(text, offset, width, nullIndex), Status::Ok);
    const DSFormulaFieldOffsetItem* item = m_state->getRecurringFormulas().findItem(text);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(offset, item->getRecordOffset());
    EXPECT_EQ(nullIndex, item->getValueIndex());
    // A recurring string stands in the record cut to 512 bytes.
    EXPECT_EQ(width, 512u);
    DSFieldOffsetItem* none = nullptr;
    // The region field has no place in this state's lists. The search answers status 29704 and
    // leaves the item pointer null, so a caller has to look at the status before using the item.
    EXPECT_EQ(m_state->findOffsetItem(m_region, none), 29704u);
    EXPECT_EQ(none, nullptr);
}

// Neither formula is shown by an object, yet buildFieldLists() gives both an item in the constant
// list. The offsets then come from outside, in a vector indexed by the value index of the items.
TEST_F(ReportStateAccessTest, TheDataSourceLaysOutTheConstantValues)
{
    RDFormulaFieldDefinition* first = formula(u"First", 0);
    RDFormulaFieldDefinition* second = formula(u"Second", 0);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    const DSFormulaFieldOffsetItem* firstItem = m_state->getConstantFormulas().findItem(first);
    const DSFormulaFieldOffsetItem* secondItem = m_state->getConstantFormulas().findItem(second);
    ASSERT_NE(firstItem, nullptr);
    ASSERT_NE(secondItem, nullptr);
    // Taken before the offsets are applied, because secondItem points at the state's own item and
    // would show a changed offset at once.
    const uint32_t secondBefore = secondItem->getRecordOffset();
    // Sized by the larger of the two value indexes plus one, so that both formulas have an entry.
    // With indexes 0 and 1 the vector holds two entries, both 0 at first.
    std::vector<uint32_t> offsets(std::max(firstItem->getValueIndex(), secondItem->getValueIndex()) + 1u, 0);
    offsets[firstItem->getValueIndex()] = 40;
    m_state->applyConstantOffsets(offsets, 99);
    EXPECT_EQ(firstItem->getRecordOffset(), 40u);
    // An entry of 0 keeps the offset.
    EXPECT_EQ(secondItem->getRecordOffset(), secondBefore);
    // The second argument becomes the length of the constant formulas as it is; 99 is not derived
    // from the offsets.
    EXPECT_EQ(m_state->getConstantFormulaLength(), 99u);
}

// The selection reaches the region field through another formula, so the state has to follow
// references to find what the selection reads. A state whose range reaches the details has the
// field at hand; one that stays above them needs it among its own database fields.
TEST_F(ReportStateAccessTest, TheSelectionNeedsItsFieldsAboveTheDetails)
{
    ASSERT_EQ(m_report.definition->createSelectionFormulas(), Status::Ok);
    auto* selection = dynamic_cast<RDFormulaFieldDefinition*>(const_cast<RDFieldDefinition*>(
        m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection)->asFieldDefinition()));
    RDFormulaFieldDefinition* through = formula(u"Through", 1);
    refer(through, {m_region});
    refer(selection, {through});
    struct Case {
        const char* what;
        bool reachesDetails;
        bool regionRead;
        bool available;
    };
    const Case cases[] = {
        {"a data source of the details", true, false, true},
        {"above the details, the field read", false, true, true},
        {"above the details, the field not read", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A state of its own for each case, so a database field added in one does not make the
        // selection available in the next.
        DSReportState state(m_report.definition);
        state.setGroupRange(0, 1, c.reachesDetails);
        if (c.regionRead) {
            ASSERT_TRUE(state.getDatabaseFields().add(new DSDataFieldOffsetItem(m_region, 0, 0)));
        }
        EXPECT_EQ(state.selectionFieldsAvailable(), c.available);
    }
}

// Hands out counted infos and remembers their uses.
class CountingProvider : public DSTotallerInfoProvider {
public:
    // The count goes up before an info is picked: the first call hands out infos[1], the second
    // infos[0], so two calls in a row give different infos. The use count starts at 1, which is
    // the use the caller receives and has to release.
    uint32_t create(RDReportDefinition*, uint16_t first, uint16_t last, CSObject*& outInfo) const override
    {
        ++made;
        lastRange = {first, last};
        outInfo = &infos[made % 2];
        uses[outInfo] = 1;
        return 0;
    }
    void addUse(CSObject* info) const override { ++uses[info]; }
    void releaseUse(CSObject* info) const override { --uses[info]; }
    // Compares pointers alone. While `changed` is null, an info that was really made counts as
    // unchanged.
    bool hasChanged(RDReportDefinition*, const CSObject* info) const override { return info == changed; }
    uint32_t createSummaryInfoList(RDReportDefinition*, const std::vector<RDFieldDefinition*>&,
        DSSummaryInfoList*& outList) const override
    {
        outList = nullptr;
        return 0;
    }
    void addListUse(DSSummaryInfoList*) const override {}
    void releaseListUse(DSSummaryInfoList*) const override {}

    // The interface declares its methods const, so what they record has to be mutable.
    mutable RDValueRangeList infos[2];
    mutable std::map<const CSObject*, int32_t> uses;
    mutable int32_t made = 0;
    mutable std::pair<uint16_t, uint16_t> lastRange;
    const CSObject* changed = nullptr;
};

// The second request must answer the same info without another call to create(). After that the
// use counts are followed through a replacement and through the end of the state.
TEST_F(ReportStateAccessTest, TheTotallerInfoIsMadeOnceAndCountedByUse)
{
    CountingProvider provider;
    SetTotallerInfoProvider(&provider);
    {
        // The state lives in an inner block: its destructor has to run before the counts are
        // compared, and while the provider it releases its use to is still installed.
        DSReportState state(m_report.definition);
        state.setGroupRange(1, 2, false);
        CSObject* info = nullptr;
        ASSERT_EQ(state.getTotallerInfo(info), Status::Ok);
        ASSERT_NE(info, nullptr);
        CSObject* again = nullptr;
        ASSERT_EQ(state.getTotallerInfo(again), Status::Ok);
        EXPECT_EQ(again, info);
        EXPECT_EQ(provider.made, 1);
        EXPECT_EQ(provider.lastRange, std::make_pair(uint16_t(1), uint16_t(2)));
        EXPECT_FALSE(state.isTotallerInfoChanged());
        provider.changed = info;
        EXPECT_TRUE(state.isTotallerInfoChanged());
        // Another info replaces it: the old use goes, the new one is taken.
        CSObject* other = &provider.infos[0] == info ? &provider.infos[1] : &provider.infos[0];
        // Stands for a use held by somebody else. setTotallerInfo() adds the state's own, which
        // makes 2, while the replaced info falls from 1 to 0. When the state ends, the new info is
        // back at 1.
        provider.uses[other] = 1;
        state.setTotallerInfo(other);
        EXPECT_EQ(provider.uses[info], 0);
        EXPECT_EQ(provider.uses[other], 2);
    }
    // The state gave its use back.
    for (const auto& [info, count] : provider.uses)
        EXPECT_LE(count, 1);
    // The provider is a local of this test, so the global pointer must not outlive it.
    SetTotallerInfoProvider(nullptr);
}

// A formula's use of a variable of a given scope.
class ScopedVariableUse : public FormulaVariableUse {
public:
    explicit ScopedVariableUse(uint32_t scope) : m_scope(scope) {}
    CString getName() const override { return u"x"; }
    uint32_t getScope() const override { return m_scope; }
    const CSObject* getVariable() const override { return nullptr; }
    void countFormulaAt(int32_t, bool) const override {}

private:
    uint32_t m_scope;
};

// The assigned flag is set to 1 in all three cases, so the scope of the referenced variable alone
// makes the difference: scopes 0 and 1 mark the section with word 1, scope 2 leaves it at 0.
TEST_F(ReportStateAccessTest, SectionsWhoseFormulasShareVariablesAreMarked)
{
    struct Case {
        const char* what;
        uint32_t scope;
        uint16_t word;
    };
    const Case cases[] = {
        {"a shared variable", 0, 1},
        {"a global variable", 1, 1},
        {"a local variable", 2, 0},
    };
    const char16_t* const names[] = {u"S0", u"S1", u"S2"};
    size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The report stays while the state is new, so no word from the case before is left in the
        // map.
        m_state = std::make_unique<DSReportState>(m_report.definition);
        RDFormulaFieldDefinition* shared = formula(names[made++], 2);
        shared->sharedOrGlobalVariableAssigned = 1;
        shared->setReferencedVariables({std::make_shared<ScopedVariableUse>(c.scope)});
        ShownFieldObject* object = show(shared);
        ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
        // The words come from the field lists, so the map is filled after buildFieldLists().
        ASSERT_EQ(m_state->fillSectionWordMap(), Status::Ok);
        EXPECT_EQ(m_state->getSectionWord(object->getSection()), c.word);
        // A section the state never met answers 0.
        EXPECT_EQ(m_state->getSectionWord(nullptr), 0);
        RDSection* section = object->getSection();
        // The object leaves its section before it is deleted; otherwise the section would keep a
        // dangling pointer, and the next case would find the old formula still shown.
        section->removeObject(object);
        delete object;
        shared->releaseUse();
    }
}

// Of the three shown formulas one qualifies. `shared` is left out because it assigns a shared or
// global variable, `reading` because it is made with 1 and not as a print-time formula with 2.
// `plain` is shown by two objects but listed once.
TEST_F(ReportStateAccessTest, ObjectsShowPrintTimeFormulasWithoutDependencies)
{
    RDFormulaFieldDefinition* plain = formula(u"Plain", 2);
    RDFormulaFieldDefinition* shared = formula(u"Shared", 2);
    shared->sharedOrGlobalVariableAssigned = 1;
    RDFormulaFieldDefinition* reading = formula(u"Reading", 1);
    show(plain);
    show(shared);
    show(reading);
    show(plain);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    ASSERT_EQ(m_state->collectObjectPrintTimeFormulas(), Status::Ok);
    const RDFieldDefinitionList& formulas = m_state->getGroupObjectPrintTimeFormulas();
    ASSERT_EQ(formulas.getSize(), 1);
    EXPECT_EQ(formulas.getAt(0), plain);
}

// Lists the report's OLAP grids by whether each has a first column
// dimension.
class OlapCatalog : public DSAnalysisObjectCatalog {
public:
    // The check of the grids needs the column dimensions and the chart answer; the other methods
    // return empty results.
    std::vector<DSCrossTabSource*> getCrossTabs(const RDReportDefinition*) const override { return {}; }
    std::vector<DSAnalysisObjectSource*> getAnalysisObjects(const RDReportDefinition*) const override { return {}; }
    int32_t getAnalysisObjectIndex(const RDReportDefinition*, const CSObject*) const override { return -1; }
    CSObject* getAnalysisObjectAt(const RDReportDefinition*, int32_t) const override { return nullptr; }
    std::vector<bool> getOlapGridColumnDimensions(const RDReportDefinition*) const override { return grids; }
    bool hasChartOrMap(const RDReportDefinition*) const override { return chartOrMap; }

    std::vector<bool> grids;
    bool chartOrMap = false;
};

class DiscardCounter : public DSCheckServices {
public:
    void discardGrids() override { ++discards; }
    int32_t discards = 0;
};

// The order of the grids counts: {true, false} answers changed, {false, true} does not. With a
// chart or map in the report the same {true, false} answers unchanged, and the grids are discarded
// once through the check services instead.
TEST_F(ReportStateAccessTest, OlapGridsThatLostTheirColumnDimensionAnswerChanged)
{
    struct Case {
        const char* what;
        std::vector<bool> grids;
        bool chartOrMap;
        bool changed;
        int32_t discards;
    };
    const Case cases[] = {
        {"no grid", {}, false, false, 0},
        {"a grid with a column dimension", {true}, false, false, 0},
        {"one with, then one without", {true, false}, false, true, 0},
        {"one without first", {false, true}, false, false, 0},
        {"one with, and a chart in a section", {true, false}, true, false, 1},
    };
    OlapCatalog catalog;
    SetAnalysisObjectCatalog(&catalog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSReportState state(m_report.definition);
        DiscardCounter services;
        state.setCheckServices(&services);
        catalog.grids = c.grids;
        catalog.chartOrMap = c.chartOrMap;
        // Starts as the opposite of the expected answer, so the test fails if the method leaves
        // the argument unwritten in any case.
        bool changed = !c.changed;
        state.checkOlapGridDimensions(changed);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(services.discards, c.discards);
    }
    SetAnalysisObjectCatalog(nullptr);
}

// Records the formulas it is asked to evaluate; fails on one.
class EvaluatingContext : public DSDataContextInterface {
public:
    DSRecord* getCurrentRecord() override { return nullptr; }
    DSRecord* getPreviousRecord() override { return nullptr; }
    bool isFirstRecord() const override { return true; }
    bool isLastRecord() const override { return true; }
    uint32_t readNextRecord() override { return 0; }
    DSRecordGroupMarks getGroupMarks() const override { return {}; }
    // The formula is recorded before the status is chosen, so a failing one appears in the list
    // too.
    uint32_t evaluateFormula(RDFieldDefinition* formula) override
    {
        evaluated.push_back(formula);
        return formula == failing ? Status::NotSupported : Status::Ok;
    }
    uint32_t openAtCurrentPosition(std::unique_ptr<DSDataContextInterface>&) override { return Status::NotSupported; }

    std::vector<const RDFieldDefinition*> evaluated;
    const RDFieldDefinition* failing = nullptr;
};

TEST_F(ReportStateAccessTest, ASectionEvaluatesItsPrintTimeFormulas)
{
    RDFormulaFieldDefinition* counter = formula(u"Counter", 2);
    counter->sharedOrGlobalVariableAssigned = 1;
    ShownFieldObject* object = show(counter);
    ASSERT_EQ(m_state->buildFieldLists(), Status::Ok);
    EvaluatingContext context;
    ASSERT_EQ(m_state->evaluateSectionFormulas(object->getSection(), context), Status::Ok);
    EXPECT_EQ(context.evaluated, std::vector<const RDFieldDefinition*>{counter});
    // A section without print-time formulas evaluates none.
    context.evaluated.clear();
    const RDSection* other = m_report.definition->getSections().section(0);
    // Makes sure that section 0 is not the one showing the counter; the empty list below would
    // otherwise prove nothing.
    ASSERT_NE(other, object->getSection());
    ASSERT_EQ(m_state->evaluateSectionFormulas(other, context), Status::Ok);
    EXPECT_TRUE(context.evaluated.empty());
    context.failing = counter;
    // The context refuses the counter this time, and the section passes a failure on as status
    // 29737 and does not answer Ok.
    EXPECT_EQ(m_state->evaluateSectionFormulas(object->getSection(), context), 29737u);
}

} // namespace
