// The stand-in's connection, logon agent, server object, connection dialog
// and viewpoint factory.
#include "engines/olap/IOlapConnection.h"
#include "engines/olap/OlapStandInObjects.h"

#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/mfc/core/CString.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace olap {

namespace {

// Folds only a to z, whatever the locale; other characters pass unchanged.
char16_t upperOf(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string upperText(std::u16string_view text)
{
    std::u16string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upperOf);
    return result;
}

std::u16string trimmedText(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return {};
    return std::u16string(text.substr(first, text.find_last_not_of(u" \t") - first + 1));
}

// A connection text as items: "key=value" entries split at ";" outside
// double quotes, and what follows the first "#" (a cube path) apart.
struct ConnectionItems {
    struct Item {
        std::u16string key; // upper case, trimmed; empty for an item without "="
        // The whole entry as written, key and "=" included, so text() can join the entries again
        // without losing their spelling.
        std::u16string text;
    };
    std::vector<Item> items;
    std::u16string cubePath;
    // Tells "a=1#" from "a=1": both have an empty path, but only the first gets its "#" back in
    // text().
    bool hasCubePath = false;

    // Cuts off the cube path first, then walks the entries. For Server=x;A="1;2"#c the path is c
    // and the items are Server=x, under the key SERVER, and A="1;2", under the key A.
    static ConnectionItems parse(std::u16string_view source)
    {
        ConnectionItems parsed;
        const size_t hash = source.find(u'#');
        if (hash != std::u16string_view::npos) {
            parsed.hasCubePath = true;
            parsed.cubePath = std::u16string(source.substr(hash + 1));
            source = source.substr(0, hash);
        }
        size_t start = 0;
        while (start < source.size()) {
            bool quoted = false;
            size_t end = start;
            for (; end < source.size(); ++end) {
                // Each quote flips the state, so a doubled quote flips it twice and leaves it as
                // it was.
                if (source[end] == u'"')
                    quoted = !quoted;
                else if (source[end] == u';' && !quoted)
                    break;
            }
            const std::u16string_view item = source.substr(start, end - start);
            const size_t equals = item.find(u'=');
            // Blank entries are dropped, so "a=1;;b=2" gives two items and text() returns
            // "a=1;b=2".
            if (!trimmedText(item).empty())
                parsed.items.push_back(
                    {equals == std::u16string_view::npos ? std::u16string() : upperText(trimmedText(item.substr(0, equals))),
                        std::u16string(item)});
            // Steps over the ";". After the last entry, end equals the size, so start passes it
            // and the loop stops.
            start = end + 1;
        }
        return parsed;
    }
    // The value of `key`, unquoted; false when absent.
    bool value(std::u16string_view key, std::u16string& out) const
    {
        // Folds the wanted key just as parse() folded the stored ones. When a key occurs twice the
        // first item answers, and on false out is left untouched.
        const std::u16string wanted = upperText(key);
        for (const Item& item : items) {
            if (item.key != wanted)
                continue;
            std::u16string text = trimmedText(std::u16string_view(item.text).substr(item.text.find(u'=') + 1));
            // The size test keeps a lone quote, which is both first and last character, from being
            // taken as a pair; size - 2 would then wrap around.
            if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
                text = text.substr(1, text.size() - 2);
            out = std::move(text);
            return true;
        }
        return false;
    }
    std::u16string text() const
    {
        std::u16string joined;
        for (const Item& item : items) {
            if (!joined.empty())
                joined += u';';
            joined += item.text;
        }
        if (hasCubePath)
            joined += u'#' + cubePath;
        return joined;
    }
};

// Has no methods beyond the common interface ones. Connection stores the agent and merely requires
// one to be present in open().
class LogonAgent final : public ComObject<ComInterface<IOlapLogonAgent, IID_IOlapLogonAgent>> {};

class Connection final : public ComObject<ComInterface<IOlapConnection, IID_IOlapConnection>> {
public:
    HRESULT setLogonAgent(IUnknown* agent) override
    {
        m_agent = ComPtr<IUnknown>(agent);
        return S_OK;
    }
    // Needs a logon agent set beforehand. The target is a connection text whose DATASOURCE must
    // name a file that can be opened for reading, and DATABASE must be present; attachCube() later
    // passes both to the cube.
    HRESULT open(const VARIANT& target, LONG) override
    {
        if (target.vt != VT_BSTR || !m_agent)
            return E_INVALIDARG;
        try {
            const std::u16string text(target.bstrVal, SysStringLen(target.bstrVal));
            const ConnectionItems items = ConnectionItems::parse(text);
            std::u16string ignored;
            // The presence of any of these keys fails the open, even with an empty value; the
            // value itself is not looked at.
            for (const char16_t* key : {u"SERVER", u"OCASERVER", u"ASHOST"}) {
                if (items.value(key, ignored))
                    return E_FAIL;
            }
            std::u16string source;
            std::u16string database;
            if (!items.value(u"DATASOURCE", source) || !items.value(u"DATABASE", database))
                return E_INVALIDARG;
            // The temporary stream only tests that the file opens, and closes it again at once.
            if (!std::ifstream(CString(source.c_str()).ToUtf8()))
                return E_FAIL;
            // The fields are written only after the checks above have passed, so a refused text
            // does not disturb the values of an earlier open.
            m_text = text;
            m_source = std::move(source);
            m_database = std::move(database);
            std::u16string save;
            // value() runs first and fills save. Only the exact text 1 sets the flag; an absent
            // key or any other value gives 0.
            m_savePassword = items.value(u"SAVEPASSWORD", save) && save == u"1" ? 1 : 0;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        m_open = true;
        return S_OK;
    }
    // Releases the cube but keeps the texts; getConnectionString() and applyState() refuse until
    // the next successful open.
    HRESULT close() override
    {
        m_open = false;
        m_cube.reset();
        return S_OK;
    }
    HRESULT getConnectionString(BSTR* text) override
    {
        if (!m_open)
            return E_FAIL;
        return HandOutText(m_text, text);
    }
    HRESULT getSavePassword(LONG* save) override { return HandOutNumber(m_savePassword, save); }
    // The connection must be open, since the source and database come from open(). The cube is
    // kept only once its own open has succeeded, so after a failure getCube() still answers with
    // the earlier cube, if there was one.
    HRESULT attachCube(IUnknown* cube) override
    {
        auto opened = ComPtr<IOlapCube>::query(cube, IID_IOlapCube);
        if (!m_open || !opened)
            return E_INVALIDARG;
        if (const HRESULT result = opened->open(m_source.c_str(), m_database.c_str()); FAILED(result))
            return result;
        m_cube = ComPtr<IUnknown>(cube);
        return S_OK;
    }
    HRESULT getCube(IUnknown** cube) override
    {
        if (!cube)
            return E_POINTER;
        *cube = m_cube.handOut();
        return *cube ? S_OK : E_FAIL;
    }
    HRESULT getState(BSTR* state) override { return HandOutText(m_state, state); }
    // The state is stored as plain text and getState() returns it unchanged; a null pointer clears
    // it.
    HRESULT applyState(LPCOLESTR state) override
    {
        if (!m_open)
            return E_FAIL;
        m_state = TextOf(state);
        return S_OK;
    }

private:
    ComPtr<IUnknown> m_agent;
    ComPtr<IUnknown> m_cube;
    std::u16string m_text;
    std::u16string m_source;
    std::u16string m_database;
    std::u16string m_state;
    LONG m_savePassword = 0;
    bool m_open = false;
};

// Refers to its item by index in a shared list, so a value set here shows up in
// ServerObject::getConnectionString(). The index stays right because items are not added or
// removed after parsing.
class ServerProperty final : public ComObject<ComInterface<IOlapServerProperty, IID_IOlapServerProperty>> {
public:
    ServerProperty(std::shared_ptr<ConnectionItems> items, size_t index) : m_items(std::move(items)), m_index(index) {}
    HRESULT setValue(BSTR value) override
    {
        try {
            ConnectionItems::Item& item = m_items->items[m_index];
            // A null BSTR has length 0 and sets an empty value.
            const std::u16string text(value ? value : u"", SysStringLen(value));
            const bool quote = text.find(u';') != std::u16string::npos || text.find(u'#') != std::u16string::npos;
            // Keeps everything up to and including "=", so the key's spelling survives: Server=old
            // set to new becomes Server=new, and set to a;b becomes Server="a;b", where the quotes
            // keep the ";" from splitting the entry.
            item.text = item.text.substr(0, item.text.find(u'=') + 1) + (quote ? u'"' + text + u'"' : text);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    std::shared_ptr<ConnectionItems> m_items;
    size_t m_index;
};

class ServerProperties final : public ComObject<ComInterface<IOlapServerProperties, IID_IOlapServerProperties>> {
public:
    explicit ServerProperties(std::shared_ptr<ConnectionItems> items) : m_items(std::move(items)) {}
    HRESULT find(const VARIANT& name, IOlapServerProperty** property) override
    {
        if (!property)
            return E_POINTER;
        *property = nullptr;
        if (name.vt != VT_BSTR)
            return E_INVALIDARG;
        const std::u16string wanted = upperText(std::u16string_view(name.bstrVal, SysStringLen(name.bstrVal)));
        // Finds existing keys only: a name that is not in the text gives E_INVALIDARG and adds
        // nothing. With duplicates, the first is the one that gets edited.
        for (size_t index = 0; index < m_items->items.size(); ++index) {
            if (m_items->items[index].key == wanted) {
                *property = new (std::nothrow) ServerProperty(m_items, index);
                return *property ? S_OK : E_OUTOFMEMORY;
            }
        }
        return E_INVALIDARG;
    }

private:
    std::shared_ptr<ConnectionItems> m_items;
};

class ServerObject final : public ComObject<ComInterface<IOlapServerObject, IID_IOlapServerObject>> {
public:
    HRESULT setConnectionString(LPCOLESTR text) override
    {
        try {
            // Builds a fresh list instead of changing the old one. Properties handed out earlier
            // keep the old list alive and no longer affect this object's text.
            m_items = std::make_shared<ConnectionItems>(ConnectionItems::parse(TextOf(text)));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT getProperties(IOlapServerProperties** properties) override
    {
        if (!properties)
            return E_POINTER;
        *properties = m_items ? new (std::nothrow) ServerProperties(m_items) : nullptr;
        return *properties ? S_OK : E_FAIL;
    }
    HRESULT getConnectionString(BSTR* text) override
    {
        if (!m_items)
            return E_FAIL;
        try {
            return HandOutText(m_items->text(), text);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }

private:
    std::shared_ptr<ConnectionItems> m_items;
};

// Guards the one host that all dialogs in the process share; take it before using the reference
// dialogHost() returns.
std::mutex dialogHostLock;
OlapConnectionDialogHost& dialogHost()
{
    // Created on first use, and empty until SetOlapConnectionDialogHost() installs a host.
    static OlapConnectionDialogHost host;
    return host;
}

class ConnectionDialog final : public ComObject<ComInterface<IOlapConnectionDialog, IID_IOlapConnectionDialog>> {
public:
    HRESULT setConnectionString(LPCOLESTR text) override
    {
        m_text = TextOf(text);
        return S_OK;
    }
    HRESULT setSettings(LONG, LONG) override { return S_OK; }
    HRESULT setHelpSupplier(IUnknown* supplier) override
    {
        // The supplier lives on the caller's stack: it is not kept.
        return supplier ? S_OK : E_INVALIDARG;
    }
    // Hands the text to the installed host, which stands in for the dialog. The button is 0 when
    // the host returns true, and 1 when it returns false or none is installed.
    HRESULT runModal(LONG* button) override
    {
        OlapConnectionDialogHost host;
        {
            // The host is copied under the lock and called after it is released. It may run for
            // long or install another host itself, which would deadlock if the lock were still
            // held.
            const std::lock_guard<std::mutex> guard(dialogHostLock);
            host = dialogHost();
        }
        const bool chosen = host && host(m_text);
        return HandOutNumber(chosen ? 0 : 1, button);
    }
    HRESULT getConnectionString(BSTR* text) override { return HandOutText(m_text, text); }

private:
    std::u16string m_text;
};

class ViewpointFactory final : public ComObject<ComInterface<IOlapViewpointFactory, IID_IOlapViewpointFactory>> {
public:
    // Goes through the class table like any other creation, which also covers a null view with
    // E_POINTER.
    HRESULT createView(IOlapView** view) override
    {
        return CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
            reinterpret_cast<void**>(view));
    }
};

} // namespace

// A failed allocation stays null through the cast, and the class factory turns it into
// E_OUTOFMEMORY.
IUnknown* CreateConnection() { return static_cast<IOlapConnection*>(new (std::nothrow) Connection()); }
IUnknown* CreateLogonAgent() { return static_cast<IOlapLogonAgent*>(new (std::nothrow) LogonAgent()); }
IUnknown* CreateServerObject() { return static_cast<IOlapServerObject*>(new (std::nothrow) ServerObject()); }
IUnknown* CreateConnectionDialog()
{
    return static_cast<IOlapConnectionDialog*>(new (std::nothrow) ConnectionDialog());
}
IUnknown* CreateViewpointFactory()
{
    return static_cast<IOlapViewpointFactory*>(new (std::nothrow) ViewpointFactory());
}

} // namespace olap

// Replaces the host for later runModal() calls; one already running goes on with its own copy. An
// empty host makes later dialogs answer 1.
void SetOlapConnectionDialogHost(OlapConnectionDialogHost host)
{
    const std::lock_guard<std::mutex> guard(olap::dialogHostLock);
    olap::dialogHost() = std::move(host);
}
