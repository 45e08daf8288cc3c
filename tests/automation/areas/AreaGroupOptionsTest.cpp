// The group members of an area's automation object, called as a script
// host calls them: by name through IDispatch, with the results checked on
// the report's group options, group sort fields and views.
#include "automation/areas/RDAreaProxy.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/com/SafeArray.h"
#include "report/fields/RDSortField.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/areas/AreasAutomationFixture.h"

namespace {

// Drives the group members of an area by name, through GetIDsOfNames and Invoke, and compares the
// outcome with the report's own state. SetUp builds two groups and five Orders fields;
// `dispatchOf` turns a short name such as GH1 into an IDispatch, and `invoke` carries the puts,
// gets and method calls made on it. A successful put is checked by `expectGroupChange`, which
// compares the whole list of hints heard, so the view's list has to be empty before the put. The
// modified flag and the lost undo step are not reset between puts, so checks that nothing was
// touched come before the first success.
constexpr LCID AreaGroupLocale = 0x409;

// Builds the failure code for a message of the string table: the id is moved up by 0x200 and
// placed in the low 16 bits under 0x80040000. Id 31411 is 0x7AB3, which becomes 0x7CB3 and so
// 0x80047CB3. The moved id must stay below 0x10000, or it would run into the facility bits.
constexpr HRESULT AreaGroupStringError(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

// A report object showing a field, as a placed summary is found.
class AreaGroupFieldObject final : public RDReportObject {
public:
    AreaGroupFieldObject(RDSection* section, RDFieldDefinitionInterface* field)
        : RDReportObject(section), m_field(field)
    {
    }
    bool isFieldObject() const override { return true; }
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }

private:
    // Borrowed: this class neither adds a hold nor gives one back.
    RDFieldDefinitionInterface* m_field;
};

class AreaGroupOptionsTest : public AreasAutomationFixture {
protected:
    void SetUp() override
    {
        // Two groups, so that one can have a summary while the other has none.
        initialise(2);
        fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        // Stops here when the manager is of another class, since `addField` would go through the
        // null pointer. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_NE(fields, nullptr);
        orderDate = addField(u"OrderDate", RDFieldDefinitionInterface::DateType);
        paid = addField(u"Paid", RDFieldDefinitionInterface::BooleanType);
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        id = addField(u"Id", RDFieldDefinitionInterface::NumberType);
        parentId = addField(u"ParentId", RDFieldDefinitionInterface::NumberType);
        // Whatever the view heard during the setup must not count as a change made by the test.
        view.changes.clear();
    }

    RDDatabaseFieldDefinition* addField(const char16_t* name, int32_t valueType)
    {
        auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", name, valueType);
        EXPECT_TRUE(fields->addField(static_cast<RDFieldDefinition*>(field)));
        // Each field gets the same extra hold, which keeps the hold counts of two fields
        // comparable; the hierarchy test relies on this.
        field->addHold();
        return field;
    }

    // Counts from 0 while the short names count from 1: `group(0)` is the pair behind GH1 and GF1.
    RDGroupAreaPair* group(int32_t index) const { return definition->getGroupAreaPair(index); }

    // The group `index` grouped on `field`.
    void groupOn(int32_t index, RDFieldDefinitionInterface* field)
    {
        // Works on a copy of the current options and puts it back whole, so the group's other
        // options are kept. This bypasses the automation object; clear `view.changes` afterwards
        // before checking a put.
        RDGroupOptions options(group(index)->getGroupOptions());
        options.setConditionField(field);
        group(index)->setGroupOptions(options);
    }

    // A sum of the amount-like field placed in the header of group `index`.
    RDSummaryFieldDefinition* placeSummary(int32_t index)
    {
        RDSummaryFieldDefinition* summary = nullptr;
        EXPECT_EQ(fields->createSummaryField(group(index), id, 0, nullptr, 0, summary, 0, 0, 0), Status::Ok);
        // The header's first section is enough even for a test that goes through the footer, as
        // GH1 and GF1 speak for the same group.
        RDSection* header = group(index)->getHeaderArea()->getSection(0);
        header->addObject(new AreaGroupFieldObject(header, summary));
        return summary;
    }

    ComPtr<IDispatch> dispatchOf(const char16_t* shortName)
    {
        ComPtr<IArea> found = area(shortName);
        // QueryInterface hands over a reference of its own, so the pointer is adopted without
        // adding another and outlives `found`.
        IDispatch* dispatch = nullptr;
        EXPECT_EQ(found->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        return ComPtr<IDispatch>::adopt(dispatch);
    }

    // Calls member `name` with `flags`; the arguments in script order.
    static HRESULT invoke(IDispatch* object, const char16_t* name, WORD flags, std::vector<VARIANT> arguments,
        VARIANT* result)
    {
        // GetIDsOfNames takes writable text, hence the copy, which must live until the lookup is
        // done.
        std::u16string member(name);
        LPOLESTR names[] = {member.data()};
        DISPID dispid = 0;
        if (HRESULT found = object->GetIDsOfNames(GUID_NULL, names, 1, AreaGroupLocale, &dispid); FAILED(found))
            return found;
        // IDispatch expects the arguments last to first. The copy is shallow: both vectors point
        // at the same strings and arrays.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        // A property put has to name its value argument DISPID_PROPERTYPUT; gets and method calls
        // pass no named argument.
        DISPID putId = DISPID_PROPERTYPUT;
        const bool put = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS parameters{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()),
            put ? 1u : 0u};
        // No exception record is asked for. The tests compare the returned HRESULT itself and read
        // the message from the thread's error information.
        const HRESULT called = object->Invoke(dispid, GUID_NULL, AreaGroupLocale, flags, &parameters, result, nullptr,
            nullptr);
        // Frees the strings and arrays once, through `reversed` only. A caller gives up the
        // VARIANTs it passes and must not clear them after the call.
        for (VARIANT& argument : reversed)
            VariantClear(&argument);
        return called;
    }

    static HRESULT put(IDispatch* object, const char16_t* name, VARIANT value)
    {
        return invoke(object, name, DISPATCH_PROPERTYPUT, {value}, nullptr);
    }
    static HRESULT putLong(IDispatch* object, const char16_t* name, LONG value)
    {
        return put(object, name, AreasIndex(value));
    }
    // A property read as a 32-bit number; `status` takes the HRESULT.
    static LONG getLong(IDispatch* object, const char16_t* name, HRESULT* status = nullptr)
    {
        VARIANT result;
        VariantInit(&result);
        const HRESULT called = invoke(object, name, DISPATCH_PROPERTYGET, {}, &result);
        if (status)
            *status = called;
        VARIANT number;
        VariantInit(&number);
        // The conversion accepts whichever numeric type the property returns. A failed call or
        // conversion gives -99, a value no test expects, so it cannot pass for a real reading.
        // `number` holds a plain integer and needs no clearing, unlike `result`, which may own an
        // array.
        const LONG value = SUCCEEDED(called) && SUCCEEDED(VariantChangeType(&number, &result, 0, VT_I4))
            ? number.lVal
            : -99;
        VariantClear(&result);
        return value;
    }
    static HRESULT call(IDispatch* object, const char16_t* name, VARIANT argument)
    {
        return invoke(object, name, DISPATCH_METHOD, {argument}, nullptr);
    }

    // The proxy's own notifications: the uses of fields the options take
    // and give back (1067, 1068) tell of themselves.
    void expectGroupChange(int32_t hint)
    {
        // Exactly one hint must remain after the filter, so a put that notifies twice fails as
        // surely as one that stays silent.
        std::vector<int32_t> heard;
        for (int32_t each : view.hints()) {
            if (each != 1067 && each != 1068)
                heard.push_back(each);
        }
        EXPECT_EQ(heard, std::vector<int32_t>{hint});
        // Once set, the flag stays set and the history stays empty, so from the second change in a
        // test onwards only the hint list proves that something new happened.
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
        // Readies the list for the next put in the same test.
        view.changes.clear();
    }

    RDFieldManager* fields = nullptr;
    RDDatabaseFieldDefinition* orderDate = nullptr;
    RDDatabaseFieldDefinition* paid = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    // Id and ParentId are both numbers, so they can form a hierarchy; Region, a string, is the
    // mismatch. Id is also the field that `placeSummary` sums.
    RDDatabaseFieldDefinition* id = nullptr;
    RDDatabaseFieldDefinition* parentId = nullptr;
};

struct AreaGroupConditionCase {
    const char* name;
    // Index into `byKind` of the test: 0 is the date, 1 the boolean, 2 the string.
    int32_t field;
    LONG requested;
    HRESULT result;
    // The condition expected after the put. In a refused row it is the value left by the row
    // before, so the rows cannot be reordered freely.
    LONG readBack;
};

// The rows share one group and build on each other. For the boolean field, 14 and then 8 are
// accepted, 4 is refused, and the property still reads 8.
TEST_F(AreaGroupOptionsTest, TheGroupConditionIsMappedByTheFieldsValueType)
{
    const AreaGroupConditionCase cases[] = {
        {"date monthly", 0, 4, S_OK, 4},
        {"date by second", 0, 15, AreaGroupStringError(RDAreaProxy::InvalidGroupConditionStatus), 4},
        {"boolean any value", 1, 14, S_OK, 14},
        {"boolean to yes", 1, 8, S_OK, 8},
        {"boolean monthly", 1, 4, AreaGroupStringError(RDAreaProxy::InvalidGroupConditionStatus), 8},
        {"string any value", 2, 14, S_OK, 14},
        {"string monthly", 2, 4, AreaGroupStringError(RDAreaProxy::InvalidGroupConditionStatus), 14},
    };
    RDFieldDefinitionInterface* byKind[] = {orderDate, paid, region};
    const ComPtr<IDispatch> header = dispatchOf(u"GH1");
    // No field has this index, so the first row always groups the report.
    int32_t grouped = -1;
    for (const AreaGroupConditionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Regroups only when the field changes, since a refused row must still find the condition
        // set by the row before it.
        if (grouped != test.field) {
            groupOn(0, byKind[test.field]);
            grouped = test.field;
        }
        view.changes.clear();
        EXPECT_EQ(putLong(header.get(), u"GroupCondition", test.requested), test.result);
        EXPECT_EQ(getLong(header.get(), u"GroupCondition"), test.readBack);
        // A refused put is judged by the silent view alone: an earlier row has already set the
        // modified flag and emptied the history, so `expectUntouched` would fail here.
        if (test.result == S_OK)
            expectGroupChange(RDAreaProxy::HintGroupOptions);
        else
            EXPECT_TRUE(view.changes.empty());
    }
}

TEST_F(AreaGroupOptionsTest, ASortDirectionOutsideTheFourIsRefusedAndTheCurrentOneChangesNothing)
{
    const ComPtr<IDispatch> header = dispatchOf(u"GH1");
    // The directions run from 0 to 3, which makes 4 the first value refused.
    EXPECT_EQ(putLong(header.get(), u"SortDirection", 4),
        AreaGroupStringError(RDAreaProxy::InvalidSortDirectionStatus));
    EXPECT_EQ(AreasErrorText(), "Invalid sort direction.");
    // A new group already has direction 0, so the put succeeds without a hint, a modified flag or
    // a lost undo step. This must precede the put of 1, which changes all three.
    EXPECT_EQ(putLong(header.get(), u"SortDirection", 0), S_OK);
    expectUntouched();
    EXPECT_EQ(putLong(header.get(), u"SortDirection", 1), S_OK);
    EXPECT_EQ(group(0)->getGroupOptions().getSortDirection(), RDGroupOptions::Descending);
    expectGroupChange(RDAreaProxy::HintGroupOptions);

    HRESULT status = S_OK;
    (void)getLong(dispatchOf(u"D").get(), u"SortDirection", &status);
    // The detail area belongs to no group, so the read itself fails.
    EXPECT_EQ(status, AreaGroupStringError(31411));
}

TEST_F(AreaGroupOptionsTest, TopNGroupsOfNoneTakeOneGroupAndTheFirstSummaryPlaced)
{
    RDSummaryFieldDefinition* summary = placeSummary(0);
    // The footer is used on purpose: the order belongs to the group, whichever of its two areas is
    // asked.
    const ComPtr<IDispatch> header = dispatchOf(u"GF1");
    EXPECT_EQ(getLong(header.get(), u"TopOrBottomNGroupSortOrder"), 0);
    EXPECT_EQ(putLong(header.get(), u"TopOrBottomNGroupSortOrder", 2), S_OK);
    EXPECT_EQ(getLong(header.get(), u"TopOrBottomNGroupSortOrder"), 2);
    // Nothing set this number; choosing top N raised it to one group.
    EXPECT_EQ(getLong(header.get(), u"NumberOfTopOrBottomNGroups"), 1);
    ASSERT_EQ(definition->getNGroupSortFields(), 1);
    EXPECT_EQ(definition->getGroupSortField(0)->getField(), summary);
    EXPECT_EQ(definition->getGroupSortField(0)->getDirection(), RDSortField::Descending);
    // The change is announced as one of the group sort fields, not of the group options as for
    // SortDirection.
    expectGroupChange(RDAreaProxy::HintGroupSortFields);

    // Bottom N replaces the group's entry rather than adding one.
    EXPECT_EQ(putLong(header.get(), u"TopOrBottomNGroupSortOrder", 3), S_OK);
    ASSERT_EQ(definition->getNGroupSortFields(), 1);
    EXPECT_EQ(definition->getGroupSortField(0)->getDirection(), RDSortField::Ascending);
    // 10 is answered as not implemented, while 4 below is refused as an invalid direction.
    EXPECT_EQ(putLong(header.get(), u"TopOrBottomNGroupSortOrder", 10), E_NOTIMPL);
    EXPECT_EQ(putLong(header.get(), u"TopOrBottomNGroupSortOrder", 4),
        AreaGroupStringError(RDAreaProxy::InvalidSortDirectionStatus));

    // The second group has no summary to order by.
    const ComPtr<IDispatch> inner = dispatchOf(u"GH2");
    EXPECT_EQ(putLong(inner.get(), u"TopOrBottomNGroupSortOrder", 2),
        AreaGroupStringError(RDAreaProxy::InvalidSummaryFieldStatus));
    EXPECT_EQ(AreasErrorText(), "Error in File %1s:\nInvalid summary field.");
    // All sorted without an entry or a sort field to take changes nothing.
    EXPECT_EQ(putLong(inner.get(), u"TopOrBottomNGroupSortOrder", 1), S_OK);
    // The put of 1 was accepted but left no entry, so the order still reads 0.
    EXPECT_EQ(getLong(inner.get(), u"TopOrBottomNGroupSortOrder"), 0);
}

TEST_F(AreaGroupOptionsTest, AParentFieldNeedsAnInstanceFieldOfItsValueTypeFirst)
{
    const ComPtr<IDispatch> header = dispatchOf(u"GH1");
    EXPECT_EQ(call(header.get(), u"SetParentIDField", AreasName(u"{Orders.ParentId}")),
        AreaGroupStringError(RDAreaProxy::InstanceFieldFirstStatus));
    EXPECT_EQ(AreasErrorText(), "You have to set instance ID field before setting parent ID field.");
    HRESULT status = S_OK;
    (void)getLong(header.get(), u"InstanceIDField", &status);
    // Reading an instance field that was never set is an error of its own, not an empty result.
    EXPECT_EQ(status, AreaGroupStringError(RDAreaProxy::HierarchyFieldNotSetStatus));

    // An unknown field name and an argument that is not text fail alike.
    EXPECT_EQ(call(header.get(), u"SetInstanceIDField", AreasName(u"{Orders.Nowhere}")), E_INVALIDARG);
    EXPECT_EQ(call(header.get(), u"SetInstanceIDField", AreasIndex(3)), E_INVALIDARG);
    // Asserted, because the parent field steps below need the instance field in place.
    ASSERT_EQ(call(header.get(), u"SetInstanceIDField", AreasName(u"{Orders.Id}")), S_OK);
    EXPECT_EQ(group(0)->getGroupOptions().getInstanceField(), id);
    // Region is a string and Id a number, so the types differ.
    EXPECT_EQ(call(header.get(), u"SetParentIDField", AreasName(u"{Orders.Region}")),
        AreaGroupStringError(RDAreaProxy::ParentFieldTypeStatus));
    ASSERT_EQ(call(header.get(), u"SetParentIDField", AreasName(u"{Orders.ParentId}")), S_OK);
    EXPECT_EQ(group(0)->getGroupOptions().getParentField(), parentId);
    // The lookups' holds were given back.
    EXPECT_EQ(parentId->getHoldCount(), id->getHoldCount());
}

// The columns of a 2 x n array: first and second text of each group.
SAFEARRAY* AreaGroupTexts(const std::vector<std::pair<const char16_t*, const char16_t*>>& columns, ULONG rows = 2)
{
    // Each bound is an element count and a lower bound; rows are the first dimension, columns the
    // second.
    const SAFEARRAYBOUND bounds[2] = {{rows, 0}, {static_cast<ULONG>(columns.size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    for (LONG j = 0; j < static_cast<LONG>(columns.size()); ++j) {
        const char16_t* texts[2] = {columns[j].first, columns[j].second};
        // Stops at two because each column has only two texts. With `rows` 1 just the first text
        // is stored, which gives the malformed array one test needs.
        for (LONG i = 0; i < static_cast<LONG>(rows) && i < 2; ++i) {
            const LONG indexes[2] = {i, j};
            BSTR text = SysAllocString(texts[i]);
            // The array stores its own copy of the string, so the local one is freed right after.
            EXPECT_EQ(SafeArrayPutElement(array, indexes, text), S_OK);
            SysFreeString(text);
        }
    }
    return array;
}

// Wraps the array without copying it. The VARIANT owns it from here, and clearing the VARIANT
// destroys the array.
VARIANT AreaGroupArray(SAFEARRAY* array)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = array;
    return value;
}

TEST_F(AreaGroupOptionsTest, SpecifiedGroupsSkipAColumnWithoutSecondText)
{
    groupOn(0, region);
    const ComPtr<IDispatch> header = dispatchOf(u"GH1");
    HRESULT status = S_OK;
    (void)getLong(header.get(), u"SpecifiedGroups", &status);
    // The groups can be read only once the direction is 3, the specified order, which is put next.
    EXPECT_EQ(status, AreaGroupStringError(RDAreaProxy::NotSpecifiedOrderStatus));
    ASSERT_EQ(putLong(header.get(), u"SortDirection", 3), S_OK);

    EXPECT_EQ(put(header.get(), u"SpecifiedGroups", AreaGroupArray(AreaGroupTexts({{u"a", u"x"}}, 1))),
        E_INVALIDARG);
    ASSERT_EQ(put(header.get(), u"SpecifiedGroups",
                  AreaGroupArray(AreaGroupTexts({{u"North", u"{Orders.Region} = \"N\""}, {u"Empty", u""},
                      {u"South", u"{Orders.Region} = \"S\""}}))),
        S_OK);
    const RDValueRangeList* list = group(0)->getGroupOptions().getValueRangeList();
    ASSERT_NE(list, nullptr);
    // Three columns went in; the one with an empty second text was dropped, so South moves from
    // index 2 to 1.
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_EQ(static_cast<const RDValueRange*>(list->ranges.getAt(1))->name, CString(u"South"));

    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(invoke(header.get(), u"SpecifiedGroups", DISPATCH_PROPERTYGET, {}, &read), S_OK);
    ASSERT_EQ(read.vt, VT_ARRAY | VT_BSTR);
    LONG upper[2] = {};
    // Dimensions count from 1 here. An upper bound of 1 in both means two rows and two columns,
    // matching the two groups kept.
    EXPECT_EQ(SafeArrayGetUBound(read.parray, 1, &upper[0]), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(read.parray, 2, &upper[1]), S_OK);
    EXPECT_EQ(upper[0], 1);
    EXPECT_EQ(upper[1], 1);
    // Row 0, column 1: the first text, the name, of the second group.
    const LONG indexes[2] = {0, 1};
    BSTR name = nullptr;
    // The element comes back as a copy, which the test frees apart from the array.
    ASSERT_EQ(SafeArrayGetElement(read.parray, indexes, &name), S_OK);
    EXPECT_EQ(CString(name), CString(u"South"));
    SysFreeString(name);
    VariantClear(&read);
}

} // namespace
