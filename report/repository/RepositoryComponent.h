#pragma once
// The custom-function repository as the engine sees it: the objects of an
// outside server's client library, reduced to the operations the engine
// calls. Every operation answers a COM result; out interfaces come with a
// reference the caller releases. This system ships no implementation: a
// host (or a test) installs one through SetRepositoryComponent.
#include "foundation/containers/CSStringArray.h"
#include "report/repository/RepositorySession.h"
#include "platform/com/IUnknown.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

constexpr IID IID_IRepositoryPropertySet = {
    0x58ba7fa2, 0xb77c, 0x442d, {0x88, 0xf6, 0x6f, 0x36, 0x62, 0x1f, 0x4f, 0x8d}};
constexpr IID IID_IRepositoryObject = {0x7df4d5c6, 0x4cf7, 0x403d, {0x9d, 0x7f, 0x9a, 0x8c, 0x78, 0x2d, 0xad, 0xd6}};
constexpr IID IID_IRepositoryObjectList = {
    0xf2a1046d, 0x9faa, 0x4079, {0x94, 0x69, 0xbe, 0x78, 0x12, 0x19, 0x8a, 0x36}};
constexpr IID IID_IRepositoryHandle = {0xcfc2370f, 0x698a, 0x455c, {0xba, 0xa6, 0x10, 0x4a, 0x6d, 0x84, 0x86, 0xbe}};
constexpr IID IID_IRepositoryAddressResolver = {
    0xc64d2f68, 0x3cbf, 0x4733, {0xb4, 0x58, 0xb0, 0xa8, 0x7e, 0xa0, 0x88, 0xb5}};

// Named values of a repository object: texts, lists of texts and lists of
// nested records (each record a property set of its own).
struct IRepositoryPropertySet : IUnknown {
    virtual HRESULT getText(const CString& name, CString& value) = 0;
    virtual HRESULT putText(const CString& name, const CString& value) = 0;
    // A missing list reads as empty.
    virtual HRESULT getTextList(const CString& name, CSStringArray& values) = 0;
    virtual HRESULT putTextList(const CString& name, const CSStringArray& values) = 0;
    // A missing record list counts 0.
    virtual HRESULT getRecordCount(const CString& name, int32_t& count) = 0;
    virtual HRESULT getRecord(const CString& name, int32_t index, IRepositoryPropertySet** record) = 0;
    // Makes the record list `name` empty (made when missing).
    virtual HRESULT clearRecords(const CString& name) = 0;
    // Appends a new, empty record to the list `name` (made when missing).
    virtual HRESULT addRecord(const CString& name, IRepositoryPropertySet** record) = 0;

protected:
    ~IRepositoryPropertySet() = default;
};

// One stored object: a title, an identifier, author and synopsis texts, its
// property set and a formula part (name, text, syntax).
struct IRepositoryObject : IUnknown {
    virtual HRESULT getTitle(CString& title) = 0;
    virtual HRESULT getId(CString& id) = 0;
    virtual HRESULT getAuthor(CString& author) = 0;
    virtual HRESULT putAuthor(const CString& author) = 0;
    virtual HRESULT getSynopsis(CString& synopsis) = 0;
    virtual HRESULT putSynopsis(const CString& synopsis) = 0;
    virtual HRESULT getProperties(IRepositoryPropertySet** properties) = 0;
    virtual HRESULT getFormula(CString& name, CString& text, uint32_t& syntax) = 0;
    virtual HRESULT putFormula(const CString& name, const CString& text) = 0;
    virtual HRESULT putFormulaSyntax(uint32_t syntax) = 0;

protected:
    ~IRepositoryObject() = default;
};

// The result of a query; an item may be missing (S_OK with null).
struct IRepositoryObjectList : IUnknown {
    virtual HRESULT getCount(int32_t& count) = 0;
    virtual HRESULT getItem(int32_t index, IRepositoryObject** object) = 0;

protected:
    ~IRepositoryObjectList() = default;
};

// A session with one repository; every repository operation goes through it.
struct IRepositoryHandle : IUnknown {
    virtual HRESULT getName(CString& name) = 0;
    virtual HRESULT findFolder(const CString& repositoryName, const CString& folderName, CString& folderId) = 0;
    // The objects of the folder whose property `propertyName` is `value`.
    virtual HRESULT query(const CString& folderId, const CString& propertyName, const CString& value,
        IRepositoryObjectList** result) = 0;
    virtual HRESULT openObject(const CString& id, IRepositoryObject** object, uint32_t& version) = 0;
    // A new object, not yet stored, for addObject or updateObject.
    virtual HRESULT createObject(IRepositoryObject** object) = 0;
    virtual HRESULT addObject(const CString& folderId, const CString& programId, const CString& name,
        IRepositoryObject* object, CString& id) = 0;
    virtual HRESULT updateObject(const CString& id, IRepositoryObject* object, uint32_t& version) = 0;
    virtual HRESULT renameObject(const CString& id, const CString& name) = 0;
    virtual HRESULT deleteObject(const CString& id) = 0;

protected:
    ~IRepositoryHandle() = default;
};

// Turns a repository address into the key under which the engine files the
// repository.
struct IRepositoryAddressResolver : IUnknown {
    virtual HRESULT setAddress(const CString& address) = 0;
    virtual HRESULT resolve(IRepositoryHandle* handle, CString& key) = 0;

protected:
    ~IRepositoryAddressResolver() = default;
};

// The process-wide entry to a repository client library.
class RepositoryComponent {
public:
    virtual ~RepositoryComponent() = default;
    // The handle the component holds for the report's repository object,
    // with a reference added; E_NOTIMPL when it holds none.
    virtual HRESULT getHandle(IUnknown* repositoryObject, IRepositoryHandle** handle) = 0;
    virtual HRESULT createAddressResolver(IRepositoryAddressResolver** resolver) = 0;

    // Browsing (RepositorySession.h): the session the component holds, a
    // new server object and a new criteria object. A component that does
    // not browse answers E_NOTIMPL.
    virtual HRESULT getSession(IRepositorySession** session)
    {
        *session = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT createServer(IRepositoryServer** server)
    {
        *server = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT createCriteria(IRepositoryCriteria** criteria)
    {
        *criteria = nullptr;
        return E_NOTIMPL;
    }
};
