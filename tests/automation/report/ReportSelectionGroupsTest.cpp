// The orders-by-country sample's selection formulas, groups and report
// variables as a host changes them through IReport: a formula is compiled
// before it is taken, groups are placed at their positions, swapped also
// while the report prints, and variable values are reached only inside the
// formatting events, converted to and from the declared types.
#include "automation/report/CMReportFace.h"
#include "automation/shared/RDFieldDefinitionProxy.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/state/FLFormulaVariableState.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormattingContext.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the failure HRESULT for a string id: 0x80040000 is the failure bit with FACILITY_ITF,
// whose own codes start at 0x200 by COM convention. For 30473 the sum is 30985, or 0x7909, giving
// 0x80047909. The id plus 0x200 must fit in 16 bits, or it would run into the facility.
constexpr HRESULT SelectionStringError(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

// The context of a formatting event, standing on one formula state.
class SelectionEventContext final : public FormattingContext {
public:
    // The member initialiser has already made the state when this body runs. The reference taken
    // here is the one the destructor gives back.
    SelectionEventContext() { m_state->addRef(); }
    ~SelectionEventContext() { m_state->release(); }
    // A copy would share m_state and release it a second time for a single addRef.
    SelectionEventContext(const SelectionEventContext&) = delete;
    SelectionEventContext& operator=(const SelectionEventContext&) = delete;
    // Counting does nothing because the context is a member of the fixture: its life ends with the
    // test, whatever references the document takes or drops.
    void addReference() override {}
    void releaseReference() override {}
    FLFormulaState* getFormulaState() override { return m_state; }

private:
    FLFormulaVariableState* m_state = new FLFormulaVariableState(FLStateKind::DataSource);
};

// A designer host whose workshop writes `text` into the field and answers
// `outcome`.
class SelectionWorkshopHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    // Plays the user's part: the text goes straight into the field and the outcome is only
    // reported back. Turning the edit into a command is left to the document, which is what the
    // workshop test checks.
    FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request) override
    {
        ++runs;
        parent = request.parent;
        // Null means that the user typed nothing, so the field keeps its text whatever the
        // outcome.
        if (text)
            request.field->setFormulaText(text, 0);
        return outcome;
    }
    const char16_t* text = nullptr;
    FormulaWorkshopOutcome outcome = FormulaWorkshopOutcome::Accepted;
    int32_t runs = 0;
    HWND parent = nullptr;
};

// Gives each test a freshly written sample in its own folder, opened in a document and reached
// through IReport. The document's edit mode and formatting context are set directly, so no real
// printing is needed.
class ReportSelectionGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        RDFieldDefinitionProxy::install();
        // The previous services are kept for TearDown to put back, since m_services dies with the
        // fixture and must not stay installed.
        m_previousServices = SetFormulaServices(&m_services);
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        document = new RDReportDocument;
        // With auto-delete on, OnCloseDocument would destroy the document itself; TearDown closes
        // it and then deletes it, so the flag has to be off.
        document->m_bAutoDelete = FALSE;
        ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(path.string())));
        ASSERT_NE(document->getReportDefinition(), nullptr);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        // queryInterfaceAndActivate already counted a reference for the caller; adopt takes that
        // one over without adding another.
        report = ComPtr<IReport>::adopt(face);
    }
    void TearDown() override
    {
        // The interface reference goes first, while the document it leads to still exists.
        report = ComPtr<IReport>();
        // The document is null when an assertion in SetUp stopped before making it; the services
        // still have to be put back then.
        if (document) {
            // The context is a fixture member and the host a local of a test, so the document
            // forgets both before it closes.
            document->setFormattingContext(nullptr);
            document->setDesignerHost(nullptr);
            document->OnCloseDocument();
            delete document;
        }
        SetFormulaServices(m_previousServices);
    }

    RDReportDefinition& definition() { return *document->getReportDefinition(); }
    RDFieldDefinition* selectionField(const char16_t* name)
    {
        RDFieldDefinition* field = nullptr;
        auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        EXPECT_NE(fields, nullptr);
        // The manager answers 0 for success; the 1 makes the check fail when there is no manager
        // to ask.
        EXPECT_EQ(fields ? fields->findOrCreateDatabaseFieldByName(name, field) : 1u, 0u);
        return field;
    }
    ComPtr<IDispatch> selectionFieldDispatch(const char16_t* name)
    {
        RDFieldDefinition* field = selectionField(name);
        // The proxy's reference is taken over, not added to. A field that was not found gives a
        // null dispatch, which AddGroup would see as no field at all.
        return ComPtr<IDispatch>::adopt(field ? field->getProxyDispatch(TRUE) : nullptr);
    }
    // The condition fields' names of the groups, the outermost first.
    std::vector<std::string> selectionGroupFields()
    {
        std::vector<std::string> names;
        for (int32_t n = 0; n < definition().getNGroups(); ++n) {
            const RDFieldDefinitionInterface* field = definition().getGroupAreaPair(n)->getGroupOptions().getConditionField();
            // A group without a condition field still adds an empty name, so an index in the
            // result stays the group's position.
            names.push_back(field ? field->getFormulaName().ToUtf8() : "");
        }
        return names;
    }
    std::string recordSelectionText()
    {
        BSTR text = nullptr;
        EXPECT_EQ(report->get_RecordSelectionFormula(&text), S_OK);
        // The length comes from the BSTR itself. SysStringLen gives 0 for null, so a failed read
        // yields an empty text.
        const std::string result = CString(std::u16string_view(text, SysStringLen(text))).ToUtf8();
        SysFreeString(text);
        return result;
    }
    HRESULT putRecordSelection(const char16_t* text)
    {
        // An in-argument BSTR stays the caller's, so it is freed here after the call, whether or
        // not the text was taken. The variable helpers below follow the same rule.
        BSTR given = SysAllocString(text);
        const HRESULT result = report->put_RecordSelectionFormula(given);
        SysFreeString(given);
        return result;
    }
    HRESULT addVariable(LMReportVariableValueType type, const char16_t* name)
    {
        BSTR given = SysAllocString(name);
        // Both trailing arguments go in as VT_EMPTY, so the variable is declared by type and name
        // alone.
        VARIANT missing;
        VariantInit(&missing);
        const HRESULT result = report->AddReportVariable(type, given, missing, missing);
        SysFreeString(given);
        return result;
    }
    HRESULT setVariable(const char16_t* name, const VARIANT& value)
    {
        BSTR given = SysAllocString(name);
        const HRESULT result = report->SetReportVariableValue(given, value);
        SysFreeString(given);
        return result;
    }
    // The caller initialises the VARIANT beforehand and clears it afterwards, since a string value
    // comes back as a BSTR it then owns.
    HRESULT getVariable(const char16_t* name, VARIANT& value)
    {
        BSTR given = SysAllocString(name);
        const HRESULT result = report->GetReportVariableValue(given, &value);
        SysFreeString(given);
        return result;
    }
    // As while BeforeFormatPage runs.
    void enterFormattingEvent()
    {
        // Both steps are needed: in printing mode without a context, variable values are still
        // refused with E_ACCESSDENIED.
        document->setEditModeWord(RDReportDocument::PrintingEditMode);
        document->setFormattingContext(&m_context);
    }

    // Members are built in the order they are declared, so standing first installs the sample
    // database layer before the module and the services exist. The comma expression only gives the
    // call a value to initialise with.
    const bool m_sampleLayer = (InstallSampleDatabaseLayer(), true);
    TestModule m_module;
    TemporaryFolder m_folder;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    AutomationTestReports m_reports;
    SelectionEventContext m_context;
    RDReportDocument* document = nullptr;
    ComPtr<IReport> report;
};

// A new record selection is compiled first: one that does not compile, or
// one given while the host writes Basic syntax, leaves the old text and
// the report unmodified.
struct RecordSelectionCase {
    const char* name;
    uint32_t syntax;
    const char16_t* text;
    bool accepted;
    // For a refused case, 0 means that any failure code will do. It cannot be mistaken for S_OK,
    // because `accepted` decides first which checks run.
    HRESULT result;
};

const RecordSelectionCase recordSelectionCases[] = {
    {"valid", 0, u"{orders.order_id} < 10300", true, S_OK},
    {"basic syntax", 1, u"{orders.order_id} < 10300", false, SelectionStringError(31429)},
    {"does not compile", 0, u"{orders.order_id} < < 10300", false, 0},
    {"unknown field", 0, u"{orders.no_such_field} = 1", false, 0},
};

TEST_F(ReportSelectionGroupsTest, ARecordSelectionIsTakenOnlyWhenItCompiles)
{
    const std::string original = recordSelectionText();
    ASSERT_FALSE(original.empty());
    for (const RecordSelectionCase& entry : recordSelectionCases) {
        SCOPED_TRACE(entry.name);
        document->setFormulaSyntax(entry.syntax);
        // Cleared in each round, so that IsModified tells about this put alone.
        document->SetModifiedFlag(FALSE);
        const HRESULT result = putRecordSelection(entry.text);
        // Set back before anything else is read or put, because putting the original text again
        // would be refused under syntax 1.
        document->setFormulaSyntax(0);
        if (entry.accepted) {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(recordSelectionText(), CString(entry.text).ToUtf8());
            EXPECT_TRUE(document->IsModified());
            // The original goes back so that the next case starts from it; the refused cases
            // compare against that text.
            ASSERT_EQ(putRecordSelection(CString::FromUtf8(original).GetString()), S_OK);
            continue;
        }
        EXPECT_TRUE(FAILED(result));
        if (entry.result != 0) {
            EXPECT_EQ(result, entry.result);
        }
        EXPECT_EQ(recordSelectionText(), original);
        EXPECT_FALSE(document->IsModified());
        // A text refused under syntax 1 must not leave 1 behind as the last syntax.
        EXPECT_EQ(document->getLastFormulaSyntax(), 0u);
    }
}

TEST_F(ReportSelectionGroupsTest, TheGroupSelectionIsReadBackAsPut)
{
    BSTR text = SysAllocString(u"Sum({order_lines.quantity}, {customers.country}) > 10");
    EXPECT_EQ(report->put_GroupSelectionFormula(text), S_OK);
    BSTR read = nullptr;
    ASSERT_EQ(report->get_GroupSelectionFormula(&read), S_OK);
    EXPECT_EQ(CString(read), CString(text));
    SysFreeString(read);
    SysFreeString(text);
    BSTR faulty = SysAllocString(u"Sum(");
    // The unclosed call does not compile, and the read below shows that the formula put earlier is
    // still in place.
    EXPECT_TRUE(FAILED(report->put_GroupSelectionFormula(faulty)));
    SysFreeString(faulty);
    ASSERT_EQ(report->get_GroupSelectionFormula(&read), S_OK);
    EXPECT_EQ(CString(read), CString(u"Sum({order_lines.quantity}, {customers.country}) > 10"));
    SysFreeString(read);
}

// AddGroup over the two groups of the sample (country, then company).
struct AddGroupCase {
    const char* name;
    // Counted from 0, with -1 for the end. With two groups, 0 to 2 are accepted: 1 puts the new
    // group between them, and 2 equals the count and so lands last, just as -1 does. -2 and 3 are
    // refused.
    int16_t position;
    const char16_t* field;
    // The condition has to suit the field's type: a daily grouping on a string and any-value on a
    // date are both refused with 30425.
    LMGroupCondition condition;
    LMSortDirection direction;
    HRESULT result;
    // The names expected right after the call, the outermost first. A refused case lists the two
    // original groups, since nothing may have moved.
    std::vector<std::string> groups;
};

const AddGroupCase addGroupCases[] = {
    {"after the last", -1, u"products.category", lmGCAnyValue, lmAscendingOrder, S_OK,
        {"customers.country", "customers.company", "products.category"}},
    {"outermost", 0, u"products.category", lmGCAnyValue, lmDescendingOrder, S_OK,
        {"products.category", "customers.country", "customers.company"}},
    {"between", 1, u"orders.order_date", lmGCMonthly, lmOriginalOrder, S_OK,
        {"customers.country", "orders.order_date", "customers.company"}},
    {"at the count", 2, u"products.discontinued", lmGCToYes, lmAscendingOrder, S_OK,
        {"customers.country", "customers.company", "products.discontinued"}},
    {"past the count", 3, u"products.category", lmGCAnyValue, lmAscendingOrder, SelectionStringError(30473),
        {"customers.country", "customers.company"}},
    {"below -1", -2, u"products.category", lmGCAnyValue, lmAscendingOrder, SelectionStringError(30473),
        {"customers.country", "customers.company"}},
    {"specified order", -1, u"products.category", lmGCAnyValue, lmSpecifiedOrder, SelectionStringError(30413),
        {"customers.country", "customers.company"}},
    {"daily on a string", -1, u"products.category", lmGCDaily, lmAscendingOrder, SelectionStringError(30425),
        {"customers.country", "customers.company"}},
    {"any value on a date", -1, u"orders.order_date", lmGCAnyValue, lmAscendingOrder, SelectionStringError(30425),
        {"customers.country", "customers.company"}},
    {"a picture", -1, u"products.picture", lmGCAnyValue, lmAscendingOrder, E_INVALIDARG,
        {"customers.country", "customers.company"}},
    {"no field", -1, nullptr, lmGCAnyValue, lmAscendingOrder, E_INVALIDARG,
        {"customers.country", "customers.company"}},
};

TEST_F(ReportSelectionGroupsTest, AddGroupPlacesTheGroupOrRefusesIt)
{
    for (const AddGroupCase& entry : addGroupCases) {
        SCOPED_TRACE(entry.name);
        const ComPtr<IDispatch> field = entry.field ? selectionFieldDispatch(entry.field) : ComPtr<IDispatch>();
        EXPECT_EQ(report->AddGroup(entry.position, field.get(), entry.condition, entry.direction), entry.result);
        EXPECT_EQ(selectionGroupFields(), entry.groups);
        if (entry.result == S_OK) {
            // The new group's index: -1 appends behind the two existing groups and so means 2.
            const int32_t at = entry.position == -1 ? 2 : entry.position;
            EXPECT_EQ(definition().getGroupAreaPair(at)->getGroupOptions().getSortDirection(), entry.direction);
            // DeleteGroup counts from 1 while AddGroup's positions count from 0, hence the added
            // one: the group placed at 0 is deleted as number 1. This restores the two groups for
            // the next case.
            ASSERT_EQ(report->DeleteGroup(static_cast<SHORT>(at + 1)), S_OK);
        }
        EXPECT_EQ(selectionGroupFields(), (std::vector<std::string>{"customers.country", "customers.company"}));
    }
}

TEST_F(ReportSelectionGroupsTest, DeleteGroupTakesOnlyNumbersOfGroups)
{
    // The sample has groups 1 and 2, so 0 and 3 are the nearest numbers outside on either side.
    for (SHORT number : {SHORT(0), SHORT(3), SHORT(-1)})
        EXPECT_EQ(report->DeleteGroup(number), E_INVALIDARG) << number;
    ASSERT_EQ(report->DeleteGroup(1), S_OK);
    EXPECT_EQ(selectionGroupFields(), std::vector<std::string>{"customers.company"});
}

TEST_F(ReportSelectionGroupsTest, SwapGroupsWorksWhileTheReportPrintsWhereOtherChangesAreRefused)
{
    // Only the edit mode is changed; no formatting context is set, so this is a printing report
    // outside any event.
    document->setEditModeWord(RDReportDocument::PrintingEditMode);
    const ComPtr<IDispatch> field = selectionFieldDispatch(u"products.category");
    EXPECT_EQ(report->AddGroup(-1, field.get(), lmGCAnyValue, lmAscendingOrder), E_ACCESSDENIED);
    EXPECT_EQ(report->DeleteGroup(1), E_ACCESSDENIED);
    EXPECT_EQ(putRecordSelection(u"{orders.order_id} < 10300"), E_ACCESSDENIED);
    // Swapping counts groups from 1, like DeleteGroup: country and company change places.
    EXPECT_EQ(report->SwapGroups(1, 2), S_OK);
    EXPECT_EQ(selectionGroupFields(), (std::vector<std::string>{"customers.company", "customers.country"}));
    // One number below the first group, then one past the second. The answer is the position error
    // AddGroup gives, not DeleteGroup's E_INVALIDARG.
    for (auto [source, target] : {std::pair{SHORT(0), SHORT(1)}, std::pair{SHORT(1), SHORT(3)}})
        EXPECT_EQ(report->SwapGroups(source, target), SelectionStringError(30473));
    document->setEditModeWord(RDReportDocument::DesignEditMode);
}

TEST_F(ReportSelectionGroupsTest, VariableValuesAreReachedOnlyInsideFormattingEvents)
{
    ASSERT_EQ(addVariable(lmRVNumber, u"Counter"), S_OK);
    // A name can be declared once only, even when the second declaration asks for another type.
    EXPECT_EQ(addVariable(lmRVString, u"Counter"), SelectionStringError(31425));
    EXPECT_EQ(addVariable(static_cast<LMReportVariableValueType>(7), u"Other"), E_INVALIDARG);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(getVariable(u"Counter", value), E_ACCESSDENIED);
    document->setEditModeWord(RDReportDocument::PrintingEditMode);
    // Printing alone does not open the values; only the context set on the next line makes this
    // count as an event.
    EXPECT_EQ(getVariable(u"Counter", value), E_ACCESSDENIED);
    document->setFormattingContext(&m_context);
    EXPECT_EQ(getVariable(u"Counter", value), S_OK);
    // A variable that is declared but never set reads as VT_EMPTY with S_OK, while an undeclared
    // name is an error.
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(getVariable(u"Missing", value), SelectionStringError(31426));
    // Declaring is the reverse of reading: it is refused while the report prints, so variables
    // must be added before the event begins.
    EXPECT_EQ(addVariable(lmRVNumber, u"Late"), E_ACCESSDENIED);
}

// Each value set inside an event, then read back.
struct VariableValueCase {
    const char* name;
    LMReportVariableValueType type;
    VARTYPE givenType;
    // One double carries the number for every type, and the test casts it into the VARIANT member
    // that givenType names. The text case ignores it and passes u"5".
    double given;
    HRESULT result;
    // Numbers and currency come back as VT_R8 whatever integer type went in. A refused value
    // leaves the variable unset, so it reads as VT_EMPTY.
    VARTYPE readType;
    double read;
};

// An Automation date holds the day in its whole part and the time in its fraction: 36925.75 is
// 18:00 on day 36925. A date variable drops the fraction and reads 36925.0, a time variable reads
// 0.75 as given, and a date-time variable keeps both parts.
const VariableValueCase variableValueCases[] = {
    {"integer on a number", lmRVNumber, VT_I4, 5, S_OK, VT_R8, 5.0},
    {"short on currency", lmRVCurrency, VT_I2, -3, S_OK, VT_R8, -3.0},
    {"double on a number", lmRVNumber, VT_R8, 2.5, S_OK, VT_R8, 2.5},
    {"date keeps its day", lmRVDate, VT_DATE, 36925.75, S_OK, VT_DATE, 36925.0},
    {"time on day 0", lmRVTime, VT_DATE, 0.75, S_OK, VT_DATE, 0.75},
    {"date-time whole", lmRVDateTime, VT_DATE, 36925.75, S_OK, VT_DATE, 36925.75},
    {"boolean", lmRVBoolean, VT_BOOL, -1, S_OK, VT_BOOL, -1},
    {"text on a number", lmRVNumber, VT_BSTR, 0, E_INVALIDARG, VT_EMPTY, 0},
    {"number on a date", lmRVDate, VT_R8, 1, E_INVALIDARG, VT_EMPTY, 0},
    {"nothing on a boolean", lmRVBoolean, VT_EMPTY, 0, E_INVALIDARG, VT_EMPTY, 0},
};

TEST_F(ReportSelectionGroupsTest, VariableValuesAreConvertedToTheDeclaredType)
{
    int32_t number = 0;
    for (const VariableValueCase& entry : variableValueCases) {
        SCOPED_TRACE(entry.name);
        // Each round declares a new name, Value1, Value2 and so on, because declaring one again
        // would be refused.
        const CString name = CString::FromUtf8("Value" + std::to_string(++number));
        // The round before left the document in printing mode, where AddReportVariable answers
        // E_ACCESSDENIED.
        document->setEditModeWord(RDReportDocument::DesignEditMode);
        ASSERT_EQ(addVariable(entry.type, name.GetString()), S_OK);
        enterFormattingEvent();
        VARIANT given;
        VariantInit(&given);
        given.vt = entry.givenType;
        // The member written must match vt, since all of them share the same storage. VT_EMPTY
        // falls to the default branch, where the number stored has no meaning.
        switch (entry.givenType) {
        case VT_I4: given.lVal = static_cast<LONG>(entry.given); break;
        case VT_I2: given.iVal = static_cast<SHORT>(entry.given); break;
        case VT_BOOL: given.boolVal = static_cast<VARIANT_BOOL>(entry.given); break;
        // The text looks like a number on purpose: its refusal shows that strings are not parsed
        // into a number variable.
        case VT_BSTR: given.bstrVal = SysAllocString(u"5"); break;
        case VT_DATE: given.date = entry.given; break;
        default: given.dblVal = entry.given; break;
        }
        EXPECT_EQ(setVariable(name.GetString(), given), entry.result);
        // Frees the BSTR of the text case and does no harm for the plain values.
        VariantClear(&given);
        VARIANT read;
        VariantInit(&read);
        ASSERT_EQ(getVariable(name.GetString(), read), S_OK);
        // Asserted, not just expected, because the type decides which member of the VARIANT may be
        // read below.
        ASSERT_EQ(read.vt, entry.readType);
        if (read.vt == VT_R8) {
            EXPECT_DOUBLE_EQ(read.dblVal, entry.read);
        } else if (read.vt == VT_DATE) {
            // The tolerance is in days: 1e-9 of a day is under a tenth of a millisecond.
            EXPECT_NEAR(read.date, entry.read, 1e-9);
        } else if (read.vt == VT_BOOL) {
            EXPECT_EQ(read.boolVal, static_cast<VARIANT_BOOL>(entry.read));
        }
        VariantClear(&read);
    }
}

// A long text is cut to 65534 units, one less where the cut would split a
// surrogate pair.
TEST_F(ReportSelectionGroupsTest, AStringVariableKeepsAtMost65534Units)
{
    ASSERT_EQ(addVariable(lmRVString, u"Text"), S_OK);
    enterFormattingEvent();
    struct LongTextCase {
        const char* name;
        std::u16string text;
        uint32_t kept;
    };
    std::u16string split(70000, u'a');
    // The high half sits at index 65533 and the low half at 65534. A cut at 65534 units keeps
    // indexes 0 to 65533 and would end on the lone high half, so that one is dropped as well and
    // 65533 units remain.
    split[65533] = u'\xD83D';
    split[65534] = u'\xDE00';
    const LongTextCase cases[] = {
        {"plain", std::u16string(70000, u'x'), 65534},
        {"surrogate at the cut", split, 65533},
        {"short", u"short", 5},
    };
    // All cases set the same variable, so the last one also shows that a short text fully replaces
    // a long one.
    for (const LongTextCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        VARIANT given;
        VariantInit(&given);
        given.vt = VT_BSTR;
        // The length is passed explicitly, so the whole text goes in without a search for a
        // terminator.
        given.bstrVal = SysAllocStringLen(entry.text.data(), static_cast<UINT>(entry.text.size()));
        EXPECT_EQ(setVariable(u"Text", given), S_OK);
        VariantClear(&given);
        VARIANT read;
        VariantInit(&read);
        ASSERT_EQ(getVariable(u"Text", read), S_OK);
        ASSERT_EQ(read.vt, VT_BSTR);
        EXPECT_EQ(SysStringLen(read.bstrVal), entry.kept);
        // What is kept has to be the start of the given text unchanged, not merely a text of the
        // right length.
        EXPECT_EQ(std::u16string_view(read.bstrVal, SysStringLen(read.bstrVal)),
            std::u16string_view(entry.text).substr(0, entry.kept));
        VariantClear(&read);
    }
}

// The workshop edits the record selection; what the user kept comes back
// as one command of the history, which undo takes back.
struct WorkshopCase {
    const char* name;
    // Null leaves the field as it is, which in the accepted case stands for a user who closes the
    // workshop without editing.
    const char16_t* text;
    FormulaWorkshopOutcome outcome;
    bool changed;
};

// The second case is accepted and still gives no command: it takes a changed text, not the outcome
// alone, to add to the history.
const WorkshopCase workshopCases[] = {
    {"a new text kept", u"{orders.order_id} < 10300", FormulaWorkshopOutcome::Accepted, true},
    {"the same text kept", nullptr, FormulaWorkshopOutcome::Accepted, false},
    {"cancelled", nullptr, FormulaWorkshopOutcome::Cancelled, false},
};

TEST_F(ReportSelectionGroupsTest, AFormulaKeptInTheWorkshopBecomesAnUndoableCommand)
{
    RDFieldDefinitionInterface* formula
        = definition().getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(formula, nullptr);
    const CString original = formula->getFormulaText();
    // With no designer host set, the request succeeds without touching the formula, instead of
    // failing.
    EXPECT_EQ(document->editFormulaInWorkshop(formula, nullptr), S_OK) << "no host: nothing asked";
    EXPECT_EQ(formula->getFormulaText(), original);
    for (const WorkshopCase& entry : workshopCases) {
        SCOPED_TRACE(entry.name);
        SelectionWorkshopHost host;
        host.text = entry.text;
        host.outcome = entry.outcome;
        document->setDesignerHost(&host);
        // Emptied before each edit, so that the undo name found afterwards can only come from this
        // round.
        ASSERT_EQ(document->cleanUndoStack(IID_IReport), S_OK);
        // Any recognisable value will do: the handle is only passed along and compared, never used
        // as a window.
        const auto parent = reinterpret_cast<HWND>(uintptr_t(0x1234));
        EXPECT_EQ(document->editFormulaInWorkshop(formula, parent), S_OK);
        EXPECT_EQ(host.runs, 1);
        EXPECT_EQ(host.parent, parent);
        CString undoName;
        // The call answers whether there is anything to undo, so this checks for a command as well
        // as for its absence.
        EXPECT_EQ(document->getUndoCommandName(undoName), entry.changed);
        if (!entry.changed)
            continue;
        EXPECT_EQ(formula->getFormulaText(), CString(entry.text));
        EXPECT_EQ(undoName, CString(u"Edit Formula"));
        ASSERT_EQ(document->undoCommand(), 0u);
        // Undoing also brings back the text the following cases start from.
        EXPECT_EQ(formula->getFormulaText(), original);
    }
}

// A data-source manager that answers whether it holds saved data.
class SavedDataAnsweringManager final : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    bool hasSavedData() const override { return savedData; }
    // Only counts the call and does not pass it on to the base class, so the test sees how often
    // the data sources are told and nothing is really invalidated.
    void invalidateAllDataSources(bool) override { ++invalidations; }
    bool savedData = false;
    int32_t invalidations = 0;
};

// Has the signature setMaker expects, so that a document's data-source manager is the answering
// one the tests cast to.
std::unique_ptr<DSDataSourceManager> makeSavedDataAnsweringManager(RDReportDocument* document)
{
    return std::make_unique<SavedDataAnsweringManager>(document);
}

class ReportSelectionDataSourcesTest : public ::testing::Test {
protected:
    ReportSelectionDataSourcesTest()
    {
        // The member initialisers have already run here, so the maker and the formula services are
        // in force before the document exists.
        main = new RDReportDocument;
        main->m_bAutoDelete = FALSE;
    }
    ~ReportSelectionDataSourcesTest() override
    {
        // The document goes while the replaced maker and services are still installed; only then
        // are the previous ones put back.
        main->ExternalRelease();
        (void)DSDataSourceManager::setMaker(m_previousMaker);
        SetFormulaServices(m_previousServices);
    }
    static void answerSavedData(RDReportDocument* document, bool saved)
    {
        // The cast relies on the maker set by this fixture; a manager made any other way would not
        // be of this class.
        static_cast<SavedDataAnsweringManager*>(document->getDataSourceManager())->savedData = saved;
    }

    TestModule m_module;
    AutomationTestReports m_reports;
    // setMaker returns the maker it replaces, which is kept so that the destructor can restore it.
    DSDataSourceManager::Maker m_previousMaker = DSDataSourceManager::setMaker(makeSavedDataAnsweringManager);
    FormulaLanguageServices m_services;
    // Has to be declared after m_services, whose address it hands over while the members are being
    // built.
    FormulaServices* m_previousServices = SetFormulaServices(&m_services);
    RDReportDocument* main = nullptr;
};

// The main report's answer holds only when every subreport has saved data
// too.
TEST_F(ReportSelectionDataSourcesTest, TheAnswerNeedsTheReportAndEverySubreport)
{
    ASSERT_TRUE(main->OnNewDocument());
    // Made with the main report as its parent and not released by the test.
    auto* subreport = new RDReportDocument(main, 0);
    ASSERT_TRUE(subreport->OnNewDocument());
    IReport* face = nullptr;
    ASSERT_EQ(main->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    EXPECT_EQ(report->get_HasSavedData(nullptr), E_POINTER);
    struct SavedDataCase {
        bool mainSaved;
        bool subreportSaved;
        VARIANT_BOOL expected;
    };
    // All four combinations are tried, so that an answer taken from only one of the two documents
    // fails in at least one row.
    const SavedDataCase cases[] = {
        {true, true, VARIANT_TRUE},
        {true, false, VARIANT_FALSE},
        {false, true, VARIANT_FALSE},
        {false, false, VARIANT_FALSE},
    };
    for (const SavedDataCase& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.mainSaved) + std::to_string(entry.subreportSaved));
        answerSavedData(main, entry.mainSaved);
        answerSavedData(subreport, entry.subreportSaved);
        // 2 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, which is 0, so an answer that
        // was never written would be noticed.
        VARIANT_BOOL saved = 2;
        ASSERT_EQ(report->get_HasSavedData(&saved), S_OK);
        EXPECT_EQ(saved, entry.expected);
    }
}

// Only a record selection that is taken tells the data sources: a refused
// one leaves them as they were.
TEST_F(ReportSelectionDataSourcesTest, OnlyATakenRecordSelectionTellsTheDataSources)
{
    ASSERT_TRUE(main->OnNewDocument());
    IReport* face = nullptr;
    ASSERT_EQ(main->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    auto& manager = *static_cast<SavedDataAnsweringManager*>(main->getDataSourceManager());
    struct TellingCase {
        const char16_t* text;
        bool taken;
        // The total since the test began, not the count for this case.
        int32_t told;
    };
    // The first text is taken and tells once. The faulty one is refused and the total stays at 1.
    // The same text put again succeeds but changes nothing, so it is still 1; only the different
    // text of the last case brings it to 2.
    const TellingCase cases[] = {
        {u"1 = 1", true, 1},
        {u"1 = = 1", false, 1},
        {u"1 = 1", true, 1},
        {u"2 > 1", true, 2},
    };
    for (const TellingCase& entry : cases) {
        SCOPED_TRACE(CString(entry.text).ToUtf8());
        BSTR text = SysAllocString(entry.text);
        const HRESULT result = report->put_RecordSelectionFormula(text);
        SysFreeString(text);
        EXPECT_EQ(SUCCEEDED(result), entry.taken);
        EXPECT_EQ(manager.invalidations, entry.told);
    }
}

} // namespace
