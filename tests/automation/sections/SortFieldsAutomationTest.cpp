// The report's record and group sort fields as a script host reaches them:
// IReport's RecordSortFields and GroupSortFields called by name through
// IDispatch, the entries they hand out likewise, and the results checked on
// the definition's lists, the views, the modified flag and the history.
#include "automation/sections/CMSortFields.h"
#include "automation/sections/RDSortFieldProxy.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/RDPrintingProgress.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/automation/areas/AreasAutomationFixture.h"
#include "typelib/Lumora/ISortField.h"
#include "typelib/Lumora/ISortFields.h"

#include <memory>

namespace {

constexpr LCID SortFieldsLocale = 0x409;

// Builds a failure code in the interface-specific facility: 0x80040000 carries the failure bit and
// the facility, and the low 16 bits carry the id moved up by 0x200. An id of 5 gives 0x80040205.
// The parts are joined with a bitwise or, so id + 0x200 has to fit in 16 bits or it would run into
// the facility.
constexpr HRESULT SortFieldsStringError(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

// The variant gets a reference of its own, so the caller may let its pointer go at once, as
// happens with the temporary from report(). Whoever ends up with the variant must clear it. A null
// object still gives VT_DISPATCH, which is how the tests pass "no object" instead of an empty
// value.
VARIANT SortFieldsVariantOf(IDispatch* object)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    if (object)
        object->AddRef();
    return value;
}

// Reaches the sort fields as a late-bound client would. The helpers find a member by name and call
// it through invoke(), and the tests then compare the answer with the definition's lists, the
// hints recorded by the view and the document's modified flag. The view's record and the flag
// carry over from step to step within a test, so they are reset before a step is judged.
class SortFieldsAutomationTest : public AreasAutomationFixture {
protected:
    void SetUp() override
    {
        initialise(2);
        fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        // A fatal failure here keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(fields, nullptr);
        region = addField(u"Region", RDFieldDefinitionInterface::StringType);
        freight = addField(u"Freight", RDFieldDefinitionInterface::NumberType);
        // Adding fields may tell the view something, so its record is emptied to let a test see
        // just its own changes.
        view.changes.clear();
    }

    // The field is made against the same manager that then takes it. A refusal is recorded as a
    // failure, but the pointer is returned all the same.
    RDDatabaseFieldDefinition* addField(const char16_t* name, int32_t valueType)
    {
        auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", name, valueType);
        EXPECT_TRUE(fields->addField(static_cast<RDFieldDefinition*>(field)));
        field->addHold();
        return field;
    }

    // A sum of Freight over group `index`.
    RDSummaryFieldDefinition* summaryOf(int32_t index)
    {
        RDSummaryFieldDefinition* summary = nullptr;
        EXPECT_EQ(fields->createSummaryField(definition->getGroupAreaPair(index), freight, 0, nullptr, 0, summary, 0,
                      0, 0),
            Status::Ok);
        return summary;
    }

    ComPtr<IDispatch> report()
    {
        IDispatch* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IDispatch, reinterpret_cast<void**>(&face)), S_OK);
        // The query already counted a reference, so it is adopted and not counted again. The
        // caller's ComPtr gives it back.
        return ComPtr<IDispatch>::adopt(face);
    }

    // RecordSortFields (or GroupSortFields) read by name from the report.
    ComPtr<IDispatch> sortFields(bool recordSorts)
    {
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(invoke(report().get(), recordSorts ? u"RecordSortFields" : u"GroupSortFields",
                      DISPATCH_PROPERTYGET, {}, &result),
            S_OK);
        EXPECT_EQ(result.vt, VT_DISPATCH);
        return ComPtr<IDispatch>::adopt(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
    }

    // Item(index) of a collection; `status` takes the HRESULT.
    static ComPtr<IDispatch> item(IDispatch* collection, LONG index, HRESULT* status = nullptr)
    {
        VARIANT result;
        VariantInit(&result);
        const HRESULT called = invoke(collection, u"Item", DISPATCH_PROPERTYGET, {AreasIndex(index)}, &result);
        if (status)
            *status = called;
        return ComPtr<IDispatch>::adopt(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
    }

    // Gives the field variant away: invoke() clears it whether the call succeeds or not, so the
    // caller must not clear it or use it afterwards.
    static HRESULT add(IDispatch* collection, VARIANT field, LONG direction)
    {
        return invoke(collection, u"Add", DISPATCH_METHOD, {field, AreasIndex(direction)}, nullptr);
    }
    static HRESULT addNamed(IDispatch* collection, const char16_t* name, LONG direction)
    {
        return add(collection, AreasName(name), direction);
    }
    static HRESULT remove(IDispatch* collection, LONG index)
    {
        return invoke(collection, u"Delete", DISPATCH_METHOD, {AreasIndex(index)}, nullptr);
    }

    // Looks the name up, then calls the member, as a script host does for a late-bound call.
    // Arguments are listed in the order the member declares them. Both ways out clear them, so
    // ownership always passes in here. The result, when wanted, must come in initialised and
    // belongs to the caller.
    static HRESULT invoke(IDispatch* object, const char16_t* name, WORD flags, std::vector<VARIANT> arguments,
        VARIANT* result)
    {
        // GetIDsOfNames takes pointers to writable characters, so the constant name is copied into
        // a string that can supply one.
        std::u16string member(name);
        LPOLESTR names[] = {member.data()};
        DISPID dispid = 0;
        // An unknown name ends here without reaching Invoke, and the arguments still have to be
        // cleared because the caller has already given them up.
        if (HRESULT found = object->GetIDsOfNames(GUID_NULL, names, 1, SortFieldsLocale, &dispid); FAILED(found)) {
            for (VARIANT& argument : arguments)
                VariantClear(&argument);
            return found;
        }
        // DISPPARAMS holds its arguments last to first. For Add, {field, direction} becomes
        // direction at 0 and field at 1.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        // Automation requires the new value of a property put to be a named argument with the id
        // DISPID_PROPERTYPUT. Other calls pass no named arguments.
        DISPID putId = DISPID_PROPERTYPUT;
        const bool put = flags == DISPATCH_PROPERTYPUT;
        DISPPARAMS parameters{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()),
            put ? 1u : 0u};
        const HRESULT called = object->Invoke(dispid, GUID_NULL, SortFieldsLocale, flags, &parameters, result,
            nullptr, nullptr);
        // The reversed vector holds plain copies of the same variants, so clearing one of the two
        // vectors releases each reference once. Clearing both would release them twice.
        for (VARIANT& argument : reversed)
            VariantClear(&argument);
        return called;
    }

    // A property read as a 32-bit number; -99 when it fails.
    static LONG getLong(IDispatch* object, const char16_t* name, HRESULT* status = nullptr)
    {
        VARIANT result;
        VariantInit(&result);
        const HRESULT called = invoke(object, name, DISPATCH_PROPERTYGET, {}, &result);
        if (status)
            *status = called;
        VARIANT number;
        VariantInit(&number);
        // An answer that cannot be turned into a number also gives -99, though the call itself
        // succeeded. Callers that read an object property such as Parent therefore look at the
        // status alone. The number is VT_I4 and owns nothing, so just the result needs clearing.
        const LONG value = SUCCEEDED(called) && SUCCEEDED(VariantChangeType(&number, &result, 0, VT_I4))
            ? number.lVal
            : -99;
        VariantClear(&result);
        return value;
    }
    static HRESULT putLong(IDispatch* object, const char16_t* name, LONG value)
    {
        return invoke(object, name, DISPATCH_PROPERTYPUT, {AreasIndex(value)}, nullptr);
    }

    // What the views heard besides the uses of fields (1067, 1068), which
    // the fields tell of themselves; then forgotten.
    std::vector<int32_t> heardSortChanges()
    {
        std::vector<int32_t> heard;
        for (int32_t each : view.hints()) {
            if (each != 1067 && each != 1068)
                heard.push_back(each);
        }
        view.changes.clear();
        return heard;
    }
    // A sort-field change: modified, change 1022, the history kept.
    void expectSortChange()
    {
        EXPECT_EQ(heardSortChanges(), std::vector<int32_t>{RDSortFieldProxy::HintSortFieldsChanged});
        EXPECT_TRUE(document->IsModified());
        EXPECT_TRUE(hasUndo()) << "a sort-field change keeps the history";
        document->SetModifiedFlag(FALSE);
    }

    // The field's automation object, with a reference.
    static VARIANT objectOf(RDFieldDefinition* field)
    {
        IDispatch* dispatch = nullptr;
        EXPECT_EQ(field->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_DISPATCH;
        value.pdispVal = dispatch;
        return value;
    }

    // Plain pointers set in SetUp and not deleted by this class.
    RDFieldManager* fields = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    RDDatabaseFieldDefinition* freight = nullptr;
};

TEST_F(SortFieldsAutomationTest, AddAppendsToTheChosenListOnlyAndKeepsTheHistory)
{
    // Both collections are fetched before anything is added and asked for Count afterwards, so the
    // counts also show that a collection reads the current list and not a copy made when it was
    // handed out.
    const ComPtr<IDispatch> records = sortFields(true);
    const ComPtr<IDispatch> groups = sortFields(false);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    expectSortChange();
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Freight}", lmDescendingOrder), S_OK);
    expectSortChange();

    ASSERT_EQ(definition->getNRecordSortFields(), 2);
    EXPECT_EQ(definition->getRecordSortField(0)->getField(), region);
    EXPECT_EQ(definition->getRecordSortField(1)->getField(), freight);
    EXPECT_EQ(definition->getRecordSortField(1)->getDirection(), RDSortField::Descending);
    EXPECT_FALSE(definition->getRecordSortField(1)->isHeld()) << "the entry counts its field as a use";
    EXPECT_EQ(getLong(records.get(), u"Count"), 2);
    EXPECT_EQ(getLong(groups.get(), u"Count"), 0);
    EXPECT_EQ(definition->getNGroupSortFields(), 0);
    // Position 2 for the script is the entry the definition keeps at index 1, the descending one.
    EXPECT_EQ(getLong(item(records.get(), 2).get(), u"SortDirection"), lmDescendingOrder);
}

// One call of Add: which list, which field, which direction and the expected answer. The field is
// a selector and not a variant, because Add consumes its argument and each row needs one built
// just before its call.
struct SortFieldsAddCase {
    const char* name;
    bool recordSorts;
    // 0 a name not in the report, 1 Freight's name, 2 a number, 3 the group's summary, 4 Freight, 5 the
    // report (objects)
    int32_t field;
    LONG direction;
    HRESULT result;
};

TEST_F(SortFieldsAutomationTest, AddRefusesWhatNoListOfItsKindTakes)
{
    RDSummaryFieldDefinition* summary = summaryOf(0);
    // The rows refused for their direction use a field that a later row shows to be accepted in
    // the same list, so the direction alone explains the refusal. The rows that succeed come last
    // and leave their entries behind. The last two add Freight to the record list by name and then
    // as an object, so the same field may be there twice.
    const SortFieldsAddCase cases[] = {
        {"a name the report lacks", true, 0, 0, E_INVALIDARG},
        {"not a field at all", true, 2, 0, E_INVALIDARG},
        {"an object that is no field", true, 5, 0, E_INVALIDARG},
        {"a database field's object to sort groups", false, 4, 0,
            SortFieldsStringError(RDSortFieldProxy::InvalidSummaryFieldStatus)},
        {"in original order", true, 1, lmOriginalOrder, E_INVALIDARG},
        {"in specified order", true, 1, lmSpecifiedOrder, E_INVALIDARG},
        {"below ascending", true, 1, -1, E_INVALIDARG},
        {"a database field to sort groups", false, 1, 0,
            SortFieldsStringError(RDSortFieldProxy::InvalidSummaryFieldStatus)},
        {"a summary to sort groups by, in original order", false, 3, lmOriginalOrder, E_INVALIDARG},
        {"a summary to sort groups by", false, 3, lmDescendingOrder, S_OK},
        {"a summary to sort records by", true, 3, lmAscendingOrder, S_OK},
        {"the database field to sort records by", true, 1, lmAscendingOrder, S_OK},
        {"the database field's object to sort records by", true, 4, lmDescendingOrder, S_OK},
    };
    for (const SortFieldsAddCase& test : cases) {
        SCOPED_TRACE(test.name);
        const ComPtr<IDispatch> list = sortFields(test.recordSorts);
        // Accepted rows pile up, so the count is compared with its value just before the call. The
        // record list goes from 0 to 3 over the last three rows, while the group list gains one.
        const LONG before = getLong(list.get(), u"Count");
        VARIANT field = test.field == 0 ? AreasName(u"{Orders.Nowhere}")
            : test.field == 1           ? AreasName(u"{Orders.Freight}")
            : test.field == 2           ? AreasIndex(3)
            : test.field == 3           ? objectOf(summary)
            : test.field == 4           ? objectOf(freight)
                                        : SortFieldsVariantOf(report().get());
        // Error information belongs to the thread and outlives the call that set it. Without this,
        // the text left by the group-sort refusal would be read again in the next row, which
        // expects none.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(add(list.get(), field, test.direction), test.result);
        if (test.result == S_OK) {
            EXPECT_EQ(getLong(list.get(), u"Count"), before + 1);
            expectSortChange();
            continue;
        }
        EXPECT_EQ(getLong(list.get(), u"Count"), before);
        EXPECT_TRUE(heardSortChanges().empty());
        EXPECT_FALSE(document->IsModified());
        GUID guid = GUID_NULL;
        const std::string message = AreasErrorText(&guid);
        if (test.result == E_INVALIDARG) {
            EXPECT_EQ(message, "") << "E_INVALIDARG carries no error information";
        } else {
            EXPECT_EQ(message, "Error in File %1s:\nInvalid summary field.");
            // The GUID names the interface that reported the error: the collection for Add, the
            // entry when its Field is put.
            EXPECT_EQ(guid, IID_ISortFields);
        }
    }
}

TEST_F(SortFieldsAutomationTest, ItemAndDeleteTakePositionsFromOneToCount)
{
    const ComPtr<IDispatch> records = sortFields(true);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    view.changes.clear();
    document->SetModifiedFlag(FALSE);
    // With one entry in the list, 1 is the sole valid position: 0 and -1 lie below it and 2 lies
    // just past the end.
    for (LONG outside : {0, 2, -1}) {
        SCOPED_TRACE(outside);
        HRESULT status = S_OK;
        EXPECT_EQ(item(records.get(), outside, &status).get(), nullptr);
        EXPECT_EQ(status, DISP_E_BADINDEX);
        // Item and Delete refuse the same positions with different codes, so a script can tell
        // DISP_E_BADINDEX from E_INVALIDARG.
        EXPECT_EQ(remove(records.get(), outside), E_INVALIDARG);
    }
    EXPECT_TRUE(view.changes.empty());
    EXPECT_FALSE(document->IsModified());

    // The entry keeps its one object; the collection is new each time.
    const ComPtr<IDispatch> first = item(records.get(), 1);
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(item(sortFields(true).get(), 1).get(), first.get());
    // The first collection is still held here, so a different address really means a different
    // object and not reused memory.
    EXPECT_NE(sortFields(true).get(), records.get());

    EXPECT_EQ(remove(records.get(), 1), S_OK);
    expectSortChange();
    EXPECT_EQ(definition->getNRecordSortFields(), 0);
    // The held object outlives its entry and refuses every member.
    HRESULT status = S_OK;
    EXPECT_EQ(getLong(first.get(), u"SortDirection", &status), -99);
    EXPECT_EQ(status, E_POINTER);
    EXPECT_EQ(putLong(first.get(), u"SortDirection", lmDescendingOrder), E_POINTER);
    (void)getLong(first.get(), u"Parent", &status);
    EXPECT_EQ(status, E_POINTER);
    {
        // A direction put on a live entry gives E_ACCESSDENIED during printing. E_POINTER here
        // shows that the missing entry is checked before the printing state.
        const RDPrintingInProgress printing(*document);
        EXPECT_EQ(putLong(first.get(), u"SortDirection", lmAscendingOrder), E_POINTER) << "gone comes first";
    }
}

TEST_F(SortFieldsAutomationTest, ADirectionPutTakesAscendingOrDescendingAndAlwaysTells)
{
    const ComPtr<IDispatch> records = sortFields(true);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    view.changes.clear();
    document->SetModifiedFlag(FALSE);
    const ComPtr<IDispatch> entry = item(records.get(), 1);
    for (LONG refused : {2, 3, -1, 7}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(putLong(entry.get(), u"SortDirection", refused), E_INVALIDARG);
        // Read back through the script interface after each refusal, to show that the old
        // direction stayed.
        EXPECT_EQ(getLong(entry.get(), u"SortDirection"), lmAscendingOrder);
        EXPECT_TRUE(view.changes.empty());
        EXPECT_FALSE(document->IsModified());
    }
    EXPECT_EQ(putLong(entry.get(), u"SortDirection", lmDescendingOrder), S_OK);
    EXPECT_EQ(definition->getRecordSortField(0)->getDirection(), RDSortField::Descending);
    expectSortChange();
    // The same value again is still a change the views hear of.
    EXPECT_EQ(putLong(entry.get(), u"SortDirection", lmDescendingOrder), S_OK);
    expectSortChange();
}

TEST_F(SortFieldsAutomationTest, TheFieldIsAnObjectOfThisReportAndOfTheListsKind)
{
    RDSummaryFieldDefinition* summary = summaryOf(0);
    const ComPtr<IDispatch> records = sortFields(true);
    const ComPtr<IDispatch> groups = sortFields(false);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    // The group list needs a summary to start with, since a database field would be refused. The
    // group entry therefore sorts by the summary before the first row below.
    ASSERT_EQ(add(groups.get(), objectOf(summary), lmDescendingOrder), S_OK);
    const ComPtr<IDispatch> recordEntry = item(records.get(), 1);
    const ComPtr<IDispatch> groupEntry = item(groups.get(), 1);
    view.changes.clear();
    document->SetModifiedFlag(FALSE);

    // Another report's field would be saved under a name this one lacks.
    auto* other = new RDReportDocument;
    ASSERT_TRUE(other->OnNewDocument());
    auto* otherFields = dynamic_cast<RDFieldManager*>(other->getReportDefinition()->getFieldManager());
    // It has the same table, name and type as this report's Region, so a check by name would let
    // it through. The refusal has to come from the field belonging to another report.
    auto* foreign =
        new RDDatabaseFieldDefinition(otherFields, u"Orders", u"Region", RDFieldDefinitionInterface::StringType);
    ASSERT_TRUE(otherFields->addField(static_cast<RDFieldDefinition*>(foreign)));

    struct FieldPutCase {
        const char* name;
        IDispatch* entry;
        VARIANT field;
        HRESULT result;
        // What the entry sorts by after the put. For a refused put this is the field it had
        // before.
        RDFieldDefinitionInterface* sorted;
    };
    // The order of the rows matters, since the record entry keeps its field from row to row: it
    // stays on Region through three refusals, then moves to Freight and then to the summary. Each
    // variant holds a reference from the moment the table is built and is used up by the one call
    // in its row.
    FieldPutCase cases[] = {
        {"no object", recordEntry.get(), SortFieldsVariantOf(nullptr), E_INVALIDARG, region},
        {"the report, no field", recordEntry.get(), SortFieldsVariantOf(report().get()), E_INVALIDARG, region},
        {"another report's field", recordEntry.get(), objectOf(foreign), E_INVALIDARG, region},
        {"a database field for a group sort", groupEntry.get(), objectOf(freight),
            SortFieldsStringError(RDSortFieldProxy::InvalidSummaryFieldStatus), summary},
        {"a database field for a record sort", recordEntry.get(), objectOf(freight), S_OK, freight},
        {"a summary for a record sort", recordEntry.get(), objectOf(summary), S_OK, summary},
        {"the summary again for the group sort", groupEntry.get(), objectOf(summary), S_OK, summary},
    };
    for (FieldPutCase& test : cases) {
        SCOPED_TRACE(test.name);
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(invoke(test.entry, u"Field", DISPATCH_PROPERTYPUT, {test.field}, nullptr), test.result);
        // Each list has a single entry, so the object under test tells which list to look in and
        // index 0 is the entry.
        RDSortField* changed = test.entry == recordEntry.get() ? definition->getRecordSortField(0)
                                                               : definition->getGroupSortField(0);
        EXPECT_EQ(changed->getField(), test.sorted);
        if (test.result == S_OK) {
            expectSortChange();
            continue;
        }
        EXPECT_TRUE(heardSortChanges().empty());
        EXPECT_FALSE(document->IsModified());
        GUID guid = GUID_NULL;
        if (test.result != E_INVALIDARG) {
            EXPECT_EQ(AreasErrorText(&guid), "Error in File %1s:\nInvalid summary field.");
            EXPECT_EQ(guid, IID_ISortField);
        }
    }
    // Comes after the loop because the row with the foreign field still held a reference to that
    // field's object until its call cleared it.
    other->ExternalRelease();

    // Field hands out the object the field keeps.
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(invoke(recordEntry.get(), u"Field", DISPATCH_PROPERTYGET, {}, &read), S_OK);
    ASSERT_EQ(read.vt, VT_DISPATCH);
    VARIANT kept = objectOf(summary);
    // Both variants hold references while they are compared, so equal pointers mean one and the
    // same object.
    EXPECT_EQ(read.pdispVal, kept.pdispVal);
    VariantClear(&kept);
    VariantClear(&read);
}

TEST_F(SortFieldsAutomationTest, WhileTheReportPrintsOnlyTheDirectionMayBeRead)
{
    const ComPtr<IDispatch> records = sortFields(true);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmDescendingOrder), S_OK);
    const ComPtr<IDispatch> entry = item(records.get(), 1);
    view.changes.clear();
    document->SetModifiedFlag(FALSE);
    {
        // The report counts as printing for as long as this guard lives. The block ends it before
        // the checks below, the last of which needs a put to work again.
        const RDPrintingInProgress printing(*document);
        HRESULT status = S_OK;
        (void)getLong(entry.get(), u"Field", &status);
        EXPECT_EQ(status, E_ACCESSDENIED);
        EXPECT_EQ(getLong(entry.get(), u"SortDirection", &status), lmDescendingOrder);
        EXPECT_EQ(status, S_OK);
        EXPECT_EQ(putLong(entry.get(), u"SortDirection", lmAscendingOrder), E_ACCESSDENIED);
        // Outside printing a null object gives E_INVALIDARG, so E_ACCESSDENIED shows that the
        // printing state is checked before the argument.
        EXPECT_EQ(invoke(entry.get(), u"Field", DISPATCH_PROPERTYPUT, {SortFieldsVariantOf(nullptr)}, nullptr),
            E_ACCESSDENIED);
        EXPECT_EQ(addNamed(records.get(), u"{Orders.Freight}", lmAscendingOrder), E_ACCESSDENIED);
        EXPECT_EQ(remove(records.get(), 1), E_ACCESSDENIED);
        // The collection's Count can still be read during printing, and it shows that neither the
        // Add nor the Delete above took effect.
        EXPECT_EQ(getLong(records.get(), u"Count"), 1);
    }
    EXPECT_TRUE(view.changes.empty());
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(definition->getRecordSortField(0)->getDirection(), RDSortField::Descending);
    EXPECT_EQ(putLong(entry.get(), u"SortDirection", lmAscendingOrder), S_OK) << "allowed again after printing";
}

TEST_F(SortFieldsAutomationTest, DeletingTheLastGroupSortOfAGroupStopsItsGroupSorting)
{
    RDGroupAreaPair* pair = definition->getGroupAreaPair(0);
    // The options are worked on as a copy and only take effect when they are set back on the pair.
    RDGroupOptions options(pair->getGroupOptions());
    // The first value is what getTopN() returns below. It has to start above 0, or its drop to 0
    // at the end would prove nothing.
    options.setGroupSortOptions(3, 1, 0);
    pair->setGroupOptions(options);
    RDSummaryFieldDefinition* summary = summaryOf(0);
    const ComPtr<IDispatch> groups = sortFields(false);
    ASSERT_EQ(add(groups.get(), objectOf(summary), lmDescendingOrder), S_OK);
    // The same summary sorts the group twice, so the first Delete leaves one entry for the group
    // and the second leaves none. Only the second may reset the options.
    ASSERT_EQ(add(groups.get(), objectOf(summary), lmAscendingOrder), S_OK);
    view.changes.clear();

    EXPECT_EQ(remove(groups.get(), 2), S_OK);
    expectSortChange();
    EXPECT_EQ(pair->getGroupOptions().getTopN(), 3) << "another entry still sorts the group";
    EXPECT_EQ(remove(groups.get(), 1), S_OK);
    expectSortChange();
    EXPECT_EQ(pair->getGroupOptions().getTopN(), 0);
    EXPECT_EQ(pair->getGroupOptions().getDiscardOthers(), 0);
    EXPECT_EQ(getLong(groups.get(), u"Count"), 0);
}

TEST_F(SortFieldsAutomationTest, TheCollectionEnumeratesItsEntriesAndNamesItsReport)
{
    const ComPtr<IDispatch> records = sortFields(true);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Freight}", lmDescendingOrder), S_OK);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(invoke(records.get(), u"_NewEnum", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    IEnumVARIANT* enumerator = nullptr;
    ASSERT_EQ(result.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&enumerator)), S_OK);
    // The enumerator was queried with a reference of its own, so the variant can let go of the
    // object here.
    VariantClear(&result);
    VARIANT entries[3];
    ULONG fetched = 0;
    // Three are asked for and two exist, so Next answers S_FALSE and reports 2. The third slot is
    // neither read nor cleared.
    EXPECT_EQ(enumerator->Next(3, entries, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i) {
        ASSERT_EQ(entries[i].vt, VT_DISPATCH);
        // The enumerator hands out the same objects as Item, in the same order. Slot 0 matches
        // position 1 and slot 1 matches position 2.
        EXPECT_EQ(entries[i].pdispVal, item(records.get(), static_cast<LONG>(i + 1)).get());
        VariantClear(&entries[i]);
    }
    enumerator->Release();

    VARIANT parent;
    VariantInit(&parent);
    ASSERT_EQ(invoke(records.get(), u"Parent", DISPATCH_PROPERTYGET, {}, &parent), S_OK);
    ASSERT_EQ(parent.vt, VT_DISPATCH);
    EXPECT_EQ(parent.pdispVal, report().get());
    VariantClear(&parent);
    // Clearing the variant left it empty, so it can take a second answer. An entry names the
    // report as its parent, not the collection it came from.
    ASSERT_EQ(invoke(item(records.get(), 2).get(), u"Parent", DISPATCH_PROPERTYGET, {}, &parent), S_OK);
    ASSERT_EQ(parent.vt, VT_DISPATCH);
    EXPECT_EQ(parent.pdispVal, report().get());
    VariantClear(&parent);
}

TEST_F(SortFieldsAutomationTest, EachObjectSupportsErrorInformationForItsOwnInterfaceOnly)
{
    const ComPtr<IDispatch> records = sortFields(true);
    ASSERT_EQ(addNamed(records.get(), u"{Orders.Region}", lmAscendingOrder), S_OK);
    const ComPtr<IDispatch> entry = item(records.get(), 1);
    const std::pair<IDispatch*, IID> owners[] = {{records.get(), IID_ISortFields}, {entry.get(), IID_ISortField}};
    for (const auto& [object, own] : owners) {
        ISupportErrorInfo* support = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(own), S_OK);
        // Asks each object about the other one's interface: the collection about ISortField and
        // the entry about ISortFields.
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(own == IID_ISortField ? IID_ISortFields : IID_ISortField),
            S_FALSE);
        support->Release();
    }
}

TEST_F(SortFieldsAutomationTest, WithoutADefinitionOrAPlaceForTheAnswerMembersAnswerEPointer)
{
    auto* empty = new RDReportDocument;
    // Built directly, because a report in this state refuses to hand out a collection, as the loop
    // further down checks.
    auto* fresh = new CMSortFields(empty, CMSortFields::RecordSorts);
    fresh->addRefAndLock();
    ISortFields* list = fresh->getSortFields();
    // Starts at a value other than 0, so the 0 found after the failed call must have been written
    // by it.
    LONG count = 7;
    EXPECT_EQ(list->get_Count(&count), E_POINTER);
    EXPECT_EQ(count, 0);
    // Any pointer that is not null will do. It is never followed and just shows that the failed
    // call overwrites it with null, as does the one in the loop below.
    ISortField* entry = reinterpret_cast<ISortField*>(this);
    EXPECT_EQ(list->get_Item(1, &entry), E_POINTER);
    EXPECT_EQ(entry, nullptr);
    VARIANT name = AreasName(u"{Orders.Region}");
    EXPECT_EQ(list->Add(name, lmAscendingOrder), E_POINTER);
    // This call goes to the interface directly and not through invoke(), so the test has to clear
    // the name itself.
    VariantClear(&name);
    EXPECT_EQ(list->Delete(1), E_POINTER);
    list->Release();
    IReport* bare = nullptr;
    ASSERT_EQ(empty->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&bare)), S_OK);
    for (bool recordSorts : {true, false}) {
        ISortFields* none = reinterpret_cast<ISortFields*>(this);
        EXPECT_EQ(recordSorts ? bare->get_RecordSortFields(&none) : bare->get_GroupSortFields(&none), E_POINTER);
        EXPECT_EQ(none, nullptr);
    }
    bare->Release();
    empty->ExternalRelease();

    // The fixture's own report has a definition, so for the calls below the null place for the
    // answer is what brings E_POINTER.
    const ComPtr<IDispatch> records = sortFields(true);
    ISortFields* own = nullptr;
    ASSERT_EQ(records->QueryInterface(IID_ISortFields, reinterpret_cast<void**>(&own)), S_OK);
    const ComPtr<ISortFields> held = ComPtr<ISortFields>::adopt(own);
    EXPECT_EQ(held->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(held->get_Item(1, nullptr), E_POINTER);
    EXPECT_EQ(held->get_Parent(nullptr), E_POINTER);
    EXPECT_EQ(held->get__NewEnum(nullptr), E_POINTER);
}

} // namespace
