#pragma once
// The report's table made from a command of a data environment that a
// running development environment holds, read through its automation
// objects by property name: the command's "Name", "ConnectionName" and
// "ShapeText", its connection's "Name" and "ConnectionSource". No
// development environment runs on this platform, so the host's objects
// cannot be listed (EnumerateDataEnvironmentObjects); the walk over listed
// objects is the same whoever lists them.
#include "database/designimport/DesignerConnection.h"
#include "database/devenv/DBDevelopmentEnvironment.h"
#include "platform/com/IDispatch.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class DBDataInterface;

// The commands and connections of the host's data environments, each with
// the name of the designer it belongs to.
struct DataEnvironmentObjects {
    CDEIDispatchList commands;
    std::vector<CString> commandDesigners;
    CDEIDispatchList connections;
    std::vector<CString> connectionDesigners;
};

// E_NOTIMPL: there is no development environment to list them from.
HRESULT EnumerateDataEnvironmentObjects(IDispatch* host, DataEnvironmentObjects& objects);

// The property `name` of `object` into `value` (cleared first), changed to
// `wanted` when that is not VT_EMPTY and differs; E_POINTER without an
// object, name or value; else the first failing HRESULT.
HRESULT GetDispatchPropertyAs(IDispatch* object, const char16_t* name, VARTYPE wanted, VARIANT* value);

// Appends to `connectionString` the "ConnectionSource" of the connection of
// `designer` whose "Name" is the command's "ConnectionName"; S_FALSE
// without a command, else the last HRESULT (a connection not found leaves
// the string as it was).
HRESULT GetCommandConnection(IDispatch* command, const CString& designer, const DataEnvironmentObjects& objects,
    CString& connectionString);

// The command `commandName` of the designer `designerName` (both exact)
// made the report's table (CreateDesignerConnection) under the alias
// designer, "_", command. E_INVALIDARG when no command is taken; a failing
// property read's HRESULT; E_FAIL when the table cannot be made (the
// outcome says why).
HRESULT ConnectFromDataEnvironmentObjects(DBDataInterface& data, const DataEnvironmentObjects& objects,
    const CString& designerName, const CString& commandName, const CString& designFolder,
    DesignerTableOutcome& outcome);
// The same over the host's objects; E_INVALIDARG without a host or a data
// interface.
HRESULT ConnectFromDataEnvironment(DBDataInterface* data, IDispatch* host, const CString& designerName,
    const CString& commandName, const CString& designFolder, DesignerTableOutcome& outcome);
