#pragma once
// The walk of a host's data environment designers, reached only through
// late-bound automation: the designer collection's entries of the kind
// "DEDesigner.DataEnvironment", each designer's commands and connections,
// and the connection a command names within its own data environment.
#include "database/devenv/DBDevelopmentEnvironment.h"

// What a data environment designer answers besides IDispatch.
constexpr IID IID_IDataEnvironmentDesigner = {
    0xB257B8C1, 0x84F6, 0x11D0, {0xB3, 0xB0, 0x00, 0xA0, 0xC9, 0x05, 0x5D, 0x8E}};

// The property `name` of `object` as text (another type changed to text);
// S_FALSE for no object, else the object's failure.
HRESULT readTextProperty(IDispatch* object, CString& text, const char16_t* name);
// The object property `name`; E_NOINTERFACE when the value is no object.
HRESULT readObjectProperty(IDispatch* object, const char16_t* name, ComPtr<IDispatch>& value);
// The number property `name` (changed to a 32-bit number).
HRESULT readNumberProperty(IDispatch* object, const char16_t* name, LONG& value);
// "Item" of a collection at the 1-based `index`, invoked as a method on a
// designer collection and as a property get on the others.
HRESULT readItem(IDispatch* collection, LONG index, bool asMethod, ComPtr<IDispatch>& item);

// Appends each data environment of the designer collection to
// `environments` (under its entry's "Name"), and its commands and
// connections, under that name, to the other two lists. A failing read
// ends the walk with its code; what was appended stays.
HRESULT collectDataEnvironments(IDispatch* designers, CDEIDispatchList& commands, CDEIDispatchList& connections,
    CDEIDispatchList& environments);
// The command's object into `commandObject`, and the connection of its
// data environment whose "Name" is the command's "ConnectionName" into
// `connectionObject`, its "ConnectionSource" into `connectionText`
// (connections of other data environments are passed over). S_FALSE for
// no command; else the code of the last read. No match leaves
// `connectionObject` empty.
HRESULT findCommandConnection(const CDEIDispatch* command, const CDEIDispatchList& connections,
    CString& connectionText, ComPtr<IDispatch>& commandObject, ComPtr<IDispatch>& connectionObject);
