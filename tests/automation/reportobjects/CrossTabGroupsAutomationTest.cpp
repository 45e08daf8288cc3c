// The row and column groupings of a cross-tab as a host reaches them: added
// on fields, counted, handed out by position, changed and deleted, checked
// on the cross-tab's definition and what the document heard.
#include "analysis/crosstab/RDCrossTabRow.h"
#include "automation/reportobjects/RDCrossTabObjectProxy.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/com/SafeArray.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"
#include "typelib/Lumora/ICrossTabGroup.h"
#include "typelib/Lumora/ICrossTabGroups.h"
#include "typelib/Lumora/IFieldDefinition.h"

namespace {

// The row collection is fetched once and used by the tests through addRow and rowCount, while
// rowOptions looks at the same groupings in the model. The host's positions and the model's
// indexes agree because the model keeps the grand total at index 0, and the host's positions begin
// at 1.
class CrossTabGroupsAutomationTest : public AnalysisObjectsFixture {
protected:
    void SetUp() override
    {
        AnalysisObjectsFixture::SetUp();
        crossTab = addCrossTab(model);
        ASSERT_TRUE(crossTab);
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        ICrossTabGroups* rows = nullptr;
        ASSERT_EQ(crossTab->get_RowGroups(&rows), S_OK);
        // Takes over the getter's reference for the whole test. The collection shows rows added
        // later, so it need not be fetched again.
        rowGroups = ComPtr<ICrossTabGroups>::adopt(rows);
    }

    ComPtr<ICrossTabGroup> addRow(const char16_t* field, HRESULT expected = S_OK)
    {
        AnalysisVariant name(field);
        ICrossTabGroup* added = nullptr;
        EXPECT_EQ(rowGroups->Add(name.get(), &added), expected) << CString(field).ToUtf8();
        // A refused Add leaves `added` null and so gives an empty pointer, which lets a test check
        // a refusal with `expected` and the result together.
        return ComPtr<ICrossTabGroup>::adopt(added);
    }
    LONG rowCount()
    {
        LONG count = -1;
        // Counts what a host sees, without the grand total. In a cross-tab with one grouping this
        // is 1 while the model's getRowCount gives 2.
        EXPECT_EQ(rowGroups->get_Count(&count), S_OK);
        return count;
    }
    const RDGroupOptions& rowOptions(int32_t index) const
    {
        // `index` counts the grand total as 0, so the host's grouping 1 is index 1. The cast is
        // unchecked, and the row must exist.
        return static_cast<RDCrossTabRow*>(model->getRow(index))->getCrossTabCondition()->getOptions();
    }
    // A 2 x n array of strings, names first.
    static SAFEARRAY* groupsArray(const std::vector<std::pair<const char16_t*, const char16_t*>>& pairs)
    {
        // The first dimension picks the name (0) or the formula (1), the second the pair; both
        // start at 0. With North and South, North's formula is at [1, 0] and South's name at [0,
        // 1].
        const SAFEARRAYBOUND bounds[2] = {{2, 0}, {static_cast<ULONG>(pairs.size()), 0}};
        SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
        for (size_t i = 0; i < pairs.size(); ++i) {
            const LONG nameAt[2] = {0, static_cast<LONG>(i)};
            const LONG formulaAt[2] = {1, static_cast<LONG>(i)};
            BSTR name = SysAllocString(pairs[i].first);
            BSTR formula = SysAllocString(pairs[i].second);
            // SafeArrayPutElement stores a copy of the string, so both originals are freed below.
            EXPECT_EQ(SafeArrayPutElement(array, nameAt, name), S_OK);
            EXPECT_EQ(SafeArrayPutElement(array, formulaAt, formula), S_OK);
            SysFreeString(name);
            SysFreeString(formula);
        }
        // The caller owns the array. The tests put it in a VARIANT, and VariantClear destroys it
        // with its strings.
        return array;
    }

    RDCrossTabObject* model = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    ComPtr<ICrossTabObject> crossTab;
    ComPtr<ICrossTabGroups> rowGroups;
};

TEST_F(CrossTabGroupsAutomationTest, AStringFieldBecomesTheFirstGroupingAfterTheGrandTotal)
{
    ASSERT_EQ(model->getRowCount(), 1) << "a new cross-tab has its grand totals";
    EXPECT_EQ(rowCount(), 0);
    // Clears what the set-up left, so the modified flag and the lost history below come from the
    // Add alone.
    settle();
    ComPtr<ICrossTabGroup> group = addRow(u"{Orders.Region}");
    ASSERT_TRUE(group);
    EXPECT_EQ(rowCount(), 1);
    ASSERT_EQ(model->getRowCount(), 2);
    EXPECT_EQ(rowOptions(1).getConditionField(), region);
    EXPECT_EQ(rowOptions(0).getConditionField(), nullptr) << "row 0 stays the grand total";
    EXPECT_TRUE(document->IsModified());
    EXPECT_FALSE(hasUndo()) << "an added grouping empties the history";
    IFieldDefinition* field = nullptr;
    ASSERT_EQ(group->get_Field(&field), S_OK);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(GetModelObject(field), static_cast<CSObjectWithProxy*>(region));
    field->Release();
    LONG columns = -1;
    ICrossTabGroups* made = nullptr;
    ASSERT_EQ(crossTab->get_ColumnGroups(&made), S_OK);
    // The temporary pointer takes over the reference and releases it at the end of the statement.
    ComPtr<ICrossTabGroups>::adopt(made)->get_Count(&columns);
    EXPECT_EQ(columns, 0) << "the columns have their own collection";
}

TEST_F(CrossTabGroupsAutomationTest, ACrossTabWithoutRowsGetsItsGrandTotalFirst)
{
    // Takes away the grand total, the only row of a new cross-tab, so that Add starts from no rows
    // at all.
    ASSERT_EQ(model->deleteRow(0), 0u);
    ASSERT_EQ(model->getRowCount(), 0);
    ComPtr<ICrossTabGroup> group = addRow(u"{Orders.Region}");
    ASSERT_TRUE(group);
    // A single Add makes two rows here, but the host's count rises only to 1, as the grand total
    // is not counted.
    ASSERT_EQ(model->getRowCount(), 2) << "the grand total, then the grouping";
    EXPECT_EQ(rowOptions(0).getConditionField(), nullptr);
    EXPECT_EQ(rowOptions(1).getConditionField(), region);
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(CrossTabGroupsAutomationTest, TheEnumeratorHandsOutEachGrouping)
{
    addField(u"City", RDFieldDefinitionInterface::StringType);
    ASSERT_TRUE(addRow(u"{Orders.Region}"));
    ASSERT_TRUE(addRow(u"{Orders.City}"));
    IUnknown* made = nullptr;
    ASSERT_EQ(rowGroups->get__NewEnum(&made), S_OK);
    const ComPtr<IUnknown> enumerable = ComPtr<IUnknown>::adopt(made);
    ComPtr<IEnumVARIANT> items;
    // get__NewEnum hands out a plain IUnknown, so the enumerator interface has to be asked for.
    ASSERT_EQ(enumerable->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(items.out())), S_OK);
    VARIANT got[3];
    for (VARIANT& item : got)
        VariantInit(&item);
    ULONG fetched = 0;
    // Asks for one more than there are. Next gives the two it has, reports 2 in `fetched` and
    // answers S_FALSE because fewer came than were asked for.
    EXPECT_EQ(items->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    std::vector<CString> names;
    for (ULONG i = 0; i < fetched; ++i) {
        ASSERT_EQ(got[i].vt, VT_DISPATCH);
        ICrossTabGroup* group = nullptr;
        ASSERT_EQ(got[i].pdispVal->QueryInterface(IID_ICrossTabGroup, reinterpret_cast<void**>(&group)), S_OK);
        IFieldDefinition* field = nullptr;
        ASSERT_EQ(group->get_Field(&field), S_OK);
        names.push_back(dynamic_cast<RDFieldDefinition*>(GetModelObject(field))->getShortName());
        field->Release();
        group->Release();
        // Releases the reference that the enumerator put in the variant; the one from
        // QueryInterface is released separately above.
        VariantClear(&got[i]);
    }
    // The groupings come in the order they were added.
    EXPECT_EQ(names, (std::vector<CString>{CString(u"Region"), CString(u"City")}));
}

TEST_F(CrossTabGroupsAutomationTest, FieldsThatCannotBeGroupedOnAreRefused)
{
    addField(u"Notes", RDFieldDefinitionInterface::PersistentMemoType);
    addField(u"Photo", RDFieldDefinitionInterface::BlobType);
    // Area holds strings just as Region does, and Region is accepted, so its value type cannot be
    // the reason for the refusal.
    auto* parameter = new RDPromptingVarFieldDefinition(fields, u"Area", 1, RDFieldDefinitionInterface::StringType);
    ASSERT_TRUE(fields->addField(parameter));
    for (const char16_t* refused : {u"{Orders.Notes}", u"{Orders.Photo}", u"{?Area}", u"{Orders.Missing}"})
        EXPECT_FALSE(addRow(refused, E_INVALIDARG)) << CString(refused).ToUtf8();
    // A number is no field name, and Add does not take it for a position either.
    AnalysisVariant number(7L);
    ICrossTabGroup* added = nullptr;
    EXPECT_EQ(rowGroups->Add(number.get(), &added), E_INVALIDARG);
    // The one row left is the grand total.
    EXPECT_EQ(model->getRowCount(), 1) << "nothing was added";
}

TEST_F(CrossTabGroupsAutomationTest, EachItemIsANewObjectForItsPosition)
{
    ASSERT_TRUE(addRow(u"{Orders.Region}"));
    ICrossTabGroup* first = nullptr;
    ICrossTabGroup* second = nullptr;
    ASSERT_EQ(rowGroups->get_Item(1, &first), S_OK);
    ASSERT_EQ(rowGroups->get_Item(1, &second), S_OK);
    // Every get_Item call makes a separate object, yet both read the same grouping. Their pointers
    // therefore cannot be used to tell whether two items are the same.
    EXPECT_NE(first, second);
    LMSortDirection a = lmSpecifiedOrder;
    LMSortDirection b = lmSpecifiedOrder;
    EXPECT_EQ(first->get_SortDirection(&a), S_OK);
    EXPECT_EQ(second->get_SortDirection(&b), S_OK);
    EXPECT_EQ(a, b);
    first->Release();
    second->Release();
    ICrossTabGroup* none = nullptr;
    // With one grouping, only position 1 is good. get_Item refuses 0 and 2, and Delete refuses 2
    // with the same code.
    EXPECT_EQ(rowGroups->get_Item(0, &none), DISP_E_BADINDEX);
    EXPECT_EQ(rowGroups->get_Item(2, &none), DISP_E_BADINDEX);
    EXPECT_EQ(rowGroups->Delete(2), DISP_E_BADINDEX);
}

TEST_F(CrossTabGroupsAutomationTest, TheConditionFollowsTheFieldsValueType)
{
    addField(u"Shipped", RDFieldDefinitionInterface::DateType);
    addField(u"Stamped", RDFieldDefinitionInterface::DateTimeType);
    addField(u"Paid", RDFieldDefinitionInterface::BooleanType);
    // `answer` is what the put returns and `read` what the condition is afterwards. The two are
    // separate because an accepted put need not change what is read.
    struct Case {
        const char16_t* field;
        LMGroupCondition put;
        HRESULT answer;
        LMGroupCondition read;
    };
    // A refused put leaves the starting condition: daily for the date, any value for the boolean.
    // The string field accepts by-hour with S_OK but still reads back as daily.
    const Case cases[] = {
        {u"{Orders.Shipped}", lmGCMonthly, S_OK, lmGCMonthly},
        {u"{Orders.Shipped}", lmGCByHour, E_INVALIDARG, lmGCDaily},
        {u"{Orders.Stamped}", lmGCByHour, S_OK, lmGCByHour},
        {u"{Orders.Stamped}", lmGCAnnually, S_OK, lmGCAnnually},
        {u"{Orders.Paid}", lmGCToNo, S_OK, lmGCToNo},
        {u"{Orders.Paid}", lmGCMonthly, E_INVALIDARG, lmGCAnyValue},
        {u"{Orders.Region}", lmGCByHour, S_OK, lmGCDaily},
    };
    for (const Case& c : cases) {
        ComPtr<ICrossTabGroup> group = addRow(c.field);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->put_Condition(c.put), c.answer) << CString(c.field).ToUtf8() << " " << c.put;
        // Starts at a value that no case expects, so a read that writes nothing fails the
        // comparison.
        LMGroupCondition read = static_cast<LMGroupCondition>(-1);
        ASSERT_EQ(group->get_Condition(&read), S_OK);
        EXPECT_EQ(read, c.read) << CString(c.field).ToUtf8() << " " << c.put;
        // The row just added is the last, so the count is its position. Deleting it brings the
        // cross-tab back to its grand total, and the next case can use the same field again.
        ASSERT_EQ(rowGroups->Delete(rowCount()), S_OK);
    }
}

TEST_F(CrossTabGroupsAutomationTest, OriginalOrderIsRefusedAndLeavingSpecifiedOrderDropsTheGroups)
{
    ComPtr<ICrossTabGroup> group = addRow(u"{Orders.Region}");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->put_SortDirection(lmOriginalOrder), E_INVALIDARG);
    // A number outside the accepted directions gets the same answer as original order does.
    EXPECT_EQ(group->put_SortDirection(static_cast<LMSortDirection>(4)), E_INVALIDARG);
    VARIANT groups;
    VariantInit(&groups);
    // The groups can be read only in specified order; in any other, the call gives a message
    // instead of an empty array.
    EXPECT_EQ(group->get_SpecifiedGroups(&groups), messageResult(31441)) << "not in specified order";
    ASSERT_EQ(group->put_SortDirection(lmSpecifiedOrder), S_OK);
    VARIANT given;
    VariantInit(&given);
    given.vt = VT_ARRAY | VT_BSTR;
    given.parray = groupsArray({{u"North", u"{Orders.Region} = \"N\""}, {u"South", u"{Orders.Region} = \"S\""}});
    ASSERT_EQ(group->put_SpecifiedGroups(&given), S_OK);
    // The array is destroyed before the ranges are checked, so the grouping must hold its own
    // copies of names and formulas.
    VariantClear(&given);
    ASSERT_NE(rowOptions(1).getValueRangeList(), nullptr);
    EXPECT_EQ(rowOptions(1).getValueRangeList()->getCount(), 2);
    ASSERT_EQ(group->put_SortDirection(lmAscendingOrder), S_OK);
    const RDValueRangeList* left = rowOptions(1).getValueRangeList();
    // Both a missing list and an empty one count as no groups.
    EXPECT_TRUE(!left || left->getCount() == 0);
    EXPECT_EQ(rowOptions(1).getSortDirection(), 0);
}

TEST_F(CrossTabGroupsAutomationTest, SpecifiedGroupsReadBackAsTheyWereGiven)
{
    ComPtr<ICrossTabGroup> group = addRow(u"{Orders.Region}");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->put_SortDirection(lmSpecifiedOrder), S_OK);
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(group->get_SpecifiedGroups(&read), S_OK);
    ASSERT_EQ(read.vt, VT_ARRAY | VT_BSTR);
    LONG upper = 0;
    ASSERT_EQ(SafeArrayGetUBound(read.parray, 2, &upper), S_OK);
    // An upper bound of -1 with a lower bound of 0 means no elements: 0 + 0 - 1.
    EXPECT_EQ(upper, -1) << "2 by 0 without groups";
    EXPECT_EQ(group->put_SpecifiedGroups(&read), E_INVALIDARG) << "an empty array is refused";
    // `read` is filled again further down, so the first array has to be freed before that.
    VariantClear(&read);
    VARIANT given;
    VariantInit(&given);
    given.vt = VT_ARRAY | VT_BSTR;
    given.parray = groupsArray({{u"North", u"{Orders.Region} = \"N\""}, {u"Skipped", u""}, {u"West", u"true"}});
    ASSERT_EQ(group->put_SpecifiedGroups(&given), S_OK);
    VariantClear(&given);
    ASSERT_EQ(group->get_SpecifiedGroups(&read), S_OK);
    // Given back by reference, as a variant of the array.
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_BYREF | VT_VARIANT;
    // The outer variant only points to `read` and owns nothing. `read` must therefore live through
    // the call, and it alone is cleared afterwards.
    byReference.pvarVal = &read;
    // A put replaces the groups and does not append to them: after two puts the list still has 2
    // ranges, not 4.
    ASSERT_EQ(group->put_SpecifiedGroups(&byReference), S_OK);
    VariantClear(&read);
    const RDValueRangeList* list = rowOptions(1).getValueRangeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2) << "the pair without a formula was skipped";
    // The model's ranges count from 0 and keep the order of the given pairs, so North is 0 and
    // West is 1.
    EXPECT_EQ(list->ranges.range(0)->name, CString(u"North"));
    EXPECT_EQ(list->ranges.range(0)->condition, CString(u"{Orders.Region} = \"N\""));
    EXPECT_EQ(list->ranges.range(1)->name, CString(u"West"));
    // Pairs that all lack a formula leave no groups.
    given.vt = VT_ARRAY | VT_BSTR;
    given.parray = groupsArray({{u"A", u""}, {u"B", u""}});
    // This put is accepted although no group remains, whereas the 2 by 0 array above was refused.
    ASSERT_EQ(group->put_SpecifiedGroups(&given), S_OK);
    VariantClear(&given);
    const RDValueRangeList* emptied = rowOptions(1).getValueRangeList();
    EXPECT_TRUE(!emptied || emptied->getCount() == 0);
}

TEST_F(CrossTabGroupsAutomationTest, AGroupingWhosePositionIsGoneAnswersEPointer)
{
    addField(u"City", RDFieldDefinitionInterface::StringType);
    ComPtr<ICrossTabGroup> first = addRow(u"{Orders.Region}");
    ComPtr<ICrossTabGroup> second = addRow(u"{Orders.City}");
    ASSERT_TRUE(first && second);
    // The view must hear nothing but the Delete, because the first hint is checked below.
    settle();
    // Removes Region, and City moves from position 2 to 1. Each grouping object keeps its position
    // and not its field, so `first` now means City and `second` means a position that no longer
    // exists.
    ASSERT_EQ(rowGroups->Delete(1), S_OK);
    EXPECT_FALSE(hasUndo()) << "a deleted grouping empties the history";
    ASSERT_FALSE(view.hints().empty());
    EXPECT_EQ(view.hints().front(), RDEditHints::ObjectContents) << "told before the change";
    EXPECT_EQ(rowCount(), 1);
    // The first object now addresses what moved into its position.
    IFieldDefinition* field = nullptr;
    ASSERT_EQ(first->get_Field(&field), S_OK);
    EXPECT_EQ(GetModelObject(field), static_cast<CSObjectWithProxy*>(fields->findDatabaseField(u"Orders", u"City")));
    EXPECT_EQ(rowOptions(1).getConditionField()->getShortName(), CString(u"City"));
    field->Release();
    LMSortDirection direction = lmAscendingOrder;
    LONG colour = 0;
    // Both reads and puts answer E_POINTER once the position is gone, and `second` itself can
    // still be called and released.
    EXPECT_EQ(second->get_SortDirection(&direction), E_POINTER);
    EXPECT_EQ(second->put_BackColor(0x00FF00), E_POINTER);
    EXPECT_EQ(second->get_BackColor(&colour), E_POINTER);
}

TEST_F(CrossTabGroupsAutomationTest, GroupingPutsNeedTheDesignAndStoreColoursAsGiven)
{
    ComPtr<ICrossTabGroup> group = addRow(u"{Orders.Region}");
    ASSERT_TRUE(group);
    settle();
    // The value has its top bit set and does not fit a positive LONG, hence the cast. The model
    // must hold the same 32 bits, unchanged.
    ASSERT_EQ(group->put_BackColor(static_cast<LONG>(0x80000005)), S_OK);
    EXPECT_EQ(model->getRow(1)->getColour(), 0x80000005u);
    // Compared before the next put, so the list shows that one colour change sends exactly one
    // hint.
    EXPECT_EQ(view.hints(), std::vector<int32_t>{RDEditHints::ObjectContents});
    ASSERT_EQ(group->put_EnableSuppressLabel(VARIANT_TRUE), S_OK);
    VARIANT_BOOL label = 0;
    ASSERT_EQ(group->get_EnableSuppressLabel(&label), S_OK);
    EXPECT_EQ(label, VARIANT_TRUE);
    // From here until leaveInstanceMode, changes to a grouping and to the collection are both
    // refused with E_ACCESSDENIED.
    reportHeader()->enterInstanceMode();
    EXPECT_EQ(group->put_EnableSuppressSubtotal(VARIANT_TRUE), E_ACCESSDENIED);
    EXPECT_EQ(group->put_BackColor(0), E_ACCESSDENIED);
    AnalysisVariant city(u"{Orders.Region}");
    ICrossTabGroup* added = nullptr;
    EXPECT_EQ(rowGroups->Add(city.get(), &added), E_ACCESSDENIED);
    EXPECT_EQ(rowGroups->Delete(1), E_ACCESSDENIED);
    reportHeader()->leaveInstanceMode();
    // -1 is VARIANT_TRUE, so the false read below must have been written by the getter. It shows
    // that the refused put stored nothing.
    VARIANT_BOOL subtotal = -1;
    ASSERT_EQ(group->get_EnableSuppressSubtotal(&subtotal), S_OK);
    EXPECT_EQ(subtotal, VARIANT_FALSE);
}

} // namespace
