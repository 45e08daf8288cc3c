// A report's parameter fields as a host reaches them: IReport's
// ParameterFields, the collection's members through its interface and by
// names through IDispatch, and the fields it hands out; then checked on
// the report's field manager.
#include "automation/parameters/CMParameterFieldDefinitions.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 0x80040000 is the base of COM's interface-specific failures, where codes below 0x200 are
// reserved for COM itself; the offset steps over them. 31410 + 0x200 is 0x7CB2, giving 0x80047CB2.
// The sum must stay within 16 bits for the "or" to act as an addition.
constexpr HRESULT ParameterInvalidNameResult = static_cast<HRESULT>(0x80040000u | (31410 + 0x200));
constexpr HRESULT ParameterInUseResult = static_cast<HRESULT>(0x80040000u | (30493 + 0x200));
constexpr LCID ParameterFieldsEnglish = 0x409;

// A module with the engine's string table and type library, so errors
// carry their messages and the dispatch halves answer by the library's
// names.
class ParameterFieldsModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

// Hears the document's change broadcasts.
class ParameterHintView final : public CView {
public:
    // Keeps the hints in order of arrival, so a test can check both which broadcasts came and that
    // there were no others.
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// An undoable step, so that the history has something to lose.
class ParameterKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    // Performing and undoing change nothing, so the step adds an entry to the history without
    // touching the report's fields.
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// Takes over the BSTR and frees it, so the caller must not use it again. Null gives an empty
// string.
std::string takeParameterText(BSTR text)
{
    std::string utf8 = CString(text ? text : u"").ToUtf8();
    SysFreeString(text);
    return utf8;
}

// GetErrorInfo hands over the thread's error object and clears it, so a second call returns an
// empty string until another error is set. A test therefore reads the message once, right after
// the call that failed.
std::string parameterErrorText()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return "";
    // Stays null if the description cannot be read, which then comes back as empty text.
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    return takeParameterText(text);
}

std::string plainNameOf(IParameterFieldDefinition* field)
{
    BSTR name = nullptr;
    EXPECT_EQ(field->get_ParameterFieldName(&name), S_OK);
    return takeParameterText(name);
}

// The caller fills in the member that goes with the type, and must clear the variant if it puts a
// BSTR there.
VARIANT parameterIndex(VARTYPE type)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = type;
    return index;
}

class ParameterFieldDefinitionsTest : public ::testing::Test {
protected:
    // Created on the heap because its life ends through ExternalRelease and not through a delete
    // here.
    ParameterFieldDefinitionsTest() { document = new RDReportDocument; }
    ~ParameterFieldDefinitionsTest() override
    {
        // The view is a member and is destroyed after this body, so it must leave the document
        // first, or the document would keep a pointer to a dead view. The interface pointers in
        // report and fields are also members and let go after the document's release below.
        document->RemoveView(&view);
        document->ExternalRelease();
    }
    void SetUp() override
    {
        // Errors are kept per thread, so one left by an earlier test could otherwise be read as
        // this test's.
        ClearCurrentError();
        ASSERT_TRUE(document->OnNewDocument());
        // An MFC document deletes itself when its last view goes. Without this, RemoveView in the
        // destructor would destroy the document before ExternalRelease is called on it.
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        ASSERT_EQ(document->executeCommand(new ParameterKeptStep(document)), Status::Ok);
        // The setup steps may have marked the document as changed. Clearing the flag last lets a
        // test take a set flag as the work of the collection.
        document->SetModifiedFlag(FALSE);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        // The query already returned a counted reference; adopt takes it over without adding
        // another.
        report = ComPtr<IReport>::adopt(face);
        ASSERT_EQ(report->get_ParameterFields(fields.out()), S_OK);
        ASSERT_TRUE(fields);
    }
    void TearDown() override { ClearCurrentError(); }

    RDFieldManager& manager()
    {
        // Follows the definition and its field manager without checking either, so it may be used
        // only while the document has both.
        return *static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    LONG count()
    {
        // No count can be -1, so a call that fails to store its answer cannot pass for an empty
        // collection.
        LONG value = -1;
        EXPECT_EQ(fields->get_Count(&value), S_OK);
        return value;
    }
    // The name stays the caller's and is freed here after the call. If Add fails, the failure is
    // recorded and an empty pointer returned, so tests that go on to use the field check it first.
    ComPtr<IParameterFieldDefinition> add(const char16_t* name, LMFieldValueType type)
    {
        ComPtr<IParameterFieldDefinition> field;
        BSTR text = SysAllocString(name);
        EXPECT_EQ(fields->Add(text, type, field.out()), S_OK);
        SysFreeString(text);
        return field;
    }
    // Asks for the name of the step that could be undone and uses only whether there is one.
    bool hasUndo()
    {
        CString name;
        return document->getUndoCommandName(name);
    }

    // Members are built in this order and destroyed in reverse, so the module is there before the
    // others and outlasts the interface pointers.
    ParameterFieldsModule m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    ParameterHintView view;
    ComPtr<IReport> report;
    ComPtr<IParameterFieldDefinitions> fields;
};

TEST_F(ParameterFieldDefinitionsTest, AnAddedParameterIsTheReportsTellsTheViewsAndKeepsTheHistory)
{
    EXPECT_EQ(count(), 0);
    // Items count from 1, so 0 is always out of range, and 1 is too while the collection is empty.
    for (const LONG index : {0L, 1L}) {
        // Starts as a non-null pointer that is never followed, so finding null afterwards proves
        // that the failing call cleared its output. The same device is used in the tests below.
        IParameterFieldDefinition* none = reinterpret_cast<IParameterFieldDefinition*>(this);
        EXPECT_EQ(fields->get_Item(index, &none), DISP_E_BADINDEX);
        EXPECT_EQ(none, nullptr);
    }
    ComPtr<IParameterFieldDefinition> region = add(u"Region", lmStringField);
    ASSERT_TRUE(region);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(document->IsModified());
    // Comparing the whole list also proves that adding sent one broadcast and not several.
    EXPECT_EQ(view.hints, std::vector<int32_t>{CMParameterFieldDefinitions::HintParameterFieldAdded});
    EXPECT_TRUE(hasUndo()) << "the history keeps its entries";

    // Looks past the automation layer to the field itself, which the manager finds by its plain
    // name.
    RDPromptingVarFieldDefinition* made = manager().findPromptingVarFieldByName(u"Region");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getValueType(), RDFieldDefinition::StringType);
    EXPECT_EQ(made->getPromptText(), CString());
    EXPECT_EQ(made->getParameterType(), RDPromptingVarFieldDefinition::ReportParameter);
    ComPtr<IParameterFieldDefinition> item;
    ASSERT_EQ(fields->get_Item(1, item.out()), S_OK);
    EXPECT_EQ(item.get(), region.get()) << "a field keeps its one automation object";

    BSTR name = nullptr;
    ASSERT_EQ(region->get_Name(&name), S_OK);
    // The name comes in two forms: Name gives the one used in formulas, {?Region}, and
    // ParameterFieldName the plain one.
    EXPECT_EQ(takeParameterText(name), "{?Region}");
    EXPECT_EQ(plainNameOf(region.get()), "Region");
    LMFieldValueType type{};
    ASSERT_EQ(region->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, lmStringField);
    LMFieldKind kind{};
    ASSERT_EQ(region->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmParameterField);
    ComPtr<IReport> parent;
    ASSERT_EQ(region->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), report.get());
    ASSERT_EQ(fields->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), report.get());

    // The name is taken whatever its case.
    BSTR again = SysAllocString(u"region");
    IParameterFieldDefinition* refused = reinterpret_cast<IParameterFieldDefinition*>(this);
    // The type differs from the existing field's, so a clash of names is enough for the refusal
    // whatever the types.
    EXPECT_EQ(fields->Add(again, lmNumberField, &refused), ParameterInvalidNameResult);
    SysFreeString(again);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(parameterErrorText(), "Invalid Name.");
    EXPECT_EQ(count(), 1);
}

TEST_F(ParameterFieldDefinitionsTest, AddRefusesAnEmptyNameAndEveryTypeAParameterCannotHave)
{
    // The types are plain integers so that values such as 0 and 99 can be tried. In the last row
    // the type is good and the empty name is what is refused.
    const struct {
        const char16_t* name;
        int32_t type;
    } refusals[] = {{u"Memo", 13}, {u"Blob", 15}, {u"Bitmap", 17}, {u"Unknown", 22}, {u"Zero", 0}, {u"Beyond", 99},
        {u"", lmStringField}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.type);
        BSTR name = SysAllocString(refusal.name);
        IParameterFieldDefinition* field = reinterpret_cast<IParameterFieldDefinition*>(this);
        // An empty name is a bad argument here, unlike a name already taken, which gives the
        // invalid name result.
        EXPECT_EQ(fields->Add(name, static_cast<LMFieldValueType>(refusal.type), &field), E_INVALIDARG);
        SysFreeString(name);
        EXPECT_EQ(field, nullptr);
    }
    EXPECT_EQ(count(), 0);
    // A refused Add must leave no trace: no field and no changed flag.
    EXPECT_FALSE(document->IsModified());
    const struct {
        const char16_t* name;
        LMFieldValueType type;
    } accepted[] = {{u"Small", lmInt8sField}, {u"Year", lmNumberField}, {u"Region", lmStringField},
        {u"Since", lmDateTimeField}};
    for (const auto& entry : accepted) {
        SCOPED_TRACE(entry.type);
        EXPECT_TRUE(add(entry.name, entry.type));
    }
    EXPECT_EQ(count(), 4);
}

TEST_F(ParameterFieldDefinitionsTest, DeleteFindsItsFieldByNumberOrNameAndFailsAsTabled)
{
    // The variant below carries this number's address and not its value, so the number has to live
    // as long as the variant is used.
    static SHORT firstByReference = 1;
    VARIANT byNumber = parameterIndex(VT_I4);
    byNumber.lVal = 1;
    VARIANT byShortReference = parameterIndex(VT_I2 | VT_BYREF);
    byShortReference.piVal = &firstByReference;
    VARIANT byName = parameterIndex(VT_BSTR);
    byName.bstrVal = SysAllocString(u"REGION");
    VARIANT byFormulaName = parameterIndex(VT_BSTR);
    byFormulaName.bstrVal = SysAllocString(u"?Region");
    VARIANT real = parameterIndex(VT_R8);
    // A double is not converted to a number of a field: 2.0 would otherwise name the second one,
    // but it fails as an invalid name.
    real.dblVal = 2.0;
    VARIANT zero = parameterIndex(VT_I4);
    VARIANT past = parameterIndex(VT_I2);
    // Each case starts with two fields, so 3 is the first number past the end.
    past.iVal = 3;
    // The table copies the variants bit by bit, so its rows share the BSTRs of byName and
    // byFormulaName. Only those two originals are cleared at the end; clearing the rows as well
    // would free the strings twice.
    const struct {
        const char* name;
        VARIANT index;
        HRESULT result;
    } cases[] = {
        {"by number", byNumber, S_OK},
        {"by 16-bit number by reference", byShortReference, S_OK},
        {"by name in another case", byName, S_OK},
        {"by the formula name", byFormulaName, ParameterInvalidNameResult},
        {"by a double", real, ParameterInvalidNameResult},
        {"by nothing", parameterIndex(VT_EMPTY), ParameterInvalidNameResult},
        {"by 0", zero, DISP_E_BADINDEX},
        {"past the count", past, DISP_E_BADINDEX},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Empties the collection left by the previous case. Deleting the first field moves the
        // others down, so number 1 stays valid until none is left.
        for (LONG at = count(); at > 0; --at)
            ASSERT_EQ(fields->Delete(byNumber), S_OK);
        add(u"Region", lmStringField);
        add(u"Year", lmNumberField);
        // Adding the two fields set the flag and sent hints. Both are reset so that the checks
        // below see the effect of Delete alone.
        document->SetModifiedFlag(FALSE);
        view.hints.clear();
        EXPECT_EQ(fields->Delete(entry.index), entry.result);
        const bool deleted = entry.result == S_OK;
        // The successful cases all name Region, the first field, so Year remains; a failed one
        // leaves both.
        EXPECT_EQ(count(), deleted ? 1 : 2);
        EXPECT_EQ(manager().findPromptingVarFieldByName(u"Region") == nullptr, deleted);
        EXPECT_EQ(document->IsModified() != FALSE, deleted);
        EXPECT_EQ(view.hints.size(), deleted ? 1u : 0u);
        // The list is empty after a failed delete, and front() may not be called on an empty list.
        if (deleted) {
            EXPECT_EQ(view.hints.front(), CMParameterFieldDefinitions::HintParameterFieldDeleted);
        }
    }
    VariantClear(&byName);
    VariantClear(&byFormulaName);
}

TEST_F(ParameterFieldDefinitionsTest, AFieldInUseStaysAndAHeldFieldOfADeletedParameterAnswersEPointer)
{
    ComPtr<IParameterFieldDefinition> region = add(u"Region", lmStringField);
    RDPromptingVarFieldDefinition* field = manager().findPromptingVarFieldByName(u"Region");
    ASSERT_NE(field, nullptr);
    // A field with a use counted on it cannot be deleted. Once the use is released, the same call
    // succeeds.
    field->addUse();
    VARIANT first = parameterIndex(VT_I4);
    first.lVal = 1;
    EXPECT_EQ(fields->Delete(first), ParameterInUseResult);
    EXPECT_EQ(count(), 1);
    field->releaseUse();
    ASSERT_EQ(fields->Delete(first), S_OK);
    EXPECT_EQ(count(), 0);
    BSTR name = reinterpret_cast<BSTR>(this);
    // The held reference keeps the automation object alive after its field is gone. It must notice
    // that and answer with an error and a null name instead of reaching for the field.
    EXPECT_EQ(region->get_ParameterFieldName(&name), E_POINTER);
    EXPECT_EQ(name, nullptr);
}

TEST_F(ParameterFieldDefinitionsTest, GetItemByNameSearchesTheReportOrTheSubreportItNames)
{
    add(u"Region", lmStringField);
    auto* sub = static_cast<RDReportDocument*>(document->createSubDocument(1));
    ASSERT_NE(sub, nullptr);
    sub->setSubreportName(u"Lines");
    // A subreport needs a definition and a field manager of its own before it can hold fields,
    // each built on the one before.
    auto* subDefinition = new RDReportDefinition(sub);
    sub->setReportDefinition(subDefinition);
    auto* subFields = new RDFieldManager(subDefinition);
    subDefinition->setFieldManager(subFields);
    RDPromptingVarFieldDefinition* subRegion = nullptr;
    // This field has the same name as the main report's, so only the report name read back below
    // tells which of the two was found.
    ASSERT_EQ(subFields->findOrCreatePromptingVarField(u"Region", subRegion, RDFieldDefinition::NumberType,
                  u"Region of the lines"),
        Status::Ok);

    // Differs in case from the subreport's name "Lines" and must still find it.
    VARIANT lines = parameterIndex(VT_BSTR);
    lines.bstrVal = SysAllocString(u"LINES");
    VARIANT nowhere = parameterIndex(VT_BSTR);
    nowhere.bstrVal = SysAllocString(u"Nowhere");
    // An empty report name stands for the main report, which is also what a search in an unknown
    // subreport falls back to. A null one marks the rows that must fail. The VT_ERROR variants
    // stand for an omitted subreport argument.
    const struct {
        const char* name;
        const char16_t* fieldName;
        VARIANT subreport;
        HRESULT result;
        const char* reportName;
    } cases[] = {
        {"the report's", u"region", parameterIndex(VT_ERROR), S_OK, ""},
        {"the subreport's", u"Region", lines, S_OK, "Lines"},
        {"no such subreport", u"Region", nowhere, S_OK, ""},
        {"the formula name", u"?Region", parameterIndex(VT_ERROR), ParameterInvalidNameResult, nullptr},
        {"the formula form", u"{?Region}", parameterIndex(VT_ERROR), ParameterInvalidNameResult, nullptr},
        {"no such field", u"Year", lines, ParameterInvalidNameResult, nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        BSTR name = SysAllocString(entry.fieldName);
        ComPtr<IParameterFieldDefinition> found;
        EXPECT_EQ(fields->GetItemByName(name, entry.subreport, found.out()), entry.result);
        SysFreeString(name);
        if (!entry.reportName) {
            EXPECT_FALSE(found);
            // Reading the message also clears it, so the text checked for the next failing row
            // cannot be left over from this one.
            EXPECT_EQ(parameterErrorText(), "Invalid Name.");
            continue;
        }
        ASSERT_TRUE(found);
        BSTR reportName = nullptr;
        ASSERT_EQ(found->get_ReportName(&reportName), S_OK);
        EXPECT_EQ(takeParameterText(reportName), entry.reportName);
    }
    VariantClear(&lines);
    VariantClear(&nowhere);
}

TEST_F(ParameterFieldDefinitionsTest, EveryCollectionAndEnumeratorReadsTheFieldsAtEachStep)
{
    add(u"Region", lmStringField);
    // This collection and the enumerator are both made before Year is added, and both must still
    // show it: they read the report's fields when asked and keep no list from their creation.
    ComPtr<IParameterFieldDefinitions> other;
    ASSERT_EQ(report->get_ParameterFields(other.out()), S_OK);
    EXPECT_NE(other.get(), fields.get()) << "a new collection per request";
    ComPtr<IUnknown> enumeration;
    ASSERT_EQ(fields->get__NewEnum(enumeration.out()), S_OK);
    auto enumerator = ComPtr<IEnumVARIANT>::query(enumeration.get(), IID_IEnumVARIANT);
    ASSERT_TRUE(enumerator);
    add(u"Year", lmNumberField);
    LONG seen = 0;
    ASSERT_EQ(other->get_Count(&seen), S_OK);
    EXPECT_EQ(seen, 2);
    std::vector<std::string> walked;
    VARIANT next;
    VariantInit(&next);
    // Asking for one item at a time allows the null count pointer. The walk ends when Next answers
    // something other than S_OK.
    while (enumerator->Next(1, &next, nullptr) == S_OK) {
        ASSERT_EQ(next.vt, VT_DISPATCH);
        auto field = ComPtr<IParameterFieldDefinition>::query(next.pdispVal, IID_IParameterFieldDefinition);
        ASSERT_TRUE(field);
        walked.push_back(plainNameOf(field.get()));
        // The query took its own reference to the field, so the variant's can go. It must be
        // cleared before the next round overwrites it, or that reference would never be released.
        VariantClear(&next);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Region", "Year"}));
}

TEST_F(ParameterFieldDefinitionsTest, ChangesWaitWhileTheReportPrintsAndADocumentWithoutDefinitionIsEPointer)
{
    {
        // Marks the document as printing until the end of this block; the same Add succeeds right
        // after it.
        const RDPrintingInProgress printing(*document);
        BSTR name = SysAllocString(u"Region");
        IParameterFieldDefinition* field = reinterpret_cast<IParameterFieldDefinition*>(this);
        EXPECT_EQ(fields->Add(name, lmStringField, &field), E_ACCESSDENIED);
        SysFreeString(name);
        EXPECT_EQ(field, nullptr);
        // An empty index would give the invalid name result at any other time, so this shows that
        // the printing check comes before the index is looked at.
        EXPECT_EQ(fields->Delete(parameterIndex(VT_EMPTY)), E_ACCESSDENIED);
    }
    EXPECT_TRUE(add(u"Region", lmStringField));

    // OnNewDocument is not called on this one, so it has no definition for the collection to read
    // fields from.
    auto* bare = new RDReportDocument;
    auto* collection = new CMParameterFieldDefinitions(bare);
    // The reference taken here is the one given back by the Release below, which comes before the
    // document is let go.
    collection->addRefAndLock();
    IParameterFieldDefinitions* orphaned = collection->getParameterFieldDefinitions();
    // Starts at neither the expected value nor -1, so the 0 checked below proves that the failing
    // call reset it.
    LONG value = 7;
    EXPECT_EQ(orphaned->get_Count(&value), E_POINTER);
    EXPECT_EQ(value, 0);
    IParameterFieldDefinition* field = reinterpret_cast<IParameterFieldDefinition*>(this);
    EXPECT_EQ(orphaned->get_Item(1, &field), E_POINTER);
    EXPECT_EQ(field, nullptr);
    orphaned->Release();
    bare->ExternalRelease();
}

TEST_F(ParameterFieldDefinitionsTest, AHostAddsAndReadsParametersByNamesThroughIDispatch)
{
    auto dispatch = ComPtr<IDispatch>::query(fields.get(), IID_IDispatch);
    ASSERT_TRUE(dispatch);
    // GetIDsOfNames takes pointers to writable characters, so the name lives in a string of its
    // own and not in a literal.
    std::u16string addName(u"Add");
    LPOLESTR names[] = {addName.data()};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, ParameterFieldsEnglish, &id), S_OK);
    // Scripts and compiled hosts may hold on to the number, so it is checked and not just passed
    // on to Invoke.
    EXPECT_EQ(id, 0xe6);
    // Arguments come last first.
    VARIANT arguments[2];
    arguments[1] = parameterIndex(VT_BSTR);
    arguments[1].bstrVal = SysAllocString(u"Year");
    arguments[0] = parameterIndex(VT_I4);
    arguments[0].lVal = lmNumberField;
    DISPPARAMS call{arguments, nullptr, 2, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(dispatch->Invoke(id, GUID_NULL, ParameterFieldsEnglish, DISPATCH_METHOD, &call, &result, nullptr,
                  nullptr),
        S_OK);
    // Arguments remain the caller's after Invoke, so the name is freed here. The number in the
    // other one needs no clearing.
    VariantClear(&arguments[1]);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // Takes its own reference to the new field before the result variant is cleared and gives up
    // the first.
    auto year = ComPtr<IParameterFieldDefinition>::query(result.pdispVal, IID_IParameterFieldDefinition);
    VariantClear(&result);
    ASSERT_TRUE(year);
    EXPECT_EQ(plainNameOf(year.get()), "Year");
    auto support = ComPtr<ISupportErrorInfo>::query(fields.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterFieldDefinitions), S_OK);
    // The collection vouches for its own interface alone; a field's interface gets S_FALSE, which
    // is an answer and not an error.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IParameterFieldDefinition), S_FALSE);
}

} // namespace
