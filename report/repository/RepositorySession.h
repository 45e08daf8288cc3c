#pragma once
// Browsing a report repository's folders and objects: the roles of the
// outside client library that the database explorer uses, reduced to the
// operations it calls. Every operation answers a COM result; out interfaces
// come with a reference the caller releases. Sessions are handed out by the
// installed RepositoryComponent (GetRepositorySession).
#include "platform/com/IUnknown.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

constexpr IID IID_IRepositoryCriteria = {0x3b0c52d1, 0x6a4e, 0x4f0b, {0x9e, 0x21, 0x5d, 0x7a, 0x10, 0xc4, 0x88, 0x31}};
constexpr IID IID_IRepositoryInfoObject = {
    0x8e41a7f3, 0x2c95, 0x4d6a, {0xb3, 0x0e, 0x71, 0x2f, 0xd9, 0x4c, 0x05, 0x6b}};
constexpr IID IID_IRepositoryInfoObjects = {
    0xd27f6c08, 0x95b1, 0x4e3c, {0x8a, 0x4d, 0x0c, 0x63, 0xe2, 0x91, 0x7f, 0x14}};
constexpr IID IID_IRepositorySession = {0x61c93e2a, 0x0f7d, 0x4b58, {0xa6, 0x92, 0x3e, 0xb5, 0x48, 0x1d, 0xc0, 0x77}};
constexpr IID IID_IRepositoryServer = {0xa4d8150e, 0x7b36, 0x4c29, {0x81, 0xf0, 0x94, 0x2c, 0x6e, 0xa3, 0x5b, 0xd9}};

// The conditions of a query: named criteria, each with a text value.
struct IRepositoryCriteria : IUnknown {
    virtual HRESULT putCriterion(const CString& name, const CString& value) = 0;

protected:
    ~IRepositoryCriteria() = default;
};

// One object found in the repository.
struct IRepositoryInfoObject : IUnknown {
    virtual HRESULT getProgId(CString& progId) = 0;
    virtual HRESULT getUri(CString& uri) = 0;
    virtual HRESULT getName(CString& name) = 0;
    virtual HRESULT getAuthor(CString& author) = 0;
    virtual HRESULT getDescription(CString& description) = 0;

protected:
    ~IRepositoryInfoObject() = default;
};

// The objects a query found, in the repository's order.
struct IRepositoryInfoObjects : IUnknown {
    virtual HRESULT getCount(int32_t& count) = 0;
    virtual HRESULT getItem(int32_t index, IRepositoryInfoObject** object) = 0;

protected:
    ~IRepositoryInfoObjects() = default;
};

// A logged-on session with one repository server.
struct IRepositorySession : IUnknown {
    // The text that names the session's server.
    virtual HRESULT getServerText(CString& text) = 0;
    // The children of the object at `uri` that meet `criteria`; the two
    // further arguments are the client's own, passed as 0.
    virtual HRESULT queryChildren(const CString& uri, IRepositoryCriteria* criteria, int32_t first, int32_t second,
        IRepositoryInfoObjects** result) = 0;

protected:
    ~IRepositorySession() = default;
};

// The server object of a session, initialised with its server text.
struct IRepositoryServer : IUnknown {
    virtual HRESULT initialise(const CString& serverText) = 0;
    virtual HRESULT getDisplayName(IRepositorySession* session, CString& name) = 0;

protected:
    ~IRepositoryServer() = default;
};
