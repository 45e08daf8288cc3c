#pragma once
// The base of the engine's automation objects: a command target that keeps
// its document (and with it the whole document tree) alive while clients
// hold it, and that can answer for its connection points.
#include "foundation/automation/CSOleConnPtContainer.h"
#include "platform/mfc/com/CCmdTarget.h"

class CArchive;
class CSDoc;

class CSCOMObject : public CCmdTarget {
    DECLARE_DYNCREATE(CSCOMObject)
public:
    // Made without references: the first reference a client takes makes
    // the count 1.
    CSCOMObject();
    ~CSCOMObject() override;

    // The object's IDispatch; with `addRef` the caller gets a reference and
    // the document is locked.
    virtual IDispatch* getIDispatch(BOOL addRef);
    // The object's legacy persistence; 0 in the base.
    [[nodiscard]] virtual uint32_t serializeHook(CArchive& archive);
    // Whether the final release deletes the object; false in the base, for
    // objects that live inside others or on the stack.
    virtual BOOL isDeletable() const;
    // The document the object belongs to; none in the base.
    virtual CSDoc* getDocument() const;
    // The connection points the container part answers for; none in the base.
    virtual const CSConnectionMap* getConnectionMap() const;

    // Runs serializeHook; a failure becomes the framework exception of the
    // current error.
    void Serialize(CArchive& archive) override;
    // Drops the document lock, then deletes the object when it is deletable.
    // The lock may have been all that kept the document: its end may end the
    // object's model, which then leaves the object to this deletion.
    void OnFinalRelease() override;
    // Whether the object is inside its final release (its owner must not
    // delete it then).
    bool isInFinalRelease() const { return m_inFinalRelease; }

    // Locks the document unless this object already holds its one lock.
    // Both are defined beside the document, in
    // foundation/document/AutomationObjectDocument.cpp.
    void lockDocument();
    // Drops the lock this object holds, if any.
    void unlockDocument();
    BOOL isDocumentLocked() const { return m_documentLocked != 0; }

    // The document is locked, then an external reference is added.
    DWORD addRefAndLock();
    // ExternalQueryInterface; on success the document is locked.
    HRESULT queryInterfaceAndLock(REFIID iid, void** object);
    // GetInterface; when found and `addRef` is set, the document is locked
    // and the interface gets a reference.
    void* getInterfaceAndLock(REFIID iid, BOOL addRef);

    // Makes the container part answer IConnectionPointContainer for this
    // object with its virtual connection map.
    void initConnectionPointContainer();
    CSOleConnPtContainer& getConnectionPointContainer() { return m_connectionPointContainer; }

protected:
    // The container part, once initConnectionPointContainer has run; IUnknown
    // with it when no other part answers.
    void* GetInterfaceHook(REFIID iid) override;

private:
    uint16_t m_documentLocked = 0;
    bool m_inFinalRelease = false;
    CSOleConnPtContainer m_connectionPointContainer;
};

// An automation object that adds nothing but its run-time class.
class CSAutoObject : public CSCOMObject {
    DECLARE_DYNCREATE(CSAutoObject)
public:
    CSAutoObject() = default;
};
