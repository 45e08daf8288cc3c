#pragma once
// The connection text handed to the ODBC driver manager, made from a
// connection's logon properties: "NAME=VALUE;" for each, a value in braces
// (with "}" doubled) when it holds ";", "{", "}" or "=" or starts or ends
// with a space, so that no value can add a pair of its own. A name is never
// braced: one that could change the text is refused.
#include "platform/base/HResult.h"

#include <string>
#include <utility>
#include <vector>

using OdbcPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// E_INVALIDARG (with the reason in `failure`) for an empty name, a name
// holding one of "[]{}(),;?*=!@", a space at either end or a terminator,
// and a value holding a terminator. Pairs with an empty value are left out.
HRESULT BuildOdbcConnectionText(const OdbcPairs& pairs, std::u16string& text, std::u16string& failure);
