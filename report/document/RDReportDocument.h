#pragma once
// The report document: one per main report and one per subreport (a
// sub-document of its main report's document). It owns the report
// definition, the formula interface, the data-source manager, the OLAP grid
// manager, the format infos and the external data streams, and keeps the
// report-wide state that is not part of the definition: the file version,
// the fixed print date and time, the save-data flags, the subreport name.
// The command history, print date and time, view states and closing flag
// belong to the top-level document and are found by walking up.
//
// Its operations live in files by theme: RDReportDocument.cpp (members,
// construction, the document base's overrides, save-data flags and the
// sub-document tree), RDReportDocumentContents.cpp (the "Contents" stream),
// RDReportDocumentFiles.cpp (opening and saving by path),
// RDReportDocumentOperations.cpp (the recursive operations, message pumping
// and the designer's operations), RDReportDocumentEvents.cpp (connection
// points and change notifications) and RDReportDocumentReportEvents.cpp (the
// report events and the viewer's notifications).
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/document/CSDoc.h"
#include "foundation/automation/CSOleConnPtContainer.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/com/ComPtr.h"
#include "platform/com/CreateTypeLib.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "report/definition/RDBusinessCalendar.h"
#include "report/document/RDReportAutomationFace.h"
#include "report/document/RDReportParametersStream.h"

#include <memory>
#include <span>
#include <vector>

class CMPrintingSupervisor;
class CSFileBase;
class FormattingContext;
class CSMemFile;
class CSRecordArchive;
class DSChartInterface;
class DSDataSourceManager;
class DSMapInterfaceBase;
class DSOlapGridManager;
class FLFormulaState;
class PFFormatInfo;
class RDDesignerHostInterface;
class RDFieldDefinitionInterface;
class RDPerformanceCollector;
class RDPerformanceStatsCategory;
class RDPerformanceStatsCategoryList;
class RDReportDefinition;
class RDReportDocument;
class RDReportFormulaInterface;
class RDReportInfo;
class RDArea;
class RDNamedObjectWithProxy;
class RDReportObject;
class RDReportObjectList;
class RDSubreportObject;
class RDReportReimportInfo;
class RDSection;
class ReportParameterSet;
class VSViewStateController;
struct DEVMODEW;
struct VARIANT;

// The application object that holds a main report's document; the
// automation's application implements it.
class RDReportApplication {
public:
    // Makes a new application object holding its creator's reference; null
    // when it cannot be made.
    using Maker = RDReportApplication* (*)();
    // Installs `maker` (null: none) and returns the previous one.
    static Maker setMaker(Maker maker);
    // The installed maker's new application; null without a maker.
    static RDReportApplication* create();

    // Adds the document to the application's list of open reports.
    virtual void addOpenReport(RDReportDocument* document) = 0;
    // Takes the document out of the application's list of reports.
    virtual void removeReportDocument(RDReportDocument* document) = 0;
    // Drops the reference the document held since setApplication.
    virtual void releaseApplication() = 0;
    // The application's interface `iid` with a reference for the caller.
    virtual HRESULT queryApplicationInterface(REFIID iid, void** object) = 0;

protected:
    ~RDReportApplication() = default;
};

// The binary streams that travel with a report file, held in memory while
// the document is open.
class ExternalDataStreamList {
public:
    ExternalDataStreamList();
    ~ExternalDataStreamList();
    ExternalDataStreamList(const ExternalDataStreamList&) = delete;
    ExternalDataStreamList& operator=(const ExternalDataStreamList&) = delete;

    int32_t getSize() const { return static_cast<int32_t>(m_streams.size()); }
    CSMemFile* getAt(int32_t index) const;
    void add(std::unique_ptr<CSMemFile> stream);
    void removeAll();

private:
    std::vector<std::unique_ptr<CSMemFile>> m_streams;
};

class RDReportDocument : public CSDoc, public RDBusinessCalendarHolder, private RDReportParametersHost {
    DECLARE_DYNCREATE(RDReportDocument)
    DECLARE_OLECREATE(RDReportDocument)
public:
    // The file version this program writes.
    static constexpr uint16_t CurrentVersionMajor = 10;
    static constexpr uint16_t CurrentVersionMinor = 5;
    // Records of "Contents".
    static constexpr uint16_t DocumentTag = 100;
    static constexpr uint16_t EndOfDocumentTag = 101;
    static constexpr uint16_t DocumentModeTag = 362;
    static constexpr uint16_t DocumentModeEndTag = 363;
    // The pair a document of version major 8 carries instead.
    static constexpr uint16_t Version8DocumentModeTag = 353;
    static constexpr uint16_t Version8DocumentModeEndTag = 354;
    static constexpr uint16_t RecordVersion = 0x700;
    // The edit-mode words: changes allowed, and a printing job running.
    static constexpr uint16_t DesignEditMode = 1;
    static constexpr uint16_t PrintingEditMode = 4;
    // Saved-data flags word.
    static constexpr uint16_t SaveDataFlag = 0x02;
    static constexpr uint16_t CompanionSavedDataFlag = 0x01;
    // Saved-data formats.
    static constexpr uint16_t CurrentSavedDataFormat = 0x1001;
    static constexpr uint16_t MissingSavedDataSchema = 0xFFFF;
    // The member id of the first named report object of the dynamic type.
    static constexpr uint32_t FirstDynamicMemberId = 0x4000;
    // The side stream of the legacy layout that holds the dynamic class
    // information.
    static constexpr uint16_t LegacyClassInfoStream = 0x610;
    static constexpr uint32_t NotFixed = static_cast<uint32_t>(-1);
    static constexpr int32_t DefaultNewFieldObjectSize = 1440;

    // View update hints of the document.
    static constexpr int32_t HintAllDataRefreshed = 1005;
    static constexpr int32_t HintBeforeSave = 1044;
    // The change record is an RDInvalidatePagesControl.
    static constexpr int32_t HintInvalidatePages = 1072;
    // The kind of the record of HintInvalidatePages.
    static constexpr uint16_t InvalidatePagesKind = 1;

    // Messages to the first view. wParam 1: store the view's information
    // now, 0: load it; a non-zero answer is an error.
    static constexpr UINT MessageViewInfo = 0x627;
    // Load the view's information of a legacy file.
    static constexpr UINT MessageLegacyViewInfo = 0x611;
    // wParam 1 before and 0 after saved data is refreshed by the check
    // before a save.
    static constexpr UINT MessageSavedDataRefresh = 0x628;

    // Open access mode that discards saved data.
    static constexpr uint32_t AccessModeDiscardSavedData = 4;

    // A main report's document, as the class factory makes it.
    RDReportDocument();
    // A sub-document of `parent` (a subreport's document) with `number` (0:
    // the parent's next free number).
    RDReportDocument(RDReportDocument* parent, uint32_t number);
    ~RDReportDocument() override;

    // ---- the document base's operations ----
    void SetTitle(LPCWSTR title) override;
    void SetPathName(LPCWSTR path, BOOL addToMRU = TRUE) override;
    void OnCloseDocument() override;
    void ReportSaveLoadException(LPCWSTR path, CException* exception, BOOL saving, UINT defaultPrompt) override;
    BOOL DoFileSave() override;
    BOOL setSavePreviewPicture(BOOL flag) override;
    // The picture of page 1 the report keeps as its preview, owned; a new
    // one replaces (and frees) the old. None until page 1 is formatted.
    void setPreviewPicture(HBITMAP picture);
    HBITMAP getPreviewPicture() const { return m_previewPicture; }
    void setModified(BOOL flag, BOOL keepStamp) override;
    BOOL removeSubDocumentAndStorage(CSDoc* subDocument) override;
    // The base's broadcast to the views, then (unless held back) the change
    // listeners: the designer host's command-update sinks, each through its
    // first method with the hint and, for the hints whose row in the hint
    // table says so, the record's IUnknown (null otherwise), until one
    // answers non-zero. Nothing while changes are suspended.
    void fireChange(CView* sender, int32_t hint, CSChangeData* record) override;
    BOOL isSupportedVersion(uint16_t version) const override;
    BOOL handleError(uint32_t status, uint16_t& handled) override;
    BOOL reportError(uint32_t status) override;
    // The report's automation namespace: one name finds a section by its
    // dispatch name in any case (the main report's first, then each
    // subreport's in order; RDReportDocumentDispatch.cpp); then the names of
    // its dispatch interface, then those of its other named objects (each
    // answering its dispatch id); DISP_E_UNKNOWNNAME for any other name.
    HRESULT getIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    // The automation face's dual interface (IReport); none without a face.
    IID getDispatchIID() const override;
    // Finds a section by its dispatch name (RDReportDocumentDispatch.cpp),
    // else calls through the dispatch interface's type information.
    HRESULT invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override;

    // ---- dispatch names and dynamic class information ----
    // prefix + "_" + the object's name; the name alone without a prefix.
    // The prefix of a subreport's object is the name of the subreport
    // object showing it, as in a section's full name.
    static CString makeDispatchName(const CString& prefix, RDNamedObjectWithProxy& object);
    // The dispatch number of the area or of its first section whose
    // dispatch name equals `name` ignoring case; -1 for none.
    static int32_t findDispidInArea(RDArea& area, const CString& name, const CString& prefix);
    // The areas of `definition` in layout order (page areas in a main
    // report only).
    static std::vector<RDArea*> getAreasInOrder(const RDReportDefinition& definition);
    // Gives every section of the report and its subreports, in the order
    // the dynamic class information lists them, the dispatch number it
    // lacks, so that names resolve before that information is asked for.
    void numberDispatchMembers();
    // The change cookie, raised before every change of the dynamic members.
    uint32_t getChangeCookie() const { return m_changeCookie; }
    // The coclass "Report" whose default dispinterface carries IReport's
    // members and one property per section; built on the first request.
    HRESULT getDynamicClassInfo(ITypeInfo** typeInfo, DWORD* cookie);
    HRESULT buildDynamicClassInfo();
    HRESULT addDispatchMember(RDNamedObjectWithProxy& item, const CString& subreportName);
    HRESULT removeDynamicMember(RDNamedObjectWithProxy& item);
    HRESULT addAreaMembers(RDArea& area, const CString& subreportName);
    HRESULT addSubreportMembers(RDSubreportObject& subreport);
    HRESULT removeSubreportMembers(RDSubreportObject& subreport);
    HRESULT addAllMembers();
    bool dynamicMemberExists(int32_t dispatchNumber) const;
    void refreshDispatchMember(RDNamedObjectWithProxy& item);
    // Keeps the dynamic members in step with a change of `hint` (1001 an
    // object inserted, 1002 removed, 2000 named anew).
    void followDynamicChange(int32_t hint, CSChangeData* record);
    [[nodiscard]] uint32_t storeDocument(CSRecordArchive& archive) override;
    BOOL saveByPath(LPCWSTR path, uint32_t flags) override;
    void releaseStorage() override;
    BOOL querySaveChanges() override;
    BOOL doSaveAs(LPCWSTR path, BOOL replace, uint32_t flags) override;
    void releaseContents() override;
    [[nodiscard]] uint32_t loadContents(uint32_t flags) override;
    [[nodiscard]] uint32_t openDocument(LPCWSTR path, uint32_t openMode, BOOL makeCopy) override;
    CSDoc* createSubDocument(uint32_t number) override;
    BOOL initNew() override;
    void getFileFilter(CString& filter, CSStringArray& list) override;
    void saveContents(uint32_t flags) override;
    void LoadFromStorage() override;

    // ---- "Contents" ----
    // Reads "Contents" from the root storage; throws on failure.
    void LoadContents(bool discard);
    // Writes "Contents" into the root storage and commits it; throws.
    void SaveContents(uint32_t flags);
    // The records of "Contents", record 100 onward; a status.
    [[nodiscard]] uint32_t LoadReportDocument(CSRecordArchive& archive, bool discard);
    [[nodiscard]] uint32_t StoreDocument(CSRecordArchive& archive);
    // The legacy layout's reader.
    using CSDoc::Serialize;
    [[nodiscard]] uint32_t Serialize(CSArchive& archive, bool discard);
    // Reads the legacy saved-data stream table of saved data that is
    // discarded. The streams it names are not read, and never removed from
    // the file being opened: they are remembered, and a later save into
    // that same file removes them once it succeeded.
    [[nodiscard]] uint32_t ReadSavedDataStreamTable(CSArchive& archive, uint16_t schema);
    // The numbered streams of discarded saved data: base name and number.
    struct DiscardedStream {
        CString baseName;
        uint32_t number = 0;
    };
    const std::vector<DiscardedStream>& getDiscardedStreams() const { return m_discardedStreams; }

    // ---- opening and saving by path ----
    // Opens a report file (null path: the root storage already held). An
    // access mode of 4 discards saved data. A status.
    [[nodiscard]] uint32_t OpenDocumentFile(LPCWSTR path, uint32_t accessMode, uint32_t openOption);
    // Decides whether saved data can be kept for the coming save; `cancel`
    // tells that the user cancelled.
    void preSaveCheck(bool& cancel);
    // Checks (with `refresh`, refreshes) the saved data of every parameter
    // set of the view states; run on the top-level document.
    [[nodiscard]] uint32_t checkParameterSets(bool refresh, bool& allValid, bool& hasData);
    // Stores into a caller's storage (main report, mode 0 or 0x1000).
    [[nodiscard]] uint32_t storeToStorage(IStorage* storage, bool saveData, uint32_t mode);

    // ---- persistence for containers and hosts (RDReportDocumentPersistence.cpp) ----
    // The save format words saveToFile accepts.
    static constexpr uint32_t DefaultSaveFormat = 0;
    static constexpr uint32_t CompoundSaveFormat = 4096;
    // Makes the document a new empty report, as the application's NewReport
    // and a stream container's InitNew want it: S_OK, or the failure as
    // error information of the report's dual interface (E_FAIL when none was
    // reported).
    HRESULT initNewReport();
    // Replaces the report by the one in the file at `path` (a 4.x report is
    // converted): on success the document is modified; on failure it keeps
    // its root storage. A status.
    [[nodiscard]] uint32_t replaceFromFile(const CString& path);
    // Writes the report to `path` through the document base's save, which
    // writes beside the file there and renames over it only once the new
    // one is whole. 14596 for a subreport's document or for a format word
    // other than 0 and 4096; when the save fails, the status it reported
    // (14540 when none). A status.
    [[nodiscard]] uint32_t saveToFile(const CString& path, uint32_t formatWord);
    // The top-level document written to its own file when it has unsaved
    // changes; a status.
    [[nodiscard]] uint32_t saveToOwnFile();
    // Writes a copy of the report to `path` without taking it as the
    // document's file; a status.
    [[nodiscard]] uint32_t saveCopyToFile(const CString& path);
    // Whether the document's own file holds the report as last saved (a
    // compound file at its path).
    bool hasOwnReportFile() const;
    // Gives a document without a path an empty file of its own in the
    // engine's private temporary folder (made exclusively, mode 0600) as
    // its path, removed with the document; a status.
    [[nodiscard]] uint32_t makeUpPathName();
    // Takes `path`, a private temporary file the document was loaded from,
    // as its path, removed with the document.
    void adoptMadeUpPathName(const CString& path);
    // Whether the path is one makeUpPathName or adoptMadeUpPathName gave.
    bool hasMadeUpPathName() const { return m_temporaryFileFlag != 0; }

    // ---- members ----
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    // Takes ownership of the definition, deleting the previous one.
    void setReportDefinition(RDReportDefinition* definition);
    // The same for a definition built anew from another file: the formula
    // interface of the previous one goes with it.
    void replaceReportDefinition(RDReportDefinition* definition);
    // The definition whose records are being read, not owned: the readers
    // of its nested records resolve their references in it before it is
    // attached (a failed read never replaces the document's definition).
    RDReportDefinition* getDefinitionBeingRead() const { return m_definitionBeingRead; }
    void setDefinitionBeingRead(RDReportDefinition* definition) { m_definitionBeingRead = definition; }
    RDReportFormulaInterface* getFormulaInterface() const { return m_formulaInterface.get(); }
    // Makes the formula interface when there is none; 14594 when it cannot
    // be made.
    [[nodiscard]] uint32_t createDefaultFormulaInterface();
    // A scratch root storage for a document that holds none (one made
    // from a file that is no current report file), for the objects that
    // keep their own storages in it; the storage's status on a failure.
    [[nodiscard]] uint32_t ensureRootStorage();
    // Makes `storage` (its reference taken over) the document's root storage
    // in place of the one it held: a report made in a development
    // environment lives in a temporary compound file until it is saved.
    void adoptRootStorage(IStorage* storage);
    DSDataSourceManager* getDataSourceManager() const { return m_dataSourceManager.get(); }
    // The number of group level ranges of the data-source manager.
    int32_t getGroupLevelRangeCount() const;
    DSOlapGridManager* getOlapGridManager() const { return m_olapGridManager.get(); }
    DSChartInterface* getChartInterface();
    RDReportReimportInfo& getReimportInfo() { return *m_reimportInfo; }
    // Whether this subreport's document can be imported again from its
    // source now: never without one; with `force` whenever the source is a
    // readable regular file, else only when that file changed since.
    bool canReimport(bool force) const;
    // Imports this subreport's document again from its source for
    // `object`, which must show it: the source loads into a new
    // sub-document that takes this one's subreport name and re-import
    // information, the object shows it, and this document is removed (so
    // it is gone once `reimported` is set). A failure leaves this document
    // and the object as they were: 14531 for a source that is no readable
    // regular file, 14596 without a source or for another object, else the
    // load's status.
    [[nodiscard]] uint32_t reimportSubreport(RDSubreportObject* object, bool& reimported);

    // Performance statistics (report/statistics): the collector that times
    // the document's expensive steps, and the categories that describe the
    // document, built on each request. The caller deletes the categories.
    RDPerformanceCollector* getPerformanceCollector() const { return m_performanceCollector.get(); }
    // Appends this document's categories, then those of its sub-documents;
    // one left out for want of memory leaves 14594 in the error chain.
    void collectPerformanceStats(RDPerformanceStatsCategoryList& list);
    // A new category of this document (not its sub-documents) with the
    // name, compared with case; none when there is none.
    RDPerformanceStatsCategory* findPerformanceStatsCategory(const CString& name);
    RDReportDocument* getSubDocument(int32_t index) const;
    RDReportDocument* getTopLevelReportDocument();
    const RDReportDocument* getTopLevelReportDocument() const;
    RDReportDocument* getParentReportDocument() const;
    // A word of the top-level document, read and set from any of its
    // documents: the data engine sets it to 1 while it gives back the
    // summaries it added for its own needs.
    uint16_t getStateWord() const { return getTopLevelReportDocument()->m_stateWord; }
    void setStateWord(uint16_t word) { getTopLevelReportDocument()->m_stateWord = word; }
    // The edit-mode word: 1 while designing, 4 while a printing job runs.
    // The automation members that change the report are refused unless its
    // bit 0 is set. Setting it sets it on the sub-documents too.
    uint16_t getEditModeWord() const { return m_editModeWord; }
    void setEditModeWord(uint16_t word);
    bool allowsAutomationChanges() const { return (m_editModeWord & 1) != 0; }
    // The printing supervisor reports a job in progress: the edit-mode word
    // of the document and of its sub-documents becomes 4, and each of their
    // sections takes state 2 (its puts refused until the job ends).
    void beginPrinting();
    // Any other progress: the word goes back to 1 where it is 4, and those
    // documents' sections return to design with their instance values gone.
    void endPrinting();
    // The document's printing supervisor, made on the first request and
    // owned by the document: S_OK, E_POINTER for a null `supervisor`, or
    // E_OUTOFMEMORY (the out value untouched) when it cannot be made.
    HRESULT getPrintingSupervisor(CMPrintingSupervisor** supervisor);
    // The supervisor when one was made; none otherwise.
    CMPrintingSupervisor* findPrintingSupervisor() const { return m_printingSupervisor; }
    // The last client let the document go: the supervisors of the document
    // and of its sub-documents go first, the sub-documents leave the owning
    // application's list of open reports, then the document base's final
    // release destroys the document.
    void OnFinalRelease() override;
    // The document's temporary-stream manager, which the data engine makes
    // on first need and the document owns from then on (the report does not
    // know its class); none until then.
    CSObject* getTempStreamManager() const { return m_tempStreamManager.get(); }
    void setTempStreamManager(std::unique_ptr<CSObject> manager) { m_tempStreamManager = std::move(manager); }

    // A name the designer gives the report it opened (empty until set).
    const CString& getStoredName() const { return m_storedName; }
    void setStoredName(const CString& name) { m_storedName = name; }
    CString getSubreportName() const { return m_subreportName; }
    void setSubreportName(const CString& name) { m_subreportName = name; }
    // On a main report, the first sub-document whose subreport name is
    // `name` (exactly, case counting); on a subreport, itself when its own
    // name is `name`. None otherwise.
    RDReportDocument* findSubreportDocumentByName(const CString& name);
    // The report kind: 0 columnar, 1 mailing label, 2 multi-column.
    int32_t getReportKind() const { return m_reportKind; }
    void setReportKind(int32_t kind) { m_reportKind = kind; }
    // The file version (10.5 with letter 0 for a new report).
    uint16_t getVersionMajor() const { return m_versionMajor; }
    uint16_t getVersionMinor() const { return m_versionMinor; }
    uint8_t getVersionLetter() const { return m_versionLetter; }
    void setVersion(uint16_t major, uint16_t minor, uint8_t letter);
    // Newer, or older, than the version this program writes (the letter
    // not compared).
    bool isNewerThanCurrentVersion() const;
    bool isOlderThanCurrentVersion() const;

    // Print date and time of the top-level document; -1 when not fixed.
    int32_t getPrintDate() const;
    int32_t getPrintTime() const;
    bool isPrintDateFixed() const;
    void setPrintDate(int32_t date, bool fixed);
    void setPrintTime(int32_t time, bool fixed);
    // Resets an unfixed print date and time to -1.
    void resetUnfixedPrintDateTime();
    int32_t getDocumentModeCode() const { return m_documentModeCode; }
    void setDocumentModeCode(int32_t code) { m_documentModeCode = code; }

    // The top-level document's sequence counter: 1 more each request.
    uint16_t nextSequenceNumber();

    // Save-data flags (walk the whole tree from the top-level document
    // unless called from a parent).
    void setSaveDataWithReport(bool flag, bool fromParent = false);
    void setCompanionSavedDataFlag(bool flag, bool fromParent = false);
    bool isSaveDataWithReport() const { return (m_saveDataFlags & SaveDataFlag) != 0; }
    bool isCompanionSavedDataFlag() const { return (m_saveDataFlags & CompanionSavedDataFlag) != 0; }
    uint16_t getSaveDataFlags() const { return m_saveDataFlags; }
    bool isSavedDataDropped() const { return m_savedDataDropped != 0; }
    bool isPreSaveDone() const { return m_preSaveDone != 0; }
    // The designer's full save prepares the document, then clears the flag
    // so that the next save prepares it again.
    void clearPreSaveDone() { m_preSaveDone = 0; }

    // Closing (the top-level document's flag).
    bool isClosing() const;
    void setClosing();
    bool isRefreshInProgress() const;
    uint16_t getBackgroundWork() const { return m_backgroundWork; }
    bool isHiddenObjectDataEnabled() const;
    void setHiddenObjectDataEnabled(bool enabled) { m_hiddenObjectData = enabled ? 1 : 0; }
    bool isModifiedOnce() const { return m_modifiedOnce != 0; }
    bool hasChanged() const { return m_changeFlag != 0; }
    void setReportErrors(bool report) { m_reportErrors = report ? 1 : 0; }
    uint32_t getLastOpenOrSaveStatus() const { return m_lastOpenOrSaveStatus; }
    // The code of the last failure a service recorded for the document (an
    // export's map image); 0 for none.
    void setLastError(uint32_t code) { m_lastError = code; }
    uint32_t getLastError() const { return m_lastError; }
    void setTemporaryFileFlag(bool flag) { m_temporaryFileFlag = flag ? 1 : 0; }
    // Files removed with the document (empty entries skipped).
    void setTemporaryFilePath(const CString& path) { m_temporaryFilePath = path; }
    void setModifiedTemporaryFilePath(const CString& path) { m_modifiedTemporaryFilePath = path; }
    void setApplication(RDReportApplication* application) { m_application = application; }
    // The context value of the document template that made the document.
    uint32_t getTemplateContext() const { return m_templateContext; }
    void setTemplateContext(uint32_t context) { m_templateContext = context; }
    RDReportApplication* getApplication() const { return m_application; }
    IStorage* getCurrentStorage() const { return m_currentStorage; }

    // The formula state, counted.
    FLFormulaState* getFormulaState() const { return m_formulaState; }
    void setFormulaState(FLFormulaState* state);
    // The top-level document's controller, made on first use (null when
    // memory is short).
    VSViewStateController* getViewStateController();
    // The same when it exists; null otherwise.
    VSViewStateController* findViewStates() { return findViewStateController(); }
    // After the data behind the report was let go: on a top-level document,
    // every view state stops showing its data source and those no view or
    // page generator holds are deleted, and with the last of them the
    // controller; nothing on a sub-document.
    void discardViewState();
    RDReportParametersStream& getParametersStream() { return m_parametersStream; }
    // The parameter set the report runs with, kept by the top-level
    // document but owned by whoever runs it, who clears it before letting
    // the set go; none while nothing runs.
    void setReportParameters(ReportParameterSet* set) { getTopLevelReportDocument()->m_reportParameters = set; }
    ReportParameterSet* getReportParameters() const { return getTopLevelReportDocument()->m_reportParameters; }
    // The state of the main report's shared variables lent to this
    // (subreport) document while a caller works on its behalf, not owned;
    // none otherwise.
    void setLentSharedVariable(FLFormulaState* value) { m_lentSharedVariable = value; }
    FLFormulaState* getLentSharedVariable() const { return m_lentSharedVariable; }

    // External data streams and their names, same index.
    ExternalDataStreamList& getExternalDataStreams() { return m_externalDataStreams; }
    CSStringArray& getExternalDataStreamNames() { return m_externalDataStreamNames; }
    // Adds a stream with a copy of `bytes`; false when memory is short.
    bool addExternalDataStream(const CString& name, const uint8_t* bytes, uint32_t size);

    // The dynamic class information of the automation.
    const GUID& getTypeLibraryId() const { return m_typeLibraryId; }
    const GUID& getDynamicTypeId() const { return m_dynamicTypeId; }
    uint32_t getDynamicClassCookie() const { return m_dynamicClassCookie; }
    uint32_t getNextMemberId() const { return m_nextMemberId; }

    // The automation's FormulaSyntax: the syntax in which it sets formula
    // texts (LMFormulaSyntax, 0 after construction).
    uint32_t getFormulaSyntax() const { return m_formulaSyntax; }
    void setFormulaSyntax(uint32_t syntax) { m_formulaSyntax = syntax; }
    // The automation's LastGetFormulaSyntax.
    uint32_t getLastFormulaSyntax() const { return m_lastFormulaSyntax; }
    void setLastFormulaSyntax(uint32_t syntax) { m_lastFormulaSyntax = syntax; }
    // 1 normally, 4 while pages are produced.
    uint32_t getSectionsMode() const { return m_sectionsMode; }

    // ---- notices of the definition's edits ----
    // The designer hosting the document (not owned; none: no host). Asked
    // of a subreport's document, the top-level document's host answers.
    void setDesignerHost(RDDesignerHostInterface* host) { m_designerHost = host; }
    RDDesignerHostInterface* getDesignerHost() const;
    // A link or a selection formula of the subreport changed what its
    // parameters are: they are taken again before its next read, which
    // clears the flag.
    void parametersChanged() { m_parametersChanged = 1; }
    bool haveParametersChanged() const { return m_parametersChanged != 0; }
    void clearParametersChanged() { m_parametersChanged = 0; }

    // ---- format infos ----
    PFFormatInfo* findFormatInfo(int32_t kind, CSObject* key) const;
    // Makes, initialises and appends one; 29834 with the cause on failure.
    [[nodiscard]] uint32_t createFormatInfo(int32_t kind, CSObject* key, uintptr_t extra, PFFormatInfo*& info);
    void removeFormatInfo(PFFormatInfo* info);
    int32_t getFormatInfoCount() const { return static_cast<int32_t>(m_formatInfos.size()); }
    void discardFormatInfos(bool recursive);
    void invalidateFormatInfos(bool regenerate, bool recursive);

    // ---- the sub-document tree ----
    void detachSubDocument(RDReportDocument* subDocument);
    // The sub-document's index in the list after it is back there.
    int32_t reattachSubDocument(RDReportDocument* subDocument);
    void destroyUnusedDetachedSubDocuments();
    void dropOrphanedSubDocuments();
    int32_t getDetachedSubDocumentCount() const { return static_cast<int32_t>(m_detachedSubDocuments.size()); }

    // ---- recursive operations (document first, then each sub-document;
    // the first failure ends them) ----
    bool hasSavedData(bool wholeTree);
    [[nodiscard]] uint32_t checkSavedDataForChanges(bool flag);
    // The subreports' saved data brought up to date: each subreport whose
    // saved data is missing or out of date (with `changedOnly` clear, every
    // subreport) has its data sources dropped, made anew when `regenerate`
    // is set; with `nested`, the subreports of subreports too.
    [[nodiscard]] uint32_t refreshSubreportData(bool changedOnly, bool regenerate, bool nested);
    [[nodiscard]] uint32_t afterDatabaseOpen();
    [[nodiscard]] uint32_t repositoryUpdate(bool flag);
    [[nodiscard]] uint32_t collectReportInfo(RDReportInfo& info);
    [[nodiscard]] uint32_t commitSavedData();
    [[nodiscard]] uint32_t keepSavedData();
    [[nodiscard]] uint32_t prepareDefinitions();
    void refreshAllData();
    bool lacksSavedRecords();
    bool isSavedDataStale();
    // The checked flags of the data-source managers of the whole tree.
    bool areDataSourcesChecked();
    void setDataSourcesChecked(bool wholeTree);
    void invalidateAllDataSources(bool regenerate);
    void releaseTemporarySavedData();
    void setBackgroundWork(bool flag);
    void switchSectionsIntoMode4();
    void switchSectionsBack();

    // ---- message pumping ----
    void pumpMessages();
    bool hasPendingMessages();
    // Lets the host handle its pending window messages once (one message, or
    // idle work when none waits) while this document and its parents allow
    // background work; true when a message waits afterwards, and true when
    // nothing was handled. While it runs, closing the document or refreshing
    // its data answers busy, since the reporting operation still uses both.
    bool yieldToHost();
    // Whether this document or one of its subdocuments is in yieldToHost.
    bool isYieldingToHost() const;

    // ---- operations of the designer and the automation ----
    // The face through which hosts reach the report (IReport), made with
    // the document by the automation layer's maker; null without one.
    RDReportAutomationFace* getAutomationFace() const { return m_automationFace.get(); }
    // Empties the top-level document's command history by running an
    // RDCleanUndoStackCommand through it, as every automation change does:
    // S_OK, E_OUTOFMEMORY, or the failing status as error info for `iid`.
    HRESULT cleanUndoStack(REFIID iid);
    // Makes the names and settings (null for none) the main report's printer
    // (CreatePrinterObject, not strict: an unknown name falls back to the
    // default printer): S_OK, or 30415 as error info for `iid` when no
    // usable printer results.
    HRESULT applyPrinterSettings(const CString& driver, const CString& name, const CString& port,
        const DEVMODEW* settings, REFIID iid);
    // Lets the user edit the formula in the designer host's formula
    // workshop, modal over `parent` (null: none). A change made there is
    // taken back from the field and made again by an undoable command run
    // through executeCommandWithConfirmation. S_OK when the user cancelled
    // or changed nothing; E_OUTOFMEMORY when the command cannot be made;
    // the command's failure as error info for IDReport.
    HRESULT editFormulaInWorkshop(RDFieldDefinitionInterface* field, HWND parent);
    // Executes the command, asking first when it cannot be undone; false
    // when the user declined.
    [[nodiscard]] uint32_t executeCommandWithConfirmation(CSCommand* command, bool& executed);
    bool isModifiedForLongerThan(int32_t seconds);
    bool moveIntoOwnStorage();
    static void labelLayout(int32_t width, int32_t height, int32_t count, int32_t itemWidth, int32_t& perRow,
        int32_t& rows, int32_t& spacing);
    static int32_t rightmostObjectEdge(const RDSection& section, const RDReportObject* excluded);
    CString groupPathFormula(const RDReportObject* object, bool numeric) const;
    CString getNameForPrompts() const;
    // The size a new field object of the value type takes, in twips.
    SIZE getDefaultFieldObjectSize(int32_t valueType, bool isString, int32_t length);
    // The application's map interface, made on first use; none when there
    // is no application or the map control cannot start.
    DSMapInterfaceBase* getApplicationMapInterface();
    // The status of a repository failure's HRESULT; 0 for success.
    static uint32_t repositoryStatus(HRESULT result);
    // Reports `status` with the thread's COM error description (and source)
    // as detail.
    static void reportRepositoryFailure(uint32_t status);
    // The root document's repository object, from which repository handles
    // are requested; none unless the host gave one.
    IUnknown* getRepositoryObject() const;
    // Kept with a reference of its own on the root document.
    void setRepositoryObject(IUnknown* repositoryObject);

    // ---- selections of report objects (RDReportDocumentSelection.cpp) ----
    // The class of a selection by the kinds of its objects, one of the
    // RDSelectionClass codes (RDSelectionClass.h); an empty list, a list
    // with an OLE, blob field, chart or map object, or lines or boxes with
    // other kinds are SelectionOther.
    int16_t classifySelection(const RDReportObjectList& list) const;

    // ---- data environments (RDReportDocumentDataEnvironment.cpp) ----
    // The parts of a data environment's command path
    // "environment.command[.rest]": split at the first "." and the command
    // path again at its first "." (the rest empty without a second one).
    struct DataEnvironmentPath {
        CString environment;
        CString command;
        CString rest;
    };
    static DataEnvironmentPath splitDataEnvironmentPath(const CString& commandPath);
    // Adds the command that `commandPath` names of `dataEnvironment` to the
    // report as a table: E_INVALIDARG without a document, a data
    // environment or a command name; E_UNEXPECTED when the document has no
    // report definition with a data interface. The commands of a data
    // environment are read through its development environment, which this
    // platform does not have: a path that names a command answers E_NOTIMPL
    // with 14596 "Not supported." reported.
    static HRESULT addDataEnvironment(RDReportDocument* document, IDispatch* dataEnvironment,
        const CString& commandPath);

    // ---- events ----
    // Tells the views that the pages must be invalidated (with `regenerate`,
    // made again): hint 1072 with an RDInvalidatePagesControl to this
    // document's views (and a parent's, as a child change) and to every
    // sub-document's views.
    void invalidatePages(bool regenerate);
    // The user's locale, or the system's other settings, changed: what the
    // report shows is laid out again in the new settings (the pages are
    // invalidated, with the subreports').
    void onIntlSettingsChanged();
    void onWindowsSettingsChanged();
    // Calls every command-update sink, in advise order, with the two
    // arguments: A through the sink's third method, B through its first.
    // The first non-zero answer stops the walk and is the result; 0 when
    // every sink answered 0 or none is connected.
    HRESULT fireCommandUpdateA(int32_t first, IUnknown* second);
    HRESULT fireCommandUpdateB(int32_t first, IUnknown* second);
    // Sends the message to the document's first view and returns its
    // answer; 0 without a view.
    LRESULT sendMessageToFirstView(UINT message, WPARAM wParam, LPARAM lParam = 0);
    // The connection points whose events the automation raises.
    CSConnectionPoint& getEventConnPt() { return m_xEventConnPt; }
    CSConnectionPoint& getReportSourceEventsConnPt() { return m_xLumoraReportSourceEventsCP; }
    CSConnectionPoint& getReportExportEventsConnPt() { return m_xLumoraReportExportEventsCP; }
    CSConnectionPoint& getCommandUpdateConnPt() { return m_xCommandUpdateConnPt; }
    // Holds the change listeners' notifications back (the views still hear
    // of every change).
    void setListenerNotificationsHeld(bool held) { m_listenerNotificationsHeld = held ? 1 : 0; }
    bool areListenerNotificationsHeld() const { return m_listenerNotificationsHeld != 0; }

    // ---- report events (RDReportDocumentReportEvents.cpp) ----
    // Raised by the engine; each does nothing without a report definition.
    // The sinks are called in advise order; one that fails or throws is
    // skipped and the others are still called. The document holds a
    // reference on itself for the firing: a sink that releases the last
    // reference to the report during the event does not destroy it under
    // the walk, it goes once the firing is over.
    // NoData (1): `cancel` becomes 1 when a sink left its flag non-zero,
    // else 0.
    void fireNoData(uint16_t& cancel);
    // BeforeFormatPage (2) and AfterFormatPage (3): `context` is the
    // document's current formatting context for the call, none afterwards.
    void fireBeforeFormatPage(int32_t pageNumber, FormattingContext* context);
    void fireAfterFormatPage(int32_t pageNumber, FormattingContext* context);
    // FieldMapping (0x1E4): the report fields' array by reference, so that
    // sinks set its elements' indexes, the database fields' by value;
    // `useDefault` becomes 1 when a sink left its flag non-zero, else 0.
    void fireFieldMappingEvent(VARIANT& reportFields, const VARIANT& databaseFields, uint16_t& useDefault);
    // The common sender: IDispatch::Invoke of `dispid` as a method on every
    // report-event sink, with `arguments` in their order (handed over last
    // first, as DISPPARAMS holds them).
    void fireReportEvent(int32_t dispid, std::span<VARIANT> arguments);
    // The formatting context a formatting event runs with; none otherwise.
    FormattingContext* getFormattingContext() const { return m_formattingContext; }
    // Takes a reference on `context` (none clears) and drops the one on the
    // previous context.
    void setFormattingContext(FormattingContext* context);

    // ---- the viewer's notifications ----
    // Each calls `sink` only while it is connected to the report-source
    // point (S_OK, nothing called, when it is not) and answers its result.
    HRESULT notifySourceStart(int32_t value, IUnknown* sink);
    HRESULT notifySourceEnd(int32_t first, int32_t second, IUnknown* sink);
    HRESULT notifySourceData(const VARIANT& first, const VARIANT& second, const VARIANT& third, IUnknown* sink);
    // SourceData with 4, `result` and a text: for a failure the description
    // of the thread's COM error info, else the system's message for
    // `result`; for 0 a null string.
    HRESULT notifySourceStatus(HRESULT result, IUnknown* sink);
    // Export events to every export sink: kind 3 ExportCompleted (0, 0), 4
    // ExportFailed, 5 ExportCancelled, any other kind nothing. The last
    // sink's answer; S_OK when none is called.
    static constexpr int32_t ExportCompletedKind = 3;
    static constexpr int32_t ExportFailedKind = 4;
    static constexpr int32_t ExportCancelledKind = 5;
    HRESULT fireExportEvent(int32_t kind);

protected:
    // The automation face's parts before the document base's.
    void* GetInterfaceHook(REFIID iid) override;

private:
    // State 2 for every section of the document and of its sub-documents.
    void freezeSectionsForPrinting();

    // The report events of the type library. A sink without that interface
    // is taken through its IDispatch, by which the events reach it anyway.
    // Its operations hold the automation lock: a host may advise from any
    // thread.
    class XEventConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
        HRESULT QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface) override;
    };
    // The viewer component's report-source events.
    class XLumoraReportSourceEventsCP final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };
    // The viewer component's export events.
    class XLumoraReportExportEventsCP final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };
    // The designer host's command-update sinks.
    class XCommandUpdateConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };

    // RDReportParametersHost.
    VSViewStateController* findViewStateController() override;
    bool keepsSeparateData(const VSViewState& state) override;
    [[nodiscard]] uint32_t adoptParameterSets(DSReportParametersList& sets) override;
    [[nodiscard]] uint32_t prepareDataSourcesForSave() override;

    // Construction steps shared by both constructors.
    void construct();
    void deletePrintingSupervisor();
    // The connection map lists the four points and is handed to the
    // document base's container part.
    void initConnectionMap();
    // The command-update walk behind A and B; `third` picks the method.
    HRESULT fireCommandUpdate(bool third, int32_t first, IUnknown* second);
    // The report-source point's connection that is `sink` (the same COM
    // object), with a reference; null when it is not connected.
    IUnknown* findSourceSink(IUnknown* sink) const;
    // Clears the save-prepared flag and marks the cached pages of the whole
    // tree for formatting again: a model change makes them stale.
    void discardStalePageState();
    // Removes the files of the temporary paths.
    void removeTemporaryFiles();
    // Releases and deletes what the document owns, its sub-documents'
    // first (delete contents and destruction share it).
    void releaseOwnedObjects();
    // Deletes the data-source managers of the sub-documents, deepest
    // first, then its own.
    void releaseDataSourceManagers();
    // Loading steps of record 100 (fields 14 to 23) and of the records
    // after the definition.
    struct LoadState;
    [[nodiscard]] uint32_t readDocumentRecord(CSRecordArchive& archive, LoadState& state);
    [[nodiscard]] uint32_t readExternalDataStreams(CSRecordArchive& archive);
    [[nodiscard]] uint32_t readDocumentModeRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadSavedData(CSRecordArchive& archive, LoadState& state);
    [[nodiscard]] uint32_t writeDocumentRecord(CSRecordArchive& archive, bool saveData, uint32_t& streamId);
    [[nodiscard]] uint32_t writeExternalDataStreams(CSRecordArchive& archive, bool saveData);
    [[nodiscard]] uint32_t writeDocumentModeRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeSavedData(CSRecordArchive& archive, uint32_t streamId);
    [[nodiscard]] uint32_t storeGridManagers(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadGridManagers(CSRecordArchive& archive);
    // Appends " - NN" to the subreport name while another sub-document of
    // the top-level document has the same name.
    void makeSubreportNameUnique();
    // Whether this document's "Contents" looked like a 4.x report.
    bool looksLike4xReport(LPCWSTR path) const;
    // Restores the save-data flags remembered by the pre-save check.
    void restoreRememberedSaveDataFlags();
    // Gives a new or loaded formula interface the family's calendar and
    // main-report interface.
    void linkFormulaInterface();
    void setCurrentStorage(IStorage* storage);
    // The legacy layout's dynamic class information, from the side stream
    // 0x610 when the archive has it.
    [[nodiscard]] uint32_t readLegacyClassInfo(CSArchive& archive);
    // The legacy layout after the document base part: the saved data and
    // the steps that end every load.
    [[nodiscard]] uint32_t readLegacySavedData(CSArchive& archive, uint16_t schema, bool discard, bool dontLoad);
    // The document base's save as to `path` (in place when it names the
    // document's file): the status the save reported when it fails, 14540
    // when it reported none.
    [[nodiscard]] uint32_t saveThroughDocumentBase(const CString& path);
    // Removes the remembered streams of discarded saved data from the root
    // storage, after a save into the file they came from.
    void removeDiscardedStreams();

    // A live document keeps the module loaded.
    COleAppLock m_moduleLock;
    ExternalDataStreamList m_externalDataStreams;
    CSStringArray m_externalDataStreamNames;
    CString m_temporaryFilePath;
    CString m_subreportName;
    uint16_t m_versionMajor = CurrentVersionMajor;
    uint16_t m_versionMinor = CurrentVersionMinor;
    uint8_t m_versionLetter = 0;
    int32_t m_reportKind = 0;
    RDReportDefinition* m_reportDefinition = nullptr;
    RDReportDefinition* m_definitionBeingRead = nullptr;
    std::unique_ptr<RDReportFormulaInterface> m_formulaInterface;
    std::unique_ptr<DSDataSourceManager> m_dataSourceManager;
    std::unique_ptr<RDPerformanceCollector> m_performanceCollector;
    std::vector<std::unique_ptr<PFFormatInfo>> m_formatInfos;
    HBITMAP m_previewPicture = nullptr;
    uint16_t m_saveDataFlags = 0;
    uint16_t m_rememberedSaveDataFlag = 0;
    uint16_t m_rememberedCompanionFlag = 0;
    uint16_t m_sequenceCounter = 0;
    int32_t m_printDate = -1;
    int32_t m_printTime = -1;
    uint16_t m_printDateFixed = 0;
    int32_t m_documentModeCode = 0;
    std::vector<RDReportDocument*> m_detachedSubDocuments;
    CString m_temporaryFilePaths[3];
    std::unique_ptr<RDReportReimportInfo> m_reimportInfo;
    uint16_t m_closing = 0;
    uint16_t m_stateWord = 0;
    uint16_t m_editModeWord = 1;
    // Dynamic class information: GUIDs filled on first need, the change
    // cookie, the coclass and dispinterface being made (the latter's
    // presence means built), and the next dispatch number.
    GUID m_typeLibraryGuid = GUID_NULL;
    GUID m_dispinterfaceGuid = GUID_NULL;
    uint32_t m_changeCookie = 0;
    ComPtr<ICreateTypeInfo> m_coclassInfo;
    ComPtr<ICreateTypeInfo2> m_dispinterfaceInfo;
    int32_t m_nextDispatchNumber = static_cast<int32_t>(FirstDynamicMemberId);
    std::unique_ptr<CSObject> m_tempStreamManager;
    uint16_t m_preSaveDone = 0;
    uint16_t m_backgroundWork = 1;
    // The depth of yieldToHost calls running on this document.
    uint32_t m_hostYields = 0;
    uint16_t m_hiddenObjectData = 1;
    std::unique_ptr<DSOlapGridManager> m_olapGridManager;
    uint16_t m_modifiedOnce = 0;
    FLFormulaState* m_formulaState = nullptr;
    uint16_t m_refreshInProgress = 0;
    std::unique_ptr<DSChartInterface> m_chartInterface;
    // Counted; only the root document's is used.
    IUnknown* m_repositoryObject = nullptr;
    uint16_t m_changeFlag = 0;
    uint16_t m_listenerNotificationsHeld = 0;
    RDDesignerHostInterface* m_designerHost = nullptr;
    uint16_t m_parametersChanged = 0;
    CString m_modifiedTemporaryFilePath;
    uint16_t m_reportErrors = 1;
    XEventConnPt m_xEventConnPt{this};
    GUID m_typeLibraryId{};
    GUID m_dynamicTypeId{};
    uint32_t m_dynamicClassCookie = 0;
    uint32_t m_nextMemberId = FirstDynamicMemberId;
    XLumoraReportSourceEventsCP m_xLumoraReportSourceEventsCP{this};
    XLumoraReportExportEventsCP m_xLumoraReportExportEventsCP{this};
    XCommandUpdateConnPt m_xCommandUpdateConnPt{this};
    CSConnectionMap m_connectionMap;
    uint32_t m_lastOpenOrSaveStatus = 0;
    uint32_t m_lastError = 0;
    RDReportApplication* m_application = nullptr;
    uint32_t m_formulaSyntax = 0;
    uint32_t m_lastFormulaSyntax = 0;
    uint32_t m_sectionsMode = 1;
    std::unique_ptr<VSViewStateController> m_viewStateController;
    ReportParameterSet* m_reportParameters = nullptr;
    FLFormulaState* m_lentSharedVariable = nullptr;
    RDReportParametersStream m_parametersStream{*this, *this};
    uint16_t m_savedDataDropped = 0;
    std::vector<DiscardedStream> m_discardedStreams;
    uint16_t m_temporaryFileFlag = 0;
    IStorage* m_currentStorage = nullptr;
    // The flags of the save in progress, for the sub-documents' stores.
    uint32_t m_saveFlags = 0;
    uint32_t m_templateContext = 0;
    std::unique_ptr<RDReportAutomationFace> m_automationFace;
    CString m_storedName;
    // Counted; set only while a formatting event runs.
    FormattingContext* m_formattingContext = nullptr;
    // Owned; made by the installed maker on first request.
    CMPrintingSupervisor* m_printingSupervisor = nullptr;
};
