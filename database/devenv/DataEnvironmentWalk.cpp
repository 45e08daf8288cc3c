/*
 * Walks a collection of designers through late-bound calls and gathers data environments with
 * their commands and connections, then matches a command to its connection.
 * collectDataEnvironments fills three lists whose entries carry the environment's name, and
 * findCommandConnection needs that name to pair them up. The small readers turn the S_FALSE that
 * InvokeDispatchMember gives for a null object into E_POINTER, except readTextProperty, which
 * passes S_FALSE on.
 */
#include "database/devenv/DataEnvironmentWalk.h"

namespace {

constexpr const char16_t* DataEnvironmentDesignerId = u"DEDesigner.DataEnvironment";

// Uses up value: it is cleared on each path, and object is filled first so that it is set before
// the variant's own reference goes. A null pointer inside the variant counts as E_NOINTERFACE, so
// success means object is not null.
HRESULT objectOf(VARIANT& value, ComPtr<IDispatch>& object)
{
    object.reset();
    HRESULT status = S_OK;
    if (value.vt == VT_DISPATCH && value.pdispVal)
        object = ComPtr<IDispatch>(value.pdispVal);
    else if (value.vt == VT_UNKNOWN && value.punkVal)
        status = value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.out()));
    else
        status = E_NOINTERFACE;
    VariantClear(&value);
    return status;
}

// Each item 1..Count of the collection property `name` of `owner`, under
// the environment's name.
HRESULT appendItems(IDispatch* owner, const char16_t* name, const CString& environment, CDEIDispatchList& list)
{
    ComPtr<IDispatch> collection;
    HRESULT status = readObjectProperty(owner, name, collection);
    LONG count = 0;
    if (SUCCEEDED(status))
        status = readNumberProperty(collection.get(), u"Count", count);
    // Automation collections count from 1. The first item that fails ends the loop, and the items
    // added before it stay in list.
    for (LONG index = 1; SUCCEEDED(status) && index <= count; ++index) {
        ComPtr<IDispatch> item;
        status = readItem(collection.get(), index, false, item);
        if (SUCCEEDED(status))
            list.add(item.get(), environment);
    }
    return status;
}

} // namespace

HRESULT readTextProperty(IDispatch* object, CString& text, const char16_t* name)
{
    text.Empty();
    return object ? ReadDispatchTextProperty(object, name, text) : S_FALSE;
}

HRESULT readObjectProperty(IDispatch* object, const char16_t* name, ComPtr<IDispatch>& value)
{
    value.reset();
    VARIANT result;
    HRESULT status = InvokeDispatchMember(object, name, DISPATCH_PROPERTYGET, nullptr, 0, result);
    // Compared with S_OK rather than tested with SUCCEEDED, because S_FALSE here means there was
    // no object to ask; it must become a failure or callers would go on with an empty value.
    if (status != S_OK) {
        VariantClear(&result);
        return FAILED(status) ? status : E_POINTER;
    }
    return objectOf(result, value);
}

HRESULT readNumberProperty(IDispatch* object, const char16_t* name, LONG& value)
{
    value = 0;
    VARIANT result;
    HRESULT status = InvokeDispatchMember(object, name, DISPATCH_PROPERTYGET, nullptr, 0, result);
    // A count held in another type is converted, so a VT_I2 of 3 gives 3. On failure value keeps
    // the 0 set above, and a loop up to it does nothing.
    if (status == S_OK && result.vt != VT_I4)
        status = VariantChangeType(&result, &result, 0, VT_I4);
    if (status == S_OK)
        value = result.lVal;
    VariantClear(&result);
    return status == S_FALSE ? E_POINTER : status;
}

// The flag chooses how Item is invoked: collectDataEnvironments calls it as a method on the
// designers, appendItems reads it as a property. The argument holds a plain number, so it needs no
// clearing.
HRESULT readItem(IDispatch* collection, LONG index, bool asMethod, ComPtr<IDispatch>& item)
{
    item.reset();
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = index;
    VARIANT result;
    const HRESULT status = InvokeDispatchMember(collection, u"Item", asMethod ? DISPATCH_METHOD : DISPATCH_PROPERTYGET,
        &argument, 1, result);
    if (status != S_OK) {
        VariantClear(&result);
        return FAILED(status) ? status : E_POINTER;
    }
    return objectOf(result, item);
}

// Appends to the lists without emptying them. A failure ends the walk with what was gathered so
// far still in the lists, possibly an environment without all of its commands or connections.
HRESULT collectDataEnvironments(IDispatch* designers, CDEIDispatchList& commands, CDEIDispatchList& connections,
    CDEIDispatchList& environments)
{
    LONG count = 0;
    HRESULT status = readNumberProperty(designers, u"Count", count);
    for (LONG index = 1; SUCCEEDED(status) && index <= count; ++index) {
        ComPtr<IDispatch> entry;
        CString kind;
        status = readItem(designers, index, true, entry);
        if (SUCCEEDED(status))
            status = readTextProperty(entry.get(), kind, u"DesignerID");
        if (FAILED(status))
            break;
        if (kind != DataEnvironmentDesignerId)
            continue;
        ComPtr<IDispatch> designer;
        // A designer that cannot be read or lacks the interface is passed over, and status stays a
        // success, so one such entry does not stop the walk. The queried pointer is dropped at
        // once; the query just tests for the interface.
        if (FAILED(readObjectProperty(entry.get(), u"Designer", designer)) || !designer
            || !ComPtr<IUnknown>::query(designer.get(), IID_IDataEnvironmentDesigner))
            continue;
        CString name;
        status = readTextProperty(entry.get(), name, u"Name");
        if (FAILED(status))
            break;
        // The name comes from the entry in the designers collection, not from the designer object,
        // and is put on each command and connection below as the link between them.
        environments.add(designer.get(), name);
        status = appendItems(designer.get(), u"DECommands", name, commands);
        if (SUCCEEDED(status))
            status = appendItems(designer.get(), u"DEConnections", name, connections);
    }
    return status;
}

HRESULT findCommandConnection(const CDEIDispatch* command, const CDEIDispatchList& connections,
    CString& connectionText, ComPtr<IDispatch>& commandObject, ComPtr<IDispatch>& connectionObject)
{
    connectionText.Empty();
    commandObject.reset();
    connectionObject.reset();
    // S_FALSE passes SUCCEEDED, so callers that need to know whether there was a command should
    // look at commandObject.
    if (!command || !command->object)
        return S_FALSE;
    commandObject = command->getDispatch();
    CString wanted;
    HRESULT status = readTextProperty(commandObject.get(), wanted, u"ConnectionName");
    for (size_t index = 0; SUCCEEDED(status) && index < connections.getSize(); ++index) {
        const CDEIDispatch& connection = *connections.getEntry(index);
        // Connection names are compared within the command's own environment. If two environments
        // each have a Connection1, the other one's is skipped here.
        if (connection.environmentName != command->environmentName)
            continue;
        connectionObject = connection.getDispatch();
        CString name;
        status = readTextProperty(connectionObject.get(), name, u"Name");
        if (SUCCEEDED(status) && name == wanted)
            return readTextProperty(connectionObject.get(), connectionText, u"ConnectionSource");
        // Dropped after a mismatch and after a failed name read alike. When no connection matches,
        // the result is a success with an empty text and a null connectionObject, and that null
        // pointer is what tells the caller.
        connectionObject.reset();
    }
    return status;
}
