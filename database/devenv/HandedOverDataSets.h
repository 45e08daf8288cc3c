#pragma once
// The data-set list a host hands over when it starts the report expert: one
// process-wide VARIANT holding a two-dimensional SAFEARRAY, one row per data
// set (column 0 its name as a BSTR, column 1 the object as VT_UNKNOWN or
// VT_DISPATCH). The explorer reads a copy of it, and turns it into names and
// keys of the data-set handle table.
#include "platform/base/HResult.h"
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The most rows one list is read for; more is refused as E_INVALIDARG.
constexpr int64_t MaximumHandedOverDataSets = 4096;

// Keeps a copy of `dataSets` (null or VT_EMPTY clears the slot). The data
// sets of the list it replaces leave the handle table, so their keys are
// stale from then on.
HRESULT SetHandedOverDataSets(const VARIANT* dataSets);
// A copy of the slot into `copy` (VT_EMPTY when nothing was handed over).
HRESULT CopyHandedOverDataSets(VARIANT* copy);

// The entries of a handed-over list: 0 for VT_EMPTY, VT_NULL and VT_ERROR
// (no entries) and on success; E_INVALIDARG for anything other than a
// two-dimensional array of at least two columns (or with too many rows);
// E_OUTOFMEMORY. The first two columns of each row are read; a row whose
// name is not a non-null BSTR or whose object is neither VT_UNKNOWN nor
// VT_DISPATCH (non-null) is skipped. Each object is entered into the
// data-set handle table, and its key given.
HRESULT parseDataSetArray(const VARIANT& variant, std::vector<CString>& names, std::vector<CString>& keys);

// The host project's own data sets (`dataSets`) or objects: none here, as
// no development environment hosts this system; false.
bool GetProjectDataSources(std::vector<CString>& names, std::vector<CString>& keys, bool dataSets);
