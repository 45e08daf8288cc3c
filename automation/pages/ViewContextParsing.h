#pragma once
// The texts by which a report viewer names the view it shows: a view
// context (a group path written as decimal group numbers joined by "-",
// "0-3-1") and a subreport context (fields joined by ":": any text, the
// subreport's name, optionally the containing group path, the containing
// page number and the drill point "x-y"). Both come from outside the
// process; neither reader ever fails on malformed text beyond the cases
// named below, and both refuse a text longer than MaxViewContextLength
// before reading it.
//
// Separators run together: "2--5" is two pieces, a leading or trailing
// separator makes no piece. Every piece or field read as a number is
// decimal: leading white space, one optional sign, digits up to the first
// other character; no digits read as 0 and a value beyond the signed 32-bit
// range as the nearest limit. A "-" always separates, so a group number is
// never negative.
#include "automation/pages/CMPageLocator.h"
#include "platform/com/Bstr.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The longest view or subreport context read, in characters; a longer one
// is E_INVALIDARG. A real group path has at most 25 levels.
inline constexpr size_t MaxViewContextLength = 4096;

// Appends the group numbers of `path` to `groupPath` (which keeps what it
// held). Null or empty: nothing, S_OK. E_INVALIDARG for a text past
// MaxViewContextLength and E_OUTOFMEMORY when the list cannot grow; on both
// `groupPath` is unchanged.
HRESULT ParseGroupPathString(BSTR path, std::vector<uint32_t>& groupPath);

// Fills `locator` from a subreport context. Null or empty: nothing is set,
// S_OK. Fields 1 to 4 must exist; field 2 is the report name; with five or
// more fields field 3 is the containing group path, then the containing
// page number and the drill point; with four the containing group path is
// empty. The point needs both an x and a y part. E_INVALIDARG when a field
// or a part is missing or the text is too long (the locator may then hold
// the fields read before), E_OUTOFMEMORY when memory runs out. A negative
// page number is read as 0: the view was not opened from a page.
HRESULT ParseSubreportContext(CMPageLocator& locator, BSTR context);

// The locator of a viewer request: the group path from `viewContext`, then
// (when given) the fields of `subreportContext`, in a new locator. The
// first failure is returned.
HRESULT MakeViewerLocator(BSTR viewContext, BSTR subreportContext, CMPageLocator& locator);

// The decimal value at the start of `piece`, as described above.
int32_t ReadDecimalPiece(std::u16string_view piece);
