#pragma once
// The engine's document: an OLE document with a tree of sub-documents, the
// one command history of the tree (kept by the top-level document), the
// change broadcast to the views, a per-document object counter, summary
// information, the state the record archive reads and writes, and the
// reference counting that keeps the whole tree alive while automation
// clients hold any part of it.
//
// The top-level document owns the compound file's root storage; each
// sub-document owns the storage "Subdocument <number>" inside its parent's.
#include "foundation/commands/CSCommandHistory.h"
#include "foundation/containers/CSObjectName.h"
#include "foundation/automation/CSOleConnPtContainer.h"
#include "foundation/records/CSRecordArchiveDocument.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/documents/COleDocument.h"

#include <memory>
#include <vector>

class CFileException;
class CSArchive;
class CSChangeData;
class CSOleStreamFile;
class CSRecordArchive;
class CSStringArray;
class CSSummaryInfo;
class CView;
struct IStorage;

class CSDoc : public COleDocument, public CSObjectNameManager {
    DECLARE_DYNCREATE(CSDoc)
public:
    // The object counter runs from 1 to this and then wraps to 1.
    static constexpr uint32_t MaximumObjectNumber = 99999;
    // The base record.
    static constexpr uint16_t RecordTag = 0;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    // Named streams longer than this are refused.
    static constexpr uint32_t MaximumStreamNameLength = 32;

    // Open states (and open modes of openDocument).
    static constexpr uint32_t OpenReadWrite = 1;
    static constexpr uint32_t OpenReadOnlyRefused = 2;
    static constexpr uint32_t OpenReadOnlyDenyWrite = 3;
    static constexpr uint32_t OpenReadOnly = 4;

    // A top-level document.
    CSDoc();
    // A sub-document of `parent` with `number` (0: the parent's next free
    // number); it enters the parent's list at once.
    CSDoc(CSDoc* parent, uint32_t number);
    ~CSDoc() override;
    CSDoc(const CSDoc&) = delete;
    CSDoc& operator=(const CSDoc&) = delete;

    // ---- virtual operations, in slot order ----
    // 1. Stores the flag; true.
    virtual BOOL setSavePreviewPicture(BOOL flag);
    // 2. Sets the modified flag here and in every ancestor; a set flag
    // without `keepStamp` stamps this document with the current date and
    // time (ancestors are always stamped).
    virtual void setModified(BOOL flag, BOOL keepStamp);
    // 3. removeSubDocument, then the child's storage element is destroyed in
    // the root storage; whether it was removed.
    virtual BOOL removeSubDocumentAndStorage(CSDoc* subDocument);
    // 4. True only for 0x101.
    virtual BOOL isSupportedVersion(uint16_t version) const;
    // 5. Asks the parent; whether somebody handled `status` (`handled`
    // tells the same as a 16-bit flag). The base handles nothing.
    virtual BOOL handleError(uint32_t status, uint16_t& handled);
    // 6. Forwards to the parent; whether somebody took the status.
    virtual BOOL reportError(uint32_t status);
    // 7, 8. The history of the top-level document.
    virtual void clearCommandHistory();
    virtual void truncateRedoTail();
    // 9. Updates the views with (sender, hint, record) unless broadcasts are
    // suspended or view updates suppressed; without a record a default one is used. The parent's views
    // hear of it with hint 3 and a CSChildDocumentChangedData.
    virtual void fireChange(CView* sender, int32_t hint, CSChangeData* record);
    // 10. Updates the views of every sub-document with the same arguments.
    virtual void fireChangeToSubDocuments(CView* sender, int32_t hint, CSChangeData* record);
    // 11. The legacy form of the base fields (version 0x500), with every
    // sub-document saved into or loaded from its storage.
    [[nodiscard]] virtual uint32_t serializeDocument(CSArchive& archive, uint32_t flags);
    // 12. The base record (tag 0, version 0x700), after the top-level
    // document's summary information.
    [[nodiscard]] virtual uint32_t storeDocument(CSRecordArchive& archive);
    // 13 to 20: hooks the report document fills; the base forms do what
    // their comments say.
    virtual void documentHook13();                   // nothing
    virtual void documentHook14();                   // nothing
    virtual BOOL documentHook15();                   // true
    // 16. True when openDocument(path, flag, 0) returns 0.
    virtual BOOL openByPath(LPCWSTR path, uint32_t flag);
    // 17. Saves to `path`: in place when it names the document's own file,
    // else as a new file; true on success.
    virtual BOOL saveByPath(LPCWSTR path, uint32_t flags);
    virtual BOOL documentHook18();                   // true
    virtual uint32_t documentHook19();               // 0
    virtual void documentHook20(uintptr_t argument); // nothing
    // 21. The document's path when it has one or when not saving; else its
    // title cut at the first of *?"<>|:/\ with the template's extension.
    virtual void makeValidFileName(CString& name, BOOL forSaving);
    // 22. Whether a modified document may close; the base says no.
    virtual BOOL querySaveChanges();
    // 23. Receives DoSave; the base does nothing and returns false.
    virtual BOOL doSaveAs(LPCWSTR path, BOOL replace, uint32_t flags);
    // 24. Releases the storages of the whole tree below and including this
    // document: sub-documents, OLE items, then the root storage.
    virtual void releaseStorage();
    // 25. Opens them again (a top-level document from its path, a
    // sub-document in its parent's storage); a status.
    [[nodiscard]] virtual uint32_t reopenStorage();
    // 26. Starts a new document in a container's storage; a status.
    [[nodiscard]] virtual uint32_t initNewFromStorage(IStorage* storage);
    // 27. Deletes the history, the summary information and the sub-
    // documents, leaves the parent and becomes auto-delete, so that a
    // document automation clients still hold survives without its tree.
    virtual void releaseContents();
    // 28. Reads the document's own contents; the base reads nothing.
    [[nodiscard]] virtual uint32_t loadContents(uint32_t flags);
    // 29. Opens `path` (or, without one, the root storage already held)
    // with an open mode (1 read-write, 2 to 4 read-only kinds) and loads
    // it; `makeCopy` works on a temporary copy. A status.
    [[nodiscard]] virtual uint32_t openDocument(LPCWSTR path, uint32_t openMode, BOOL makeCopy);
    // 30. A new child with `number` (0: the next free one); null when
    // memory runs out.
    virtual CSDoc* createSubDocument(uint32_t number);
    // 31. For a new document; true.
    virtual BOOL initNew();
    // 32. The OLE document's check before closing.
    virtual BOOL canCloseItems();
    // 33. "All Files|*.*|" and an empty list.
    virtual void getFileFilter(CString& filter, CSStringArray& list);
    // 34. Writes the stream "Contents" through the legacy archive and
    // commits the root storage. Throws the framework's exceptions.
    virtual void saveContents(uint32_t flags);
    // 35. The document's own dispatch interface; GUID_NULL for none.
    virtual IID getDispatchIID() const;
    // 36, 37. Dispatch through the module's type information of that
    // interface: 0x80004005 when there is none.
    virtual HRESULT getIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids);
    virtual HRESULT invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

    // ---- framework overrides ----
    void Serialize(CArchive& archive) override;
    void SetPathName(LPCWSTR path, BOOL addToMRU = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCWSTR path) override;
    BOOL OnSaveDocument(LPCWSTR path) override;
    void OnCloseDocument() override;
    void ReportSaveLoadException(LPCWSTR path, CException* exception, BOOL saving, UINT defaultPrompt) override;
    BOOL SaveModified() override;
    void PreCloseFrame(CFrameWnd* frame) override;
    BOOL DoSave(LPCWSTR path, BOOL replace = TRUE) override;
    BOOL DoFileSave() override;
    void UpdateModifiedFlag() override;
    void OnShowViews(BOOL visible) override;
    void LoadFromStorage() override;
    void SaveToStorage(CObject* object = nullptr) override;

    // The command map: Save (the top-level document's DoFileSave) and
    // Close (the top-level document's modified flag first recomputed from
    // the whole tree); Save, Close and Save As are enabled.
    static constexpr UINT ID_FILE_CLOSE = 0xE102;
    static constexpr UINT ID_FILE_SAVE = 0xE103;
    static constexpr UINT ID_FILE_SAVE_AS = 0xE104;
    void onFileSave();
    void onFileClose();
    bool isCommandEnabled(UINT command) const;

    // ---- the tree ----
    CSDoc* getTopLevelDocument();
    const CSDoc* getTopLevelDocument() const;
    CSDoc* getParentDocument() const { return m_parent; }
    bool isTopLevel() const { return m_parent == nullptr; }
    uint32_t getNumber() const { return m_number; }
    uint32_t getNextSubDocumentNumber() const { return m_nextSubDocumentNumber; }
    int32_t getSubDocumentCount() const { return static_cast<int32_t>(m_subDocuments.size()); }
    CSDoc* getSubDocument(int32_t index) const;
    // Called by a child's constructor: numbers the child (0: the next
    // number) and appends it.
    void addSubDocument(CSDoc* child);
    // The child with `number`, or null.
    CSDoc* findSubDocument(uint32_t number) const;
    // False when `child` is not a child; otherwise its views are destroyed,
    // it is closed, and deleted unless an automation client holds it.
    BOOL removeSubDocument(CSDoc* child);
    // Takes `child` out of the list without closing it (it keeps its
    // parent); false when it is not a child.
    bool takeSubDocumentOut(CSDoc* child);
    // Puts a child taken out back at the end of the list.
    void putSubDocumentBack(CSDoc* child);
    // A new child with its storage, after initNew; null on failure (the
    // status went to reportError).
    CSDoc* newSubDocument();
    // True when this document or any below it is modified.
    bool isModifiedTree();

    // ---- the base record ----
    // Reads the base record (after the top-level document's summary
    // information); the bytes consumed are added to `counter`.
    [[nodiscard]] uint32_t loadDocument(CSRecordArchive& archive, uint32_t& counter);

    // ---- state ----
    // Normalises the object counter (above the maximum it becomes 1 and the
    // wrapped flag is set) and returns it, then counts on.
    uint32_t nextObjectNumber();
    uint32_t getObjectCounter() const { return m_nextObjectNumber; }
    void setObjectCounter(uint32_t value) { m_nextObjectNumber = value; }
    bool hasObjectCounterWrapped() const { return m_objectCounterWrapped != 0; }
    uint16_t getSavePreviewPicture() const { return m_savePreviewPicture; }
    int32_t getModifiedDate() const { return m_modifiedDate; }
    int32_t getModifiedTime() const { return m_modifiedTime; }
    uint32_t getOpenState() const { return m_openState; }
    void setOpenState(uint32_t state) { m_openState = state; }
    bool areChangesSuspended() const { return m_changesSuspended != 0; }
    void setChangesSuspended(bool suspended) { m_changesSuspended = suspended ? 1 : 0; }
    // While nonzero no change hint goes on, neither to the views nor to the
    // parent; unlike a suspension, the report document still keeps its own
    // account of the change (only its listeners hear nothing).
    uint16_t getSuppressViewUpdates() const { return m_suppressViewUpdates; }
    void setSuppressViewUpdates(uint16_t suppress) { m_suppressViewUpdates = suppress; }
    uint16_t getSavePrompt() const { return m_savePrompt; }
    void setSavePrompt(bool prompt) { m_savePrompt = prompt ? 1 : 0; }
    bool haveLinksBeenOffered() const { return m_linksOffered != 0; }
    const CString& getTemporaryCopyPath() const { return m_temporaryCopyPath; }
    int32_t getHoldCount() const { return m_holdCount; }
    CSSummaryInfo* getSummaryInfo() const { return m_summaryInfo.get(); }
    // Stamps the summary information for a save, unless saveByPath already
    // did for the save under way: one save counts once.
    void stampSummaryForSave();
    // Replaces the summary information with new defaults for a new
    // document; false, with "Memory full." reported, when they cannot be
    // made.
    [[nodiscard]] bool newSummaryInfo();
    // What the record archive reads and writes of this document.
    CSRecordArchiveDocument& getArchiveState() { return m_archiveState; }
    const CSRecordArchiveDocument& getArchiveState() const { return m_archiveState; }
    bool isEncipheredOnSave() const { return m_archiveState.encipherOnSave != 0; }
    void setEncipherOnSave(bool encipher) { m_archiveState.encipherOnSave = encipher ? 1 : 0; }
    IStorage* getRootStorage() const { return m_lpRootStg; }

    // ---- command history (always the top-level document's) ----
    [[nodiscard]] uint32_t executeCommand(CSCommand* command);
    [[nodiscard]] uint32_t undoCommand();
    [[nodiscard]] uint32_t redoCommand();
    bool getUndoCommandName(CString& name);
    bool getRedoCommandName(CString& name);
    int32_t getUndoNames(CSStringArray& names);
    int32_t getRedoNames(CSStringArray& names);
    CSCommandHistory& getCommandHistory();

    // ---- lifetime for automation ----
    // Keeps the document from being deleted by the framework while held.
    void hold();
    // The last release lets the framework close the document when it has no
    // views left, which may delete it.
    void release();
    // A reference on the top-level document (recursively up the tree), then
    // on this one; this document's count after it.
    DWORD lock();
    // Drops this document's reference, then the top-level document's. A
    // sub-document left with its own last reference while auto-delete is
    // set deletes itself; so does a closed top-level document that waited
    // for its clients. This document's count after it, 0 once deleted.
    DWORD unlock();
    // The framework query; a success on a sub-document also locks its
    // top-level document.
    HRESULT queryInterfaceAndActivate(REFIID iid, void** object);
    // The part answering `iid` (null when none); with `addRef` it is
    // referenced as queryInterfaceAndActivate does.
    void* getInterfaceAndLock(REFIID iid, BOOL addRef);
    // Makes the connection-point container part answer for this document
    // with `map`; derived documents call it in their constructors.
    void initConnectionPoints(const CSConnectionMap* map);
    CSOleConnPtContainer& getConnectionPointContainer() { return m_connectionPoints; }

    // ---- views, items, properties ----
    // Asks the views, first to last, to close; false once one refuses.
    BOOL closeViews();
    // Raises the next OLE item number to number + 1 when it is lower.
    void reserveItemNumber(uint32_t number);
    bool getTitleProperty(CString& title) const;
    bool getCommentsProperty(CString& comments) const;

    // ---- storage ----
    // The name of a sub-document's storage: "Subdocument <number>".
    static CString subDocumentStorageName(uint32_t number);
    // The name of a numbered stream, "%s %ul" of the base name ("Binary
    // Data" without one) and the number; false when it is longer than 32.
    static bool makeNamedStreamName(CString& name, LPCWSTR baseName, uint32_t number);

    // openDocument, then (on success) the path set again, remembered, and
    // the link update.
    [[nodiscard]] uint32_t openAndOfferLinks(LPCWSTR path, uint32_t openMode, BOOL makeCopy);
    // The link update after an open, once per top-level document; whether
    // to go on.
    BOOL offerLinkUpdate();
    // doSaveAs inside an exception frame; 14540 when it returns false.
    [[nodiscard]] uint32_t saveAs(LPCWSTR path, uint32_t flags);
    // The name for Save As: a non-empty proposed name as it is, else the
    // host's save dialog's answer (starting from the document's path or
    // title); empty when the user cancels or there is no host dialog.
    void promptSaveAsName(CString& name, const CString& proposedName, UINT titleId);

    // Saves into a storage of an automation client and keeps it as the
    // document's own; a status.
    [[nodiscard]] uint32_t saveToStorage(IStorage* storage);
    // The two halves of a save an OLE container asks for.
    [[nodiscard]] uint32_t saveToContainerStorage(IStorage* storage, BOOL sameAsLoad);
    [[nodiscard]] uint32_t saveCompleted(IStorage* newStorage);
    // Loads from a container's storage; a status.
    [[nodiscard]] uint32_t loadFromStorage(IStorage* storage);

    // Sub-document storages (called on the sub-document).
    [[nodiscard]] uint32_t createSubDocumentStorage();
    // Throws COleException on failure.
    void openSubDocumentStorage();
    // Opens this sub-document's storage in its parent's, creating it when
    // it is not there; a status.
    [[nodiscard]] uint32_t openOrCreateSubDocumentStorage();
    [[nodiscard]] uint32_t loadSubDocument(IStorage* parentStorage, uint32_t flags);
    [[nodiscard]] uint32_t saveSubDocument(IStorage* parentStorage, BOOL sameAsLoad, BOOL remember, uint32_t flags);
    // Every sub-document, in list order; the first failure ends them.
    [[nodiscard]] uint32_t loadSubDocuments(uint32_t flags);
    [[nodiscard]] uint32_t saveSubDocuments(uint32_t flags);

    // The numbered stream of `number` in `storage` (the root storage when
    // null), created when `mode` has STGM_CREATE, else opened; null on
    // failure. A number at or above the object counter raises it unless the
    // counter has wrapped. After the wrap a create never replaces an
    // existing stream: it fails (14561 in the current error) instead.
    std::unique_ptr<CSOleStreamFile> openNumberedStream(uint32_t number, DWORD mode, LPCWSTR baseName,
        IStorage* storage);
    // Creates a stream under a fresh object number: numbers whose stream
    // already exists (possible after the counter wrapped) are skipped. The
    // number used goes to `number`; null on failure.
    std::unique_ptr<CSOleStreamFile> createNewNamedStream(DWORD mode, LPCWSTR baseName, IStorage* storage,
        uint32_t& number);
    // Destroys the numbered stream in the root storage; false without a
    // root storage, for a name over 32 characters or when refused.
    BOOL destroyNumberedStream(LPCWSTR baseName, uint32_t number);

protected:
    // Throws what a failed create or open of the "Contents" stream means: a
    // missing stream is not the document's kind of storage.
    [[noreturn]] static void throwContentsFailure(const CFileException& error);

    void* GetInterfaceHook(REFIID iid) override;
    HRESULT OnGetTypeInfoCount(UINT* count) override;
    HRESULT OnGetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
    HRESULT OnGetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT OnInvoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

private:
    void stampModified();
    // Deletes the children; one an automation client holds is released
    // instead (releaseContents) and lives on.
    void deleteSubDocuments();
    // Leaves the parent's lists.
    void leaveParent();
    // The object counter with a value above the maximum turned into 1 (and
    // the wrapped flag set).
    uint32_t normalizedObjectCounter();
    // The open algorithm behind openDocument, after its preparations.
    [[nodiscard]] uint32_t openStorageAndLoad(LPCWSTR path, uint32_t openMode, BOOL makeCopy);
    void openRootStorage(LPCWSTR path, uint32_t openMode, BOOL makeCopy);
    // Copies the file to a new temporary file and opens the copy.
    HRESULT openTemporaryCopy(LPCWSTR path, IStorage*& storage);
    void deleteTemporaryCopy();
    [[nodiscard]] uint32_t saveAsNewFile(LPCWSTR path, uint32_t flags);
    BOOL saveInPlace(LPCWSTR path, uint32_t flags);
    // Summary information around the base fields.
    [[nodiscard]] uint32_t storeSummaryInfo();
    [[nodiscard]] uint32_t loadSummaryInfo();
    // The file a save in place writes: beside `target` (`beside` true), or
    // in the temporary folder; empty when neither can be made. A file made
    // beside stays open on *descriptor (else -1), which the caller closes.
    CString createReplacementFile(const CString& target, bool& beside, int& descriptor);
    // Writes the document into the new file and closes it; throws.
    void writeReplacement(const CString& temporary, uint32_t flags);
    // Opens this sub-document's storage in `parentStorage`; throws.
    void openStorageIn(IStorage* parentStorage);
    // Releases the storages below the root and puts `storage` (referenced)
    // in the root's place.
    void moveTreeTo(IStorage* storage);
    void initialUpdateViews();
    // The link update of this document alone; whether to go on.
    BOOL offerLinksOfThisDocument();
    void releaseRootStorage();
    bool hasAutomaticLinks();

    CSOleConnPtContainer m_connectionPoints;
    const CSConnectionMap* m_connectionMap = nullptr;
    CSDoc* m_parent = nullptr;
    // Owned; a CSDoc is a framework object, not an in-house one, so the
    // list is a plain vector rather than an object array.
    std::vector<CSDoc*> m_subDocuments;
    uint32_t m_number = 0;
    uint32_t m_nextSubDocumentNumber = 1;
    uint32_t m_nextObjectNumber = 1;
    int32_t m_holdCount = 0;
    std::unique_ptr<CSCommandHistory> m_commandHistory;
    std::unique_ptr<CSSummaryInfo> m_summaryInfo;
    bool m_savingByPath = false;
    uint16_t m_linksOffered = 0;
    uint16_t m_savePrompt = 1;
    int32_t m_modifiedDate = 0;
    int32_t m_modifiedTime = 0;
    uint16_t m_changesSuspended = 0;
    uint16_t m_suppressViewUpdates = 0;
    uint16_t m_savePreviewPicture = 0;
    uint16_t m_objectCounterWrapped = 0;
    CString m_temporaryCopyPath;
    CSRecordArchiveDocument m_archiveState;
    uint32_t m_openState = OpenReadWrite;
    // Set once releaseContents ran: the tree is gone already.
    uint16_t m_contentsReleased = 0;
    // Children that left the list by releaseContents while clients held
    // them; they still point here until this document goes.
    std::vector<CSDoc*> m_detachedChildren;
    // A top-level document closed while clients held it; its last unlock
    // deletes it.
    uint16_t m_closePending = 0;
    BOOL m_autoDeleteBeforeHold = TRUE;
};
