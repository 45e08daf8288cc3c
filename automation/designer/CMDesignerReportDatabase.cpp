// The designer report interface's database, printer, options and saving:
// the members behind the designer's Database, File and Report menus. Most
// open a designer dialog (DatabaseOptionsDialogs.h) and then tell the
// document what changed; the saving members work on the document's
// compound storage.
#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/DatabaseOptionsDialogs.h"
#include "automation/designer/DesignerOptionValues.h"
#include "automation/designer/VSetReportDateDialogModel.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "commands/report/RDSetPageMarginCommand.h"
#include "commands/report/RDSetReportDateCommand.h"
#include "database/connections/DBApplicationLogon.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/RDNotUndoableCommand.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "foundation/module/PEApp.h"
#include "foundation/printers/PrintDialogs.h"
#include "foundation/printers/Printer.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/strings/CSString.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/interfaces/IPersistStorage.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <array>
#include <new>

namespace {

// Change hints the members fire.
constexpr int32_t HintAliasesChanged = 1008;
// Sent by the members that touch tables, links or locations. Most of them send it as soon as their
// dialog has closed, without asking whether anything changed. setDatabaseLocation and
// changeReportOptions send it only when their dialog's outcome calls for it.
constexpr int32_t HintDatabaseChanged = 1009;
constexpr int32_t HintSummaryInfoChanged = 1054;
constexpr int32_t HintReportSettingsChanged = 2004;

// The database warning's texts.
constexpr UINT DatabaseWarningCaption = 17499;
constexpr UINT SeveralDataSourcesText = 17549;
constexpr UINT SeveralDriversText = 17550;
constexpr UINT DatabaseWarningAdvice = 17551;

// The save dialog's titles and filters.
constexpr UINT SaveAsTitle = 4426;
constexpr UINT SaveAsFilter = 21212;
constexpr UINT ConvertToFilter = 21214;
constexpr UINT ConvertToTitle = 21215;
// OFN_OVERWRITEPROMPT makes the dialog itself ask before an existing file is chosen, so SaveAs
// goes straight on to saveToFile without a question of its own.
constexpr DWORD SaveDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

// The pages of the designer's options sheet, in order.
constexpr const char16_t* OptionsPages[] = {u"VDesignerOptLayoutPage", u"VFileOptDatabasePage",
    u"VFileOptEditorPage", u"VFileOptSQLPage", u"VFileOptReportingPage", u"VFileOptFieldPage", u"VFileOptFontPage"};

// The driver library whose connections the dummy data is for.
constexpr const char16_t* DummyDataDriver = u"lmdb_adoplus.dll";

// The stream of the report file the host reads the report's information
// from.
constexpr const char16_t* ReportInfoStream = u"ReportInfo";

// The first version whose files this version's designer writes alike.
constexpr uint16_t CompatibleMajor = 10;
constexpr uint16_t CompatibleMinor = 5;

// Hosts pass windows as a 32-bit LONG. Window handles carry only 32 significant bits, so widening
// through intptr_t, which keeps the sign, gives back the same handle in a 64-bit process. A handle
// of 0 becomes a null window.
HWND windowOf(LONG handle)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}

// Null in two cases: the report has no data interface, or it has one of another kind. Callers that
// must tell these apart, as updateUseDummyData does, ask the definition as well.
DBDataInterface* databaseOf(RDReportDefinition& definition)
{
    return dynamic_cast<DBDataInterface*>(definition.getDataInterface());
}

// Counts through the base interface, so a data interface that is not a DBDataInterface is counted
// too. A report without any counts as 0 tables, which lets callers compare without a null check.
int32_t tableCount(RDReportDefinition& definition)
{
    RDDataInterfaceBase* data = definition.getDataInterface();
    return data ? data->getNumberOfTables() : 0;
}

// The tables come from more than one connection, or one is a stored
// procedure or of a kind other than the plain tables.
bool mixesDataSources(const DBDataInterface& data)
{
    // A lone stored procedure is enough to make this true, although nothing is mixed with it.
    // Callers therefore look at the table count first.
    return data.tablesUseSeveralConnections() || !data.allTablesPlain();
}

// Only informs: the change to the tables is already made when this is called, and the answer to
// the box is dropped. The advice is loaded first because it is an insert for the chosen text.
void showDatabaseWarning(const DBDataInterface& data)
{
    CSString advice;
    (void)advice.formatResource(DatabaseWarningAdvice);
    // Several drivers is the narrower case and is asked first. Two connections through one driver,
    // or a stored procedure among plain tables, get the data sources text instead.
    const UINT text = data.tablesUseSeveralDrivers() ? SeveralDriversText : SeveralDataSourcesText;
    (void)MessageBoxFromResources(DatabaseWarningCaption, text, MB_OK | MB_ICONASTERISK, {advice});
}

// A status the set-location dialog answered: 14597 ("User cancelled.") in
// its chain is S_OK, any other is error information.
HRESULT unlessCancelled(uint32_t status)
{
    if (status == Status::Ok)
        return S_OK;
    const CSErrorInfoRef chain = MakeErrorInfo(status);
    // The whole chain is searched because the cancel may lie beneath another status. Comparing the
    // status alone would report such a cancel to the host as a failure. The error is cleared
    // before S_OK so that it is not left behind for a later call.
    if (chain && chain->hasCode(Status::UserCancelled)) {
        (void)ClearCurrentError();
        return S_OK;
    }
    return SetAutomationErrorFromStatus(IID_IDReport, status);
}

// The texts of the summary information a document properties dialog
// edits, to tell whether it changed them.
std::array<CString, 8> summaryTexts(const RDReportDocument& document)
{
    // Entry i names the property read into texts[i]. A further property needs the array size
    // raised here, in the return type and in changeSummaryInfo.
    static constexpr uint32_t identifiers[] = {SummaryProperty::Title, SummaryProperty::Subject,
        SummaryProperty::Author, SummaryProperty::Keywords, SummaryProperty::Comments, SummaryProperty::Template,
        SummaryProperty::LastAuthor, SummaryProperty::AppName};
    std::array<CString, 8> texts;
    // Without summary information all eight texts stay empty. If a dialog then creates it but
    // leaves the texts blank, before and after still compare equal.
    if (const CSSummaryInfo* summary = document.getSummaryInfo()) {
        for (size_t i = 0; i < texts.size(); ++i)
            (void)summary->getText(identifiers[i], texts[i]);
    }
    return texts;
}

// The document's own IPersistStorage, without a reference of its own.
IPersistStorage* persistStorageOf(RDReportDocument& document)
{
    return static_cast<IPersistStorage*>(document.getInterfaceAndLock(IID_IPersistStorage, FALSE));
}

// The IStorage of a host's object, referenced; the query's failure (E_POINTER
// for no object) otherwise.
HRESULT queryStorage(IUnknown* object, IStorage*& storage)
{
    // Cleared first, so a failed query leaves null and not a stray pointer. On success the caller
    // owns one reference and has to release it on every path, as Save and doSaveCopyAs do.
    storage = nullptr;
    if (!object)
        return E_POINTER;
    return object->QueryInterface(IID_IStorage, reinterpret_cast<void**>(&storage));
}

// The paper's name as the printer's settings give it.
CString paperDescription(Printer& printer)
{
    CString driver;
    CString device;
    CString port;
    DevModePtr settings;
    // dmFormName holds a meaningful name only when the DM_FORMNAME bit is set in dmFields. Without
    // that bit, or without settings at all, the description is empty.
    if (!printer.getSettings(driver, device, port, settings) || !settings || !(settings->dmFields & DM_FORMNAME))
        return CString();
    return CString(settings->dmFormName);
}

// The flag of the main report and of every subreport.
void setUseDummyDataOfReport(RDReportDocument& document, bool use)
{
    // Starts from the top-level document whichever document is passed in, so a call made on a
    // subreport still reaches the main report and its siblings.
    RDReportDocument* main = document.getTopLevelReportDocument();
    if (DSDataSourceManager* dataSources = main->getDataSourceManager())
        dataSources->setUseDummyData(use);
    for (int32_t index = 0; index < main->getSubDocumentCount(); ++index) {
        RDReportDocument* subreport = main->getSubDocument(index);
        // A subreport that is null or has no data source manager is passed over, and the loop goes
        // on with the next one.
        DSDataSourceManager* dataSources = subreport ? subreport->getDataSourceManager() : nullptr;
        if (dataSources)
            dataSources->setUseDummyData(use);
    }
}

} // namespace

// ---- report properties ----

HRESULT CMDesignerReport::XDesignerReport::setPrintDate()
{
    // The lock lasts until the member returns, so it is still held while the modal dialog is open.
    // The same holds for the other members that show dialogs.
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    if (!document.isTopLevel())
        return E_NOTIMPL;
    // The dialog gets both pairs: the date and time the document prints with, and those of this
    // moment. The last argument is true when the document follows the current date, so the dialog
    // opens on the choice in force.
    VSetReportDateDialogModel dialog(document.getPrintDate(), document.getPrintTime(), GetCurrentDateNumber(),
        GetCurrentTimeSeconds(), !document.isPrintDateFixed());
    dialog.onInitDialog();
    if (GetDatabaseOptionsDialogs()->runSetReportDateDialog(dialog) != IDOK)
        return S_OK;
    // OK with the same choice and an untouched value is treated like a cancel. No command is
    // built, so the document is not disturbed.
    if (dialog.getChoice() == dialog.getInitialChoice() && !dialog.valueChanged())
        return S_OK;
    // These values stay at -1 for the current date, and the command then gets -1, -1 and 0. For a
    // fixed date it gets the dialog's date and time and 1.
    int32_t date = -1;
    int32_t time = -1;
    const bool fixed = dialog.getChoice() == VSetReportDateDialogModel::FixedDateChoice;
    // A fixed date needs a whole value; the current date has none.
    if (fixed && !dialog.getValue(date, time))
        return E_INVALIDARG;
    // The nothrow form turns a failed allocation into a null command and not into an exception
    // that would cross the automation boundary. The pointer is neither kept nor deleted here, so
    // it belongs to the routine it is handed to.
    return outer()->runWithConfirmation(
        new (std::nothrow) RDSetReportDateCommand(&document, date, time, static_cast<uint16_t>(fixed ? 1 : 0)));
}

// The dialog works on the document directly and its answer does not say whether a text changed.
// The texts are therefore copied before it opens and compared afterwards, so that pressing OK
// without an edit leaves the document unmodified.
HRESULT CMDesignerReport::XDesignerReport::changeSummaryInfo(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    if (!document.isTopLevel())
        return E_NOTIMPL;
    const std::array<CString, 8> before = summaryTexts(document);
    if (!GetDatabaseOptionsDialogs()->runDocumentPropertiesDialog(windowOf(hWnd), document))
        return S_OK;
    // The arrays compare text by text, so one differing entry is enough. Only the eight texts of
    // summaryTexts count as a change here.
    if (summaryTexts(document) != before) {
        document.fireChange(nullptr, HintSummaryInfoChanged, nullptr);
        document.setModified(TRUE, 0);
    }
    return S_OK;
}

// The outcome's flags decide what follows. Without changed nothing happens. With verifyDatabase
// the database is checked, and invalidateDataSources is looked at only when no check was asked
// for. A failed or cancelled check does not undo the options, so the settings hint is still sent.
HRESULT CMDesignerReport::XDesignerReport::changeReportOptions(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    const ReportOptionsOutcome outcome
        = GetDatabaseOptionsDialogs()->runReportOptionsDialog(windowOf(hWnd), *definition, document);
    if (!outcome.changed)
        return S_OK;
    document.setModified(TRUE, 0);
    if (outcome.verifyDatabase) {
        const RDDatabaseVerifyResult verified = VerifyReportDatabase(*definition, RDDatabaseVerifyRequest{});
        if (!verified.failure && !verified.cancelled) {
            // The command is given nothing but the document, as the verification has already done
            // its work by now. It is run only after a complete check, and the database hint
            // follows only if it ran.
            if (const HRESULT ran = outer()->run(new (std::nothrow) RDNotUndoableCommand(&document)); FAILED(ran))
                return ran;
            document.setModified(TRUE, 0);
            document.fireChange(nullptr, HintDatabaseChanged, nullptr);
        } else {
            // The options stand whether or not the database could be checked.
            (void)ClearCurrentError();
        }
    } else if (outcome.invalidateDataSources) {
        document.invalidateAllDataSources(false);
    }
    // Comes after the database hint, and also after a check that failed, because the options
    // themselves have changed in either case.
    document.fireChange(nullptr, HintReportSettingsChanged, nullptr);
    return S_OK;
}

// A cancel answers S_FALSE here, where the neighbouring members answer S_OK. Both pass SUCCEEDED,
// so a host that wants to know whether the sheet was accepted must compare with S_FALSE.
// Acceptance marks the document modified without looking for a difference.
HRESULT CMDesignerReport::XDesignerReport::fileOptions(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    DesignerOptionsSheet sheet;
    for (const char16_t* page : OptionsPages)
        sheet.pages.push_back(page);
    if (GetDatabaseOptionsDialogs()->runOptionsSheet(windowOf(hWnd), sheet) != IDOK)
        return S_FALSE;
    outer()->getDocument().setModified(TRUE, 0);
    return S_OK;
}

// All three pointers are checked before any is written, so a bad argument never leaves a partly
// filled answer. The values come from the shared DesignerOptionValues and not from the report,
// whose definition only has to be reachable.
HRESULT CMDesignerReport::XDesignerReport::getDesignerStartOptions(VARIANT_BOOL* pAddViewer,
    VARIANT_BOOL* pSetViewerStartPage, VARIANT_BOOL* pPromptToAddViewer)
{
    const AutomationLock lock;
    if (!pAddViewer || !pSetViewerStartPage || !pPromptToAddViewer)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    const DesignerOptionValues& options = DesignerOptionValues::getInstance();
    *pAddViewer = options.getStartOption(DesignerOptionValues::AddViewerOption);
    *pSetViewerStartPage = options.getStartOption(DesignerOptionValues::SetViewerStartPageOption);
    *pPromptToAddViewer = options.getStartOption(DesignerOptionValues::PromptToAddViewerOption);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::setDesignerStartOptions(VARIANT_BOOL promptToAddViewer)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // The options store 0 or 1, not the VARIANT_BOOL as given. VARIANT_TRUE, which is -1, is
    // stored as 1, and so is any other nonzero value.
    DesignerOptionValues::getInstance().setStartOption(
        DesignerOptionValues::PromptToAddViewerOption, static_cast<int16_t>(promptToAddViewer != 0 ? 1 : 0));
    return S_OK;
}

// Fills the settings from the definition and the printer, lets the dialog edit them in place, and
// then applies them through a command. The definition itself is not written here, so a cancelled
// dialog has nothing to restore.
HRESULT CMDesignerReport::XDesignerReport::changePageSetup(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    Printer* printer = definition->getPrinter();
    PageMarginSettings settings;
    // Without a printer, or when it cannot give its minimum margins, the dialog is not shown. The
    // host still gets S_OK, as it does for a cancel.
    if (!printer || !definition->getPrinterMargins(settings.minimumMargins))
        return S_OK;
    settings.marginFlag = definition->getRescaleMarginsWithPrinter();
    settings.margins = definition->getPageMargins();
    settings.paperDescription = paperDescription(*printer);
    if (GetDatabaseOptionsDialogs()->runPageMarginDialog(windowOf(hWnd), settings) != IDOK)
        return S_OK;
    RDReportDocument& document = outer()->getDocument();
    const std::array<int32_t, 4>& margins = settings.margins;
    // The four margins go to the command in the order getPageMargins delivered them. The dialog
    // has to keep that order, since nothing here names the sides.
    if (const HRESULT ran = outer()->runWithConfirmation(new (std::nothrow) RDSetPageMarginCommand(
            &document, margins[0], margins[1], margins[2], margins[3], settings.marginFlag));
        FAILED(ran))
        return ran;
    document.setModified(TRUE, 0);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::PrinterSetup(LONG hWnd)
{
    const AutomationLock lock;
    return outer()->runPrinterSetup(hWnd, nullptr);
}

// Works like PrinterSetup, but also tells the host about a cancel: retVal becomes 1 for a cancel
// and 0 otherwise. It is written only when the setup routine gets as far as its dialog, so it
// keeps its old value when the call fails earlier.
HRESULT CMDesignerReport::XDesignerReport::PrinterSetupEx(LONG hWnd, LONG* retVal)
{
    const AutomationLock lock;
    if (!retVal)
        return E_POINTER;
    return outer()->runPrinterSetup(hWnd, retVal);
}

// ---- database ----

HRESULT CMDesignerReport::XDesignerReport::setDatabaseLocation(LONG hWnd, IDispatch* pData)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // A null object does not clear the current one; the dialog then works with whatever an earlier
    // call left there.
    if (pData)
        DesignerOptionValues::getInstance().setCurrentDataObject(pData);
    const SetLocationOutcome outcome = GetDatabaseOptionsDialogs()->runSetLocationDialog(windowOf(hWnd), *definition);
    // The status and the locationChanged flag are looked at only after OK. After any other answer
    // they are ignored, and the document stays as it is.
    if (outcome.answer != IDOK)
        return S_OK;
    if (outcome.status != Status::Ok) {
        if (const HRESULT failed = unlessCancelled(outcome.status); FAILED(failed))
            return failed;
    } else if (outcome.locationChanged) {
        // The data sources are invalidated before the hint goes out, so whoever answers the hint
        // does not find them still marked valid.
        RDReportDocument& document = outer()->getDocument();
        document.setModified(TRUE, 0);
        if (DSDataSourceManager* dataSources = document.getDataSourceManager())
            dataSources->invalidateAllDataSources(false);
        document.fireChange(nullptr, HintDatabaseChanged, nullptr);
    }
    return S_OK;
}

// Runs the set-location dialog without an owner window or data object and answers S_OK whatever
// came of it. The called member takes the automation lock again, so that lock has to allow nesting
// on one thread.
HRESULT CMDesignerReport::XDesignerReport::ConvertDatabaseDriver()
{
    const AutomationLock lock;
    (void)setDatabaseLocation(0, nullptr);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::canEnableLogOffServer(VARIANT_BOOL* canLogOff)
{
    const AutomationLock lock;
    if (!canLogOff)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *canLogOff = designerBool(CanEnableLogOffServer());
    return S_OK;
}

// Takes no lock and makes no check of its own, because runLogOnExplorer does both. LogOffServer
// goes the same way.
HRESULT CMDesignerReport::XDesignerReport::LogOnServer()
{
    return outer()->runLogOnExplorer();
}

HRESULT CMDesignerReport::XDesignerReport::LogOffServer()
{
    return outer()->runLogOnExplorer();
}

// One table is enough for an alias, while canDoDatabaseVisualLink wants at least two. A report
// with a single table therefore answers true here and false there.
HRESULT CMDesignerReport::XDesignerReport::canDoDatabaseSetAliasName(VARIANT_BOOL* canSetAlias)
{
    const AutomationLock lock;
    if (!canSetAlias)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *canSetAlias = tableCount(*definition) >= 1 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// What the sheet answers is dropped, so the hint is sent and the document marked modified even
// when the user closed it without renaming anything.
HRESULT CMDesignerReport::XDesignerReport::setAliasName(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    (void)GetDatabaseOptionsDialogs()->runDataExpertSheet(
        windowOf(hWnd), document, IDatabaseOptionsDialogs::DataExpertAliasMode, 0);
    document.fireChange(nullptr, HintAliasesChanged, nullptr);
    document.setModified(TRUE, 0);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::canDoDatabaseVisualLink(VARIANT_BOOL* canLink)
{
    const AutomationLock lock;
    if (!canLink)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *canLink = tableCount(*definition) > 1 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::doDatabaseVisualLink(LONG hWnd)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    // Counted before the sheet opens, because the warning below is meant for added tables only.
    // Going from 2 to 3 tables with mixed sources warns; staying at 2 does not, even if those 2
    // are already mixed.
    const int32_t tablesBefore = tableCount(*definition);
    (void)GetDatabaseOptionsDialogs()->runDataExpertSheet(windowOf(hWnd), document,
        IDatabaseOptionsDialogs::DataExpertTablesMode, IDatabaseOptionsDialogs::DataExpertLinksSetup);
    if (const HRESULT ran = outer()->run(new (std::nothrow) RDNotUndoableCommand(&document)); FAILED(ran))
        return ran;
    document.setModified(TRUE, 0);
    document.fireChange(nullptr, HintDatabaseChanged, nullptr);
    // Asked for only after the sheet has closed, so the test sees the data interface as the sheet
    // left it.
    DBDataInterface* data = databaseOf(*definition);
    if (data && tableCount(*definition) > tablesBefore && mixesDataSources(*data))
        showDatabaseWarning(*data);
    return S_OK;
}

// Uses neither of its arguments. Unlike changeReportOptions, which drops an unsuccessful check,
// this member reports both a failure and a cancel to the host as errors, because the check is all
// that was asked for.
HRESULT CMDesignerReport::XDesignerReport::verifyDatabase(LONG, IDispatch*)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    const RDDatabaseVerifyResult verified = VerifyReportDatabase(*definition, RDDatabaseVerifyRequest{});
    if (verified.failure || verified.cancelled) {
        // A failure outranks a cancel when both are set. The matching error information is made
        // current before the status is turned into the automation error, so the detail the check
        // collected is in place by then.
        const uint32_t status = verified.failure ? verified.failure : Status::UserCancelled;
        if (verified.failure && verified.failureReason)
            (void)SetCurrentError(verified.failureReason);
        else if (!verified.failure && verified.cancellation)
            (void)SetCurrentError(verified.cancellation);
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    }
    RDReportDocument& document = outer()->getDocument();
    if (const HRESULT ran = outer()->run(new (std::nothrow) RDNotUndoableCommand(&document)); FAILED(ran))
        return ran;
    document.setModified(TRUE, 0);
    document.fireChange(nullptr, HintDatabaseChanged, nullptr);
    return S_OK;
}

// The window argument is not used and the sheet opens without an owner. As in
// doDatabaseVisualLink, the sheet's answer is dropped and the document counts as changed either
// way.
HRESULT CMDesignerReport::XDesignerReport::addDatabase(LONG, IDispatch* pData)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    if (pData)
        DesignerOptionValues::getInstance().setCurrentDataObject(pData);
    RDReportDocument& document = outer()->getDocument();
    (void)GetDatabaseOptionsDialogs()->runDataExpertSheet(
        nullptr, document, IDatabaseOptionsDialogs::DataExpertTablesMode, 0);
    document.setModified(TRUE, 0);
    document.fireChange(nullptr, HintDatabaseChanged, nullptr);
    DBDataInterface* data = databaseOf(*definition);
    // Looks at the total and not at growth, unlike doDatabaseVisualLink. Two mixed tables warn
    // again on each call, even if nothing was added, while a single stored procedure stays silent
    // because the count is 1.
    if (data && tableCount(*definition) >= 2 && mixesDataSources(*data))
        showDatabaseWarning(*data);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::addDataEnvironment(IDispatch* pData, BSTR pString)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // The length comes from the BSTR itself and not from a search for a terminator, so embedded
    // nulls are kept. A null BSTR is a valid empty string and gives an empty name.
    const CString name = pString ? CString(pString, static_cast<int>(SysStringLen(pString))) : CString();
    return RDReportDocument::addDataEnvironment(&outer()->getDocument(), pData, name);
}

HRESULT CMDesignerReport::XDesignerReport::showSQLQuery(LONG)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    // Finding the data source the query comes from changes nothing the user
    // made.
    const BOOL wasModified = document.IsModified();
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT made = document.getPrintingSupervisor(&supervisor); FAILED(made))
        return made;
    CString text;
    const HRESULT found = supervisor->sqlQueryString(IID_IDReport, text);
    // Restored before the result is tested, so a query that could not be found does not leave the
    // report marked as modified either.
    document.SetModifiedFlag(wasModified);
    if (FAILED(found))
        return found;
    GetDatabaseOptionsDialogs()->runShowSQLQueryDialog(nullptr, text);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::canShowSQLQuery(VARIANT_BOOL* canShow)
{
    const AutomationLock lock;
    if (!canShow)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // False for a report without a data interface and for one whose interface is not a
    // DBDataInterface; only the latter kind is asked about its query.
    const DBDataInterface* data = databaseOf(*definition);
    *canShow = designerBool(data && data->canShowSqlQuery());
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::storeProcParam(LONG)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    return outer()->reachDefinition(definition);
}

HRESULT CMDesignerReport::XDesignerReport::canStoreProcParam(VARIANT_BOOL* canStore)
{
    const AutomationLock lock;
    if (!canStore)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *canStore = designerBool(false);
    return S_OK;
}

// Decides afresh whether the report runs on dummy data. The permission checks come first, so a
// refused call leaves the flags untouched. After that the flag is written for the main report and
// its subreports together, although the decision rests on this document's own tables and saved
// data.
HRESULT CMDesignerReport::XDesignerReport::updateUseDummyData()
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->getDocument();
    DSDataSourceManager* dataSources = document.getDataSourceManager();
    if (!dataSources)
        return E_POINTER;
    if (!document.allowsAutomationChanges())
        return E_ACCESSDENIED;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // Cleared before the decision, so the early return for saved data leaves the flag off
    // everywhere and no earlier setting survives.
    setUseDummyDataOfReport(document, false);
    if (!DesignerOptionValues::getInstance().allowsDummyDataWithSavedData() && dataSources->hasSavedData())
        return S_OK;
    const DBDataInterface* data = databaseOf(*definition);
    // A report without a data interface uses dummy data. One whose interface is of another kind
    // does not: data is null then, the loop is skipped and the flag stays false.
    bool useDummyData = definition->getDataInterface() == nullptr;
    if (data) {
        const DBDatabaseTableList& tables = data->getTables();
        // The first table on the dummy driver settles the question and ends the loop. The
        // comparison ignores case, so LMDB_ADOPLUS.DLL matches too.
        for (int32_t index = 0; index < tables.getSize() && !useDummyData; ++index)
            useDummyData = tables.getTable(index)->getConnectionDLLName().CompareNoCase(DummyDataDriver) == 0;
    }
    if (useDummyData)
        setUseDummyDataOfReport(document, true);
    return S_OK;
}

// ---- saving ----

HRESULT CMDesignerReport::XDesignerReport::Save(IUnknown* pStgSave)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    IStorage* storage = nullptr;
    if (const HRESULT queried = queryStorage(pStgSave, storage); FAILED(queried))
        return queried;
    // The storage layer raises its failures; none crosses this member, and
    // a failed write leaves the document on the storage it had.
    uint32_t status = Status::Ok;
    try {
        status = outer()->getDocument().saveToStorage(storage);
    } catch (CException& e) {
        // An exception that maps to Ok would otherwise be answered with S_OK although the save was
        // broken off. It is replaced with a general failure.
        status = ErrorCodeFromException(e);
        if (status == Status::Ok)
            status = ReportError(Status::DosError);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    } catch (...) {
        status = ReportError(Status::DosError);
    }
    // Stands after the handlers, so the reference from queryStorage is given back once, whether
    // the save succeeded, failed or raised.
    storage->Release();
    return status ? SetAutomationErrorFromStatus(IID_IDReport, status) : S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::doSaveCopyAs(IUnknown* pStgSave)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    IStorage* storage = nullptr;
    if (const HRESULT queried = queryStorage(pStgSave, storage); FAILED(queried))
        return queried;
    IPersistStorage* persist = persistStorageOf(outer()->getDocument());
    // FALSE is the interface's fSameAsLoad argument. It tells the document that the target is not
    // the storage it was loaded from, which is what makes this a copy. Save, by contrast, goes
    // through saveToStorage.
    const HRESULT saved = persist ? persist->Save(storage, FALSE) : E_NOINTERFACE;
    storage->Release();
    return saved;
}

HRESULT CMDesignerReport::XDesignerReport::SaveAs()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    // Only the dialog's title and filter depend on the working environment. The save below uses
    // the same default format in both cases.
    const bool converting = GetTheApp() && GetTheApp()->getWorkingEnvironment() == lmVS7;
    CSString title;
    CSString filter;
    (void)title.formatResource(converting ? ConvertToTitle : SaveAsTitle);
    (void)filter.formatResource(converting ? ConvertToFilter : SaveAsFilter);
    FileDialogRequest request;
    request.saving = true;
    // Title and filter are copied by length and not up to the first null, so nothing is cut off if
    // a resource text contains one.
    request.title = std::u16string(title.GetString(), static_cast<size_t>(title.GetLength()));
    request.filter = std::u16string(filter.GetString(), static_cast<size_t>(filter.GetLength()));
    request.defaultExtension = u"rpt";
    request.flags = SaveDialogFlags;
    std::u16string chosen;
    // A cancelled dialog is reported as an error here, unlike in most of the other dialog members.
    // The host can thus tell that no file was written.
    if (!GetHostFileDialogSink()->showFileDialog(request, chosen))
        return SetAutomationErrorFromStatus(IID_IDReport, ReportError(Status::UserCancelled));
    // Created only after the dialog has closed, so the wait cursor covers the writing and not the
    // time the user spends choosing. It ends when the member returns.
    const WaitCursorScope waiting;
    const CString path(chosen.c_str(), static_cast<int>(chosen.size()));
    if (const uint32_t status = outer()->getDocument().saveToFile(path, RDReportDocument::DefaultSaveFormat))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::doFullSave()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    RDReportDocument& document = outer()->getDocument();
    // A subreport is not saved on its own, and a document whose pre-save is already done is not
    // put through it again. Both answer S_OK without saving.
    if (!document.isTopLevel() || document.isPreSaveDone())
        return S_OK;
    bool cancel = false;
    document.preSaveCheck(cancel);
    // Cleared even when the check asked to cancel. If the mark stayed set, the test above would
    // turn away the next call before it saved anything.
    document.clearPreSaveDone();
    if (cancel)
        return S_OK;
    // The full save into the document's own storage; what it reports stays
    // in the error chain for the host that asks, as the member answers S_OK.
    try {
        if (document.saveToContainerStorage(nullptr, TRUE) != Status::Ok)
            (void)ClearCurrentError();
    } catch (CException&) {
        (void)ClearCurrentError();
    } catch (const std::bad_alloc&) {
        (void)ClearCurrentError();
    }
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getStorage(IUnknown** storage)
{
    const AutomationLock lock;
    if (!storage)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *storage = nullptr;
    // The document keeps its own reference, so one is added for the host, which has to release it.
    // A document without a root storage answers S_OK with a null pointer, so the host must test
    // the pointer as well as the result.
    if (IStorage* root = outer()->getDocument().getRootStorage()) {
        root->AddRef();
        *storage = root;
    }
    return S_OK;
}

// Under the IPersistStorage protocol the document lets go of its storage here and has none to work
// with until SaveCompleted hands it one.
HRESULT CMDesignerReport::XDesignerReport::handsOffStorage()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    IPersistStorage* persist = persistStorageOf(outer()->getDocument());
    return persist ? persist->HandsOffStorage() : E_NOINTERFACE;
}

HRESULT CMDesignerReport::XDesignerReport::IsFileVersionCompatible(VARIANT_BOOL* compatible)
{
    const AutomationLock lock;
    if (!compatible)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    const RDReportDocument& document = outer()->getDocument();
    const uint16_t major = document.getVersionMajor();
    // The minor number counts only when the major one is equal: 10.5 and 11.0 are compatible, 10.4
    // and 9.9 are not. Comparing the minor number alone would refuse 11.0.
    const bool current = major > CompatibleMajor
        || (major == CompatibleMajor && document.getVersionMinor() >= CompatibleMinor);
    *compatible = current ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::getReportInfoStream(IUnknown** stream)
{
    const AutomationLock lock;
    if (!stream)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = outer()->reachDefinition(definition); FAILED(reached))
        return reached;
    *stream = nullptr;
    // Borrowed from the document and not released here. The opened stream is different: OpenStream
    // returns it with a reference, which passes to the host.
    IStorage* root = outer()->getDocument().getRootStorage();
    IStream* opened = nullptr;
    // Compound files require exclusive sharing for an opened stream, so a second open fails while
    // the host still holds the first. A document without a root storage is treated like a missing
    // stream, so both failures take the same way out.
    const HRESULT result = root ? root->OpenStream(ReportInfoStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                      &opened)
                                : STG_E_FILENOTFOUND;
    if (FAILED(result))
        return SetAutomationErrorFromStatus(IID_IDReport, ReportError(StatusFromStorageResult(result)));
    *stream = opened;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::setSaveDataWithReport(VARIANT_BOOL bl)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->getDocument();
    // The permission is tested without reaching for the definition, since only the document is
    // changed. Any nonzero argument turns saving the data on.
    if (!document.allowsAutomationChanges())
        return E_ACCESSDENIED;
    document.setSaveDataWithReport(bl != 0);
    return S_OK;
}

// ---- the shared routines of this group ----

HRESULT CMDesignerReport::runLogOnExplorer()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = reachDefinition(definition); FAILED(reached))
        return reached;
    const uint32_t status = GetDatabaseOptionsDialogs()->runDatabaseExplorer(
        nullptr, getDocument(), IDatabaseOptionsDialogs::ExplorerLogOnMode);
    // Only a status that is itself the cancel code counts, unlike unlessCancelled, which also
    // looks down the chain. Any other nonzero status goes to the host as an error.
    if (status == Status::UserCancelled) {
        (void)ClearCurrentError();
        return S_OK;
    }
    return status ? SetAutomationErrorFromStatus(IID_IDReport, status) : S_OK;
}

// Takes no lock of its own; PrinterSetup and PrinterSetupEx hold it around the call. The cancelled
// pointer may be null when the caller does not want the answer.
HRESULT CMDesignerReport::runPrinterSetup(LONG window, LONG* cancelled)
{
    RDReportDefinition* definition = nullptr;
    if (const HRESULT reached = reachDefinition(definition); FAILED(reached))
        return reached;
    // The printer belongs to the main report, so a call made on a subreport sets up the main
    // report's printer as well.
    RDReportDefinition* main = getDocument().getTopLevelReportDocument()->getReportDefinition();
    Printer* printer = main ? main->getPrinter() : nullptr;
    if (!printer)
        return E_POINTER;
    int16_t userCancelled = 0;
    std::unique_ptr<Printer> chosen = showPrintSetup(windowOf(window), *printer, userCancelled);
    // The dialog hands back a printer only when there is one to set, and the old one stays in
    // place otherwise. Ownership moves to the main definition, so neither chosen nor the earlier
    // printer pointer may be used after this call.
    if (chosen)
        main->setPrinter(std::move(chosen), 1, true);
    // Written from the dialog's own flag and not from whether a printer came back. A dialog that
    // returns no printer without being cancelled therefore still answers 0.
    if (cancelled)
        *cancelled = userCancelled ? 1 : 0;
    return S_OK;
}
