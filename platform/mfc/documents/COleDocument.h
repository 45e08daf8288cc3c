#pragma once
// The framework's OLE document: a document that can live in a compound
// file (its root storage, the "Contents" stream holding the serialized
// document) and that keeps a list of items, among them the client items of
// embedded and linked objects.
#include "platform/mfc/documents/CDocument.h"

struct IStorage;
class CArchive;
class COleClientItem;
class COleDocument;

// An item of an OLE document. It leaves its document's list when deleted.
class CDocItem : public CCmdTarget {
    DECLARE_DYNAMIC(CDocItem)
public:
    ~CDocItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }
    // A blank item is not saved with the document; the base is never blank.
    virtual BOOL IsBlank() const;

    // Set and cleared by the document's AddItem and RemoveItem.
    COleDocument* m_pDocument = nullptr;

protected:
    CDocItem() = default;
};

enum OLE_OBJTYPE {
    OT_UNKNOWN = 0,
    OT_LINK = 1,
    OT_EMBEDDED = 2,
    OT_STATIC = 3,
};

enum OLEUPDATE {
    OLEUPDATE_ALWAYS = 1,
    OLEUPDATE_ONCALL = 3,
};

// A client item: an embedded or linked object held in the container's
// storage "Embedding <item number>". This form keeps the item's state and
// storage; the object server behind it is added by the items that need one
// (they override the queries below).
class COleClientItem : public CDocItem {
    DECLARE_SERIAL(COleClientItem)
public:
    // Added to `container` (when given) with the container's next item number.
    explicit COleClientItem(COleDocument* container = nullptr);
    // Releases the item's storages.
    ~COleClientItem() override;

    virtual OLE_OBJTYPE GetType() const { return m_nItemType; }
    // Whether the object changed since it was last saved.
    virtual BOOL IsModified() const { return m_bModified; }
    virtual OLEUPDATE GetLinkUpdateOptions() { return m_nLinkUpdateOptions; }
    virtual void SetLinkUpdateOptions(OLEUPDATE options) { m_nLinkUpdateOptions = options; }
    // S_OK when a link shows its source's current state; without a link
    // source to ask, the item is taken as current.
    virtual HRESULT IsLinkUpToDate() const;

    // Ends a save that wrote the item (m_bNeedCommit): with `success` the
    // storage written, when it was a new one, becomes the item's storage;
    // without, the new storage is dropped and the item keeps its own.
    virtual void CommitItem(BOOL success);
    // Closes the item's storage so that no handle on the container's file
    // remains (the container's file is about to be replaced).
    virtual void ReleaseStorage();
    // Opens the item's storage again in `parent` (the container's new root
    // storage) when it is closed; the storage's result.
    [[nodiscard]] virtual HRESULT ReopenStorage(IStorage* parent);
    // The name of the item's storage: "Embedding <item number>".
    CString GetStorageName() const;

    // Stores the item number, type and link update options. Loading adds
    // the item to the archive's document when it has none and keeps the
    // document's next item number above the item's.
    void Serialize(CArchive& archive) override;

    IStorage* m_lpStorage = nullptr;
    // The storage a save wrote to, when it was not the item's own; taken
    // over or dropped by CommitItem.
    IStorage* m_lpNewStorage = nullptr;
    BOOL m_bNeedCommit = FALSE;
    DWORD m_dwItemNumber = 0;

protected:
    OLE_OBJTYPE m_nItemType = OT_UNKNOWN;
    OLEUPDATE m_nLinkUpdateOptions = OLEUPDATE_ALWAYS;
    BOOL m_bModified = FALSE;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument();
    // Deletes the items and releases the root storage.
    ~COleDocument() override;

    // Whether the document lives in a compound file (else in a plain file).
    void EnableCompoundFile(BOOL enable = TRUE) { m_bCompoundFile = enable; }

    // The item list, in the order the items were added. Adding sets the
    // item's document, removing clears it; neither deletes the item.
    virtual void AddItem(CDocItem* item);
    virtual void RemoveItem(CDocItem* item);
    POSITION GetStartPosition() const;
    CDocItem* GetNextItem(POSITION& position) const;
    // The next client item from `position`, skipping other items; null at
    // the end.
    COleClientItem* GetNextClientItem(POSITION& position) const;
    BOOL HasBlankItems() const;
    // The number for a new item; the counter moves on.
    DWORD GetNewItemNumber() { return m_dwNextItemNumber++; }

    // Every client item's CommitItem.
    void CommitItems(BOOL success);
    // Marks the document modified when a client item other than a static
    // one is modified.
    virtual void UpdateModifiedFlag();
    // The views became visible or hidden; the base does nothing.
    virtual void OnShowViews(BOOL visible);

    // Reads the document from the "Contents" stream of the root storage
    // through an archive and Serialize; a missing stream is created empty
    // and leaves the document empty. Failures throw.
    virtual void LoadFromStorage();
    // Writes `object` (the document when null) into the "Contents" stream
    // of the root storage through an archive and commits the root storage.
    // Failures throw, after the items have dropped the storages the save
    // gave them (CommitItems(FALSE)).
    virtual void SaveToStorage(CObject* object = nullptr);

    // The client items first count (non-blank ones only), then each one as
    // an object.
    void Serialize(CArchive& archive) override;
    // Deletes the client items.
    void DeleteContents() override;
    // A compound document starts in a temporary compound file (removed on
    // release) unless it is embedded. A failure to make that file leaves its
    // result in getNewStorageResult.
    BOOL OnNewDocument() override;
    // Why the last OnNewDocument could not make its temporary compound
    // file; S_OK when it could or needed none.
    HRESULT getNewStorageResult() const { return m_newStorageResult; }
    // The folder that temporary compound file is made in, or the one at
    // fault when it cannot be had, for messages.
    static CString scratchFolder();
    // The compound form opens the root storage (converting a plain file, or
    // read-only when read-write is refused) and LoadFromStorage; the plain
    // form is the document's. Without a path the root storage held is read
    // and failures throw.
    BOOL OnOpenDocument(const char16_t* path) override;
    // The compound form: in place (same path) through the root storage, or
    // into a new compound file written beside the target and moved over it
    // once written; the plain form is the document's. Without a path the
    // root storage is written and failures throw.
    BOOL OnSaveDocument(const char16_t* path) override;
    void OnCloseDocument() override;
    // Brings the modified flag up to date from the items first.
    BOOL SaveModified() override;

    IStorage* m_lpRootStg = nullptr;
    HRESULT m_newStorageResult = S_OK;
    BOOL m_bCompoundFile = FALSE;
    // During a save: whether it goes to the storage the document was loaded from.
    BOOL m_bSameAsLoad = TRUE;
    // During a save: whether the document takes the saved storage as its own.
    BOOL m_bRemember = TRUE;
    DWORD m_dwNextItemNumber = 1;
    CObList m_docItemList;
};
