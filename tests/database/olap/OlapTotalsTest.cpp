#include "database/olap/OlapHeadingFields.h"
#include "database/olap/OlapOrientations.h"
#include "database/olap/OlapTotals.h"
#include "tests/database/olap/OlapStandInFixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using olaptest::OlapStandInTest;

// A total as the target holds it: name, type, kind.
using TotalRow = std::tuple<std::u16string, LONG, LONG>;

class OlapTotalsTest : public OlapStandInTest {
protected:
    static ComPtr<IOlapOrientation> orientation(IOlapView* view, int index)
    {
        ComPtr<IOlapOrientation> result;
        EXPECT_EQ(GetOlapOrientation(view, index, result), 0u);
        return result;
    }
    static ComPtr<IOlapTotals> totals(IOlapView* view, int index)
    {
        ComPtr<IOlapTotals> result;
        EXPECT_EQ(orientation(view, index)->getTotals(result.out()), S_OK);
        return result;
    }
    // Filters and sort lists are reached through this second interface of the orientation object,
    // whereas totals come from the first.
    static ComPtr<IOlapOrientationState> state(IOlapView* view, int index)
    {
        return ComPtr<IOlapOrientationState>::query(orientation(view, index).get(), IID_IOlapOrientationState);
    }
    static void addTotal(IOlapView* view, int index, LONG kind)
    {
        // No expected row is named "Sum", so one that turns up in a target after a copy is a
        // leftover that should have been cleared.
        ComPtr<IOlapTotal> total;
        ASSERT_EQ(totals(view, index)->add(u"Sum", 1, kind, u"", 0, total.out()), S_OK);
    }
    static void filter(IOlapView* view, int index)
    {
        ComPtr<IOlapFilter> filter;
        ASSERT_EQ(state(view, index)->getFilter(filter.out()), S_OK);
        ASSERT_EQ(filter->addCondition(u"Country = 'France'"), S_OK);
    }
    // The flag decides whether the entry counts: CountUnflaggedSortEntries leaves out those added
    // with VARIANT_TRUE.
    static void sort(IOlapView* view, int index, VARIANT_BOOL flag)
    {
        ComPtr<IOlapSortList> sorts;
        ASSERT_EQ(state(view, index)->getSortList(sorts.out()), S_OK);
        ASSERT_EQ(sorts->add(u"Net Sales descending", flag), S_OK);
    }
    // Reads the totals in list order, so a comparison with the expected rows checks their order as
    // well.
    static std::vector<TotalRow> rowsOf(IOlapView* view, int index)
    {
        std::vector<TotalRow> rows;
        const ComPtr<IOlapTotals> list = totals(view, index);
        LONG count = 0;
        EXPECT_EQ(list->getCount(&count), S_OK);
        // The list is numbered from 1, and a VT_I4 key picks an entry by that number.
        for (LONG number = 1; number <= count; ++number) {
            VARIANT key;
            VariantInit(&key);
            key.vt = VT_I4;
            key.lVal = number;
            ComPtr<IOlapTotal> total;
            EXPECT_EQ(list->getItem(key, total.out()), S_OK);
            // The name and type come from the description interface, the kind from the total
            // itself.
            auto description = ComPtr<IOlapTotalDescription>::query(total.get(), IID_IOlapTotalDescription);
            BSTR name = nullptr;
            LONG type = 0;
            LONG kind = 0;
            EXPECT_EQ(description->getName(&name), S_OK);
            EXPECT_EQ(description->getType(&type), S_OK);
            EXPECT_EQ(total->getKind(&kind), S_OK);
            // The name is copied into the row before its BSTR is freed.
            rows.emplace_back(std::u16string(name, SysStringLen(name)), type, kind);
            SysFreeString(name);
        }
        return rows;
    }
};

TEST_F(OlapTotalsTest, ASourceWithoutTotalsClearsTheTarget)
{
    const ComPtr<IOlapView> source = cubeView();
    const ComPtr<IOlapView> target = cubeView();
    // Two row totals show that clearing does not stop after the first, and the column total that
    // both orientations are cleared.
    addTotal(target.get(), OlapRows, 2);
    addTotal(target.get(), OlapRows, 2);
    addTotal(target.get(), OlapColumns, 4);
    EXPECT_EQ(CopyOlapTotals(source.get(), target.get()), 0u);
    EXPECT_TRUE(rowsOf(target.get(), OlapRows).empty());
    EXPECT_TRUE(rowsOf(target.get(), OlapColumns).empty());
}

TEST_F(OlapTotalsTest, TotalsFollowTheTargetsFilterAndSortState)
{
    struct Case {
        const char* name;
        LONG sourceRowKind; // 0: none
        LONG sourceColumnKind;
        bool filterColumns;
        bool sortColumns;
        VARIANT_BOOL sortFlag;
        bool filterRows;
        std::vector<TotalRow> rows;
        std::vector<TotalRow> columns;
    };
    // The filter or sort on one orientation shapes the totals of the other. With filtered columns
    // a single row total becomes three of kind 2: displayed, excluded and overall. An unflagged
    // sort on the columns keeps one total but turns kind 4 into 2, while a flagged one changes
    // nothing.
    const Case cases[] = {
        {"kind 4 kept", 4, 0, false, false, VARIANT_FALSE, false, {{u"Total", 2, 4}}, {}},
        {"kind 2 kept", 2, 0, false, false, VARIANT_FALSE, false, {{u"Total", 2, 2}}, {}},
        {"columns filtered", 4, 0, true, false, VARIANT_FALSE, false,
            {{u"Total Displayed", 2, 2}, {u"Total Excluded", 3, 2}, {u"Total", 1, 2}}, {}},
        {"unflagged sort", 4, 0, false, true, VARIANT_FALSE, false, {{u"Total", 2, 2}}, {}},
        {"flagged sort only", 4, 0, false, true, VARIANT_TRUE, false, {{u"Total", 2, 4}}, {}},
        // Either orientation's kind 4 makes both kind 4; rows filtered split
        // the column totals.
        {"both", 2, 4, false, false, VARIANT_FALSE, true, {{u"Total", 2, 4}},
            {{u"Total Displayed", 2, 2}, {u"Total Excluded", 3, 2}, {u"Total", 1, 2}}},
    };
    for (const Case& c : cases) {
        const ComPtr<IOlapView> source = cubeView();
        const ComPtr<IOlapView> target = cubeView();
        if (c.sourceRowKind)
            addTotal(source.get(), OlapRows, c.sourceRowKind);
        if (c.sourceColumnKind)
            addTotal(source.get(), OlapColumns, c.sourceColumnKind);
        // Each target starts with an old total, so a matching result also proves that the copy
        // replaces and does not append.
        addTotal(target.get(), OlapRows, 2);
        if (c.filterColumns)
            filter(target.get(), OlapColumns);
        if (c.filterRows)
            filter(target.get(), OlapRows);
        if (c.sortColumns)
            sort(target.get(), OlapColumns, c.sortFlag);
        EXPECT_EQ(CopyOlapTotals(source.get(), target.get()), 0u) << c.name;
        EXPECT_EQ(rowsOf(target.get(), OlapRows), c.rows) << c.name;
        EXPECT_EQ(rowsOf(target.get(), OlapColumns), c.columns) << c.name;
    }
}

TEST_F(OlapTotalsTest, UnflaggedSortEntriesAreCounted)
{
    const ComPtr<IOlapView> view = cubeView();
    // Two unflagged entries surround a flagged one, so the count must be 2 of 3 and must not stop
    // at the flagged entry.
    sort(view.get(), OlapRows, VARIANT_FALSE);
    sort(view.get(), OlapRows, VARIANT_TRUE);
    sort(view.get(), OlapRows, VARIANT_FALSE);
    LONG count = -1;
    EXPECT_EQ(CountUnflaggedSortEntries(orientation(view.get(), OlapRows).get(), count), 0u);
    EXPECT_EQ(count, 2);
    // A null argument is answered with a status, and the error is cleared afterwards.
    EXPECT_EQ(GetFilterConditionCount(nullptr, count), 31779u);
    ClearCurrentError();
}

TEST_F(OlapTotalsTest, SpecialFieldsAreAddedOnce)
{
    const ComPtr<IOlapView> view = cubeView();
    auto owner = ComPtr<IOlapViewFields>::query(view.get(), IID_IOlapViewFields);
    ComPtr<IOlapFields> fields;
    ASSERT_EQ(owner->getFields(fields.out()), S_OK);
    // The number is the type the new field must get. A name that is not one of the three special
    // ones gets -1.
    const std::pair<const char16_t*, LONG> names[] = {
        {OlapSubtotalField, 12}, {OlapHeadingSortsField, 1}, {OlapHeadingFiltersField, 2}, {u"Other", -1}};
    for (const auto& [name, type] : names) {
        EXPECT_EQ(EnsureOlapField(view.get(), name), 0u);
        // The second call must find the field made by the first: eight calls in this loop leave
        // four fields.
        EXPECT_EQ(EnsureOlapField(view.get(), name), 0u);
        ComPtr<IOlapField> field;
        EXPECT_EQ(FindOlapField(fields.get(), name, field), 0u);
        ASSERT_TRUE(field);
        LONG made = 0;
        EXPECT_EQ(field->getType(&made), S_OK);
        EXPECT_EQ(made, type);
    }
    LONG count = 0;
    EXPECT_EQ(fields->getCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    ComPtr<IOlapField> missing;
    // Finding nothing is still a success, so callers have to test the pointer and not only the
    // status.
    EXPECT_EQ(FindOlapField(fields.get(), u"nq_sdk_subtotal_field", missing), 0u);
    EXPECT_FALSE(missing);
    EXPECT_EQ(ApplyOlapFields(view.get()), 0u);
    // One ApplyOlapFields call gives a count of 1, so the calls that added the fields applied
    // nothing themselves.
    EXPECT_EQ(fields->getApplyCount(&count), S_OK);
    EXPECT_EQ(count, 1);
}

class OlapHeadingTextsTest : public OlapStandInTest {
protected:
    ComPtr<IOlapHeading> heading()
    {
        ComPtr<IOlapHeading> made;
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapHeading, CLSCTX_INPROC_SERVER, IID_IOlapHeading,
                      reinterpret_cast<void**>(made.out())),
            S_OK);
        return made;
    }
    static void addText(IOlapHeading* heading, const char16_t* field, const char16_t* text)
    {
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        // The VARIANT owns the string from here on, and VariantClear frees it.
        value.bstrVal = SysAllocString(text);
        EXPECT_EQ(heading->addValue(field, value), S_OK);
        VariantClear(&value);
    }
};

TEST_F(OlapHeadingTextsTest, FilterText)
{
    // A heading with values for other fields only is no error: the old text is emptied and no
    // error is set.
    const ComPtr<IOlapHeading> plain = heading();
    addText(plain.get(), u"Other", u"x");
    CString text(u"old");
    EXPECT_EQ(GetHeadingFilterText(plain.get(), text), 0u);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(GetCurrentError());

    const ComPtr<IOlapHeading> filtered = heading();
    addText(filtered.get(), OlapHeadingFiltersField, u"Top 5 of Country");
    // With two values under the filter field, the text is that of the first one added.
    addText(filtered.get(), OlapHeadingFiltersField, u"second");
    EXPECT_EQ(GetHeadingFilterText(filtered.get(), text), 0u);
    EXPECT_EQ(text, CString(u"Top 5 of Country"));
    EXPECT_EQ(GetHeadingFilterText(nullptr, text), 31789u);
    ClearCurrentError();
}

TEST_F(OlapHeadingTextsTest, SortText)
{
    const ComPtr<IOlapHeading> sorted = heading();
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    // Sort texts travel as objects, not strings, hence VT_UNKNOWN. VariantClear releases the
    // pointer, so no separate Release is needed.
    value.punkVal = CreateOlapSortDescription(u"Net Sales, descending");
    ASSERT_TRUE(value.punkVal);
    EXPECT_EQ(sorted->addValue(OlapHeadingSortsField, value), S_OK);
    VariantClear(&value);
    CString text;
    EXPECT_EQ(GetHeadingSortText(sorted.get(), text), 0u);
    EXPECT_EQ(text, CString(u"Net Sales, descending"));

    const ComPtr<IOlapHeading> none = heading();
    // The text still holds the previous result, so this shows that a heading without sorts empties
    // it.
    EXPECT_EQ(GetHeadingSortText(none.get(), text), 0u);
    EXPECT_TRUE(text.IsEmpty());

    const ComPtr<IOlapHeading> wrong = heading();
    // A string where the sort field needs an object is reported as 31790 and is not taken as the
    // text.
    addText(wrong.get(), OlapHeadingSortsField, u"not an object");
    EXPECT_EQ(GetHeadingSortText(wrong.get(), text), 31790u);
    ClearCurrentError();
}

} // namespace
