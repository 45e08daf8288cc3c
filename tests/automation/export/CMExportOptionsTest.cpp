// The export options as a host uses them through IExportOptions, by the
// members' names as a script calls them and through the interface: every
// property of a new record, every put read back and undone by Reset, the
// refusals of the checked puts, the library names a type put chooses, the
// write-only passwords, the lock while the report prints and the export
// dialog's road.
#include "automation/export/CMExportOptions.h"

#include "automation/export/CMExportOptionServices.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives export options objects over a fresh report document in each test, by dispatch name and
// through the interface directly. Value helpers build variants, which the name helpers send and
// read back as text carrying the type, so a right number in a wrong type still fails. Behind the
// interface the tests look at the record kept by the document's printing supervisor, which the
// options objects of one document share. A document needs a report definition before its options
// answer, and the prompter is process-wide, so the fixture puts it back.
constexpr LCID ExportOptionsLocale = 0x409;

// The variant owns the text allocated here. A VARIANT has no destructor that frees it, so whoever
// receives it has to call VariantClear.
VARIANT exportOptionsText(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

// Serves the enum properties as well: they are expected to read back as VT_I4, so a FormatType of
// 31 compares as long:31.
VARIANT exportOptionsLong(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// Kept apart from the long helper because the comparison includes the type: a VT_I2 zero gives
// short:0, which does not equal long:0.
VARIANT exportOptionsShort(SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}

// VARIANT_TRUE is -1, not 1, so a true flag compares as bool:-1.
VARIANT exportOptionsBool(bool flag)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

VARIANT exportOptionsDouble(double number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

// A value as a test compares it: its type and its contents.
std::string exportOptionsValueText(const VARIANT& value)
{
    // vt says which member of the union is filled, so it has to be looked at before a value is
    // read.
    switch (value.vt) {
    case VT_BSTR:
        return "text:" + CString(value.bstrVal).ToUtf8();
    case VT_I4:
        return "long:" + std::to_string(value.lVal);
    case VT_I2:
        return "short:" + std::to_string(value.iVal);
    case VT_BOOL:
        return "bool:" + std::to_string(value.boolVal);
    case VT_R8:
        // std::to_string writes six decimals: 1440.5 becomes double:1440.500000, and a difference
        // further down does not show.
        return "double:" + std::to_string(value.dblVal);
    // Other types give their number alone. An empty variant reads type:0, so a property that
    // returned nothing cannot pass for a zero or an empty text.
    default:
        return "type:" + std::to_string(value.vt);
    }
}

// One property: its name, what a new record reads, and a different value a
// put stores (none for the read-only names, whose value follows the type
// puts of the table: FormatType 31 and DestinationType 1).
struct ExportOptionsProperty {
    const char16_t* name;
    VARIANT reset;
    VARIANT changed;
    // The default lets a row of the table stop after its two values; the two library names alone
    // add false.
    bool writable = true;
};

// The rows own the texts in their variants. Copying a VARIANT copies the pointer and not the text,
// so a list made here is cleared once, through clearExportOptionsProperties, and a copy of it must
// not be cleared as well.
std::vector<ExportOptionsProperty> exportOptionsProperties()
{
    auto text = exportOptionsText;
    auto flag = exportOptionsBool;
    auto number = exportOptionsLong;
    auto small = exportOptionsShort;
    // The changed values must pass the checked puts on a report without groups, which is why
    // ExcelAreaGroupNumber changes to 0: any other number is refused there. The two
    // TabHasColumnHeadings names share one field, so their rows need the same changed value. The
    // page numbers run from 2 to 9 without repeating, so a put that landed in a neighbouring field
    // is noticed. The passwords have no row because they cannot be read back.
    return {
        {u"FormatType", number(0), number(31)},
        {u"DestinationType", number(0), number(1)},
        {u"ExchangeProfile", text(u""), text(u"profile")},
        {u"DiskFileName", text(u""), text(u"/tmp/out.pdf")},
        {u"UseReportDateFormat", flag(false), flag(true)},
        {u"UseReportNumberFormat", flag(false), flag(true)},
        {u"CharFieldDelimiter", text(u""), text(u";")},
        {u"CharStringDelimiter", text(u""), text(u"'")},
        {u"NumberOfLinesPerPage", small(0), small(66)},
        {u"ODBCDataSourceName", text(u""), text(u"source")},
        {u"ODBCDataSourceUserID", text(u""), text(u"user")},
        {u"ODBCExportTableName", text(u""), text(u"table")},
        {u"HTMLFileName", text(u""), text(u"page.html")},
        {u"ExchangeDestinationType", number(0), number(1011)},
        {u"ExchangeFolderPath", text(u""), text(u"folder")},
        {u"MailCcList", text(u""), text(u"cc@example.org")},
        {u"MailToList", text(u""), text(u"to@example.org")},
        {u"MailSubject", text(u""), text(u"subject")},
        {u"MailMessage", text(u""), text(u"message")},
        {u"MailBccList", text(u""), text(u"bcc@example.org")},
        {u"FormatDllName", text(u""), text(u"XRFPDF.DLL"), false},
        {u"DestinationDllName", text(u""), text(u"XRDDISK.DLL"), false},
        {u"ExchangeTabHasColumnHeadings", flag(true), flag(false)},
        {u"ExcelTabHasColumnHeadings", flag(true), flag(false)},
        {u"ExcelUseWorksheetFunctions", flag(false), flag(true)},
        {u"ExcelUseConstantColumnWidth", flag(true), flag(false)},
        {u"ExcelConstantColumnWidth", exportOptionsDouble(720.0), exportOptionsDouble(1440.5)},
        {u"ExcelAreaType", number(4), number(7)},
        {u"ExcelAreaGroupNumber", small(1), small(0)},
        {u"ExcelUseTabularFormat", flag(false), flag(true)},
        {u"ApplicationFileName", text(u""), text(u"viewer")},
        {u"LotusDominoDatabaseName", text(u""), text(u"database")},
        {u"LotusDominoFormName", text(u""), text(u"form")},
        {u"LotusDominoComments", text(u""), text(u"comments")},
        {u"HTMLEnableSeparatedPages", flag(false), flag(true)},
        {u"HTMLHasPageNavigator", flag(false), flag(true)},
        {u"PDFExportAllPages", flag(true), flag(false)},
        {u"PDFFirstPageNumber", number(1), number(2)},
        {u"PDFLastPageNumber", number(1), number(3)},
        {u"RTFExportAllPages", flag(true), flag(false)},
        {u"RTFFirstPageNumber", number(1), number(4)},
        {u"RTFLastPageNumber", number(1), number(5)},
        {u"XMLFileName", text(u""), text(u"data.xml")},
        {u"XMLAllowMultipleFiles", flag(true), flag(false)},
        {u"WORDWExportAllPages", flag(true), flag(false)},
        {u"WORDWFirstPageNumber", number(1), number(6)},
        {u"WORDWLastPageNumber", number(1), number(7)},
        {u"UseDefaultCharactersPerInch", flag(true), flag(false)},
        {u"UserDefinedCharactersPerInch", number(0), number(12)},
        {u"ExcelPageBreaks", flag(true), flag(false)},
        {u"ExcelConvertDateToString", flag(false), flag(true)},
        {u"ExcelExportAllPages", flag(true), flag(false)},
        {u"ExcelFirstPageNumber", number(0), number(8)},
        {u"ExcelLastPageNumber", number(0), number(9)},
        {u"MailUserName", text(u""), text(u"someone")},
        {u"ExcelExportPageAreaPair", number(1), number(2)},
        {u"ExcelMaintainRelativeObjectPosition", flag(true), flag(false)},
        {u"ExcelShowGridlines", flag(false), flag(true)},
        {u"ExcelChopPageHeader", flag(true), flag(false)},
        {u"ExcelExportImagesInDataOnly", flag(false), flag(true)},
        {u"ExcelUseFormatInDataOnly", flag(false), flag(true)},
        {u"ExcelMaintainColumnAlignment", flag(false), flag(true)},
    };
}

// Frees the texts, which the vector's own destructor would leave allocated. For numbers and flags
// VariantClear merely sets the type to VT_EMPTY, so no row needs to be told apart; the list is of
// no use for comparing afterwards.
void clearExportOptionsProperties(std::vector<ExportOptionsProperty>& properties)
{
    for (ExportOptionsProperty& property : properties) {
        VariantClear(&property.reset);
        VariantClear(&property.changed);
    }
}

// What the export dialog of a test does: the last prompt's answer, and the
// disk file it chooses.
struct ExportOptionsPrompt {
    // The state is static because the prompter is installed as a plain function pointer, with no
    // object that could carry it. A test sets the answer and the file before it prompts.
    static inline HRESULT answer = S_OK;
    static inline CString diskFile;
    // Nothing sets this back, so it counts the prompts of the whole process, not those of one
    // test.
    static inline int prompts = 0;

    static HRESULT run(RDReportDocument& document, REFIID)
    {
        // Counted before the early return, so a cancelled prompt counts as well.
        ++prompts;
        // A failing answer returns before the record is looked up, which is how a cancelled dialog
        // leaves it unchanged.
        if (FAILED(answer))
            return answer;
        CMExportOptionRecord* record = nullptr;
        if (const HRESULT found = CMExportOptionServices::findRecord(document, record); FAILED(found))
            return found;
        // The reset comes before the choices: run later it would wipe them, and without it values
        // from earlier puts would stay beside them.
        record->reset();
        record->FormatType = 31;
        record->DestinationType = 1;
        record->DiskFileName = diskFile;
        return answer;
    }
};

// The fixture makes the document but does not initialise it. Tests call OnNewDocument themselves,
// except the one that checks what happens without a report definition.
class ExportOptionsTest : public ::testing::Test {
protected:
    ExportOptionsTest()
    {
        // The messages of the error information come from the module's
        // string table.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        // Installed before the document exists, so the supervisors' services are in place when a
        // test first asks it for one.
        InstallPrintingSupervisors();
        document = new RDReportDocument;
    }
    ~ExportOptionsTest() override
    {
        // The supervisors' own services come back for the tests that follow.
        CMExportOptionServices::installPrompter(nullptr);
        // Has to follow the null prompter: installing the supervisors sets their own prompter
        // again, and the other way round the null would stay for later tests.
        InstallPrintingSupervisors();
        // The document is reference counted, so it is released and not deleted.
        document->ExternalRelease();
    }

    // Makes a new automation object over the same document at each call, so two calls give two
    // objects to compare. The reference is taken by addRefAndLock before the interface goes to the
    // smart pointer, which adopts it and lets it go at the end.
    ComPtr<IExportOptions> options()
    {
        auto* made = new CMExportOptions(document);
        made->addRefAndLock();
        return ComPtr<IExportOptions>::adopt(made->getExportOptions());
    }
    // EXPECT is used here, and in the other helpers that return a value, because a fatal ASSERT
    // compiles only in functions returning void.
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }
    // Reaches the record through the supervisor and so past the interface, which lets tests check
    // stored values that the getters convert or refuse to give.
    CMExportOptionRecord& record()
    {
        CMExportOptionRecord* made = nullptr;
        EXPECT_EQ(supervisor().getExportOptionRecord(made), S_OK);
        return *made;
    }
    // Adds to the groups already there. The index of a new pair is the group count at that moment,
    // so three calls of the loop on an empty report give 0, 1 and 2. A count of zero adds nothing.
    void addGroups(int32_t count)
    {
        RDReportDefinition* definition = document->getReportDefinition();
        for (int32_t i = 0; i < count; ++i)
            ASSERT_TRUE(definition->insertGroupAreaPair(
                new RDGroupAreaPair(static_cast<uint16_t>(definition->getNGroups()), definition)));
    }

    // Looks the name up first and returns that error unchanged, so an unknown name and a refused
    // read both arrive as a failing result. The caller must have initialised the variant and has
    // to clear it.
    static HRESULT readByName(IExportOptions& object, const char16_t* name, VARIANT& value)
    {
        // GetIDsOfNames takes pointers to writable characters, so the literal is copied into a
        // string that lives through the call.
        std::u16string member(name);
        LPOLESTR names[] = {member.data()};
        DISPID id = 0;
        if (const HRESULT found = object.GetIDsOfNames(GUID_NULL, names, 1, ExportOptionsLocale, &id); FAILED(found))
            return found;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        return object.Invoke(id, GUID_NULL, ExportOptionsLocale, DISPATCH_PROPERTYGET, &none, &value, nullptr,
            nullptr);
    }
    // Puts a property by name with a single argument. The caller keeps ownership of the value, so
    // one variant can be sent and then compared or cleared.
    static HRESULT writeByName(IExportOptions& object, const char16_t* name, const VARIANT& value)
    {
        std::u16string member(name);
        LPOLESTR names[] = {member.data()};
        DISPID id = 0;
        if (const HRESULT found = object.GetIDsOfNames(GUID_NULL, names, 1, ExportOptionsLocale, &id); FAILED(found))
            return found;
        // DISPPARAMS wants a non-const argument. This copy shares any text with the caller's
        // variant and is therefore not cleared here.
        VARIANT argument = value;
        // Automation requires the new value of a property put to be a named argument with this
        // identifier; it is why the parameters count one named argument.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&argument, &named, 1, 1};
        return object.Invoke(id, GUID_NULL, ExportOptionsLocale, DISPATCH_PROPERTYPUT, &parameters, nullptr,
            nullptr, nullptr);
    }
    // Gives a failed read as text too, such as failed: followed by the error number. No expected
    // value starts that way, so the failure shows up in the comparison itself.
    static std::string readText(IExportOptions& object, const char16_t* name)
    {
        VARIANT value;
        VariantInit(&value);
        const HRESULT read = readByName(object, name, value);
        std::string text = FAILED(read) ? "failed:" + std::to_string(read) : exportOptionsValueText(value);
        VariantClear(&value);
        return text;
    }
    // Reads the name through the interface getter, which hands over a BSTR the caller has to free.
    // The text is converted before that.
    static std::string formatLibrary(IExportOptions& object)
    {
        BSTR name = nullptr;
        EXPECT_EQ(object.get_FormatDllName(&name), S_OK);
        const std::string text = CString(name).ToUtf8();
        SysFreeString(name);
        return text;
    }
    static std::string destinationLibrary(IExportOptions& object)
    {
        BSTR name = nullptr;
        EXPECT_EQ(object.get_DestinationDllName(&name), S_OK);
        const std::string text = CString(name).ToUtf8();
        SysFreeString(name);
        return text;
    }

    // Members are built before the constructor's body runs and destroyed after the destructor's
    // body, so the module object is there before the document is made and still there when it is
    // released.
    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
};

// Reads the whole table three times: new, after the puts and after Reset. The second pass is
// separate from the puts because a check right after each put would miss a later put that
// overwrote an earlier field.
TEST_F(ExportOptionsTest, EveryPropertyReadsItsResetValueTakesAPutAndComesBackWithReset)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    std::vector<ExportOptionsProperty> properties = exportOptionsProperties();
    for (const ExportOptionsProperty& property : properties)
        EXPECT_EQ(readText(*exportOptions, property.name), exportOptionsValueText(property.reset))
            << CString(property.name).ToUtf8() << " of a new record";

    for (const ExportOptionsProperty& property : properties) {
        // The library names are skipped here but still read in the next pass, where the puts of
        // FormatType 31 and DestinationType 1 must have filled them.
        if (!property.writable)
            continue;
        EXPECT_EQ(writeByName(*exportOptions, property.name, property.changed), S_OK)
            << CString(property.name).ToUtf8();
    }
    // Each put landed in its own field: read back after all of them.
    for (const ExportOptionsProperty& property : properties)
        EXPECT_EQ(readText(*exportOptions, property.name), exportOptionsValueText(property.changed))
            << CString(property.name).ToUtf8() << " after the puts";

    // Reset also empties the two library names, unlike a put of type 0, which leaves the name
    // standing.
    ASSERT_EQ(exportOptions->Reset(), S_OK);
    for (const ExportOptionsProperty& property : properties)
        EXPECT_EQ(readText(*exportOptions, property.name), exportOptionsValueText(property.reset))
            << CString(property.name).ToUtf8() << " after Reset";
    // Runs last, since the passes above compare against the texts it frees.
    clearExportOptionsProperties(properties);
}

TEST_F(ExportOptionsTest, TwoObjectsOfOneReportShareTheRecordAndASubreportHasItsOwn)
{
    ASSERT_TRUE(document->OnNewDocument());
    // Not const like the second one, because it is let go halfway through the test.
    ComPtr<IExportOptions> first = options();
    const ComPtr<IExportOptions> second = options();
    ASSERT_EQ(first->put_FormatType(lmEFTPortableDocFormat), S_OK);
    LMExportFormatType type{};
    ASSERT_EQ(second->get_FormatType(&type), S_OK);
    EXPECT_EQ(type, lmEFTPortableDocFormat);
    // Letting an object go leaves the record as it is.
    first = ComPtr<IExportOptions>();
    // 31 is lmEFTPortableDocFormat as the record stores it. The value outlives the object that put
    // it because it belongs to the document's supervisor.
    EXPECT_EQ(record().FormatType, 31);

    // The subreport's document gets its definition by hand instead of through OnNewDocument.
    // Without one, its options would answer E_POINTER.
    auto* child = new RDReportDocument(document, 0);
    auto* subreport = new RDReportDefinition(child);
    child->setReportDefinition(subreport);
    auto* made = new CMExportOptions(child);
    made->addRefAndLock();
    const ComPtr<IExportOptions> ofSubreport = ComPtr<IExportOptions>::adopt(made->getExportOptions());
    // The parent report holds the PDF type at this point, so reading no format shows that the
    // subreport does not look at the parent's record. The XML put below checks the opposite
    // direction.
    ASSERT_EQ(ofSubreport->get_FormatType(&type), S_OK);
    EXPECT_EQ(type, lmEFTNoFormat);
    ASSERT_EQ(ofSubreport->put_FormatType(lmEFTXML), S_OK);
    ASSERT_EQ(second->get_FormatType(&type), S_OK);
    EXPECT_EQ(type, lmEFTPortableDocFormat);
}

TEST_F(ExportOptionsTest, FormatTypePutsKeepTheirRangeAndChooseTheLibrary)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // In order: each row starts where the one before it left the record.
    const struct {
        // A plain number, so that a row can hold values outside the enum, such as 39 and -1. With
        // 38 accepted, those two mark the ends of the range.
        LONG put;
        // A failing result does not always mean an unchanged record: 39 and -1 leave type 31, but
        // 12 answers E_NOTIMPL and is stored all the same, with the library name left as it was.
        HRESULT result;
        LONG type;
        // What the name reads after the put, which need not be a new choice: type 0 follows type 2
        // and still reads XRFDIF.DLL.
        const char* library;
    } steps[] = {
        {31, S_OK, 31, "XRFPDF.DLL"},
        {39, E_INVALIDARG, 31, "XRFPDF.DLL"},
        {-1, E_INVALIDARG, 31, "XRFPDF.DLL"},
        {16, S_OK, 16, "XRFPDF.DLL"},
        {12, E_NOTIMPL, 12, "XRFPDF.DLL"},
        {2, S_OK, 2, "XRFDIF.DLL"},
        {0, S_OK, 0, "XRFDIF.DLL"},
        {38, S_OK, 38, "XRFXLS.DLL"},
        {34, S_OK, 34, "XRFRDEF.DLL"},
        {24, S_OK, 24, "XRFHTML.DLL"},
        {14, S_OK, 14, "XRFWORDW.DLL"},
        {33, S_OK, 33, "XRFLM.DLL"},
        {1, S_OK, 1, "XRFLM.DLL"},
        {37, S_OK, 37, "XRFXML.DLL"},
        {23, S_OK, 23, "XRFODBC.DLL"},
        {10, S_OK, 10, "XRFTEXT.DLL"},
        {7, S_OK, 7, "XRFSEPV.DLL"},
        {35, S_OK, 35, "XRFRTF.DLL"},
    };
    // The record is not reset between rows, so moving a row changes what the ones after it must
    // expect.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.put);
        EXPECT_EQ(exportOptions->put_FormatType(static_cast<LMExportFormatType>(step.put)), step.result);
        LMExportFormatType type{};
        ASSERT_EQ(exportOptions->get_FormatType(&type), S_OK);
        EXPECT_EQ(type, step.type);
        EXPECT_EQ(formatLibrary(*exportOptions), step.library);
    }
}

TEST_F(ExportOptionsTest, DestinationTypePutsKeepTheirRangeAndChooseTheLibrary)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    const struct {
        // The accepted range is 0 to 6, with 7 and -1 just outside. Type 0 again keeps the name
        // the row before it chose, here XRDDISK.DLL, and the refused rows leave both type and
        // name.
        LONG put;
        HRESULT result;
        LONG type;
        const char* library;
    } steps[] = {
        {1, S_OK, 1, "XRDDISK.DLL"},
        {0, S_OK, 0, "XRDDISK.DLL"},
        {7, E_INVALIDARG, 0, "XRDDISK.DLL"},
        {-1, E_INVALIDARG, 0, "XRDDISK.DLL"},
        {2, S_OK, 2, "XRDMAPI.DLL"},
        {3, S_OK, 3, "XRDVIM.DLL"},
        {4, S_OK, 4, "XRDPOST.DLL"},
        {5, S_OK, 5, "XRDAPP.DLL"},
        {6, S_OK, 6, "XRDNOTES.DLL"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.put);
        EXPECT_EQ(exportOptions->put_DestinationType(static_cast<LMExportDestinationType>(step.put)), step.result);
        LMExportDestinationType type{};
        ASSERT_EQ(exportOptions->get_DestinationType(&type), S_OK);
        EXPECT_EQ(type, step.type);
        EXPECT_EQ(destinationLibrary(*exportOptions), step.library);
    }
}

TEST_F(ExportOptionsTest, CheckedPutsRefuseWhatIsOutOfRangeAndKeepTheValue)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // Each row: a put by name, its result, and what the property reads then.
    const struct {
        const char16_t* name;
        // The page rows show what cutting to 16 bits would do: 70000 would become 4464 and 65536
        // would become 0. Both are refused, while 65535, the largest 16-bit value, is stored.
        LONG put;
        HRESULT result;
        // Rows for one property build on each other. ExcelAreaType stays at its new value 4
        // through the refused 0, 6 and 9 and then follows the accepted 7, 1 and 8.
        std::string after;
    } cases[] = {
        {u"ExcelAreaType", 0, E_INVALIDARG, "long:4"},
        {u"ExcelAreaType", 6, E_INVALIDARG, "long:4"},
        {u"ExcelAreaType", 9, E_INVALIDARG, "long:4"},
        {u"ExcelAreaType", 7, S_OK, "long:7"},
        {u"ExcelAreaType", 1, S_OK, "long:1"},
        {u"ExcelAreaType", 8, S_OK, "long:8"},
        {u"ExchangeDestinationType", 1, E_INVALIDARG, "long:0"},
        {u"ExchangeDestinationType", 1011, S_OK, "long:1011"},
        {u"ExchangeDestinationType", 0, S_OK, "long:0"},
        {u"ExcelExportPageAreaPair", 3, E_INVALIDARG, "long:1"},
        {u"ExcelExportPageAreaPair", 0, S_OK, "long:0"},
        // Page numbers are never cut to 16 bits.
        {u"ExcelFirstPageNumber", 70000, E_INVALIDARG, "long:0"},
        {u"ExcelFirstPageNumber", -1, E_INVALIDARG, "long:0"},
        {u"ExcelFirstPageNumber", 65535, S_OK, "long:65535"},
        {u"ExcelLastPageNumber", 65536, E_INVALIDARG, "long:0"},
        {u"PDFFirstPageNumber", 70000, E_INVALIDARG, "long:1"},
        {u"PDFFirstPageNumber", 65535, S_OK, "long:65535"},
        {u"RTFFirstPageNumber", 65536, E_INVALIDARG, "long:1"},
        {u"WORDWLastPageNumber", -5, E_INVALIDARG, "long:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + " " + std::to_string(c.put));
        // Sent as VT_I4 whatever the row, so 70000 reaches the put whole and the refusal is the
        // property's own. A number needs no VariantClear.
        VARIANT value = exportOptionsLong(c.put);
        EXPECT_EQ(writeByName(*exportOptions, c.name, value), c.result);
        EXPECT_EQ(readText(*exportOptions, c.name), c.after);
    }
}

TEST_F(ExportOptionsTest, TheGroupNumberIsCheckedAgainstTheReportsGroups)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // The error of string 30473 as an HRESULT.
    const HRESULT invalidGroup = static_cast<HRESULT>(0x80040000u | ((30473u & 0xFFFFu) + 0x200u));
    // A refused row expects 0x80047909: 30473 is 0x7709, adding 0x200 gives 0x7909, and that is
    // joined to 0x80040000. The accepted numbers run from 0 to the group count, so 3 passes with
    // three groups and 4 does not. A refused put leaves the number of the row before it.
    const struct {
        int32_t groups;
        SHORT put;
        HRESULT result;
        SHORT after;
    } cases[] = {
        {0, 0, S_OK, 0},
        {0, 1, invalidGroup, 0},
        {3, 3, S_OK, 3},
        {3, 4, invalidGroup, 3},
        {3, -1, invalidGroup, 3},
        {3, 1, S_OK, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups, put " + std::to_string(c.put));
        // Only the difference is added: the first row with three groups adds 3 and the next ones
        // add 0. Groups are never removed, so the counts in the rows must not go down.
        addGroups(c.groups - document->getReportDefinition()->getNGroups());
        // Clears what an earlier row may have left, so the error information read below comes from
        // this put.
        ClearCurrentError();
        EXPECT_EQ(exportOptions->put_ExcelAreaGroupNumber(c.put), c.result);
        // No row expects -2, so a getter that succeeded without writing would be noticed.
        SHORT group = -2;
        ASSERT_EQ(exportOptions->get_ExcelAreaGroupNumber(&group), S_OK);
        EXPECT_EQ(group, c.after);
        if (c.result != S_OK) {
            IErrorInfo* info = nullptr;
            // GetErrorInfo hands its reference to the caller and clears the thread's error, hence
            // the Release at the end.
            ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
            ASSERT_NE(info, nullptr);
            BSTR description = nullptr;
            EXPECT_EQ(info->GetDescription(&description), S_OK);
            EXPECT_NE(CString(description).ToUtf8().find("Invalid group number."), std::string::npos);
            SysFreeString(description);
            info->Release();
        }
    }
}

TEST_F(ExportOptionsTest, FlagsReadAsVariantBooleansAndTheTwoHeadingNamesShareAField)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // Three forms of one flag: whatever is not zero is stored as 1 and read as VARIANT_TRUE, which
    // is -1. A put of 5 must therefore come back neither as 5 nor as 1.
    const struct {
        VARIANT_BOOL put;
        VARIANT_BOOL read;
        BOOL stored;
    } cases[] = {{5, VARIANT_TRUE, 1}, {0, VARIANT_FALSE, 0}, {VARIANT_TRUE, VARIANT_TRUE, 1}, {1, VARIANT_TRUE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.put);
        ASSERT_EQ(exportOptions->put_UseReportDateFormat(c.put), S_OK);
        // 7 is neither of the two booleans, so an unwritten result cannot pass.
        VARIANT_BOOL value = 7;
        ASSERT_EQ(exportOptions->get_UseReportDateFormat(&value), S_OK);
        EXPECT_EQ(value, c.read);
        EXPECT_EQ(record().UseReportDateFormat, c.stored);
    }
    // New records read true, so false is put through one name and read through the other, then the
    // reverse. Two separate fields would fail the first read.
    ASSERT_EQ(exportOptions->put_ExcelTabHasColumnHeadings(VARIANT_FALSE), S_OK);
    VARIANT_BOOL headings = VARIANT_TRUE;
    ASSERT_EQ(exportOptions->get_ExchangeTabHasColumnHeadings(&headings), S_OK);
    EXPECT_EQ(headings, VARIANT_FALSE);
    ASSERT_EQ(exportOptions->put_ExchangeTabHasColumnHeadings(VARIANT_TRUE), S_OK);
    ASSERT_EQ(exportOptions->get_ExcelTabHasColumnHeadings(&headings), S_OK);
    EXPECT_EQ(headings, VARIANT_TRUE);
}

TEST_F(ExportOptionsTest, PasswordsAreWrittenOnlyAndWipedByReset)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    BSTR secret = SysAllocString(u"mail-secret");
    ASSERT_EQ(exportOptions->put_MailPassword(secret), S_OK);
    // The text is freed right after the put, and the record is compared further down, so the
    // record has to hold a copy of its own.
    SysFreeString(secret);
    secret = SysAllocString(u"odbc-secret");
    ASSERT_EQ(exportOptions->put_ODBCDataSourcePassword(secret), S_OK);
    SysFreeString(secret);
    secret = SysAllocString(u"exchange-secret");
    ASSERT_EQ(exportOptions->put_ExchangePassword(secret), S_OK);
    SysFreeString(secret);
    EXPECT_EQ(record().MailPassword, CString(u"mail-secret"));
    EXPECT_EQ(record().ODBCDataSourcePassword, CString(u"odbc-secret"));
    EXPECT_EQ(record().ExchangePassword, CString(u"exchange-secret"));

    // Starts as a pointer that is not null and not a real text, so the null check proves that the
    // refusing getter cleared it. It must not be freed.
    BSTR read = reinterpret_cast<BSTR>(&secret);
    EXPECT_EQ(exportOptions->get_MailPassword(&read), E_ACCESSDENIED);
    EXPECT_EQ(read, nullptr);
    // By name the other two have no reader at all.
    for (const char16_t* name : {u"MailPassword", u"ODBCDataSourcePassword", u"ExchangePassword"}) {
        SCOPED_TRACE(CString(name).ToUtf8());
        VARIANT value;
        VariantInit(&value);
        EXPECT_TRUE(FAILED(readByName(*exportOptions, name, value)));
        // The failed read must leave the variant empty, so nothing of the password comes out and
        // there is nothing to clear.
        EXPECT_EQ(value.vt, VT_EMPTY);
    }
    // A null text empties the field.
    ASSERT_EQ(exportOptions->put_ExchangePassword(nullptr), S_OK);
    EXPECT_TRUE(record().ExchangePassword.IsEmpty());

    // The Exchange password was emptied by the null put just above, so the two that still hold
    // text are the ones that show what Reset does.
    ASSERT_EQ(exportOptions->Reset(), S_OK);
    EXPECT_TRUE(record().MailPassword.IsEmpty());
    EXPECT_TRUE(record().ODBCDataSourcePassword.IsEmpty());
}

TEST_F(ExportOptionsTest, NothingChangesWhileTheReportPrints)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // Put before printing starts, to leave a value that the refused put of the text format would
    // visibly change.
    ASSERT_EQ(exportOptions->put_FormatType(lmEFTPortableDocFormat), S_OK);
    // The lock follows the supervisor's progress, and the check on the document below makes sure
    // it is on before the refusals are counted.
    supervisor().setProgress(lmPrintingInProgress);
    ASSERT_FALSE(document->allowsAutomationChanges());
    BSTR text = SysAllocString(u"changed");
    // The puts run while this array is being filled, in the order of the rows, and are compared
    // afterwards. Group number 0 would be accepted on this report at any other time, so its
    // refusal comes from the lock and not from the group check.
    const struct {
        const char* member;
        HRESULT result;
    } cases[] = {
        {"FormatType", exportOptions->put_FormatType(lmEFTText)},
        {"DestinationType", exportOptions->put_DestinationType(lmEDTDiskFile)},
        {"DiskFileName", exportOptions->put_DiskFileName(text)},
        {"MailPassword", exportOptions->put_MailPassword(text)},
        {"PDFExportAllPages", exportOptions->put_PDFExportAllPages(VARIANT_FALSE)},
        {"PDFFirstPageNumber", exportOptions->put_PDFFirstPageNumber(3)},
        {"ExcelAreaGroupNumber", exportOptions->put_ExcelAreaGroupNumber(0)},
        {"ExcelAreaType", exportOptions->put_ExcelAreaType(lmGroupHeader)},
        {"ExcelConstantColumnWidth", exportOptions->put_ExcelConstantColumnWidth(1.0)},
        {"Reset", exportOptions->Reset()},
        {"PromptForExportOptions", exportOptions->PromptForExportOptions()},
    };
    // The rows keep results and not the text, so it can be freed before they are compared.
    SysFreeString(text);
    for (const auto& c : cases)
        EXPECT_EQ(c.result, E_ACCESSDENIED) << c.member;
    // Reading goes on.
    LMExportFormatType type{};
    EXPECT_EQ(exportOptions->get_FormatType(&type), S_OK);
    EXPECT_EQ(type, lmEFTPortableDocFormat);
    // Ending the printing lifts the lock. The record is then looked at directly, since a put could
    // have answered E_ACCESSDENIED and stored its value anyway, and the last put shows that
    // changes are accepted again.
    supervisor().setProgress(lmPrintingCompleted);
    EXPECT_EQ(record().FormatType, 31);
    EXPECT_TRUE(record().DiskFileName.IsEmpty());
    EXPECT_EQ(record().PDFExportAllPages, 1);
    EXPECT_EQ(record().ExcelAreaGroupNumber, 1);
    EXPECT_EQ(exportOptions->put_FormatType(lmEFTText), S_OK);
}

TEST_F(ExportOptionsTest, WithoutADefinitionEveryMemberAnswersEPointer)
{
    // The document was never initialised: it holds no report definition.
    const ComPtr<IExportOptions> exportOptions = options();
    LMExportFormatType type{};
    BSTR text = nullptr;
    VARIANT_BOOL flag = 0;
    IReport* parent = nullptr;
    EXPECT_EQ(exportOptions->get_FormatType(&type), E_POINTER);
    EXPECT_EQ(exportOptions->put_FormatType(lmEFTText), E_POINTER);
    EXPECT_EQ(exportOptions->get_DiskFileName(&text), E_POINTER);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(exportOptions->get_PDFExportAllPages(&flag), E_POINTER);
    EXPECT_EQ(exportOptions->Reset(), E_POINTER);
    EXPECT_EQ(exportOptions->get_Parent(&parent), E_POINTER);
    // The refused calls left no printing supervisor behind, so none of them got as far as making a
    // record.
    EXPECT_EQ(document->findPrintingSupervisor(), nullptr);
}

TEST_F(ExportOptionsTest, ParentIsTheReportAndErrorInfoIsOffered)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    ComPtr<IReport> parent;
    ASSERT_EQ(exportOptions->get_Parent(parent.out()), S_OK);
    ComPtr<IReport> own;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(own.out())), S_OK);
    // Two pointers to the same interface of one object are equal, so the parent is the document's
    // own report object and not a second one wrapped around it.
    EXPECT_EQ(parent.get(), own.get());
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(exportOptions->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IExportOptions), S_OK);
    // S_FALSE is a success code, so the answer has to be compared exactly; a SUCCEEDED test would
    // take it for a yes.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_FALSE);
}

TEST_F(ExportOptionsTest, ThePromptFillsTheRecordAndLeavesTheDiskFileItNames)
{
    ASSERT_TRUE(document->OnNewDocument());
    const ComPtr<IExportOptions> exportOptions = options();
    // The printing supervisors install the supervisor's prompt; without one
    // there is no dialog.
    CMExportOptionServices::installPrompter(nullptr);
    // This call does not reach the test's prompt and so does not count among the four checked at
    // the end.
    EXPECT_EQ(exportOptions->PromptForExportOptions(), E_NOTIMPL);

    CMExportOptionServices::installPrompter(&ExportOptionsPrompt::run);
    TemporaryFolder folder;
    const std::filesystem::path existing = folder.path() / "existing.pdf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the prompt runs.
    std::ofstream(existing) << "left by the dialog";
    ASSERT_TRUE(std::filesystem::exists(existing));
    const std::filesystem::path missing = folder.path() / "missing.pdf";
    const struct {
        HRESULT answer;
        std::filesystem::path file;
        HRESULT result;
        LONG formatType;
    } cases[] = {
        // A cancelled or failed dialog leaves the record as it was.
        {E_ABORT, existing, E_ABORT, 5},
        {S_OK, existing, S_OK, 31},
        {S_OK, missing, S_OK, 31},
        {S_OK, std::filesystem::path(), S_OK, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string() + " " + std::to_string(c.answer));
        // Every row starts from type 5. Reading 5 afterwards means the prompt left the record
        // alone, and reading 31 means its choice arrived.
        ASSERT_EQ(exportOptions->put_FormatType(lmEFTCommaSeparatedValues), S_OK);
        ExportOptionsPrompt::answer = c.answer;
        // Set before the call, because the prompt copies it into the record while it runs.
        ExportOptionsPrompt::diskFile = CString::FromUtf8(c.file.string());
        EXPECT_EQ(exportOptions->PromptForExportOptions(), c.result);
        LMExportFormatType type{};
        ASSERT_EQ(exportOptions->get_FormatType(&type), S_OK);
        EXPECT_EQ(type, c.formatType);
        // After a failed answer the prompt's file never reached the record, so there is nothing to
        // compare.
        if (SUCCEEDED(c.answer)) {
            EXPECT_EQ(record().DiskFileName, ExportOptionsPrompt::diskFile);
        }
        // No file is made or removed: the export that follows replaces it.
        EXPECT_EQ(std::filesystem::exists(c.file), c.file == existing);
    }
    // One for each row, the cancelled one included.
    EXPECT_EQ(ExportOptionsPrompt::prompts, 4);
}

} // namespace
