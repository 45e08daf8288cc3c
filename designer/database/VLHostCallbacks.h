#pragma once
// The counted objects through which the visual linking control reaches
// back into the Links page's host: browsing a field's values, opening the
// report's connections, the
// remembered data folder, enabling the host's buttons and the host's help.
// Each answers S_FALSE while the state it acts on is missing.
#include "platform/com/ComObject.h"
#include "platform/com/IVLECallbacks.h"
#include "platform/base/WinTypes.h"

class CWnd;
class DBDataInterface;

class VLLMFieldBrowser final : public ComObject<ComInterface<IVLEFieldBrowser, IID_IVLEFieldBrowser>> {
public:
    VLLMFieldBrowser() = default;
    void setHost(CWnd* host, DBDataInterface* data)
    {
        m_host = host;
        m_data = data;
    }

    // The field of that table and name shown in the field value browser,
    // owned by the host; S_FALSE without a data interface, a field manager
    // or such a field.
    HRESULT browseField(BSTR table, BSTR field) override;

private:
    ~VLLMFieldBrowser() override = default;
    CWnd* m_host = nullptr;
    DBDataInterface* m_data = nullptr;
};

class VLLMDataInterface final : public ComObject<ComInterface<IVLEDataInterface, IID_IVLEDataInterface>> {
public:
    VLLMDataInterface() = default;
    void setDataInterface(DBDataInterface* data) { m_data = data; }

    // Opens every table's connection; a failure is the data interface's to
    // show, so the answer is S_OK all the same.
    HRESULT openConnections() override;
    HRESULT canOpenConnections(VARIANT_BOOL* canOpen) override;

private:
    ~VLLMDataInterface() override = default;
    DBDataInterface* m_data = nullptr;
};

class VLLMTovrinOptions final : public ComObject<ComInterface<IVLETovrinOptions, IID_IVLETovrinOptions>> {
public:
    VLLMTovrinOptions() = default;
    // The folder of the path becomes the remembered data directory.
    HRESULT setFolder(BSTR path) override;
    // The remembered data directory; the option "DataDirectory" before any.
    HRESULT getFolder(BSTR* path) override;

private:
    ~VLLMTovrinOptions() override = default;
};

class VLLMEnabler final : public ComObject<ComInterface<IVLEEnabler, IID_IVLEEnabler>> {
public:
    VLLMEnabler() = default;
    void setButtons(HWND deleteLink, HWND linkOptions, HWND clearLinks, HWND orderLinks, HWND byName, HWND byKey,
        HWND link);

    HRESULT enableDeleteLink(VARIANT_BOOL enable) override;
    HRESULT enableLinkOptions(VARIANT_BOOL enable) override;
    HRESULT enableClearLinks(VARIANT_BOOL enable) override;
    HRESULT enableOrderLinks(VARIANT_BOOL enable) override;
    HRESULT enableAutoLink(VARIANT_BOOL enable) override;

private:
    ~VLLMEnabler() override = default;
    static HRESULT enable(HWND button, VARIANT_BOOL on);

    HWND m_deleteLink = nullptr;
    HWND m_linkOptions = nullptr;
    HWND m_clearLinks = nullptr;
    HWND m_orderLinks = nullptr;
    HWND m_byName = nullptr;
    HWND m_byKey = nullptr;
    HWND m_link = nullptr;
};

class VLLMHelp final : public ComObject<ComInterface<IVLEHelp, IID_IVLEHelp>> {
public:
    static constexpr LONG TopicBase = 0x20000;

    VLLMHelp() = default;
    void setOwner(HWND owner) { m_owner = owner; }
    // The help request (WM_COMMANDHELP) for context topic + TopicBase goes
    // to the host, which hands it on as every dialog's help does.
    HRESULT showHelp(LONG topic) override;

private:
    ~VLLMHelp() override = default;
    HWND m_owner = nullptr;
};
