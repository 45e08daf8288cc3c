#pragma once
// The specified groups of a grouping in specified order as automation
// hands them out and takes them: a two-dimensional array whose first index
// picks the name (0) or the condition formula text (1) and whose second
// index picks the group. Cross-tab groupings and chart conditions share it.
#include "platform/com/Variant.h"

#include <memory>

class RDGroupOptions;
class RDValueRangeList;

// The groups of `options` as a 2 by n array of BSTR (VT_ARRAY | VT_BSTR,
// 2 by 0 without groups) into `groups`; E_OUTOFMEMORY when it cannot be
// made.
HRESULT SpecifiedGroupsToVariant(const RDGroupOptions& options, VARIANT* groups);

// The new list an array of strings or of variants (also a variant by
// reference holding one) gives: exactly two dimensions with at least two
// elements in the first and one in the second; a group with an empty
// formula text is skipped; each element is empty or a string. The new list
// keeps `old`'s choice for records outside every group. E_INVALIDARG for
// any other argument, E_OUTOFMEMORY when memory runs out.
HRESULT SpecifiedGroupsFromVariant(const VARIANT* groups, const RDValueRangeList* old,
    std::unique_ptr<RDValueRangeList>& list);
