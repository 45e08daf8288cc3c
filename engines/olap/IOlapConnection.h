#pragma once
// The OLAP component's connection side: the connection that opens a server
// or a cube file and attaches the cube object, its logon agent, the server
// object that reads and rebuilds connection texts, the connection dialog and
// the viewpoint factory. Class and interface ids are the component's. The
// stand-in's connection reaches cube files only: "DATASOURCE" names the cube
// description and "DATABASE" the database file under it; a text naming a
// server ("SERVER", "OCASERVER", "ASHOST") does not open, as the stand-in
// has no server to reach.
#include "engines/olap/IOlapComponent.h"

#include <functional>
#include <string>

constexpr CLSID CLSID_OlapConnection = {
    0x287FA813, 0x9130, 0x4EAF, {0xA8, 0xE6, 0x4A, 0x6D, 0x8D, 0x55, 0x8A, 0xA6}};
constexpr IID IID_IOlapConnection = {0x685F4F8E, 0x247F, 0x4F0D, {0xAC, 0x9F, 0x95, 0xC7, 0xB4, 0x11, 0x39, 0xA4}};
constexpr CLSID CLSID_OlapLogonAgent = {
    0x8BA1D9B8, 0xABBB, 0x4DE0, {0x97, 0xC6, 0xDE, 0x23, 0xA4, 0x58, 0xDE, 0x91}};
constexpr IID IID_IOlapLogonAgent = {0x64F3794C, 0x9D81, 0x4879, {0x83, 0x1A, 0xCD, 0x2C, 0x89, 0x3E, 0x04, 0x33}};
constexpr CLSID CLSID_OlapCubeObject = {
    0xD1EE8F3E, 0x7437, 0x4666, {0xBD, 0x00, 0xE7, 0x9E, 0x65, 0x27, 0xDD, 0x2D}};
constexpr IID IID_IOlapCubeObject = {0x8741E781, 0xA735, 0x435D, {0xBB, 0xF7, 0x2B, 0x4E, 0x48, 0x5E, 0xB8, 0xB3}};
// The cube interface a cube object answers: the stand-in's IOlapCube.
constexpr IID IID_IOlapServerCube = {0xD001F200, 0xEF97, 0x11CE, {0x9B, 0xC9, 0x00, 0xAA, 0x00, 0x60, 0x8E, 0x01}};
constexpr CLSID CLSID_OlapServerObject = {
    0x4BDEC9E2, 0xDFC9, 0x4DFF, {0x8B, 0x32, 0xC8, 0x21, 0x39, 0xC1, 0x7B, 0x32}};
constexpr IID IID_IOlapServerObject = {0x4C6DCB66, 0xF317, 0x4CD4, {0xB0, 0x8E, 0x5E, 0xA9, 0x3C, 0x5E, 0xD1, 0xA9}};
constexpr CLSID CLSID_OlapConnectionDialog = {
    0x9AD21E62, 0x0F3E, 0x4AA7, {0xA7, 0x43, 0xE7, 0x0F, 0x27, 0x5F, 0xB3, 0x7B}};
constexpr IID IID_IOlapConnectionDialog = {
    0x0C185CD4, 0x5DB2, 0x4B7C, {0x90, 0xE3, 0x9D, 0xA4, 0x00, 0x9B, 0x7D, 0x41}};
constexpr CLSID CLSID_OlapViewpointFactory = {
    0x3C72AC67, 0x6D29, 0x45F7, {0xBA, 0x29, 0x42, 0x01, 0x17, 0x70, 0x31, 0x42}};
constexpr IID IID_IOlapViewpointFactory = {
    0x9E8F0A7C, 0xF595, 0x4D2D, {0xBB, 0x2D, 0x90, 0x66, 0x84, 0xD1, 0xF4, 0x34}};
// The help supplier the connection dialog takes.
constexpr IID IID_ISHelpSupplier = {0x4DEF0436, 0x11FE, 0x413B, {0xA8, 0x84, 0x74, 0x78, 0x75, 0xBF, 0x5F, 0x13}};

// What the connection dialog asks of its help supplier: the help of one
// of its pages (the dialog's own help context).
struct ISHelpSupplier : IUnknown {
    virtual HRESULT showHelp(DWORD helpContext) = 0;

protected:
    ~ISHelpSupplier() = default;
};

constexpr IID IID_IOlapServerProperties = OlapComponentGuid(0x160);
constexpr IID IID_IOlapServerProperty = OlapComponentGuid(0x161);

struct IOlapConnection : IUnknown {
    virtual HRESULT setLogonAgent(IUnknown* agent) = 0;
    // `target` is a connection text (VT_BSTR) or a parent object
    // (VT_DISPATCH); `flag` is 1.
    virtual HRESULT open(const VARIANT& target, LONG flag) = 0;
    virtual HRESULT close() = 0;
    // The text the connection is open with.
    virtual HRESULT getConnectionString(BSTR* text) = 0;
    // 1 when the connection keeps passwords.
    virtual HRESULT getSavePassword(LONG* save) = 0;
    // Opens `cube` (a cube object's cube interface) over the connection.
    virtual HRESULT attachCube(IUnknown* cube) = 0;
    // The cube attached, with a reference; E_FAIL before one is.
    virtual HRESULT getCube(IUnknown** cube) = 0;
    // The connection's state text, and applying one kept from a report.
    virtual HRESULT getState(BSTR* state) = 0;
    virtual HRESULT applyState(LPCOLESTR state) = 0;

protected:
    ~IOlapConnection() = default;
};

// Nothing is asked of the logon agent; the connection only keeps it.
struct IOlapLogonAgent : IUnknown {
protected:
    ~IOlapLogonAgent() = default;
};

struct IOlapServerProperties;

struct IOlapServerObject : IUnknown {
    virtual HRESULT setConnectionString(LPCOLESTR text) = 0;
    virtual HRESULT getProperties(IOlapServerProperties** properties) = 0;
    // The text rebuilt from the properties, in their order.
    virtual HRESULT getConnectionString(BSTR* text) = 0;

protected:
    ~IOlapServerObject() = default;
};

struct IOlapServerProperty;

struct IOlapServerProperties : IUnknown {
    // By name (VT_BSTR), any case; fails when there is none.
    virtual HRESULT find(const VARIANT& name, IOlapServerProperty** property) = 0;

protected:
    ~IOlapServerProperties() = default;
};

struct IOlapServerProperty : IUnknown {
    virtual HRESULT setValue(BSTR value) = 0;

protected:
    ~IOlapServerProperty() = default;
};

struct IOlapConnectionDialog : IUnknown {
    virtual HRESULT setConnectionString(LPCOLESTR text) = 0;
    virtual HRESULT setSettings(LONG first, LONG second) = 0;
    virtual HRESULT setHelpSupplier(IUnknown* supplier) = 0;
    // The button pressed: 0 for OK.
    virtual HRESULT runModal(LONG* button) = 0;
    virtual HRESULT getConnectionString(BSTR* text) = 0;

protected:
    ~IOlapConnectionDialog() = default;
};

struct IOlapViewpointFactory : IUnknown {
    virtual HRESULT createView(IOlapView** view) = 0;

protected:
    ~IOlapViewpointFactory() = default;
};

// The stand-in's connection dialog has no window: it hands the text to the
// host's answer, which edits it and answers true for OK. Without one the
// dialog answers Cancel (button 1).
using OlapConnectionDialogHost = std::function<bool(std::u16string& text)>;
void SetOlapConnectionDialogHost(OlapConnectionDialogHost host);
