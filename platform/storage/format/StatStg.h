#pragma once
// Filling STATSTG records: the name is copied into memory the receiver
// frees with CoTaskMemFree.
#include "platform/storage/interfaces/StorageTypes.h"

#include <string>

namespace cfb {

struct Element;

// A copy of `name` for pwcsName; null when memory runs out.
LPOLESTR CopyStatName(const std::u16string& name);
// Describes an element; the name is left out with STATFLAG_NONAME.
// E_OUTOFMEMORY when the name cannot be copied.
[[nodiscard]] HRESULT DescribeElement(const Element& element, DWORD statFlag, DWORD mode, STATSTG& stat);

} // namespace cfb
