// Opening and saving report files by path: what the document does around
// the document base's open and save (other versions, older reports, the
// check whether saved data can be kept, titles after a save) and its answers
// to the designer's save commands and prompts.
#include "report/document/RDReportDocument.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/documents/CDocument.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/MessageBox.h"
#include "report/convert4x/Convert4xHeader.h"
#include "report/convert4x/Load4xReport.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/ReportParameterSet.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "report/views/VSViewState.h"
#include "report/views/VSViewStateController.h"

#include <new>
#include <string_view>
#include <sys/stat.h>

namespace {

// The legacy reader's answer for a file of version 4.x or earlier.
constexpr uint32_t legacy4xReportAnswer = 29825;

constexpr UINT designerCaption = 57344;
constexpr UINT askToSaveText = 4361;
constexpr UINT previousVersionText = 17311;
constexpr UINT newerVersionText = 18096;
constexpr UINT newerVersionNotOpenedText = 26007;
constexpr UINT savedDataNotLoadedText = 29856;
constexpr UINT savedDataNotKeptText = 29857;

// The field manager's list of fields whose values come from the report's
// own file (its name, its path): they change when the file does.
constexpr int32_t fileDependentFieldKind = 14;

// Transacted, deny none, read: a look at a file that another open may hold.
constexpr DWORD inspectReadOnly = 0x10040;

constexpr std::u16string_view currentContentsName = u"Contents";
// The stream name of a 4.x report kept in a compound file; element names
// compare without case, so only the stored spelling tells the two apart.
constexpr std::u16string_view legacyContentsName = u"CONTENTS";

bool isRegularFile(LPCWSTR path)
{
    struct stat information {};
    return ::stat(CString(path).ToUtf8().c_str(), &information) == 0 && S_ISREG(information.st_mode);
}

enum class PlainFileCheck { NoPlainFile, PlainFile, InUse };

// Whether `path` is a regular file that holds no compound file. The header
// is read while denying writes, so a file another open is writing is in use
// rather than looking like a plain file; the lock goes before the document
// opens the file in its own mode. The header is read through the open that
// holds the lock, as StgIsStorageFile reads it: one a read fails on, or too
// short for a header, is a plain file.
PlainFileCheck checkPlainFile(LPCWSTR path)
{
    if (!isRegularFile(path))
        return PlainFileCheck::NoPlainFile;
    CFile file;
    CFileException error;
    if (!file.Open(CString(path), CFile::modeRead | CFile::shareDenyWrite, &error))
        return error.m_cause == CFileException::sharingViolation ? PlainFileCheck::InUse
                                                                 : PlainFileCheck::NoPlainFile;
    uint8_t head[cfb::HeaderSize];
    UINT read = 0;
    try {
        read = file.Read(head, sizeof head);
    } catch (const CException&) {
        return PlainFileCheck::PlainFile;
    }
    return read == sizeof head && cfb::HasSignature(head, read) ? PlainFileCheck::NoPlainFile
                                                                : PlainFileCheck::PlainFile;
}

// Whether a plain file begins with the header item of a 4.x report: the
// little-endian tag 0x1000 and one of the header's lengths, all of it in
// the file. Any other plain file is no report at all.
bool startsWith4xHeader(LPCWSTR path)
{
    CFile file;
    if (!file.Open(CString(path), CFile::modeRead | CFile::shareDenyWrite, nullptr))
        return false;
    try {
        BYTE item[4] = {};
        if (file.Read(item, sizeof item) != sizeof item)
            return false;
        const unsigned tag = item[0] | (item[1] << 8);
        const unsigned length = item[2] | (item[3] << 8);
        return tag == 0x1000 && Convert4xHeader::isAcceptedLength(static_cast<uint16_t>(length))
            && file.GetLength() >= sizeof item + length;
    } catch (const CException&) {
        return false;
    }
}

// Whether the storage keeps a 4.x report: a "CONTENTS" stream and no
// "Contents".
bool holds4xContents(IStorage* storage)
{
    ComPtr<IEnumSTATSTG> elements;
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.out())) || !elements)
        return false;
    bool legacy = false;
    bool current = false;
    STATSTG element;
    ULONG fetched = 0;
    while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
        if (element.pwcsName) {
            const std::u16string_view name = element.pwcsName;
            if (name == currentContentsName)
                current = true;
            else if (name == legacyContentsName && element.type == STGTY_STREAM)
                legacy = true;
            CoTaskMemFree(element.pwcsName);
        }
    }
    return legacy && !current;
}

// The failures after which the file may be a 4.x report: the storage
// refused a plain file, or the legacy reader met the 4.x schema.
bool isLegacyReportFailure(uint32_t status)
{
    if (status == legacy4xReportAnswer)
        return true;
    if (status != Status::OleError)
        return false;
    const CSErrorInfoRef current = GetCurrentError();
    const CSErrorInfo* head = current.get();
    return head && head->IsKindOf(RUNTIME_CLASS(CSOleErrorInfo))
        && static_cast<const CSOleErrorInfo*>(head)->getOleStatus() == STG_E_ACCESSDENIED;
}

// Whether any document of the tree was loaded without the data its file held.
bool anySavedDataDropped(RDReportDocument& document)
{
    if (document.isSavedDataDropped())
        return true;
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (anySavedDataDropped(*document.getSubDocument(i)))
            return true;
    }
    return false;
}

bool usesFileDependentFields(RDReportDocument& document)
{
    const RDReportDefinition* definition = document.getReportDefinition();
    if (definition && definition->getFieldManager()
        && definition->getFieldManager()->getNFields(fileDependentFieldKind) > 0)
        return true;
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (usesFileDependentFields(*document.getSubDocument(i)))
            return true;
    }
    return false;
}

// The data sources of the document and of every subreport take the new
// file's values; the first failure ends the walk.
uint32_t refreshFileDependentFields(RDReportDocument& document)
{
    if (DSDataSourceManager* manager = document.getDataSourceManager()) {
        if (const uint32_t status = manager->refreshFileDependentFields())
            return status;
    }
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (const uint32_t status = refreshFileDependentFields(*document.getSubDocument(i)))
            return status;
    }
    return Status::Ok;
}

bool hasDataSources(const RDReportDocument& document)
{
    const DSDataSourceManager* manager = document.getDataSourceManager();
    return manager && manager->getDataSourceCount() > 0;
}

void showWarning(UINT textId)
{
    MessageBoxFromResources(designerCaption, textId, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

uint32_t RDReportDocument::openDocument(LPCWSTR path, uint32_t openMode, BOOL makeCopy)
{
    return OpenDocumentFile(path, openMode, makeCopy ? 1 : 0);
}

uint32_t RDReportDocument::OpenDocumentFile(LPCWSTR path, uint32_t accessMode, uint32_t openOption)
{
    const bool hasPath = path && *path;
    const bool discard = accessMode == AccessModeDiscardSavedData;
    DiagnosticLogger trace;
    trace.start(u"Load document", 0);
    trace.writeEntry(u"Document name", CString(path));
    trace.writeNumberEntry(u"Access mode will discard saved data", discard ? 1 : 0);
    // Times the whole open; each open starts the figures again.
    const RDPerformanceTimer openTimer(m_performanceCollector.get(), RDPerformanceCollector::OpenDocument, true, true);

    // Without a path the document base loads the storage it holds and lets
    // it go when that fails; the look for a 4.x report needs it afterwards.
    const ComPtr<IStorage> heldRoot(hasPath ? nullptr : getRootStorage());
    uint32_t status = Status::Ok;
    try {
        // The document base would turn a plain file into a compound file in
        // place before finding it is no report; an open never writes to it.
        const PlainFileCheck check = hasPath ? checkPlainFile(path) : PlainFileCheck::NoPlainFile;
        if (check == PlainFileCheck::InUse)
            status = ReportError(Status::SharingViolation);
        else if (check == PlainFileCheck::PlainFile)
            status = startsWith4xHeader(path) ? load4xReportFile(*this, path, discard)
                                              : ReportError(Status::InvalidReportSchema);
        else
            status = CSDoc::openDocument(path, accessMode, openOption ? TRUE : FALSE);
    } catch (CException& e) {
        status = ErrorCodeFromException(e);
        if (!status)
            status = ReportError(Status::DosError);
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }

    if (status != 0 && isLegacyReportFailure(status)) {
        if (!hasPath && !heldRoot.get()) {
            status = ReportError(Status::Not4xReport);
        } else if (hasPath ? looksLike4xReport(path) : holds4xContents(heldRoot.get())) {
            status = hasPath ? load4xReportFile(*this, path, discard)
                             : load4xReportStorage(*this, heldRoot.get(), discard);
        } else if (status == legacy4xReportAnswer) {
            status = ReportError(Status::Not4xReport);
        }
    }

    if (status == 0) {
        if (isTopLevel() && isNewerThanCurrentVersion())
            MessageBoxFromResources(designerCaption, newerVersionText, MB_OK | MB_ICONASTERISK);
        // Subreports imported from other files are not re-imported on open
        // (that check is not part of this engine yet).
        RDDataInterfaceBase* dataInterface = m_reportDefinition ? m_reportDefinition->getDataInterface() : nullptr;
        if (dataInterface)
            status = dataInterface->afterReportOpened();
    }
    if (status == 0) {
        // Data the caller asked to discard is no news to it.
        if (!discard && anySavedDataDropped(*this))
            showWarning(savedDataNotLoadedText);
        return Status::Ok;
    }
    if (isTopLevel() && isNewerThanCurrentVersion())
        m_lastOpenOrSaveStatus = status;
    else
        reportError(status);
    return status;
}

bool RDReportDocument::looksLike4xReport(LPCWSTR path) const
{
    if (!path || !*path) {
        IStorage* root = getRootStorage();
        return root && holds4xContents(root);
    }
    if (!isRegularFile(path))
        return false;
    const HRESULT kind = StgIsStorageFile(path);
    if (kind == S_FALSE)
        return startsWith4xHeader(path);
    if (kind != S_OK)
        return false;
    ComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(path, nullptr, inspectReadOnly, nullptr, 0, storage.out())) || !storage)
        return false;
    return holds4xContents(storage.get());
}

void RDReportDocument::ReportSaveLoadException(LPCWSTR path, CException* exception, BOOL saving, UINT defaultPrompt)
{
    if (isTopLevel() && isNewerThanCurrentVersion()) {
        MessageBoxFromResources(designerCaption, newerVersionNotOpenedText, MB_OK | MB_ICONASTERISK);
        return;
    }
    if (!m_reportErrors)
        return;
    if (GetCurrentError().getCode() == legacy4xReportAnswer)
        return;
    // A storage that refuses a 4.x report is answered by the open itself;
    // any other refusal is the user's to hear of.
    if (!saving && exception && exception->IsKindOf(RUNTIME_CLASS(COleException))
        && static_cast<const COleException*>(exception)->m_sc == STG_E_ACCESSDENIED && looksLike4xReport(path))
        return;
    CSDoc::ReportSaveLoadException(path, exception, saving, defaultPrompt);
}

BOOL RDReportDocument::saveByPath(LPCWSTR path, uint32_t flags)
{
    fireChange(nullptr, HintBeforeSave, nullptr);
    const uint16_t changeFlag = m_changeFlag;
    m_changeFlag = 0;
    if (isTopLevel() && !m_preSaveDone) {
        bool cancel = false;
        preSaveCheck(cancel);
        if (cancel) {
            m_changeFlag = changeFlag;
            return FALSE;
        }
    }
    // A report without data sources has no data to lose.
    const bool savedDataNotKept = m_rememberedSaveDataFlag != 0 && hasDataSources(*getTopLevelReportDocument());
    m_preSaveDone = 0;

    const bool keepsFile = m_bRemember != FALSE;
    BOOL saved = CSDoc::saveByPath(path, flags);
    // The store puts the remembered flags back; a save that failed before
    // it must not leave them cleared.
    restoreRememberedSaveDataFlags();
    if (saved && keepsFile) {
        uint32_t status = Status::Ok;
        if (usesFileDependentFields(*this))
            status = refreshFileDependentFields(*this);
        if (status != 0) {
            reportError(status);
            saved = FALSE;
        } else {
            SetTitle(AfxGetFileName(path));
        }
    }
    if (saved && commitSavedData() != 0)
        saved = FALSE;
    m_changeFlag = IsModified() ? changeFlag : 0;
    if (saved && savedDataNotKept)
        showWarning(savedDataNotKeptText);
    return saved;
}

void RDReportDocument::preSaveCheck(bool& cancel)
{
    cancel = false;
    m_rememberedSaveDataFlag = 0;
    m_rememberedCompanionFlag = 0;
    m_preSaveDone = 1;
    // No data interface has parameter information to update.
    if (!isSaveDataWithReport())
        return;

    // The wait cursor of the checks has no counterpart here.
    const bool lacking = lacksSavedRecords();
    bool failed = checkSavedDataForChanges(true) != 0;
    const bool outOfDate = lacking || isSavedDataStale();
    if (outOfDate)
        invalidatePages(false);

    bool kept = false;
    if (!failed && hasDataSources(*this)) {
        bool allValid = false;
        bool hasData = false;
        bool refresh = outOfDate;
        if (!outOfDate) {
            if (checkParameterSets(false, allValid, hasData) != 0)
                failed = true;
            else if (areDataSourcesChecked())
                refresh = true;
        }
        if (!failed && refresh) {
            sendMessageToFirstView(MessageSavedDataRefresh, 1);
            const uint32_t status = checkParameterSets(true, allValid, hasData);
            sendMessageToFirstView(MessageSavedDataRefresh, 0);
            if (status == Status::UserCancelled)
                cancel = true;
            if (status != 0)
                failed = true;
        }
        kept = !failed && allValid && hasData;
    }
    if (outOfDate)
        invalidatePages(true);
    if (cancel || kept)
        return;
    // The file still records the user's setting (field 10 of record 100)
    // while no saved data is written; the store sets the flags again.
    m_rememberedCompanionFlag = isCompanionSavedDataFlag() ? 1 : 0;
    setSaveDataWithReport(false);
    m_rememberedSaveDataFlag = 1;
}

uint32_t RDReportDocument::checkParameterSets(bool refresh, bool& allValid, bool& hasData)
{
    m_preSaveDone = 1;
    VSViewStateController* controller = findViewStateController();
    if (!controller || controller->getViewStateCount() == 0) {
        allValid = false;
        hasData = false;
        return Status::Ok;
    }
    allValid = true;
    hasData = true;
    m_refreshInProgress = 1;
    uint32_t status = Status::Ok;
    for (int32_t i = 0; i < controller->getViewStateCount() && allValid; ++i) {
        VSViewState* state = controller->getViewState(i);
        if (!state || !getParametersStream().qualifies(*state))
            continue;
        auto* document = dynamic_cast<RDReportDocument*>(state->getDocument());
        DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
        if (!manager)
            continue;
        bool setHasData = true;
        status = manager->checkParameterSet(*state->getReportParameters(), allValid, setHasData, refresh);
        if (status != 0)
            break;
        if (!setHasData)
            hasData = false;
    }
    if (status == 0 && allValid && hasData) {
        status = getParametersStream().cleanUpBeforeSaving();
        if (status == 0)
            setDataSourcesChecked(true);
    }
    m_refreshInProgress = 0;
    return status;
}

BOOL RDReportDocument::DoFileSave()
{
    if (!isTopLevel() || !IsModified() || !isOlderThanCurrentVersion())
        return CSDoc::DoFileSave();
    // A read-only open saves under a new name and overwrites nothing; only
    // overwriting the older file in the new format needs the user's word.
    const CString oldPath = GetPathName();
    const bool overwrites = getOpenState() == OpenReadWrite && !oldPath.IsEmpty();
    if (overwrites
        && MessageBoxFromResources(designerCaption, previousVersionText, MB_YESNO | MB_ICONQUESTION,
               {MessageArgument(oldPath), MessageArgument(GetTitle())})
            != IDYES)
        return FALSE;
    if (saveAs(overwrites ? oldPath.GetString() : nullptr, 0) == 0)
        return TRUE;
    if (GetPathName() != oldPath)
        SetPathName(oldPath, FALSE);
    return FALSE;
}

BOOL RDReportDocument::querySaveChanges()
{
    if (!IsModified())
        return TRUE;
    CString name = getNameForPrompts();
    if (name.IsEmpty())
        name = GetTitle();
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    switch (MessageBoxFromResources(designerCaption, askToSaveText, MB_YESNOCANCEL | MB_ICONEXCLAMATION,
        {MessageArgument(name), MessageArgument(GetTitle())})) {
    case IDYES: return CSDoc::DoFileSave();
    case IDNO: return TRUE;
    default: return FALSE;
    }
}

BOOL RDReportDocument::doSaveAs(LPCWSTR path, BOOL, uint32_t flags)
{
    CString name;
    promptSaveAsName(name, CString(path), 0);
    if (name.IsEmpty())
        return FALSE;
    const bool keepsFile = m_bRemember != FALSE;
    if (!saveByPath(name, flags))
        return FALSE;
    if (keepsFile && GetPathName() != name)
        SetPathName(name, TRUE);
    return TRUE;
}

uint32_t RDReportDocument::storeToStorage(IStorage* storage, bool saveData, uint32_t mode)
{
    if (!isTopLevel() || (mode != 0 && mode != STGM_CREATE))
        return ReportError(Status::NotSupported);
    const bool setForThisStore = saveData && !isSaveDataWithReport();
    if (setForThisStore) {
        const uint16_t preSaveDone = m_preSaveDone;
        setSaveDataWithReport(true);
        m_preSaveDone = preSaveDone;
    }
    const uint32_t status = saveToContainerStorage(storage, FALSE);
    if (setForThisStore)
        setSaveDataWithReport(false);
    return status;
}
