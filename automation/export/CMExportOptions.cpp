/*
 * Gives automation clients read and write access to the export settings of a report document,
 * which live in one record outside this object. An interface method with no special rule passes a
 * pointer to a record field to a typed helper of the outer class, which takes the automation lock,
 * looks the record up afresh and copies the value. Reads go through recordOf and changes through
 * changeableRecordOf, which also refuses while the document does not allow automation changes.
 * Neither lookup takes the lock, so its caller must already hold it. Format and destination types,
 * the Excel group number, Reset and the prompt do these steps themselves because they touch more
 * than one field or need the report.
 */
#include "automation/export/CMExportOptions.h"

#include "automation/export/CMExportLibraryNames.h"
#include "automation/export/CMExportOptionServices.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/files/FileHelpers.h"
#include "platform/com/Bstr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

#include <string_view>

// Pairs with DECLARE_DYNAMIC in the class and supplies the run-time class data that IsKindOf works
// from.
IMPLEMENT_DYNAMIC(CMExportOptions, CSDualWrapperObject)

namespace {

// The one value of LMExchangeDestinationType besides the folder (0).
constexpr int32_t ExchangePostDocMessage = 1011;
// The area kind no area has (between the group footer and the page footer).
constexpr int32_t NoAreaKind = 6;
// The upper end alone does not describe the accepted kinds: put_ExcelAreaType tests 1 to 8 and
// then excludes NoAreaKind, so a new kind means looking at all three bounds.
constexpr int32_t LastAreaKind = 8;
// Pairs count from 0, so the accepted values are 0, 1 and 2.
constexpr int32_t LastPageAreaPair = 2;

// The view borrows the caller's characters and must not outlive the BSTR; the put helpers use it
// up before they return.
std::u16string_view bstrText(BSTR text)
{
    // A null BSTR is a legal empty string in COM, so it becomes an empty view. The length comes
    // from the BSTR's own prefix and not from a search for a terminator, so a text with an
    // embedded zero character is viewed whole.
    return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view();
}

} // namespace

// Accepts a document of whatever kind, null included. The kind is not tested here but in each
// call, by reportDocument, so an object made over another kind of document exists but answers
// E_POINTER when its record is asked for.
CMExportOptions::CMExportOptions(CSDoc* document) : CSDualWrapperObject(document) {}

// Picks the embedded part that implements the requested interface. The parts are members of this
// object, so the pointers returned live exactly as long as it does; no reference is added here.
void* CMExportOptions::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the same part as IExportOptions, so late-bound and early-bound
    // clients reach the same methods.
    if (iid == IID_IExportOptions || iid == IID_IDispatch)
        return static_cast<IExportOptions*>(&m_xExportOptions);
    // Lets a client ask whether this object supplies error information, as
    // put_ExcelAreaGroupNumber does for a bad group number.
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    // Interfaces not handled above are left to the base class.
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// The run-time class test has to come before the static_cast, which checks nothing itself. Callers
// must be ready for null, which stands for no document as well as for one of another kind.
RDReportDocument* CMExportOptions::reportDocument() const
{
    return m_document && m_document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        ? static_cast<RDReportDocument*>(m_document)
        : nullptr;
}

// The single way to the record for reads and changes alike. It is looked up on each call and not
// cached, so the object holds no pointer that could go stale between calls.
HRESULT CMExportOptions::recordOf(CMExportOptionRecord*& record) const
{
    // Cleared first, so a caller that gets E_POINTER never sees a leftover pointer.
    record = nullptr;
    RDReportDocument* document = reportDocument();
    // The document is tested before its definition is asked for. Code that runs after a successful
    // lookup relies on this and uses both without testing them again.
    if (!document || !document->getReportDefinition())
        return E_POINTER;
    return CMExportOptionServices::findRecord(*document, record);
}

// Every put and Reset must come through here and not through recordOf, or a setting could change
// under a running print.
HRESULT CMExportOptions::changeableRecordOf(CMExportOptionRecord*& record) const
{
    // A missing report or record is reported ahead of the refusal, so a client sees E_POINTER or
    // E_OUTOFMEMORY before E_ACCESSDENIED. Success here also proves that reportDocument() is not
    // null on the next step.
    if (const HRESULT found = recordOf(record); FAILED(found))
        return found;
    if (!reportDocument()->allowsAutomationChanges()) {
        // The lookup has already filled the pointer, so it is taken back; a refused caller is left
        // with nothing to write through.
        record = nullptr;
        return E_ACCESSDENIED;
    }
    return S_OK;
}

// The field is chosen by a pointer to member, so one body serves all the readable text settings.
// The output is set to null before the lookup, so a client that ignores a failed result does not
// go on to free or read an uninitialised BSTR.
HRESULT CMExportOptions::getText(CString CMExportOptionRecord::*field, BSTR* value) const
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = nullptr;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = recordOf(record); FAILED(found))
        return found;
    // The result of making the BSTR is passed on, so a failure there reaches the client as well.
    return ReturnBstr(value, record->*field);
}

// Const, like the other put helpers, because it changes the document's record and not this object.
// The text is stored as given: no trimming, length limit or check of its meaning takes place here.
HRESULT CMExportOptions::putText(CString CMExportOptionRecord::*field, BSTR value) const
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = changeableRecordOf(record); FAILED(found))
        return found;
    record->*field = CString(bstrText(value));
    return S_OK;
}

// Has the same checks as putText but must stay separate from it: a plain assignment would release
// the old password's characters without overwriting them.
HRESULT CMExportOptions::putPassword(CString CMExportOptionRecord::*field, BSTR value) const
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = changeableRecordOf(record); FAILED(found))
        return found;
    // Replaces the text through the record's own function, which wipes what was there before. A
    // null BSTR arrives as an empty view and so clears the password.
    CMExportOptionRecord::replacePassword(record->*field, bstrText(value));
    return S_OK;
}

// Turns the record's BOOL into the two values that automation defines. VARIANT_TRUE is -1 and not
// 1, so the stored 1 cannot simply be copied out.
HRESULT CMExportOptions::getFlag(BOOL CMExportOptionRecord::*field, VARIANT_BOOL* value) const
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = recordOf(record); FAILED(found))
        return found;
    *value = record->*field ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMExportOptions::putFlag(BOOL CMExportOptionRecord::*field, VARIANT_BOOL value) const
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = changeableRecordOf(record); FAILED(found))
        return found;
    // Normalises the input: VARIANT_TRUE (-1) is stored as 1, and so is a stray 5 from a client
    // that does not use the constants; only 0 stores 0. A stored 1 then reads back as
    // VARIANT_TRUE.
    record->*field = value != 0 ? 1 : 0;
    return S_OK;
}

// Serves integers, enumerations and the double column width with one body. Value is deduced from
// the client's pointer, so the cast turns a plain stored number into the enumeration or width that
// the interface method declares.
template <class Field, class Value>
HRESULT CMExportOptions::getNumber(Field CMExportOptionRecord::*field, Value* value) const
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = Value{};
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = recordOf(record); FAILED(found))
        return found;
    *value = static_cast<Value>(record->*field);
    return S_OK;
}

// For numbers without a range rule: `accepted` is always true, so the put can fail only in the
// record lookup or the refusal while printing. The lock is left to putChecked.
template <class Field, class Value>
HRESULT CMExportOptions::putNumber(Field CMExportOptionRecord::*field, Value value) const
{
    return putChecked(field, value, true);
}

template <class Field> HRESULT CMExportOptions::putPageNumber(Field CMExportOptionRecord::*field, LONG value) const
{
    // 65535 is the largest number that fits 16 unsigned bits; 65536 cut to that width would turn
    // into page 0. Negative numbers are refused for the same reason, as -1 would turn into 65535.
    return putChecked(field, value, value >= 0 && value <= LargestPageNumber);
}

// Callers work out `accepted` from the argument alone, before the lock is taken, which is fine
// because no shared state is read for it. A rule that depends on the report cannot be passed this
// way; put_ExcelAreaGroupNumber shows the form for that.
template <class Field, class Value>
HRESULT CMExportOptions::putChecked(Field CMExportOptionRecord::*field, Value value, bool accepted) const
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = changeableRecordOf(record); FAILED(found))
        return found;
    // Tested after the lookup on purpose of order: a bad value put while the report prints answers
    // E_ACCESSDENIED, not E_INVALIDARG. The field keeps its old value in both cases.
    if (!accepted)
        return E_INVALIDARG;
    record->*field = static_cast<Field>(value);
    return S_OK;
}

// Needs the report but not the export record, so it repeats only the document and definition tests
// of recordOf. It therefore works even when no record can be had.
HRESULT CMExportOptions::XExportOptions::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDocument* document = outer()->reportDocument();
    if (!document || !document->getReportDefinition())
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT CMExportOptions::XExportOptions::get_FormatType(LMExportFormatType* value)
{
    return outer()->getNumber(&CMExportOptionRecord::FormatType, value);
}

// Changes two fields that belong together, the format number and the library name, under one lock,
// so no other automation call sees one without the other.
HRESULT CMExportOptions::XExportOptions::put_FormatType(LMExportFormatType value)
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = outer()->changeableRecordOf(record); FAILED(found))
        return found;
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
    // above the last format type.
    const auto type = static_cast<uint32_t>(value);
    if (type > LastExportFormatType)
        return E_INVALIDARG;
    // Stored before the test for unsupported formats, so a failed result does not mean an
    // unchanged record: a put of 12 answers E_NOTIMPL, yet get_FormatType then returns 12.
    record->FormatType = static_cast<int32_t>(type);
    // Leaves before the library lookup, so FormatDllName still holds the name it had before the
    // put.
    if (IsUnsupportedExportFormat(type))
        return E_NOTIMPL;
    // A null name means that the type has no library of its own; the earlier name then stays, as
    // with type 0, and the put still succeeds.
    if (const char16_t* library = ExportFormatLibraryName(type))
        record->FormatDllName = library;
    return S_OK;
}

HRESULT CMExportOptions::XExportOptions::get_DestinationType(LMExportDestinationType* value)
{
    return outer()->getNumber(&CMExportOptionRecord::DestinationType, value);
}

// Works like put_FormatType, with the same unsigned range test, but without a group of unsupported
// types: a number in range always ends in S_OK.
HRESULT CMExportOptions::XExportOptions::put_DestinationType(LMExportDestinationType value)
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = outer()->changeableRecordOf(record); FAILED(found))
        return found;
    const auto type = static_cast<uint32_t>(value);
    if (type > LastExportDestinationType)
        return E_INVALIDARG;
    record->DestinationType = static_cast<int32_t>(type);
    // Type 0 brings no name. After a put of 1 and then of 0, DestinationType is 0 while
    // DestinationDllName still reads as the name set for 1, so the name alone does not tell the
    // destination.
    if (const char16_t* library = ExportDestinationLibraryName(type))
        record->DestinationDllName = library;
    return S_OK;
}

HRESULT CMExportOptions::XExportOptions::get_ExchangeDestinationType(LMExchangeDestinationType* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExchangeDestinationType, value);
}

// The two accepted values are far apart, so they are compared one by one; a range test would let 1
// to 1010 through.
HRESULT CMExportOptions::XExportOptions::put_ExchangeDestinationType(LMExchangeDestinationType value)
{
    const auto type = static_cast<int32_t>(value);
    return outer()->putChecked(
        &CMExportOptionRecord::ExchangeDestinationType, type, type == 0 || type == ExchangePostDocMessage);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelAreaType(LMAreaKind* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelAreaType, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelAreaType(LMAreaKind value)
{
    const auto kind = static_cast<int32_t>(value);
    // Kinds 5, 7 and 8 pass, while 0, 6 and 9 are refused. Without the separate test for 6, the
    // hole in the range would be stored as if it were an area.
    return outer()->putChecked(
        &CMExportOptionRecord::ExcelAreaType, kind, kind >= 1 && kind <= LastAreaKind && kind != NoAreaKind);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelAreaGroupNumber(SHORT* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelAreaGroupNumber, value);
}

// Written out in full because its limit comes from the report and its failure carries a message
// text, neither of which putChecked offers.
HRESULT CMExportOptions::XExportOptions::put_ExcelAreaGroupNumber(SHORT value)
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = outer()->changeableRecordOf(record); FAILED(found))
        return found;
    // The definition may be used without a test because changeableRecordOf has just succeeded
    // under the same lock. The upper limit is inclusive: with 3 groups, 0 to 3 are accepted and 4
    // gives the error. The limit is checked only at the put, so a number stored earlier is not
    // checked again here when groups are removed.
    if (value < 0 || value > outer()->reportDocument()->getReportDefinition()->getNGroups())
        return SetAutomationErrorFromStringId(IID_IExportOptions, InvalidGroupNumberMessage);
    record->ExcelAreaGroupNumber = value;
    return S_OK;
}

HRESULT CMExportOptions::XExportOptions::get_ExcelExportPageAreaPair(LMExcelExportPageAreaPair* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelExportPageAreaPair, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelExportPageAreaPair(LMExcelExportPageAreaPair value)
{
    const auto pair = static_cast<int32_t>(value);
    return outer()->putChecked(
        &CMExportOptionRecord::ExcelExportPageAreaPair, pair, pair >= 0 && pair <= LastPageAreaPair);
}

// Refuses without looking at the record, so the answer does not reveal whether a password is set.
// The output is still cleared, which keeps the client's BSTR valid to free.
HRESULT CMExportOptions::XExportOptions::get_MailPassword(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return E_ACCESSDENIED;
}

HRESULT CMExportOptions::XExportOptions::put_MailPassword(BSTR value)
{
    return outer()->putPassword(&CMExportOptionRecord::MailPassword, value);
}

// Has no matching get in the interface, as is also the case for ExchangePassword; a client can
// replace the value but not read it back.
HRESULT CMExportOptions::XExportOptions::put_ODBCDataSourcePassword(BSTR value)
{
    return outer()->putPassword(&CMExportOptionRecord::ODBCDataSourcePassword, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExchangePassword(BSTR value)
{
    return outer()->putPassword(&CMExportOptionRecord::ExchangePassword, value);
}

// Acts on the document's shared record, so other option objects of the same document see the
// restored values at once. It also undoes the library names that the type puts have set.
HRESULT CMExportOptions::XExportOptions::Reset()
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    if (const HRESULT found = outer()->changeableRecordOf(record); FAILED(found))
        return found;
    record->reset();
    return S_OK;
}

HRESULT CMExportOptions::XExportOptions::PromptForExportOptions()
{
    const AutomationLock lock;
    CMExportOptionRecord* record = nullptr;
    // The record is not used further in this method; the lookup is made for its checks. It refuses
    // a printing report before a dialog appears, and it makes sure that the document and its
    // definition exist for the call below. The lock stays held until the prompt returns.
    if (const HRESULT found = outer()->changeableRecordOf(record); FAILED(found))
        return found;
    // The file the chosen disk destination names is left alone: the export
    // that follows replaces it only once it has written the whole file, so
    // a prompt that is not followed by an export, or an export that fails,
    // loses nothing.
    return CMExportOptionServices::prompt(*outer()->reportDocument(), IID_IExportOptions);
}

HRESULT CMExportOptions::XExportOptions::get_ExchangeProfile(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ExchangeProfile, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExchangeProfile(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ExchangeProfile, value);
}

HRESULT CMExportOptions::XExportOptions::get_DiskFileName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::DiskFileName, value);
}

// Only stores the name: the path is not checked and no file is opened, so a bad name is not
// reported by this put.
HRESULT CMExportOptions::XExportOptions::put_DiskFileName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::DiskFileName, value);
}

HRESULT CMExportOptions::XExportOptions::get_UseReportDateFormat(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::UseReportDateFormat, value);
}

HRESULT CMExportOptions::XExportOptions::put_UseReportDateFormat(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::UseReportDateFormat, value);
}

HRESULT CMExportOptions::XExportOptions::get_UseReportNumberFormat(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::UseReportNumberFormat, value);
}

HRESULT CMExportOptions::XExportOptions::put_UseReportNumberFormat(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::UseReportNumberFormat, value);
}

HRESULT CMExportOptions::XExportOptions::get_CharFieldDelimiter(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::CharFieldDelimiter, value);
}

// Takes a text and not a single character, so a longer delimiter is stored whole and an empty one
// is accepted.
HRESULT CMExportOptions::XExportOptions::put_CharFieldDelimiter(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::CharFieldDelimiter, value);
}

HRESULT CMExportOptions::XExportOptions::get_CharStringDelimiter(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::CharStringDelimiter, value);
}

HRESULT CMExportOptions::XExportOptions::put_CharStringDelimiter(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::CharStringDelimiter, value);
}

HRESULT CMExportOptions::XExportOptions::get_NumberOfLinesPerPage(SHORT* value)
{
    return outer()->getNumber(&CMExportOptionRecord::NumberOfLinesPerPage, value);
}

// Goes through putNumber, so no range is enforced and zero is stored like another number.
HRESULT CMExportOptions::XExportOptions::put_NumberOfLinesPerPage(SHORT value)
{
    return outer()->putNumber(&CMExportOptionRecord::NumberOfLinesPerPage, value);
}

HRESULT CMExportOptions::XExportOptions::get_ODBCDataSourceName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ODBCDataSourceName, value);
}

HRESULT CMExportOptions::XExportOptions::put_ODBCDataSourceName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ODBCDataSourceName, value);
}

HRESULT CMExportOptions::XExportOptions::get_ODBCDataSourceUserID(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ODBCDataSourceUserID, value);
}

HRESULT CMExportOptions::XExportOptions::put_ODBCDataSourceUserID(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ODBCDataSourceUserID, value);
}

HRESULT CMExportOptions::XExportOptions::get_ODBCExportTableName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ODBCExportTableName, value);
}

HRESULT CMExportOptions::XExportOptions::put_ODBCExportTableName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ODBCExportTableName, value);
}

HRESULT CMExportOptions::XExportOptions::get_HTMLFileName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::HTMLFileName, value);
}

HRESULT CMExportOptions::XExportOptions::put_HTMLFileName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::HTMLFileName, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExchangeFolderPath(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ExchangeFolderPath, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExchangeFolderPath(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ExchangeFolderPath, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailCcList(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailCcList, value);
}

HRESULT CMExportOptions::XExportOptions::put_MailCcList(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailCcList, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailToList(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailToList, value);
}

// The list is kept as one text; addresses are neither split nor checked here. The Cc and Bcc lists
// are handled in the same way.
HRESULT CMExportOptions::XExportOptions::put_MailToList(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailToList, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailSubject(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailSubject, value);
}

HRESULT CMExportOptions::XExportOptions::put_MailSubject(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailSubject, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailMessage(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailMessage, value);
}

HRESULT CMExportOptions::XExportOptions::put_MailMessage(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailMessage, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailBccList(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailBccList, value);
}

HRESULT CMExportOptions::XExportOptions::put_MailBccList(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailBccList, value);
}

// Read only for clients: the name changes as a side effect of put_FormatType, through Reset or
// when the prompt fills the record.
HRESULT CMExportOptions::XExportOptions::get_FormatDllName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::FormatDllName, value);
}

HRESULT CMExportOptions::XExportOptions::get_DestinationDllName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::DestinationDllName, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExchangeTabHasColumnHeadings(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::TabHasColumnHeadings, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExchangeTabHasColumnHeadings(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::TabHasColumnHeadings, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelTabHasColumnHeadings(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::TabHasColumnHeadings, value);
}

// Writes the same field as the Exchange property: after a put of VARIANT_FALSE here,
// get_ExchangeTabHasColumnHeadings also answers VARIANT_FALSE.
HRESULT CMExportOptions::XExportOptions::put_ExcelTabHasColumnHeadings(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::TabHasColumnHeadings, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelUseWorksheetFunctions(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelUseWorksheetFunctions, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelUseWorksheetFunctions(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelUseWorksheetFunctions, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelUseConstantColumnWidth(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelUseConstantColumnWidth, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelUseConstantColumnWidth(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelUseConstantColumnWidth, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelConstantColumnWidth(double* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelConstantColumnWidth, value);
}

// Stores the width only. ExcelUseConstantColumnWidth is a field of its own and is not switched on
// by this put, so a client sets the two separately.
HRESULT CMExportOptions::XExportOptions::put_ExcelConstantColumnWidth(double value)
{
    return outer()->putNumber(&CMExportOptionRecord::ExcelConstantColumnWidth, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelUseTabularFormat(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelUseTabularFormat, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelUseTabularFormat(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelUseTabularFormat, value);
}

HRESULT CMExportOptions::XExportOptions::get_ApplicationFileName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::ApplicationFileName, value);
}

HRESULT CMExportOptions::XExportOptions::put_ApplicationFileName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::ApplicationFileName, value);
}

HRESULT CMExportOptions::XExportOptions::get_LotusDominoDatabaseName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::LotusDominoDatabaseName, value);
}

HRESULT CMExportOptions::XExportOptions::put_LotusDominoDatabaseName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::LotusDominoDatabaseName, value);
}

HRESULT CMExportOptions::XExportOptions::get_LotusDominoFormName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::LotusDominoFormName, value);
}

HRESULT CMExportOptions::XExportOptions::put_LotusDominoFormName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::LotusDominoFormName, value);
}

HRESULT CMExportOptions::XExportOptions::get_LotusDominoComments(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::LotusDominoComments, value);
}

HRESULT CMExportOptions::XExportOptions::put_LotusDominoComments(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::LotusDominoComments, value);
}

HRESULT CMExportOptions::XExportOptions::get_HTMLEnableSeparatedPages(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::HTMLEnableSeparatedPages, value);
}

HRESULT CMExportOptions::XExportOptions::put_HTMLEnableSeparatedPages(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::HTMLEnableSeparatedPages, value);
}

HRESULT CMExportOptions::XExportOptions::get_HTMLHasPageNavigator(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::HTMLHasPageNavigator, value);
}

HRESULT CMExportOptions::XExportOptions::put_HTMLHasPageNavigator(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::HTMLHasPageNavigator, value);
}

HRESULT CMExportOptions::XExportOptions::get_PDFExportAllPages(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::PDFExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::put_PDFExportAllPages(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::PDFExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::get_PDFFirstPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::PDFFirstPageNumber, value);
}

// Compared with the 0 to 65535 limits but not with the last page, so a client may put the two ends
// in either order: a first page of 10 is accepted while the last page is still 0.
// PDFExportAllPages is not changed by it. The RTF, WORDW and Excel page numbers follow the same
// rules.
HRESULT CMExportOptions::XExportOptions::put_PDFFirstPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::PDFFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_PDFLastPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::PDFLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_PDFLastPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::PDFLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_RTFExportAllPages(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::RTFExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::put_RTFExportAllPages(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::RTFExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::get_RTFFirstPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::RTFFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_RTFFirstPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::RTFFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_RTFLastPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::RTFLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_RTFLastPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::RTFLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_XMLFileName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::XMLFileName, value);
}

HRESULT CMExportOptions::XExportOptions::put_XMLFileName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::XMLFileName, value);
}

HRESULT CMExportOptions::XExportOptions::get_XMLAllowMultipleFiles(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::XMLAllowMultipleFiles, value);
}

HRESULT CMExportOptions::XExportOptions::put_XMLAllowMultipleFiles(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::XMLAllowMultipleFiles, value);
}

HRESULT CMExportOptions::XExportOptions::get_WORDWExportAllPages(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::WORDWExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::put_WORDWExportAllPages(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::WORDWExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::get_WORDWFirstPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::WORDWFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_WORDWFirstPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::WORDWFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_WORDWLastPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::WORDWLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_WORDWLastPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::WORDWLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_UseDefaultCharactersPerInch(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::UseDefaultCharactersPerInch, value);
}

HRESULT CMExportOptions::XExportOptions::put_UseDefaultCharactersPerInch(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::UseDefaultCharactersPerInch, value);
}

HRESULT CMExportOptions::XExportOptions::get_UserDefinedCharactersPerInch(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::UserDefinedCharactersPerInch, value);
}

// Independent of UseDefaultCharactersPerInch: neither put changes the other field, and the number
// is stored without a range check.
HRESULT CMExportOptions::XExportOptions::put_UserDefinedCharactersPerInch(LONG value)
{
    return outer()->putNumber(&CMExportOptionRecord::UserDefinedCharactersPerInch, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelPageBreaks(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelPageBreaks, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelPageBreaks(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelPageBreaks, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelConvertDateToString(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelConvertDateToString, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelConvertDateToString(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelConvertDateToString, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelExportAllPages(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelExportAllPages(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelExportAllPages, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelFirstPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelFirstPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::ExcelFirstPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelLastPageNumber(LONG* value)
{
    return outer()->getNumber(&CMExportOptionRecord::ExcelLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelLastPageNumber(LONG value)
{
    return outer()->putPageNumber(&CMExportOptionRecord::ExcelLastPageNumber, value);
}

HRESULT CMExportOptions::XExportOptions::get_MailUserName(BSTR* value)
{
    return outer()->getText(&CMExportOptionRecord::MailUserName, value);
}

// Unlike the password that goes with it, the user name is ordinary text: it can be read back, and
// its old value is not wiped on a put.
HRESULT CMExportOptions::XExportOptions::put_MailUserName(BSTR value)
{
    return outer()->putText(&CMExportOptionRecord::MailUserName, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelMaintainRelativeObjectPosition, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelMaintainRelativeObjectPosition, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelShowGridlines(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelShowGridlines, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelShowGridlines(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelShowGridlines, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelChopPageHeader(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelChopPageHeader, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelChopPageHeader(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelChopPageHeader, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelExportImagesInDataOnly(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelExportImagesInDataOnly, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelExportImagesInDataOnly(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelExportImagesInDataOnly, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelUseFormatInDataOnly(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelUseFormatInDataOnly, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelUseFormatInDataOnly(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelUseFormatInDataOnly, value);
}

HRESULT CMExportOptions::XExportOptions::get_ExcelMaintainColumnAlignment(VARIANT_BOOL* value)
{
    return outer()->getFlag(&CMExportOptionRecord::ExcelMaintainColumnAlignment, value);
}

HRESULT CMExportOptions::XExportOptions::put_ExcelMaintainColumnAlignment(VARIANT_BOOL value)
{
    return outer()->putFlag(&CMExportOptionRecord::ExcelMaintainColumnAlignment, value);
}
