// The report document's format infos, its operations over the document
// tree, message pumping while background work runs, and the operations the
// designer and the automation keep with the document.
#include "report/document/RDReportDocument.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/CSModule.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportInfo.h"
#include "report/document/PFFormatInfo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace {

// createFormatInfo reports this code for each of its failures and passes the underlying status
// along as the second argument of ReportError.
constexpr uint32_t FormatInfoFailed = 29834;
constexpr uint32_t ConfirmCommandCaption = 16970;
constexpr uint32_t ConfirmCommandText = 16971;

// Repository failures.
constexpr uint32_t RepositoryFailed = 31937;
constexpr uint32_t RepositoryAccessDenied = 31939;
constexpr uint32_t RepositoryAborted = 31940;
// repositoryUpdate reports this code itself; no row of the table below leads to it.
constexpr uint32_t RepositoryRefusesOleObjects = 31941;
constexpr uint32_t RepositoryObjectFailure = 31943;
constexpr uint32_t RepositoryConnectionFailure = 31944;
constexpr uint32_t RepositoryRequestFailure = 31945;
constexpr uint32_t RepositoryItemFailure = 31946;
constexpr uint32_t RepositoryFolderFailure = 31947;

struct RepositoryStatusRow {
    uint32_t status;
    HRESULT result;
};

// The failure codes have the top bit set, so they do not fit a signed 32-bit HRESULT; without the
// cast the brace initialisers below would be rejected as narrowing.
constexpr HRESULT hr(uint32_t value)
{
    return static_cast<HRESULT>(value);
}

// Searched by result in repositoryStatus. Many results share one status, but no listed result
// appears twice, so the order of the rows has no effect. The first row is special: 0x8004700D is a
// failed HRESULT, yet it maps to Status::Ok and the caller sees success.
constexpr std::array<RepositoryStatusRow, 75> RepositoryStatusTable{{
    {Status::Ok, hr(0x8004700D)},
    {Status::NotImplemented, hr(0x80004001)},
    {Status::MemoryFull, hr(0x8007000E)},
    {Status::NotSupported, hr(0x8000FFFF)},
    {RepositoryAccessDenied, hr(0x80070005)},
    {RepositoryAborted, hr(0x80004004)},
    {RepositoryObjectFailure, hr(0x80047000)},
    {RepositoryObjectFailure, hr(0x80047005)},
    {RepositoryObjectFailure, hr(0x80047007)},
    {RepositoryObjectFailure, hr(0x80047008)},
    {RepositoryObjectFailure, hr(0x80047009)},
    {RepositoryObjectFailure, hr(0x8004700C)},
    {RepositoryObjectFailure, hr(0x8004700F)},
    {RepositoryObjectFailure, hr(0x80047011)},
    {RepositoryObjectFailure, hr(0x80047015)},
    {RepositoryObjectFailure, hr(0x80047016)},
    {RepositoryObjectFailure, hr(0x80047026)},
    {RepositoryObjectFailure, hr(0x80047029)},
    {RepositoryObjectFailure, hr(0x8004702C)},
    {RepositoryObjectFailure, hr(0x8004702D)},
    {RepositoryObjectFailure, hr(0x80047030)},
    {RepositoryObjectFailure, hr(0x80047033)},
    {RepositoryObjectFailure, hr(0x80047034)},
    {RepositoryObjectFailure, hr(0x80047035)},
    {RepositoryObjectFailure, hr(0x80047040)},
    {RepositoryObjectFailure, hr(0x80047041)},
    {RepositoryObjectFailure, hr(0x80047044)},
    {RepositoryObjectFailure, hr(0x80047046)},
    {RepositoryObjectFailure, hr(0x80047048)},
    {RepositoryObjectFailure, hr(0x80047049)},
    {RepositoryObjectFailure, hr(0x8004704A)},
    {RepositoryConnectionFailure, hr(0x80047012)},
    {RepositoryConnectionFailure, hr(0x80047013)},
    {RepositoryConnectionFailure, hr(0x8004704B)},
    {RepositoryRequestFailure, hr(0x80047001)},
    {RepositoryRequestFailure, hr(0x80047002)},
    {RepositoryRequestFailure, hr(0x80047006)},
    {RepositoryRequestFailure, hr(0x8004700A)},
    {RepositoryRequestFailure, hr(0x80047010)},
    {RepositoryRequestFailure, hr(0x80047014)},
    {RepositoryRequestFailure, hr(0x80047017)},
    {RepositoryRequestFailure, hr(0x80047018)},
    {RepositoryRequestFailure, hr(0x8004701C)},
    {RepositoryRequestFailure, hr(0x8004701E)},
    {RepositoryRequestFailure, hr(0x80047020)},
    {RepositoryRequestFailure, hr(0x80047025)},
    {RepositoryRequestFailure, hr(0x80047028)},
    {RepositoryRequestFailure, hr(0x8004702F)},
    {RepositoryRequestFailure, hr(0x80047032)},
    {RepositoryRequestFailure, hr(0x80047036)},
    {RepositoryRequestFailure, hr(0x80047038)},
    {RepositoryRequestFailure, hr(0x80047039)},
    {RepositoryItemFailure, hr(0x8002702A)},
    {RepositoryItemFailure, hr(0x8002702B)},
    {RepositoryItemFailure, hr(0x80047003)},
    {RepositoryItemFailure, hr(0x80047004)},
    {RepositoryItemFailure, hr(0x8004700B)},
    {RepositoryItemFailure, hr(0x8004700E)},
    {RepositoryItemFailure, hr(0x80047019)},
    {RepositoryItemFailure, hr(0x8004701A)},
    {RepositoryItemFailure, hr(0x8004701B)},
    {RepositoryItemFailure, hr(0x8004701D)},
    {RepositoryItemFailure, hr(0x8004701F)},
    {RepositoryItemFailure, hr(0x80047021)},
    {RepositoryItemFailure, hr(0x80047023)},
    {RepositoryItemFailure, hr(0x80047027)},
    {RepositoryItemFailure, hr(0x80047031)},
    {RepositoryItemFailure, hr(0x80047037)},
    {RepositoryFolderFailure, hr(0x80047022)},
    {RepositoryFolderFailure, hr(0x80047024)},
    {RepositoryFolderFailure, hr(0x8004702E)},
    {RepositoryFolderFailure, hr(0x80047042)},
    {RepositoryFolderFailure, hr(0x80047043)},
    {RepositoryFolderFailure, hr(0x80047045)},
}};

// The storage modes of a document moved into a storage of its own.
constexpr DWORD SubDocumentStorageMode = 0x10012;
// Used with a null file name by moveIntoOwnStorage and ensureRootStorage, so StgCreateDocfile
// picks a temporary file of its own.
constexpr DWORD TemporaryFileStorageMode = 0x4011012;

// Label layout keeps this much room between rows.
constexpr int32_t LabelRowGap = 240;

// Background work may pump messages only while the document and every
// document above it allow it.
bool isBackgroundWorkAllowed(const RDReportDocument* document)
{
    // Each level keeps a flag of its own, and setBackgroundWork on a subdocument leaves its
    // parents alone, so the whole chain has to be read.
    for (; document; document = document->getParentReportDocument()) {
        if (!document->getBackgroundWork())
            return false;
    }
    return true;
}

// The seconds since day 0 of a day number and a time of day.
int64_t toSeconds(int32_t date, int32_t time)
{
    // The day is widened before the product: in 32 bits the multiplication would overflow from day
    // 24856 on.
    return static_cast<int64_t>(date) * 86400 + time;
}

// The groups whose values lead to an object of `section`: those of a group
// section's level and above, every group for the detail sections, none for
// the report and page sections.
int32_t groupLevelOf(const RDSection& section, const RDReportDefinition& definition)
{
    const RDAreaPair* pair = section.getAreaPair();
    if (!pair)
        return 0;
    // The detail area is recognised by identity, not by its level, because all groups enclose it.
    if (pair == definition.getDetailArea())
        return definition.getNGroups();
    // The result is a count of groups, outermost first: level 2 stands for the groups with index 0
    // and 1. A negative level counts as no group.
    return std::max(pair->getLevel(), 0);
}

void switchSections(RDReportDefinition* definition, bool intoInstanceMode)
{
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        if (!section)
            continue;
        if (intoInstanceMode)
            section->enterInstanceMode();
        else
            section->leaveInstanceMode();
    }
}

// Works on the sections only and leaves the m_sectionsMode of the documents alone; the callers
// record the mode on the document they start from.
void switchSectionsOfTree(RDReportDocument& document, bool intoInstanceMode)
{
    switchSections(document.getReportDefinition(), intoInstanceMode);
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i)
        switchSectionsOfTree(*document.getSubDocument(i), intoInstanceMode);
}

} // namespace

// ---- format infos ----

PFFormatInfo* RDReportDocument::findFormatInfo(int32_t kind, CSObject* key) const
{
    // The first match wins. The list keeps ownership, so the returned pointer is good only until
    // removeFormatInfo or discardFormatInfos destroys the entry.
    for (const auto& info : m_formatInfos) {
        if (info->matches(kind, key))
            return info.get();
    }
    return nullptr;
}

// Makes, initialises and only then lists the format info, so a failed one never shows up in
// findFormatInfo. It does not look for an existing entry with the same kind and key; a caller that
// wants one per key asks findFormatInfo first.
uint32_t RDReportDocument::createFormatInfo(int32_t kind, CSObject* key, uintptr_t extra, PFFormatInfo*& info)
{
    // Cleared first, so the caller holds null on each failure path.
    info = nullptr;
    std::unique_ptr<PFFormatInfo> made;
    try {
        made = PFFormatInfo::create(this, kind, key, extra);
    } catch (const std::bad_alloc&) {
        return ReportError(FormatInfoFailed, ReportError(Status::MemoryFull));
    }
    if (!made)
        return ReportError(FormatInfoFailed, ReportError(Status::MemoryFull));
    if (const uint32_t status = made->initialise())
        return ReportError(FormatInfoFailed, status);
    // If the list cannot grow, the new object is destroyed on return and the list stays as it was.
    try {
        m_formatInfos.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return ReportError(FormatInfoFailed, ReportError(Status::MemoryFull));
    }
    // The list holds owning pointers, so this address stays valid when later entries make the list
    // move its elements.
    info = m_formatInfos.back().get();
    return Status::Ok;
}

void RDReportDocument::removeFormatInfo(PFFormatInfo* info)
{
    // Compared by address alone, so a pointer that is not in this document's list is ignored
    // without being dereferenced.
    const auto found = std::find_if(m_formatInfos.begin(), m_formatInfos.end(),
        [info](const std::unique_ptr<PFFormatInfo>& entry) { return entry.get() == info; });
    if (found == m_formatInfos.end())
        return;
    m_formatInfos.erase(found);
    // Only this document's list is looked at, but the print date and time belong to the top-level
    // document: the last format info of a subreport resets them too.
    if (m_formatInfos.empty())
        getTopLevelReportDocument()->resetUnfixedPrintDateTime();
}

// Destroys the format infos, so pointers handed out by findFormatInfo and createFormatInfo dangle
// afterwards. Use invalidateFormatInfos when their holders must go on using them.
void RDReportDocument::discardFormatInfos(bool recursive)
{
    m_formatInfos.clear();
    getTopLevelReportDocument()->resetUnfixedPrintDateTime();
    if (!recursive)
        return;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->discardFormatInfos(true);
}

// Marks the entries and keeps them in the list, so pointers to them stay valid.
// discardStalePageState relies on this after a change of the model.
void RDReportDocument::invalidateFormatInfos(bool regenerate, bool recursive)
{
    for (auto& info : m_formatInfos)
        info->invalidate(regenerate);
    if (!recursive)
        return;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->invalidateFormatInfos(regenerate, true);
}

// ---- recursive operations ----

bool RDReportDocument::hasSavedData(bool wholeTree)
{
    // For the whole tree the answer is yes only if every document has saved data: a single
    // subreport without a data source manager makes it no.
    if (!m_dataSourceManager || !m_dataSourceManager->hasSavedData())
        return false;
    if (!wholeTree)
        return true;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (!getSubDocument(i)->hasSavedData(true))
            return false;
    }
    return true;
}

uint32_t RDReportDocument::checkSavedDataForChanges(bool flag)
{
    // The wait cursor is the host's business; there is no cursor to show.
    if (m_dataSourceManager) {
        // The document's own data is checked before its subreports, and the first failure ends the
        // walk, so later subreports may be left unchecked.
        if (const uint32_t status = m_dataSourceManager->checkSavedDataForChanges(flag))
            return status;
    }
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const uint32_t status = getSubDocument(i)->checkSavedDataForChanges(flag))
            return status;
    }
    return Status::Ok;
}

// Refreshes the subreports below this document but never the document's own data. With
// changedOnly, a subreport is refreshed only if its own manager lacks records or holds stale ones.
uint32_t RDReportDocument::refreshSubreportData(bool changedOnly, bool regenerate, bool nested)
{
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        RDReportDocument* subreport = getSubDocument(i);
        DSDataSourceManager* manager = subreport ? subreport->getDataSourceManager() : nullptr;
        if (manager && (!changedOnly || manager->lacksSavedRecords() || manager->isSavedDataStale())) {
            if (const uint32_t status = manager->refreshSavedData(regenerate))
                return status;
        }
        // The descent does not depend on the refresh above: a subreport that is up to date may
        // still contain one that is not.
        if (subreport && nested) {
            if (const uint32_t status = subreport->refreshSubreportData(changedOnly, regenerate, true))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t RDReportDocument::afterDatabaseOpen()
{
    // A definition made while no database layer was installed has no data
    // interface to take the step.
    if (m_reportDefinition) {
        RDDataInterfaceBase* dataInterface = m_reportDefinition->getDataInterface();
        // A definition without a data interface stops the whole walk here, whereas
        // OpenDocumentFile just skips the step in that case.
        if (!dataInterface)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = dataInterface->afterDatabaseOpen())
            return status;
    }
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const uint32_t status = getSubDocument(i)->afterDatabaseOpen())
            return status;
    }
    return Status::Ok;
}

uint32_t RDReportDocument::repositoryUpdate(bool flag)
{
    // False asks for nothing and succeeds. True fails whatever the report contains, since its
    // objects are not examined.
    if (!flag)
        return Status::Ok;
    // The process-wide repository-support query answers no in every case.
    return ReportError(RepositoryRefusesOleObjects);
}

// Adds to what info already holds and clears nothing, so one object gathers the findings of the
// whole tree. After a failure it keeps what was collected up to that point.
uint32_t RDReportDocument::collectReportInfo(RDReportInfo& info)
{
    // The formula interface adds the user function libraries its formulas
    // call; the definition adds what its objects are.
    if (m_formulaInterface) {
        bool usesFunctions = false;
        if (const uint32_t status = m_formulaInterface->collectUsedFunctions(info.getUsedFunctions(), usesFunctions))
            return status;
        // Set but never reset here, so one document that calls such a function is enough to mark
        // the whole report.
        if (usesFunctions)
            info.setLibraryFlag(1);
    }
    if (m_reportDefinition)
        m_reportDefinition->noteObjectKinds(info);
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const uint32_t status = getSubDocument(i)->collectReportInfo(info))
            return status;
    }
    return Status::Ok;
}

// saveByPath calls this after the base save has succeeded and turns a failure here into a failed
// save. The walk stops at the first failure; documents committed before it are not rolled back
// here.
uint32_t RDReportDocument::commitSavedData()
{
    if (m_dataSourceManager) {
        if (const uint32_t status = m_dataSourceManager->commitSavedData())
            return status;
    }
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const uint32_t status = getSubDocument(i)->commitSavedData())
            return status;
    }
    return Status::Ok;
}

uint32_t RDReportDocument::keepSavedData()
{
    if (m_dataSourceManager) {
        if (const uint32_t status = m_dataSourceManager->keepSavedData())
            return status;
    }
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const uint32_t status = getSubDocument(i)->keepSavedData())
            return status;
    }
    return Status::Ok;
}

uint32_t RDReportDocument::prepareDefinitions()
{
    // Definitions keep neither a sort setting that subreports must share
    // nor a preparation step of their own yet, so there is nothing to do.
    return Status::Ok;
}

void RDReportDocument::refreshAllData()
{
    // Whichever document is asked, the whole report is refreshed, starting from its top.
    RDReportDocument* top = getTopLevelReportDocument();
    // A message handled while a report yields must not drop the data the
    // reporting operation is reading.
    if (top->isYieldingToHost()) {
        reportError(ReportError(RDDataInterfaceBase::BusyStatus));
        return;
    }
    // Views and listeners hear of the refresh before the data sources are invalidated. For this
    // hint fireChange returns before discardStalePageState, so the notification itself does not
    // mark the page states stale.
    top->fireChange(nullptr, HintAllDataRefreshed, nullptr);
    top->fireChangeToSubDocuments(nullptr, HintAllDataRefreshed, nullptr);
    // Definitions hold no data of their own to reset yet.
    top->invalidateAllDataSources(true);
    // A report that carries its data no longer matches its file once that data is dropped, so it
    // counts as modified. One that saves no data keeps its state.
    if (top->isSaveDataWithReport())
        top->setModified(TRUE, FALSE);
}

bool RDReportDocument::lacksSavedRecords()
{
    // One lacking document decides for the tree. A document without a manager is not lacking; only
    // its subreports are asked.
    if (m_dataSourceManager && m_dataSourceManager->lacksSavedRecords())
        return true;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (getSubDocument(i)->lacksSavedRecords())
            return true;
    }
    return false;
}

bool RDReportDocument::isSavedDataStale()
{
    if (m_dataSourceManager && m_dataSourceManager->isSavedDataStale())
        return true;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (getSubDocument(i)->isSavedDataStale())
            return true;
    }
    return false;
}

bool RDReportDocument::areDataSourcesChecked()
{
    // Here a missing manager means no, unlike in lacksSavedRecords and isSavedDataStale: every
    // document of the tree must have a manager that is checked. preSaveCheck uses a yes as its
    // reason to refresh the parameter sets.
    if (!m_dataSourceManager || !m_dataSourceManager->isChecked())
        return false;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (!getSubDocument(i)->areDataSourcesChecked())
            return false;
    }
    return true;
}

// checkParameterSets calls this for the whole tree once all sets are valid and have data;
// areDataSourcesChecked reads the marks back.
void RDReportDocument::setDataSourcesChecked(bool wholeTree)
{
    if (m_dataSourceManager)
        m_dataSourceManager->setChecked(true);
    if (!wholeTree)
        return;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->setDataSourcesChecked(true);
}

void RDReportDocument::invalidateAllDataSources(bool regenerate)
{
    if (m_dataSourceManager)
        m_dataSourceManager->invalidateAllDataSources(regenerate);
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->invalidateAllDataSources(regenerate);
}

void RDReportDocument::releaseTemporarySavedData()
{
    if (m_dataSourceManager)
        m_dataSourceManager->releaseTemporarySavedData();
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->releaseTemporarySavedData();
}

void RDReportDocument::setBackgroundWork(bool flag)
{
    m_backgroundWork = flag ? 1 : 0;
    // A direct subdocument sets its own flag and stops at this test, so the call does not write to
    // deeper levels. Switching off still holds for them, because isBackgroundWorkAllowed asks
    // every parent.
    if (!isTopLevel())
        return;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->setBackgroundWork(flag);
}

void RDReportDocument::switchSectionsIntoMode4()
{
    // Recorded on this document alone, so switchSectionsBack must be called on the same document
    // that was switched.
    m_sectionsMode = RDSection::InstanceState;
    switchSectionsOfTree(*this, true);
}

void RDReportDocument::switchSectionsBack()
{
    // Without a preceding switchSectionsIntoMode4 on this document nothing happens, so a second
    // call does no harm to the sections.
    if (m_sectionsMode != RDSection::InstanceState)
        return;
    m_sectionsMode = RDSection::DesignState;
    switchSectionsOfTree(*this, false);
}

// ---- message pumping ----

void RDReportDocument::pumpMessages()
{
    CSModule* module = CSModule::getModule();
    if (!module || !isBackgroundWorkAllowed(this))
        return;
    module->idleThenPumpAll();
}

// More than a query: the module may dispatch messages or do idle work during the call, so handlers
// can run and change the document before it returns. Where background work is barred the answer is
// false.
bool RDReportDocument::hasPendingMessages()
{
    CSModule* module = CSModule::getModule();
    if (!module || !isBackgroundWorkAllowed(this))
        return false;
    return module->pumpOrIdle() != FALSE;
}

bool RDReportDocument::yieldToHost()
{
    CSModule* module = CSModule::getModule();
    // The answer is true where nothing may be pumped, the opposite of hasPendingMessages.
    if (!module || !isBackgroundWorkAllowed(this))
        return true;
    // Counts rather than flags, because a handler run by the pump may yield again: the depth goes
    // 0, 1, 2, 1, 0, and the document counts as yielding until the outermost call ends. The
    // destructor lowers it even when the pump throws.
    struct YieldDepth {
        uint32_t& depth;
        explicit YieldDepth(uint32_t& counter) : depth(counter) { ++depth; }
        ~YieldDepth() { --depth; }
        YieldDepth(const YieldDepth&) = delete;
        YieldDepth& operator=(const YieldDepth&) = delete;
    } guard(m_hostYields);
    return module->pumpOrIdle() != FALSE;
}

// Looks down the tree, so asking the top-level document, as refreshAllData does, also finds a
// subreport that yields. pumpMessages and hasPendingMessages do not raise the count.
bool RDReportDocument::isYieldingToHost() const
{
    if (m_hostYields != 0)
        return true;
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (const RDReportDocument* sub = getSubDocument(i); sub && sub->isYieldingToHost())
            return true;
    }
    return false;
}

// ---- operations of the designer and the automation ----

uint32_t RDReportDocument::executeCommandWithConfirmation(CSCommand* command, bool& executed)
{
    // The command belongs to this method from the call on: a refusal deletes it, otherwise
    // executeCommand receives it. The caller must not use it afterwards.
    executed = false;
    if (!command)
        return Status::Ok;
    if (command->isNotUndoable()) {
        const int answer = MessageBoxFromResources(ConfirmCommandCaption, ConfirmCommandText,
            MB_YESNO | MB_ICONEXCLAMATION);
        if (answer == IDNO) {
            delete command;
            return Status::Ok;
        }
    }
    // Says that the command was handed on, not that it succeeded; the returned status tells that.
    executed = true;
    return executeCommand(command);
}

bool RDReportDocument::isModifiedForLongerThan(int32_t seconds)
{
    // saveByPath clears m_changeFlag while it works, so the answer is no during a save even though
    // the document is still modified.
    if (!IsModified() || !m_changeFlag)
        return false;
    const int64_t now = toSeconds(GetCurrentDateNumber(), GetCurrentTimeSeconds());
    const int64_t stamp = toSeconds(getModifiedDate(), getModifiedTime());
    // Strictly longer. A change on day 100 at second 86390, asked about on day 101 at second 20,
    // is 8726420 - 8726390 = 30 seconds old: yes for 29, no for 30. A clock set back gives a
    // negative age and so no.
    return now - stamp > seconds;
}

bool RDReportDocument::moveIntoOwnStorage()
{
    // The data interface hears of the cleared path, and of the parent's.
    SetPathName(u"", FALSE);
    // The qualified call goes straight to the CDocument version and passes by any override of
    // SetTitle.
    CDocument::SetTitle(u"");
    if (RDReportDocument* parent = getParentReportDocument()) {
        if (!parent->GetPathName().IsEmpty())
            SetPathName(parent->GetPathName(), FALSE);
    }
    setModified(TRUE, FALSE);
    // Older than 5.0: no minor number lies below 0.
    if (m_versionMajor < 5) {
        setVersion(CurrentVersionMajor, CurrentVersionMinor, 0);
        // A top-level report of an older version is done at this point: it takes the current
        // version number but keeps the storage it has. An older subreport goes on to get a new
        // one.
        if (isTopLevel())
            return true;
    }

    IStorage* storage = nullptr;
    HRESULT result = E_FAIL;
    if (isTopLevel()) {
        result = StgCreateDocfile(nullptr, TemporaryFileStorageMode, 0, &storage);
    } else if (IStorage* topStorage = getTopLevelReportDocument()->getRootStorage()) {
        // A subreport lives inside the top-level document's root storage, under a name made from
        // its number. If that root storage is absent, result keeps E_FAIL and the move fails
        // below.
        const CString name = subDocumentStorageName(getNumber());
        result = topStorage->CreateStorage(name, SubDocumentStorageMode, 0, 0, &storage);
    }
    // Path, title, modified mark and version have already been changed at this point and are not
    // put back.
    if (FAILED(result) || !storage)
        return false;

    // SaveContents writes to m_lpRootStg, so the new storage is put in place first. The old one is
    // held without being released until the save has succeeded, since a failure has to return to
    // it.
    IStorage* oldStorage = m_lpRootStg;
    m_lpRootStg = storage;
    m_bSameAsLoad = FALSE;
    setEncipherOnSave(false);
    bool saved = true;
    try {
        SaveContents(0);
        CommitItems(TRUE);
    } catch (CException& exception) {
        (void)ErrorCodeFromException(exception);
        saved = false;
    } catch (...) {
        saved = false;
    }
    // Both handlers above swallow the exception, so this line is reached after a failed save as
    // well and enciphering never stays off.
    setEncipherOnSave(true);
    if (!saved) {
        // The member is pointed back before the new storage is released, so it never refers to a
        // released object.
        m_lpRootStg = oldStorage;
        m_bSameAsLoad = TRUE;
        storage->Release();
        return false;
    }
    if (oldStorage)
        oldStorage->Release();
    return true;
}

// Width 1000, height 3000, 5 items of width 300: they need 1500, so perRow is 3 and rows is (5 + 3
// - 1) / 3 = 2. The pitch is (3000 + 240) / 2 = 1620 and spacing 1380, and two rows of 1380 with
// one gap of 240 fill the 3000 exactly.
void RDReportDocument::labelLayout(int32_t width, int32_t height, int32_t count, int32_t itemWidth,
    int32_t& perRow, int32_t& rows, int32_t& spacing)
{
    perRow = 1;
    rows = 1;
    spacing = 0;
    // Everything fits side by side: the outputs keep 1, 1 and 0, so perRow is not the number of
    // items in this case. The product is taken in 64 bits because a large count could overflow it.
    if (static_cast<int64_t>(count) * itemWidth <= width)
        return;
    // An item wider than the whole width still gets a row of its own.
    if (itemWidth > 0)
        perRow = std::max(width / itemWidth, 1);
    if (count > 0)
        rows = static_cast<int32_t>((static_cast<int64_t>(count) + perRow - 1) / perRow);
    const int64_t rowPitch = (static_cast<int64_t>(height) + LabelRowGap) / rows;
    // Too many rows for the height would give a negative value: 10 rows in 1000 have a pitch of
    // 124, less 240 is -116, which becomes 0.
    spacing = static_cast<int32_t>(std::clamp<int64_t>(rowPitch - LabelRowGap, 0, INT32_MAX));
}

int32_t RDReportDocument::rightmostObjectEdge(const RDSection& section, const RDReportObject* excluded)
{
    // Objects carry no kind code yet, so every object but the excluded one
    // counts.
    int64_t rightmost = 0;
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        const RDReportObject* object = section.getObject(i);
        if (!object || object == excluded)
            continue;
        // Added in 64 bits and capped on return, so an object far to the right cannot wrap to a
        // negative edge. An empty section, or one whose objects all end left of 0, gives 0.
        rightmost = std::max(rightmost, static_cast<int64_t>(object->getTopLeft().x) + object->getWidth());
    }
    return static_cast<int32_t>(std::min<int64_t>(rightmost, INT32_MAX));
}

// Builds a formula text that joins the values of the groups enclosing the object, outermost first.
// With a string field F1 in the outer group, a numeric field F2 in the inner one and numeric set,
// the result is "/"+F1+CStr(F2,0).
CString RDReportDocument::groupPathFormula(const RDReportObject* object, bool numeric) const
{
    if (!object)
        return CString();
    CString formula(u"\"/\"+");
    const RDSection* section = object->getSection();
    const RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return formula;
    // Capped at the number of groups, so a section whose level exceeds them asks for no group that
    // does not exist.
    const int32_t level = std::min(groupLevelOf(*section, *definition), definition->getNGroups());
    bool first = true;
    for (int32_t group = 0; group < level; ++group) {
        const RDGroupAreaPair* pair = definition->getGroupAreaPair(group);
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        if (!field)
            continue;
        const int32_t valueType = field->getValueType();
        CString term;
        // The terms are joined as strings, so any other type has to be wrapped in CStr.
        if (valueType == RDFieldDefinitionInterface::StringType) {
            term = field->getFormulaForm();
        } else {
            term = u"CStr(" + field->getFormulaForm();
            // Only value types 0 to 5 take the second argument, and only when the caller asks for
            // it.
            if (numeric && valueType >= 0 && valueType <= 5)
                term += u",0";
            term += u")";
        }
        // Tracks the terms written rather than the group index, because a group without a
        // condition field is skipped and the first term may come from a later group.
        if (!first)
            formula += u"+";
        formula += term;
        first = false;
    }
    return formula;
}

// Empty for a document without a path; querySaveChanges then falls back to the title and finally
// to the untitled text.
CString RDReportDocument::getNameForPrompts() const
{
    // No persistence object names the document yet: the path does.
    return GetPathName();
}

SIZE RDReportDocument::getDefaultFieldObjectSize(int32_t valueType, bool isString, int32_t length)
{
    // Measuring needs the default formats' sample texts and the fonts of new
    // objects, which are not built yet; every field takes the default size.
    (void)valueType;
    (void)isString;
    (void)length;
    return SIZE{DefaultNewFieldObjectSize, DefaultNewFieldObjectSize};
}

// Any success code, S_FALSE included, gives Ok. 0x80070005 is found in the table and gives
// RepositoryAccessDenied; a failure that is not listed, such as 0x80004005, gives
// RepositoryFailed.
uint32_t RDReportDocument::repositoryStatus(HRESULT result)
{
    if (SUCCEEDED(result))
        return Status::Ok;
    for (const RepositoryStatusRow& row : RepositoryStatusTable) {
        if (row.result == result)
            return row.status;
    }
    return RepositoryFailed;
}

IUnknown* RDReportDocument::getRepositoryObject() const
{
    // No reference is added for the caller, who must take one to keep the object beyond the next
    // setRepositoryObject.
    return getTopLevelReportDocument()->m_repositoryObject;
}

void RDReportDocument::setRepositoryObject(IUnknown* repositoryObject)
{
    // The new reference is taken before the old one is released: setting the same object again
    // could otherwise destroy it in between. The object is stored on this document, while
    // getRepositoryObject reads the top-level one. Null just clears it.
    if (repositoryObject)
        repositoryObject->AddRef();
    if (m_repositoryObject)
        m_repositoryObject->Release();
    m_repositoryObject = repositoryObject;
}

void RDReportDocument::reportRepositoryFailure(uint32_t status)
{
    CString message;
    ComPtr<IErrorInfo> errorInfo;
    // GetErrorInfo hands over the thread's error object and clears it, so the description can be
    // fetched only once. Without one the status is reported with an empty message.
    if (GetErrorInfo(0, errorInfo.out()) == S_OK && errorInfo) {
        BSTR description = nullptr;
        BSTR source = nullptr;
        if (FAILED(errorInfo->GetDescription(&description)))
            description = nullptr;
        if (FAILED(errorInfo->GetSource(&source)))
            source = nullptr;
        // The source only supplements a description, as in "description (source)"; a source alone
        // is dropped.
        if (description && *description) {
            message = description;
            if (source && *source)
                message += u" (" + CString(source) + u")";
        }
        // The getters hand over ownership of both strings. SysFreeString accepts null, so a failed
        // getter needs no test here.
        SysFreeString(description);
        SysFreeString(source);
    }
    (void)ReportError(status, 0, message);
}

DSMapInterfaceBase* RDReportDocument::getApplicationMapInterface()
{
    // Null comes back both when there is no application object and when it is not a PEApp.
    auto* application = dynamic_cast<PEApp*>(AfxGetApp());
    return application ? application->getMapInterface() : nullptr;
}

uint32_t RDReportDocument::ensureRootStorage()
{
    if (m_lpRootStg)
        return Status::Ok;
    IStorage* storage = nullptr;
    const HRESULT result = StgCreateDocfile(nullptr, TemporaryFileStorageMode, 0, &storage);
    // A success code without a storage is turned into E_FAIL, so it is handled as a failure too.
    if (FAILED(result) || !storage)
        return StatusFromOleResult(FAILED(result) ? result : E_FAIL);
    // The document takes over the reference that the creation returned.
    m_lpRootStg = storage;
    m_bSameAsLoad = FALSE;
    return Status::Ok;
}

// Takes over the caller's reference without adding one, so the caller must not release it
// afterwards. The old storage is released first: passing the one already held needs a reference of
// its own. Null leaves the document without a storage until ensureRootStorage makes one.
void RDReportDocument::adoptRootStorage(IStorage* storage)
{
    if (m_lpRootStg)
        m_lpRootStg->Release();
    m_lpRootStg = storage;
    m_bSameAsLoad = FALSE;
}
