#include "database/designimport/DataEnvironmentConnection.h"

#include "foundation/errors/ErrorReporting.h"
#include "platform/nls/Locale.h"

#include <string>

namespace {

// A text property; the HRESULT of the read.
HRESULT textProperty(IDispatch* object, const char16_t* name, CString& text)
{
    text.Empty();
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = GetDispatchPropertyAs(object, name, VT_BSTR, &value);
    if (SUCCEEDED(result) && value.vt == VT_BSTR && value.bstrVal)
        text = CString(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
    VariantClear(&value);
    return result;
}

} // namespace

HRESULT EnumerateDataEnvironmentObjects(IDispatch*, DataEnvironmentObjects& objects)
{
    objects = DataEnvironmentObjects{};
    return E_NOTIMPL;
}

HRESULT GetDispatchPropertyAs(IDispatch* object, const char16_t* name, VARTYPE wanted, VARIANT* value)
{
    if (!object || !name || !value)
        return E_POINTER;
    VariantClear(value);
    std::u16string member(name);
    LPOLESTR names[] = {member.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT result = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        return result;
    DISPPARAMS none{};
    result = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
    if (FAILED(result))
        return result;
    if (wanted != VT_EMPTY && value->vt != wanted)
        result = VariantChangeType(value, value, 0, wanted);
    return FAILED(result) ? result : S_OK;
}

HRESULT GetCommandConnection(IDispatch* command, const CString& designer, const DataEnvironmentObjects& objects,
    CString& connectionString)
{
    if (!command)
        return S_FALSE;
    CString connectionName;
    HRESULT result = textProperty(command, u"ConnectionName", connectionName);
    if (FAILED(result))
        return result;
    for (size_t index = 0; index < objects.connections.getSize(); ++index) {
        if (index >= objects.connectionDesigners.size() || objects.connectionDesigners[index] != designer)
            continue;
        IDispatch* connection = objects.connections.getAt(index);
        CString name;
        result = textProperty(connection, u"Name", name);
        if (FAILED(result))
            return result;
        if (name != connectionName)
            continue;
        CString source;
        result = textProperty(connection, u"ConnectionSource", source);
        if (SUCCEEDED(result))
            connectionString += source;
        return result;
    }
    return result;
}

HRESULT ConnectFromDataEnvironmentObjects(DBDataInterface& data, const DataEnvironmentObjects& objects,
    const CString& designerName, const CString& commandName, const CString& designFolder,
    DesignerTableOutcome& outcome)
{
    IDispatch* taken = nullptr;
    CString name;
    for (size_t index = 0; index < objects.commands.getSize() && !taken; ++index) {
        if (index >= objects.commandDesigners.size() || objects.commandDesigners[index] != designerName)
            continue;
        IDispatch* command = objects.commands.getAt(index);
        if (const HRESULT result = textProperty(command, u"Name", name); FAILED(result))
            return result;
        if (name == commandName)
            taken = command;
    }
    if (!taken)
        return E_INVALIDARG;
    const CString alias = designerName + u"_" + name;
    CString connectionString;
    if (const HRESULT result = GetCommandConnection(taken, designerName, objects, connectionString); FAILED(result))
        return result;
    CString commandText;
    if (const HRESULT result = textProperty(taken, u"ShapeText", commandText); FAILED(result))
        return result;
    if (CreateDesignerConnection(data, connectionString, commandText, alias, designFolder, outcome))
        return E_FAIL;
    return S_OK;
}

HRESULT ConnectFromDataEnvironment(DBDataInterface* data, IDispatch* host, const CString& designerName,
    const CString& commandName, const CString& designFolder, DesignerTableOutcome& outcome)
{
    if (!data || !host)
        return E_INVALIDARG;
    DataEnvironmentObjects objects;
    if (const HRESULT result = EnumerateDataEnvironmentObjects(host, objects); FAILED(result))
        return result;
    return ConnectFromDataEnvironmentObjects(*data, objects, designerName, commandName, designFolder, outcome);
}
