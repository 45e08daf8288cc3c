#pragma once
// The one list of the connection keys a saved connection may hold, which
// are also the only logon properties that are public. A report is outside
// input: the connections of its saved session may name only these keys,
// and whatever a connection holds under any other name is secret: never
// saved, never part of a connection text, cleared at log-off. Names are
// compared ignoring ASCII case.
//
// "Driver" is on the list only as the name of a driver registered with the
// ODBC driver manager; a value that names a file (a path, or a library's
// ".so" or ".dll" name) is refused, as the driver manager would load it.
// Among the keys the list leaves out are FILEDSN (a file DSN names a driver
// library of its own) and SAVEFILE (the driver manager writes that file).
//
// A value is secret too when it holds a NAME=VALUE pair whose name is not
// on the list (a password inside another value, "Options={x;PWD=…}"); the
// engine's stored query, the text of a query file, is no such value.
#include "platform/base/HResult.h"

#include <string>

// Whether `name` is on the list.
bool IsPublicConnectionKey(const std::u16string& name);

// Whether `value` can be the name of a registered ODBC driver and names no
// file: false when it is empty, holds "/", "\", ":" or a control character,
// starts with "." or "~", or ends in ".so" or ".dll" or holds ".so.".
bool IsDriverNameText(const std::u16string& value);

// Whether `name` with `value` would have the ODBC driver manager load a
// library or read or write a file: FILEDSN, SAVEFILE, and a Driver whose
// value is neither empty nor a driver name (IsDriverNameText). No connection may give the
// driver manager these, whoever typed them.
bool NamesDriverManagerFile(const std::u16string& name, const std::u16string& value);

// Whether a logon property `name` holding `value` is secret.
bool IsSecretConnectionProperty(const std::u16string& name, const std::u16string& value);

// S_OK when a saved connection may hold `name` with `value`; otherwise
// E_INVALIDARG, with `failure` naming the key it may not hold (the key
// itself, or one inside its value).
[[nodiscard]] HRESULT CheckSavedConnectionKey(const std::u16string& name, const std::u16string& value,
    std::u16string& failure);
