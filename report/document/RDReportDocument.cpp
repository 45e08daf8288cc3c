// The report document's members, construction and destruction, its
// overrides of the document base, the save-data flags and the sub-document
// tree.
#include "report/document/RDReportDocument.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/module/CreatableObjects.h"
#include "foundation/printers/Printer.h"
#include "platform/com/IDispatch.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/datasources/DSChartInterface.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSOlapGridManager.h"
#include "report/datasources/DSReportParametersList.h"
#include "report/datasources/ReportParameterSet.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/document/PFFormatInfo.h"
#include "report/document/RDCleanUndoStackCommand.h"
#include "report/document/RDPrintingSupervisorMaker.h"
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/objects/RDNamedObjectWithProxy.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "report/views/VSViewStateController.h"

#include <algorithm>
#include <cstring>
#include <new>

// Dynamic creation uses the default constructor, so a document made through the template starts as
// a top-level one; subreports come from createSubDocument instead.
IMPLEMENT_DYNCREATE(RDReportDocument, CSDoc)
IMPLEMENT_OLECREATE(RDReportDocument, u"LumoraDesignRunTime.Report.10", CreatableClsid::Report)

namespace {

// Whether the query engine's work is being waited for in the report or one
// of its subreports.
bool databaseBusy(RDReportDocument& document)
{
    // A document without a definition or data interface counts as idle itself, but its subreports
    // are still asked, at every depth.
    RDReportDefinition* definition = document.getReportDefinition();
    if (definition && definition->getDataInterface() && definition->getDataInterface()->isBusy())
        return true;
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (RDReportDocument* sub = document.getSubDocument(i); sub && databaseBusy(*sub))
            return true;
    }
    return false;
}

bool endsWithTmp(const CString& path)
{
    const std::u16string_view text = path.view();
    // Without this test a shorter path would make size() - 4 wrap around and substr throw. For
    // "C:\a.TMP" the tail is ".TMP", which matches because case is ignored.
    if (text.size() < 4)
        return false;
    CString tail(text.substr(text.size() - 4));
    return tail.CompareNoCase(u".tmp") == 0;
}

void removeIfSet(const CString& path)
{
    if (!path.IsEmpty())
        (void)removeFile(path);
}

} // namespace

// ---- external data streams ----

ExternalDataStreamList::ExternalDataStreamList() = default;
// Defined here, where CSMemFile is a complete type, as deleting through unique_ptr requires.
ExternalDataStreamList::~ExternalDataStreamList() = default;

// The list keeps the stream; the pointer is good until removeAll or the list's end. An index
// outside 0 to getSize() - 1 gives null.
CSMemFile* ExternalDataStreamList::getAt(int32_t index) const
{
    if (index < 0 || index >= getSize())
        return nullptr;
    return m_streams[static_cast<size_t>(index)].get();
}

void ExternalDataStreamList::add(std::unique_ptr<CSMemFile> stream)
{
    m_streams.push_back(std::move(stream));
}

void ExternalDataStreamList::removeAll()
{
    m_streams.clear();
}

// Copies the bytes into a memory file of its own, then adds the name and the stream, so that both
// lists grow together and an index means the same entry in each. A failure before the last step
// leaves the stream list unchanged and frees the new file.
bool RDReportDocument::addExternalDataStream(const CString& name, const uint8_t* bytes, uint32_t size)
{
    auto stream = std::unique_ptr<CSMemFile>(new (std::nothrow) CSMemFile);
    if (!stream)
        return false;
    // An empty stream is allowed: with size 0 nothing is written and `bytes` is not looked at.
    if (size != 0 && stream->write(bytes, size) != 0)
        return false;
    if (!m_externalDataStreamNames.add(name))
        return false;
    m_externalDataStreams.add(std::move(stream));
    return true;
}

// ---- construction and destruction ----

RDReportDocument::RDReportDocument()
{
    construct();
    const RDDesignerOptions options = GetDesignerOptions();
    if (options.saveDataWithReport)
        m_saveDataFlags |= SaveDataFlag;
    // The companion flag is set only together with the save-data flag, a rule that the setters
    // below keep too.
    if (options.saveDataCompanion && options.saveDataWithReport)
        m_saveDataFlags |= CompanionSavedDataFlag;
    CSDoc::setSavePreviewPicture(options.saveThumbnail ? TRUE : FALSE);
}

// A subreport takes its flags from the top-level document and not from the designer options, so it
// agrees with its report even when that was changed after opening.
RDReportDocument::RDReportDocument(RDReportDocument* parent, uint32_t number) : CSDoc(parent, number)
{
    construct();
    const RDReportDocument* top = getTopLevelReportDocument();
    m_saveDataFlags = top->m_saveDataFlags;
    CSDoc::setSavePreviewPicture(top->getSavePreviewPicture());
}

// The part of construction that both constructors share. It makes no definition: that comes with
// initNew or setReportDefinition, so methods must expect a null m_reportDefinition until then.
void RDReportDocument::construct()
{
    EnableAutomation();
    initConnectionMap();
    // The readers of the report's records reach the document from their archive.
    getArchiveState().owner = this;
    m_reimportInfo = std::make_unique<RDReportReimportInfo>();
    m_dataSourceManager = DSDataSourceManager::create(this);
    m_performanceCollector = std::make_unique<RDPerformanceCollector>(this);
    m_olapGridManager = DSOlapGridManager::create(this);
    m_automationFace = RDReportAutomationFace::create(*this);
}

// Takes the document apart in dependency order. Much of it may have been done by releaseContents
// already; the steps shared with it find null pointers or empty lists the second time and do
// nothing.
RDReportDocument::~RDReportDocument()
{
    // The supervisor follows a view state of the controller.
    deletePrintingSupervisor();
    m_viewStateController.reset();
    setFormulaState(nullptr);
    m_closing = 1;
    if (isTopLevel()) {
        clearCommandHistory();
        // Asks the definition which detached subreports are still in use, so it must run before
        // releaseOwnedObjects deletes the definition.
        destroyUnusedDetachedSubDocuments();
    }
    releaseOwnedObjects();
    setPreviewPicture(nullptr);
    m_chartInterface.reset();
    setRepositoryObject(nullptr);
    setFormattingContext(nullptr);
    if (isTopLevel() && m_application) {
        // The document leaves the application's list while the pointer is still held; after
        // releaseApplication it must not be used any more.
        m_application->removeReportDocument(this);
        m_application->releaseApplication();
        m_application = nullptr;
        if (m_temporaryFileFlag) {
            m_temporaryFileFlag = 0;
            // The file under the document's own path is deleted only if it still has the made-up
            // name flag and ends in .tmp, so a report saved under a normal name is kept.
            if (endsWithTmp(GetPathName()))
                removeIfSet(GetPathName());
        }
    }
    removeTemporaryFiles();
    setCurrentStorage(nullptr);
}

// Works depth first: a document's own manager goes after those of its subreports. Repeated calls
// are harmless to the result, since reset on an empty pointer does nothing.
void RDReportDocument::releaseDataSourceManagers()
{
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (RDReportDocument* subDocument = getSubDocument(i))
            subDocument->releaseDataSourceManagers();
    }
    m_dataSourceManager.reset();
}

// Frees what the document owns, for the destructor and releaseContents alike. The recursion calls
// releaseDataSourceManagers again at each level, where the managers are already gone.
void RDReportDocument::releaseOwnedObjects()
{
    m_formatInfos.clear();
    // The subreports' data sources and data sets close first, while this
    // document is whole: closing, they ask the top-level document.
    releaseDataSourceManagers();
    // The subreports' objects hold fonts of this document's font manager,
    // which its definition owns: they go while the fonts are there.
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (RDReportDocument* subDocument = getSubDocument(i))
            subDocument->releaseOwnedObjects();
    }
    m_olapGridManager.reset();
    // The formula interface works on the definition's field manager, so it
    // goes first.
    m_formulaInterface.reset();
    delete m_reportDefinition;
    m_reportDefinition = nullptr;
    m_externalDataStreams.removeAll();
}

void RDReportDocument::removeTemporaryFiles()
{
    removeIfSet(m_temporaryFilePath);
    for (CString& path : m_temporaryFilePaths)
        removeIfSet(path);
}

// The map receives addresses of member connection points, so they live exactly as long as the
// document. The points are added first because initConnectionPoints is handed the filled map.
void RDReportDocument::initConnectionMap()
{
    m_connectionMap.add(&m_xEventConnPt);
    m_connectionMap.add(&m_xCommandUpdateConnPt);
    m_connectionMap.add(&m_xLumoraReportSourceEventsCP);
    m_connectionMap.add(&m_xLumoraReportExportEventsCP);
    initConnectionPoints(&m_connectionMap);
}

// ---- members ----

void RDReportDocument::setReportDefinition(RDReportDefinition* definition)
{
    // Takes ownership of `definition`. Setting the current one again must return here, or the
    // delete below would free the object that is then stored.
    if (definition == m_reportDefinition)
        return;
    delete m_reportDefinition;
    m_reportDefinition = definition;
}

// Leaves the document without a formula interface, since the old one worked on the old definition.
// createDefaultFormulaInterface has to be called to get one for the new definition.
void RDReportDocument::replaceReportDefinition(RDReportDefinition* definition)
{
    m_formulaInterface.reset();
    setReportDefinition(definition);
}

uint32_t RDReportDocument::createDefaultFormulaInterface()
{
    // An existing interface is kept and not made anew, which is why replaceReportDefinition clears
    // it first.
    if (m_formulaInterface)
        return Status::Ok;
    std::unique_ptr<RDReportFormulaInterface> made;
    // Any non-zero status is returned as it is, with m_formulaInterface still null, so a later
    // call can try again.
    if (const uint32_t status = RDReportFormulaInterface::create(m_reportDefinition, made))
        return status;
    m_formulaInterface = std::move(made);
    linkFormulaInterface();
    return Status::Ok;
}

void RDReportDocument::linkFormulaInterface()
{
    // The family shares the main report's calendar and variables.
    RDReportDocument* top = getTopLevelReportDocument();
    // Needs m_formulaInterface to be set. A subreport is given the top-level interface as it
    // stands at this moment, so the main report's interface should be made before its subreports'
    // ones.
    m_formulaInterface->setBusinessCalendarHolder(top);
    if (top != this)
        m_formulaInterface->setMainReportInterface(top->getFormulaInterface());
}

void RDReportDocument::setCurrentStorage(IStorage* storage)
{
    if (storage == m_currentStorage)
        return;
    // The new storage is referenced before the old one is released, so releasing the old one
    // cannot take away the last reference to the new one.
    if (storage)
        storage->AddRef();
    if (m_currentStorage)
        m_currentStorage->Release();
    m_currentStorage = storage;
}

// Made on first use. The object is stored only after init has returned 0, so a failed attempt
// leaves no half-made interface behind and the next call starts afresh.
DSChartInterface* RDReportDocument::getChartInterface()
{
    if (!m_chartInterface) {
        auto made = DSChartInterface::create(m_reportDefinition);
        if (!made || made->init() != 0)
            return nullptr;
        m_chartInterface = std::move(made);
    }
    return m_chartInterface.get();
}

int32_t RDReportDocument::getGroupLevelRangeCount() const
{
    return m_dataSourceManager ? m_dataSourceManager->getGroupLevelRangeCount() : 0;
}

RDReportDocument* RDReportDocument::getSubDocument(int32_t index) const
{
    return static_cast<RDReportDocument*>(CSDoc::getSubDocument(index));
}

namespace {

// Every section of the document's own definition, in report order.
template <class Change>
void forEachSection(RDReportDefinition* definition, Change change)
{
    // A document without a definition has no sections to visit, and null entries in the list are
    // passed over, so `change` always gets a real section.
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i)
        if (RDSection* section = sections.section(i))
            change(*section);
}

} // namespace

// Both steps go down the sub-document tree by themselves, so one call on the main report covers
// its subreports. endPrinting is the counterpart.
void RDReportDocument::beginPrinting()
{
    setEditModeWord(PrintingEditMode);
    freezeSectionsForPrinting();
}

void RDReportDocument::freezeSectionsForPrinting()
{
    // A section's puts wait for the job to end, but in its own Format event.
    forEachSection(m_reportDefinition, [](RDSection& section) { section.freezeInstanceValues(); });
    for (int32_t index = 0; index < getSubDocumentCount(); ++index)
        if (RDReportDocument* child = getSubDocument(index))
            child->freezeSectionsForPrinting();
}

// Undoes beginPrinting. A document whose word is no longer PrintingEditMode keeps its word and its
// sections' state, but its subreports are still visited and each is judged by its own word.
void RDReportDocument::endPrinting()
{
    if (m_editModeWord == PrintingEditMode) {
        // Written directly and not through setEditModeWord, which would change the subreports'
        // words too: they would then fail the test above and never take their sections out of
        // instance mode.
        m_editModeWord = DesignEditMode;
        forEachSection(m_reportDefinition, [](RDSection& section) { section.leaveInstanceMode(); });
    }
    for (int32_t index = 0; index < getSubDocumentCount(); ++index)
        if (RDReportDocument* child = getSubDocument(index))
            child->endPrinting();
}

// Makes the supervisor on first request and keeps it for later ones. The document stays its owner,
// and no reference is added for the caller here.
HRESULT RDReportDocument::getPrintingSupervisor(CMPrintingSupervisor** supervisor)
{
    if (!supervisor)
        return E_POINTER;
    if (!m_printingSupervisor)
        m_printingSupervisor = RDPrintingSupervisorMaker::make(*this);
    // Also the answer while no maker is installed. Nothing is remembered about the failure, so a
    // later request tries again.
    if (!m_printingSupervisor)
        return E_OUTOFMEMORY;
    *supervisor = m_printingSupervisor;
    return S_OK;
}

void RDReportDocument::deletePrintingSupervisor()
{
    CMPrintingSupervisor* supervisor = m_printingSupervisor;
    // Cleared before the deletion, so a call that comes back here meanwhile finds null and cannot
    // delete the supervisor twice.
    m_printingSupervisor = nullptr;
    RDPrintingSupervisorMaker::destroy(supervisor);
}

// Runs when the last outside reference goes. The base's part comes last because a final release
// may end in the document's destruction, after which no member may be touched.
void RDReportDocument::OnFinalRelease()
{
    deletePrintingSupervisor();
    if (isTopLevel())
        for (int32_t index = 0; index < getSubDocumentCount(); ++index)
            if (RDReportDocument* child = getSubDocument(index)) {
                // A subreport's supervisor is deleted here by the main report, without waiting for
                // the subreport's own destructor.
                child->deletePrintingSupervisor();
                // The application may list a subreport a host asked for; it
                // goes with its report.
                if (m_application)
                    m_application->removeReportDocument(child);
            }
    CSDoc::OnFinalRelease();
}

// Overwrites the word in the whole tree below this document, whatever the subreports had.
// RDPrintingInProgress relies on this when it sets and restores the word on the top-level document
// alone.
void RDReportDocument::setEditModeWord(uint16_t word)
{
    m_editModeWord = word;
    for (int32_t index = 0; index < getSubDocumentCount(); ++index)
        if (RDReportDocument* child = getSubDocument(index))
            child->setEditModeWord(word);
}

RDReportDocument* RDReportDocument::getTopLevelReportDocument()
{
    return static_cast<RDReportDocument*>(getTopLevelDocument());
}

const RDReportDocument* RDReportDocument::getTopLevelReportDocument() const
{
    return static_cast<const RDReportDocument*>(getTopLevelDocument());
}

RDReportDocument* RDReportDocument::getParentReportDocument() const
{
    return static_cast<RDReportDocument*>(getParentDocument());
}

void RDReportDocument::setVersion(uint16_t major, uint16_t minor, uint8_t letter)
{
    m_versionMajor = major;
    m_versionMinor = minor;
    m_versionLetter = letter;
}

// Compares major first and minor only when the majors are equal; the letter does not count, so two
// versions differing in letter alone are neither newer nor older.
bool RDReportDocument::isNewerThanCurrentVersion() const
{
    return m_versionMajor > CurrentVersionMajor
        || (m_versionMajor == CurrentVersionMajor && m_versionMinor > CurrentVersionMinor);
}

bool RDReportDocument::isOlderThanCurrentVersion() const
{
    return m_versionMajor < CurrentVersionMajor
        || (m_versionMajor == CurrentVersionMajor && m_versionMinor < CurrentVersionMinor);
}

// Print date, time and the fixed flag are kept on the top-level document, so the main report and
// its subreports show the same moment.
int32_t RDReportDocument::getPrintDate() const
{
    return getTopLevelReportDocument()->m_printDate;
}

int32_t RDReportDocument::getPrintTime() const
{
    return getTopLevelReportDocument()->m_printTime;
}

bool RDReportDocument::isPrintDateFixed() const
{
    return getTopLevelReportDocument()->m_printDateFixed != 0;
}

void RDReportDocument::setPrintDate(int32_t date, bool fixed)
{
    RDReportDocument* top = getTopLevelReportDocument();
    top->m_printDate = date;
    // Date and time share this one flag, and the last setter called decides for both:
    // setPrintDate(d, true) followed by setPrintTime(t, false) leaves neither fixed.
    top->m_printDateFixed = fixed ? 1 : 0;
}

void RDReportDocument::setPrintTime(int32_t time, bool fixed)
{
    RDReportDocument* top = getTopLevelReportDocument();
    top->m_printTime = time;
    top->m_printDateFixed = fixed ? 1 : 0;
}

void RDReportDocument::resetUnfixedPrintDateTime()
{
    // A fixed date and time survive the reset. The test and the reset use this document's own
    // fields, while the getters read the top-level ones, so readers see a change only when this is
    // called on the top-level document.
    if (m_printDateFixed)
        return;
    m_printDate = -1;
    m_printTime = -1;
}

// One counter serves the whole report family, so a number is not given twice to different
// subreports until it wraps: the first call on a counter of 0 gives 1, and 65535 is followed by 0.
uint16_t RDReportDocument::nextSequenceNumber()
{
    return ++getTopLevelReportDocument()->m_sequenceCounter;
}

bool RDReportDocument::isClosing() const
{
    return getTopLevelReportDocument()->m_closing != 0;
}

RDDesignerHostInterface* RDReportDocument::getDesignerHost() const
{
    return getTopLevelReportDocument()->m_designerHost;
}

// Marks this document and every ancestor. Since isClosing reads only the top-level flag, closing
// one subreport makes the whole family answer that it is closing.
void RDReportDocument::setClosing()
{
    for (RDReportDocument* document = this; document; document = document->getParentReportDocument())
        document->m_closing = 1;
}

bool RDReportDocument::isRefreshInProgress() const
{
    return getTopLevelReportDocument()->m_refreshInProgress != 0;
}

bool RDReportDocument::isHiddenObjectDataEnabled() const
{
    return getTopLevelReportDocument()->m_hiddenObjectData != 0;
}

void RDReportDocument::setFormulaState(FLFormulaState* state)
{
    if (state == m_formulaState)
        return;
    // Referenced before the old state is released, in the same order as in setCurrentStorage.
    // Passing null just gives up the held reference.
    if (state)
        state->addRef();
    if (m_formulaState)
        m_formulaState->release();
    m_formulaState = state;
}

// One controller serves the main report and its subreports, held by the top-level document and
// made on first use. Null means that memory ran out.
VSViewStateController* RDReportDocument::getViewStateController()
{
    RDReportDocument* top = getTopLevelReportDocument();
    if (!top->m_viewStateController)
        top->m_viewStateController.reset(new (std::nothrow) VSViewStateController);
    return top->m_viewStateController.get();
}

void RDReportDocument::discardViewState()
{
    // Does nothing on a subreport, because the controller is held by the top-level document.
    if (!isTopLevel() || !m_viewStateController)
        return;
    // What the states show was read from data that is gone; a state that a
    // view or a page generator still holds stays, without it.
    for (int32_t index = m_viewStateController->getViewStateCount() - 1; index >= 0; --index) {
        VSViewState* state = m_viewStateController->getViewState(index);
        state->detachDataSource();
        (void)m_viewStateController->removeViewState(state);
    }
    if (m_viewStateController->getViewStateCount() == 0)
        m_viewStateController.reset();
}

// ---- the document base's operations ----

void RDReportDocument::SetTitle(LPCWSTR title)
{
    CString summaryTitle;
    if (getTitleProperty(summaryTitle) && !summaryTitle.IsEmpty()) {
        CSDoc::SetTitle(summaryTitle);
        return;
    }
    CSDoc::SetTitle(title);
}

void RDReportDocument::SetPathName(LPCWSTR path, BOOL addToMRU)
{
    // A document saved under a name of its own no longer has a made-up one;
    // the file made up for it still goes with the document.
    if (m_temporaryFileFlag && !m_temporaryFilePath.IsEmpty() && (!path || m_temporaryFilePath != path))
        m_temporaryFileFlag = 0;
    CSDoc::SetPathName(path, addToMRU);
    if (RDDataInterfaceBase* dataInterface = m_reportDefinition ? m_reportDefinition->getDataInterface() : nullptr)
        dataInterface->setReportFolder(GetPathName());
    // A cube file the report names is found from where the report now is.
    if (RDOLAPCubeManager* cubes = m_reportDefinition ? m_reportDefinition->getOlapCubeManager() : nullptr)
        cubes->setReportPath(GetPathName());
}

// A refused close only records and reports the busy status; nothing has been released at that
// point, so the document can go on and be closed later.
void RDReportDocument::OnCloseDocument()
{
    // Messages dispatched while the query engine's work is waited for, or
    // while a status report yields to the host, must not free what the
    // waiting operation still uses.
    if (databaseBusy(*this) || isYieldingToHost()) {
        reportError(ReportError(RDDataInterfaceBase::BusyStatus));
        return;
    }
    // Set before anything is released, so code reached during the release already gets true from
    // isClosing.
    setClosing();
    releaseTemporarySavedData();
    removeTemporaryFiles();
    CSDoc::OnCloseDocument();
}

// Takes ownership of the bitmap and deletes the one it replaces; null just deletes. The comparison
// keeps a bitmap that is set twice from being destroyed while still stored.
void RDReportDocument::setPreviewPicture(HBITMAP picture)
{
    if (picture == m_previewPicture)
        return;
    if (m_previewPicture)
        DeleteObject(m_previewPicture);
    m_previewPicture = picture;
}

BOOL RDReportDocument::setSavePreviewPicture(BOOL flag)
{
    // Both sides are reduced to true or false first, so any non-zero BOOL counts as the same
    // setting.
    if ((flag != 0) == (getSavePreviewPicture() != 0))
        return TRUE;
    CSDoc::setSavePreviewPicture(flag);
    if (flag) {
        for (auto& info : m_formatInfos) {
            if (!info->isValid()) {
                info->refresh();
                // Only the first format info that is not valid is refreshed when the picture is
                // switched on; the rest are left as they are.
                break;
            }
        }
    }
    return TRUE;
}

// Calls are ignored in both directions while the definition changes its structure. A real change
// also drops the temporary saved data, which no longer fits the report; clearing the flag deletes
// the temporary file kept for the modified state.
void RDReportDocument::setModified(BOOL flag, BOOL keepStamp)
{
    if (m_reportDefinition && m_reportDefinition->isChangingStructure())
        return;
    CSDoc::setModified(flag, keepStamp);
    if (flag) {
        m_modifiedOnce = 1;
        m_changeFlag = 1;
        if (m_dataSourceManager)
            m_dataSourceManager->releaseTemporarySavedData();
    } else {
        m_changeFlag = 0;
        removeIfSet(m_modifiedTemporaryFilePath);
        m_modifiedTemporaryFilePath.Empty();
    }
}

BOOL RDReportDocument::removeSubDocumentAndStorage(CSDoc* subDocument)
{
    auto* report = dynamic_cast<RDReportDocument*>(subDocument);
    // The data sources are invalidated while the subreport and its storage still exist, as the
    // base call then removes both.
    if (report && report->m_dataSourceManager)
        report->m_dataSourceManager->invalidateAllDataSources(false);
    return CSDoc::removeSubDocumentAndStorage(subDocument);
}

BOOL RDReportDocument::isSupportedVersion(uint16_t version) const
{
    switch (version) {
    case 0x50A:
    case 0x50B:
    case 0x610:
        return TRUE;
    case 0x502:
    case 0x50C:
    // For these three values 5.0 with letter 'a' fails and 5.0 'b' passes; 5.1 passes with any
    // letter, and everything below 5 fails.
    case 0x601:
        // From 5.0 with letter 'b' on.
        return m_versionMajor > 5 || (m_versionMajor == 5 && (m_versionMinor > 0 || m_versionLetter >= 'b'));
    default:
        return CSDoc::isSupportedVersion(version);
    }
}

BOOL RDReportDocument::reportError(uint32_t status)
{
    // The status is recorded even for a cancel, so callers can read what happened; only the report
    // to the user is left out, and TRUE counts it as dealt with.
    m_lastOpenOrSaveStatus = status;
    if (status == Status::UserCancelled)
        return TRUE;
    return CSDoc::reportError(status);
}

BOOL RDReportDocument::handleError(uint32_t status, uint16_t& handled)
{
    m_lastOpenOrSaveStatus = status;
    return CSDoc::handleError(status, handled);
}

// Subreports are documents of this same class, which the static casts in getSubDocument and the
// parent and top-level getters depend on. Null when memory runs out.
CSDoc* RDReportDocument::createSubDocument(uint32_t number)
{
    return new (std::nothrow) RDReportDocument(this, number);
}

// The top-level document searches its direct sub-documents and returns the first match, without
// comparing its own name. Called on a subreport, it only tells whether that one has the name.
RDReportDocument* RDReportDocument::findSubreportDocumentByName(const CString& name)
{
    if (!isTopLevel())
        return m_subreportName == name ? this : nullptr;
    for (int32_t index = 0; index < getSubDocumentCount(); ++index) {
        auto* child = dynamic_cast<RDReportDocument*>(getSubDocument(index));
        if (child && child->getSubreportName() == name)
            return child;
    }
    return nullptr;
}

BOOL RDReportDocument::initNew()
{
    if (!CSDoc::initNew())
        return FALSE;
    auto* definition = new (std::nothrow) RDReportDefinition(this);
    if (!definition) {
        reportError(ReportError(Status::MemoryFull));
        return FALSE;
    }
    setReportDefinition(definition);
    // Only the main report's definition creates a data interface here; for a subreport the step
    // counts as done with status 0. Each later step runs only while the status is still 0.
    uint32_t status = isTopLevel() ? definition->createDataInterface() : 0;
    if (status == 0)
        status = definition->initNew(nullptr, true, true);
    if (status == 0)
        status = createDefaultFormulaInterface();
    if (status != 0) {
        // Deletes the half-made definition. The formula interface is the last step and is not
        // stored when it fails, so none made here is left pointing at the deleted definition.
        setReportDefinition(nullptr);
        if (status != Status::UserCancelled)
            reportError(status);
        return FALSE;
    }
    return TRUE;
}

void RDReportDocument::getFileFilter(CString& filter, CSStringArray& list)
{
    CString ownFilter;
    if (CDocTemplate* documentTemplate = GetDocTemplate()) {
        CString name;
        CString extension;
        if (documentTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty()
            && documentTemplate->GetDocString(extension, CDocTemplate::filterExt) && !extension.IsEmpty()) {
            // Builds this template's entry ahead of the base's: the name "Reports" with the
            // extension ".abc" gives "Reports|*.abc|", and an extension that already starts with
            // '*' gets no second one. If either string is missing, the entry stays empty.
            ownFilter = name + u"|";
            if (extension[0] != u'*')
                ownFilter += u"*";
            ownFilter += extension + u"|";
        }
    }
    CSDoc::getFileFilter(filter, list);
    filter = ownFilter + filter;
}

// The managers and this document give up their storages before the base releases its own, so that
// nothing here still holds on to it.
void RDReportDocument::releaseStorage()
{
    if (m_dataSourceManager)
        m_dataSourceManager->releaseRootStorage();
    if (m_olapGridManager)
        m_olapGridManager->releaseRootStorage();
    setCurrentStorage(nullptr);
    CSDoc::releaseStorage();
}

// Empties the document but leaves the object itself usable for the base's work. The closing flag
// is set before the owned objects go, because their clean-up may ask isClosing.
void RDReportDocument::releaseContents()
{
    m_viewStateController.reset();
    setClosing();
    releaseOwnedObjects();
    releaseBusinessCalendar();
    // Comes after the definition is gone, so the check for a structure change in setModified
    // cannot hold it back.
    setModified(FALSE, TRUE);
    m_externalDataStreamNames.removeAll();
    CSDoc::releaseContents();
}

// ---- save-data flags ----

void RDReportDocument::setSaveDataWithReport(bool flag, bool fromParent)
{
    // A call on a subreport goes up to the top-level document, which then sets the whole tree.
    // fromParent marks the way down; without it each subreport would send the call up again
    // without end.
    if (!fromParent && !isTopLevel()) {
        getTopLevelReportDocument()->setSaveDataWithReport(flag, false);
        return;
    }
    if (flag) {
        m_saveDataFlags |= SaveDataFlag;
        if (GetDesignerOptions().saveDataCompanion)
            m_saveDataFlags |= CompanionSavedDataFlag;
        m_preSaveDone = 0;
    } else {
        // Switching saved data off clears the companion flag too, as it has no meaning alone. The
        // cast brings the int that ~ yields back to the width of the flags.
        m_saveDataFlags &= static_cast<uint16_t>(~(SaveDataFlag | CompanionSavedDataFlag));
    }
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->setSaveDataWithReport(flag, true);
}

void RDReportDocument::setCompanionSavedDataFlag(bool flag, bool fromParent)
{
    if (!fromParent && !isTopLevel()) {
        getTopLevelReportDocument()->setCompanionSavedDataFlag(flag, false);
        return;
    }
    // Asking for the companion flag while data is not saved clears it instead of setting it, so
    // setSaveDataWithReport(true) has to come first.
    if (flag && isSaveDataWithReport())
        m_saveDataFlags |= CompanionSavedDataFlag;
    else
        m_saveDataFlags &= static_cast<uint16_t>(~CompanionSavedDataFlag);
    for (int32_t i = 0; i < getSubDocumentCount(); ++i)
        getSubDocument(i)->setCompanionSavedDataFlag(flag, true);
}

void RDReportDocument::restoreRememberedSaveDataFlags()
{
    // The save-data flag is restored before the companion flag, which would be refused without it.
    // Each remembered flag is cleared once used, so a second call changes nothing.
    if (m_rememberedSaveDataFlag) {
        setSaveDataWithReport(true);
        m_rememberedSaveDataFlag = 0;
    }
    if (m_rememberedCompanionFlag) {
        setCompanionSavedDataFlag(true);
        m_rememberedCompanionFlag = 0;
    }
}

// ---- the sub-document tree ----

void RDReportDocument::detachSubDocument(RDReportDocument* subDocument)
{
    // A document that is not in this tree cannot be taken out and is left alone, so the detached
    // list holds no stranger.
    if (!subDocument || !takeSubDocumentOut(subDocument))
        return;
    m_detachedSubDocuments.push_back(subDocument);
    // The detached document stays alive but gives up its storages; reattachSubDocument opens one
    // again when it is needed.
    subDocument->releaseStorage();
}

int32_t RDReportDocument::reattachSubDocument(RDReportDocument* subDocument)
{
    // A document that is already in the tree is not added twice; its present index is returned.
    for (int32_t i = 0; i < getSubDocumentCount(); ++i) {
        if (getSubDocument(i) == subDocument)
            return i;
    }
    // Taken off the detached list before it goes back, or destroyUnusedDetachedSubDocuments could
    // later delete a document that is in the tree again.
    const auto found = std::find(m_detachedSubDocuments.begin(), m_detachedSubDocuments.end(), subDocument);
    if (found != m_detachedSubDocuments.end())
        m_detachedSubDocuments.erase(found);
    putSubDocumentBack(subDocument);
    // Replaces the storage given up on detaching, but only if this document has a root storage to
    // hold it. A failure here does not undo the reattachment.
    if (!subDocument->getRootStorage() && getRootStorage())
        (void)subDocument->openOrCreateSubDocumentStorage();
    return getSubDocumentCount() - 1;
}

void RDReportDocument::destroyUnusedDetachedSubDocuments()
{
    while (!m_detachedSubDocuments.empty()) {
        RDReportDocument* subDocument = m_detachedSubDocuments.back();
        m_detachedSubDocuments.pop_back();
        // A document that a subreport object still refers to is only dropped from the list, not
        // deleted. Without a definition no such object can exist, so every detached document goes.
        if (m_reportDefinition && m_reportDefinition->hasSubreportObject(subDocument))
            continue;
        subDocument->releaseTemporarySavedData();
        // Put back into the tree first, because removeSubDocument works on the documents that are
        // in it.
        putSubDocumentBack(subDocument);
        removeSubDocument(subDocument);
    }
}

void RDReportDocument::dropOrphanedSubDocuments()
{
    // Without a definition there is nothing to tell which sub-documents are in use, so none is
    // removed.
    if (!m_reportDefinition)
        return;
    // Goes backwards, so removing an entry leaves the indices still to be visited unchanged.
    for (int32_t i = getSubDocumentCount() - 1; i >= 0; --i) {
        RDReportDocument* subDocument = getSubDocument(i);
        if (!m_reportDefinition->hasSubreportObject(subDocument))
            removeSubDocumentAndStorage(subDocument);
    }
}

// ---- RDReportParametersHost ----

VSViewStateController* RDReportDocument::findViewStateController()
{
    // Unlike getViewStateController, this makes nothing: null means that no controller exists yet.
    return getTopLevelReportDocument()->m_viewStateController.get();
}

bool RDReportDocument::keepsSeparateData(const VSViewState&)
{
    // Subreports keep their data with the main report's: on-demand
    // subreports, whose data is kept apart, come with the subreport
    // object's own options.
    return false;
}

uint32_t RDReportDocument::adoptParameterSets(DSReportParametersList& sets)
{
    VSViewStateController* controller = getViewStateController();
    if (!controller)
        return ReportError(Status::MemoryFull);
    for (int32_t i = 0; i < sets.getSize(); ++i) {
        auto* set = static_cast<ReportParameterSet*>(sets.getAt(i));
        if (!set)
            continue;
        // The entry is cleared before the set is handed over, so the list no longer refers to it.
        // If adding fails, the sets after it remain in the list and those before it are already
        // with the controller.
        sets.setAt(i, nullptr);
        if (const uint32_t status = controller->addReportParameters(set))
            return status;
    }
    return Status::Ok;
}

uint32_t RDReportDocument::prepareDataSourcesForSave()
{
    // With no data source manager there is nothing to prepare, which counts as success.
    return m_dataSourceManager ? m_dataSourceManager->prepareForSave() : 0;
}

IID RDReportDocument::getDispatchIID() const
{
    // Falls back to the base as GetInterfaceHook does, so the interface named here is one of the
    // face's only when there is a face.
    return m_automationFace ? m_automationFace->getDispatchIID() : CSDoc::getDispatchIID();
}

void* RDReportDocument::GetInterfaceHook(REFIID iid)
{
    // The face's IReport part is the document's identity, answering IUnknown
    // and IDispatch before the framework's plain dispatch part.
    if (m_automationFace)
        if (void* part = m_automationFace->getInterface(iid))
            return part;
    // Reached for interfaces the face has no part for, and for all of them when no face was made.
    return CSDoc::GetInterfaceHook(iid);
}

HRESULT RDReportDocument::cleanUndoStack(REFIID iid)
{
    auto* command = new (std::nothrow) RDCleanUndoStackCommand(this);
    if (!command)
        return E_OUTOFMEMORY;
    // The history takes the command: it cannot be undone, so it empties the
    // history and is deleted.
    const uint32_t status = executeCommand(command);
    // A non-zero status becomes an automation error set for the caller's interface `iid`; status 0
    // is plain success.
    return status ? SetAutomationErrorFromStatus(iid, status) : S_OK;
}
