#pragma once
// Reading a stored OLAP connection text with the component's own parser,
// telling its server type, making sure the component is there, and applying
// an opened cube's parameters.
#include "engines/olap/IOlapComponent.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Splits the stored (enciphered) text. 31794 when the parser cannot be made
// or refuses the text; a missing "CUBE" or "DATASOURCE" gives the look-up's
// 31779 (the cube is then already set when only the data source is
// missing). The server is the first of "SERVER", "OCASERVER", "ASHOST",
// "DATABASE" present, else empty; the user is empty without "USER". A
// missing user or server leaves 31779 on the error chain all the same.
[[nodiscard]] uint32_t ParseOlapConnectionString(const CString& stored, CString& dataSource, CString& server,
    CString& cube, CString& user);
// The value of `key` (any case): 31779 for an absent key, 31794 when its
// value cannot be read.
[[nodiscard]] uint32_t GetOlapConnectionPart(IOlapConnectionParser* parser, const CString& key, CString& value);
// The text between the stored text's first two ":" once deciphered; empty
// with fewer than two.
void GetOlapConnectionServerType(const CString& stored, CString& type);
// 0 when a query view of the component can be made; else 31794, nothing
// installed and nobody asked (IsOlapComponentInstalled tells a host why).
[[nodiscard]] uint32_t EnsureOlapComponentInstalled();
// Writes every parameter of the just opened cube back with its current
// value, skipping those of type 11: 31776 when no view can be made, the
// attach's status, 31799 or 31777 for failing reads. A value set of one
// empty text element is refused with 31799 and the detail of 46715.
[[nodiscard]] uint32_t LoadOlapCubeParameters(IUnknown* cube);
