// A cross-tab as a host reaches it: its grid options with the changes the
// views hear, its condition formulas and the designer's questions.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/grid/RDGridStyle.h"
#include "automation/reportobjects/RDCrossTabObjectProxy.h"
#include "report/editing/RDEditHints.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"
#include "typelib/Lumora/ICrossTabGroup.h"
#include "typelib/Lumora/ICrossTabGroups.h"
#include "typelib/Lumora/IDCrossTabObject.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"

namespace {

// The views' changes with the object a contents record names.
class CrossTabContentsView final : public CView {
public:
    // The cast yields null both for a missing record and for a record of another type, so a null
    // object means that no contents record came with the hint.
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        const auto* contents = dynamic_cast<RDChangeObjectContentsData*>(record);
        heard.push_back({static_cast<int32_t>(hint), contents ? contents->getObject() : nullptr});
    }
    struct Heard {
        int32_t hint;
        // Compared by address and never followed, so an entry may outlive the object it names.
        const RDReportObject* contentsOf;
    };
    // Grows until a test clears it. A test that counts changes has to clear it after its own
    // preparations.
    std::vector<Heard> heard;
};

class CrossTabObjectAutomationTest : public AnalysisObjectsFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the document used below is its work. The view is attached
        // once the cross-tab exists, then the list is emptied, so a test starts with no change
        // recorded from the set-up.
        AnalysisObjectsFixture::SetUp();
        crossTab = addCrossTab(model);
        ASSERT_TRUE(crossTab);
        document->AddView(&contents);
        settle();
        contents.heard.clear();
    }
    // The document holds the address of a member of this fixture, so the view is taken off before
    // the fixture is destroyed.
    void TearDown() override { document->RemoveView(&contents); }

    // A plain pointer to the object behind the automation interface. Two tests delete it
    // themselves; crossTab stays valid as an interface after that, but model must not be used
    // again.
    RDCrossTabObject* model = nullptr;
    ComPtr<ICrossTabObject> crossTab;
    CrossTabContentsView contents;
};

TEST_F(CrossTabObjectAutomationTest, EachGridOptionIsAnnouncedWithItsOwnHint)
{
    using Put = HRESULT (ICrossTabObject::*)(VARIANT_BOOL);
    using Get = HRESULT (ICrossTabObject::*)(VARIANT_BOOL*);
    // Holding the getter and setter as member pointers lets one loop body run for all options
    // while still calling through the COM interface.
    struct Case {
        const char* name;
        Get get;
        Put put;
        int32_t hint;
        // True when the change must carry a contents record naming this cross-tab; false when the
        // recorded object must be null.
        bool record;
    };
    // The expected answers fall into three groups: the two display options share 1035 without a
    // record, the five suppress and keep options send ObjectContents with one, and the row labels
    // send the font colour hint without one.
    const Case cases[] = {
        {"ShowGrid", &ICrossTabObject::get_EnableShowGrid, &ICrossTabObject::put_EnableShowGrid, 1035, false},
        {"ShowCellMargins", &ICrossTabObject::get_EnableShowCellMargins, &ICrossTabObject::put_EnableShowCellMargins,
            1035, false},
        {"SuppressEmptyRows", &ICrossTabObject::get_EnableSuppressEmptyRows,
            &ICrossTabObject::put_EnableSuppressEmptyRows, RDEditHints::ObjectContents, true},
        {"SuppressEmptyColumns", &ICrossTabObject::get_EnableSuppressEmptyColumns,
            &ICrossTabObject::put_EnableSuppressEmptyColumns, RDEditHints::ObjectContents, true},
        {"KeepColumnsTogether", &ICrossTabObject::get_EnableKeepColumnsTogether,
            &ICrossTabObject::put_EnableKeepColumnsTogether, RDEditHints::ObjectContents, true},
        {"SuppressRowGrandTotals", &ICrossTabObject::get_EnableSuppressRowGrandTotals,
            &ICrossTabObject::put_EnableSuppressRowGrandTotals, RDEditHints::ObjectContents, true},
        {"SuppressColumnGrandTotals", &ICrossTabObject::get_EnableSuppressColumnGrandTotals,
            &ICrossTabObject::put_EnableSuppressColumnGrandTotals, RDEditHints::ObjectContents, true},
        {"RepeatRowLabels", &ICrossTabObject::get_EnableRepeatRowLabels, &ICrossTabObject::put_EnableRepeatRowLabels,
            RDEditHints::FieldFontColour, false},
    };
    for (const Case& c : cases) {
        // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a getter that leaves the
        // variable alone, or writes a C++ true, fails the check below.
        VARIANT_BOOL before = 1;
        ASSERT_EQ(((*crossTab).*c.get)(&before), S_OK) << c.name;
        ASSERT_TRUE(before == VARIANT_TRUE || before == VARIANT_FALSE) << c.name;
        // Repeated for each option so that changes from the round before are not counted in this
        // one.
        settle();
        contents.heard.clear();
        // Any non-zero value is true.
        ASSERT_EQ(((*crossTab).*c.put)(before ? VARIANT_FALSE : 2), S_OK) << c.name;
        VARIANT_BOOL after = 1;
        ASSERT_EQ(((*crossTab).*c.get)(&after), S_OK);
        // An option that began false was put as 2 and must read back as -1, not 2. One that began
        // true was put as 0 and must read 0.
        EXPECT_EQ(after, before ? VARIANT_FALSE : VARIANT_TRUE) << c.name;
        ASSERT_EQ(contents.heard.size(), 1u) << c.name;
        EXPECT_EQ(contents.heard[0].hint, c.hint) << c.name;
        EXPECT_EQ(contents.heard[0].contentsOf, c.record ? model : nullptr) << c.name;
        EXPECT_TRUE(document->IsModified()) << c.name;
        // A put by the host marks the document modified but leaves no undo step, unlike the
        // designer's commands.
        EXPECT_FALSE(hasUndo()) << c.name;
        // The value it has changes nothing.
        contents.heard.clear();
        // The value just read is put back, so the setter has to compare before it tells the views.
        ASSERT_EQ(((*crossTab).*c.put)(after), S_OK) << c.name;
        EXPECT_TRUE(contents.heard.empty()) << c.name;
    }
}

TEST_F(CrossTabObjectAutomationTest, AGrandTotalColourIsStoredAsGiven)
{
    // The high byte 0x80 marks a system colour, here index 5. LONG is signed, hence the cast here
    // and the cast back to unsigned when it is read.
    ASSERT_EQ(crossTab->put_RowGrandTotalColor(static_cast<LONG>(0x80000005)), S_OK);
    EXPECT_EQ(model->getRowGrandTotalColour(), 0x80000005u) << "no translation of the system colour";
    LONG read = 0;
    ASSERT_EQ(crossTab->get_RowGrandTotalColor(&read), S_OK);
    EXPECT_EQ(static_cast<uint32_t>(read), 0x80000005u);
    // Counted before the column colour is put, so the single entry belongs to the row colour
    // alone.
    ASSERT_EQ(contents.heard.size(), 1u);
    EXPECT_EQ(contents.heard[0].hint, RDEditHints::FieldFontColour);
    EXPECT_EQ(contents.heard[0].contentsOf, nullptr);
    ASSERT_EQ(crossTab->put_ColumnGrandTotalColor(0x00FF00), S_OK);
    EXPECT_EQ(model->getColumnGrandTotalColour(), 0x00FF00u);
    EXPECT_EQ(model->getRowGrandTotalColour(), 0x80000005u) << "the other grand total keeps its colour";
}

TEST_F(CrossTabObjectAutomationTest, TheSectionIsTestedBeforeTheValue)
{
    // Putting the value the option already has would change nothing in an open section, so a
    // refusal below can only come from the section test running first.
    VARIANT_BOOL current = 1;
    ASSERT_EQ(crossTab->get_EnableSuppressEmptyRows(&current), S_OK);
    reportHeader()->freezeInstanceValues();
    EXPECT_EQ(crossTab->put_EnableSuppressEmptyRows(current), E_ACCESSDENIED);
    reportHeader()->enterInstanceMode();
    EXPECT_EQ(crossTab->put_EnableSuppressEmptyRows(current), E_ACCESSDENIED) << "instance mode alone refuses it";
    // One call is enough to open the section again after both the freeze and the entry into
    // instance mode.
    reportHeader()->leaveInstanceMode();
    EXPECT_EQ(crossTab->put_EnableSuppressEmptyRows(current), S_OK);
    // Neither the two refusals nor the accepted but unchanged value reached the views.
    EXPECT_TRUE(contents.heard.empty());
}

TEST_F(CrossTabObjectAutomationTest, AVetoKeepsTheOptionButTheRowGrandTotalsTestTheSectionFirst)
{
    // S_FALSE is how a property sink refuses an edit. The setter still answers S_OK, so the host
    // learns of the veto only by reading the option back.
    SectionEditSink veto(S_FALSE);
    // Declared after the sink and therefore destroyed before it, so the sink is still alive when
    // the advice goes.
    const auto advice = adviseSectionSink(crossTab.get(), IID_IPropertyNotifySink, &veto);
    ASSERT_EQ(crossTab->put_EnableSuppressEmptyColumns(VARIANT_TRUE), S_OK);
    EXPECT_EQ(model->getStyle()->suppressEmptyColumns, 0);
    reportHeader()->freezeInstanceValues();
    // Emptied so that the list covers just the two puts below.
    veto.asked.clear();
    EXPECT_EQ(crossTab->put_EnableSuppressEmptyColumns(VARIANT_TRUE), S_OK) << "the sinks are asked first";
    EXPECT_EQ(crossTab->put_EnableSuppressRowGrandTotals(VARIANT_TRUE), E_ACCESSDENIED);
    // Two puts but one entry: the first asked the sink and stopped at its veto, the second was
    // turned away by the section without asking.
    EXPECT_EQ(veto.asked, std::vector<DISPID>{0x248});
    reportHeader()->leaveInstanceMode();
}

TEST_F(CrossTabObjectAutomationTest, TurningTheGridOffAndOnKeepsEachLinesSetting)
{
    RDGridStyle* style = model->getStyle();
    ASSERT_NE(style, nullptr);
    // Two lines are hidden to make the pattern uneven. A put that simply set all lines again would
    // pass on a uniform style but fails here.
    style->formattingOptions.setShown(3, false);
    style->formattingOptions.setShown(12, false);
    std::vector<bool> before;
    // The snapshot is taken while the grid is on, since with the grid off each of these twenty
    // entries reads as unset.
    for (int32_t n = 0; n < 20; ++n)
        before.push_back(style->isOptionEntrySet(n));
    ASSERT_EQ(crossTab->put_EnableShowGrid(VARIANT_FALSE), S_OK);
    for (int32_t n = 0; n < 20; ++n)
        EXPECT_FALSE(style->isOptionEntrySet(n)) << n;
    ASSERT_EQ(crossTab->put_EnableShowGrid(VARIANT_TRUE), S_OK);
    for (int32_t n = 0; n < 20; ++n)
        EXPECT_EQ(style->isOptionEntrySet(n), before[static_cast<size_t>(n)]) << n;
    // Proves that the comparison above had both values to restore: entry 3 was hidden, its
    // neighbour 4 was not.
    EXPECT_FALSE(before[3]);
    EXPECT_TRUE(before[4]);
}

TEST_F(CrossTabObjectAutomationTest, ConditionFormulasOfKeepTogetherAndCssClassAreRefused)
{
    struct Case {
        LONG type;
        HRESULT answer;
    };
    // Refused numbers lie between accepted ones, such as 61 between 60 and 62, so the check cannot
    // be reduced to a range.
    for (const Case& c : {Case{47, S_OK}, Case{60, S_OK}, Case{61, E_INVALIDARG}, Case{62, S_OK},
             Case{63, E_INVALIDARG}, Case{64, E_INVALIDARG}, Case{65, S_OK}, Case{67, S_OK},
             Case{68, E_INVALIDARG}}) {
        AnalysisVariant type(c.type);
        // The same text goes with each number, so the answer depends on the number alone.
        const AnalysisText formula(u"true");
        EXPECT_EQ(crossTab->put_ConditionFormula(type.get(), formula), c.answer) << c.type;
    }
    // Starts as a different kind, so a getter that writes nothing is noticed.
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(crossTab->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmCrossTabObject);
}

TEST_F(CrossTabObjectAutomationTest, TopNNeedsARowGroupingAndNoSpecifiedOrder)
{
    ComPtr<IDCrossTabObject> designer;
    ASSERT_EQ(crossTab->QueryInterface(IID_IDCrossTabObject, reinterpret_cast<void**>(designer.out())), S_OK);
    EXPECT_EQ(designer->canDoTopN(nullptr), E_POINTER);
    VARIANT_BOOL answer = 1;
    ASSERT_EQ(designer->canDoTopN(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE) << "without row groupings";
    // Made before the grouping is added, because Add names it by its table and field,
    // {Orders.Region}.
    addField(u"Region", RDFieldDefinitionInterface::StringType);
    ICrossTabGroups* rows = nullptr;
    ASSERT_EQ(crossTab->get_RowGroups(&rows), S_OK);
    // The getter hands its caller a reference; adopting it lets the ComPtr release it without a
    // call by hand.
    const ComPtr<ICrossTabGroups> rowGroups = ComPtr<ICrossTabGroups>::adopt(rows);
    AnalysisVariant region(u"{Orders.Region}");
    ICrossTabGroup* added = nullptr;
    ASSERT_EQ(rowGroups->Add(region.get(), &added), S_OK);
    const ComPtr<ICrossTabGroup> group = ComPtr<ICrossTabGroup>::adopt(added);
    ASSERT_EQ(designer->canDoTopN(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_TRUE);
    // The grouping is still there. Its sort direction alone turns the answer back to false.
    ASSERT_EQ(group->put_SortDirection(lmSpecifiedOrder), S_OK);
    ASSERT_EQ(designer->canDoTopN(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE) << "a grouping in specified order";
    // Both start with values that must be overwritten: a pointer that is no report object and must
    // never be called through, and a cell hit. A point far outside has to reset them to null and
    // nothing.
    IReportObject* hit = reinterpret_cast<IReportObject*>(this);
    LMGridObjectCursorHitType where = lmHitCell;
    ASSERT_EQ(designer->getCursorHitInfo(-50000, -50000, &hit, &where), S_OK);
    EXPECT_EQ(where, lmHitNothing);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(CrossTabObjectAutomationTest, ACrossTabWithoutCellsShowsItsCellMarginsAndTheSizeCannotBeSet)
{
    VARIANT_BOOL margins = 0;
    ASSERT_EQ(crossTab->get_EnableShowCellMargins(&margins), S_OK);
    EXPECT_EQ(margins, VARIANT_TRUE);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(crossTab->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // GetIDsOfNames takes a non-const string although it is input, hence the cast. The name must
    // resolve, so that the failure below comes from the put and not from an unknown member.
    LPOLESTR name = const_cast<LPOLESTR>(u"Width");
    DISPID width = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &width), S_OK);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 3000;
    // A property put through Invoke passes its value as an argument named DISPID_PROPERTYPUT: one
    // argument, one of them named.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&value, &named, 1, 1};
    EXPECT_NE(dispatch->Invoke(width, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr),
        S_OK);
    // The failure code is left open above, so the model is checked too: the width must not have
    // been taken.
    EXPECT_NE(model->getWidth(), 3000);
}

TEST_F(CrossTabObjectAutomationTest, AGroupingsCollectionOfADeletedCrossTabAnswersEPointer)
{
    // Fetched while the cross-tab lives, so that the collection is left pointing at a deleted
    // object's place.
    ICrossTabGroups* rows = nullptr;
    ASSERT_EQ(crossTab->get_RowGroups(&rows), S_OK);
    const ComPtr<ICrossTabGroups> rowGroups = ComPtr<ICrossTabGroups>::adopt(rows);
    // The section gives the object up before it is deleted, otherwise it would keep a pointer to
    // freed memory. The test owns the object in between.
    reportHeader()->removeObject(model);
    delete model;
    LONG count = -1;
    EXPECT_EQ(rowGroups->get_Count(&count), E_POINTER);
    ICrossTabGroup* item = nullptr;
    EXPECT_EQ(rowGroups->get_Item(1, &item), E_POINTER);
    VARIANT_BOOL grid = 0;
    // The cross-tab's own automation object outlives the model as well, and its getter and setter
    // answer as the collection does.
    EXPECT_EQ(crossTab->get_EnableShowGrid(&grid), E_POINTER);
    EXPECT_EQ(crossTab->put_EnableShowGrid(VARIANT_FALSE), E_POINTER);
}

TEST_F(CrossTabObjectAutomationTest, ItsSummaryFieldsCountTheCellsSummariesAndReadEmptyOnceTheCrossTabIsGone)
{
    IObjectSummaryFieldDefinitions* fields = nullptr;
    ASSERT_EQ(crossTab->get_SummaryFields(&fields), S_OK);
    ASSERT_NE(fields, nullptr);
    const ComPtr<IObjectSummaryFieldDefinitions> summaries = ComPtr<IObjectSummaryFieldDefinitions>::adopt(fields);
    LONG count = -1;
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, model->getCrossTabDefinition()->getSummaryCount());
    // Each request makes a collection of its own over the same summaries.
    IObjectSummaryFieldDefinitions* again = nullptr;
    ASSERT_EQ(crossTab->get_SummaryFields(&again), S_OK);
    // The first collection is still held by summaries, so its address cannot have been reused and
    // different pointers mean different collections.
    EXPECT_NE(again, fields);
    // Not adopted by a ComPtr, so this reference is released by hand.
    again->Release();
    EXPECT_EQ(crossTab->get_SummaryFields(nullptr), E_POINTER);
    reportHeader()->removeObject(model);
    delete model;
    // The collection outlives its cross-tab and reads empty.
    ASSERT_EQ(summaries->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // A stale non-null value shows that the failing getter clears its out parameter. Overwriting
    // the variable loses no reference, since summaries holds the collection.
    fields = reinterpret_cast<IObjectSummaryFieldDefinitions*>(crossTab.get());
    EXPECT_EQ(crossTab->get_SummaryFields(&fields), E_POINTER);
    EXPECT_EQ(fields, nullptr);
}

} // namespace
