#pragma once
// The array arguments of the designer interface's copy and paste of
// several objects, read from what a host passes. Every reader checks the
// variant type (DISP_E_TYPEMISMATCH), the array itself, its element type
// and its number of dimensions (E_INVALIDARG) before it reads an element;
// a row is read from the lower bound of the first dimension to its upper
// bound.
#include "platform/com/Variant.h"

#include <cstdint>
#include <optional>
#include <vector>

class RDReportDefinition;
class RDSection;

// VT_ARRAY | VT_I4, two dimensions: row i's first two columns as (x, y).
[[nodiscard]] HRESULT OffsetPairsFromVariant(const VARIANT& list, std::vector<POINT>& pairs);
// VT_ARRAY | VT_UNKNOWN, one dimension: each element's model section, which
// must be a section of `definition` (E_FAIL otherwise, also for a null
// element).
[[nodiscard]] HRESULT SectionsFromVariant(const VARIANT& list, const RDReportDefinition& definition,
    std::vector<RDSection*>& sections);
// VT_ARRAY | VT_I4, two dimensions: row i's four columns as (left, top,
// right, bottom); a row of four 0x80000000 gives no rectangle.
[[nodiscard]] HRESULT RectanglesFromVariant(const VARIANT& list, std::vector<std::optional<RECT>>& rectangles);
// VT_ARRAY | VT_I4, one dimension: the values in order.
[[nodiscard]] HRESULT IndexesFromVariant(const VARIANT& list, std::vector<int32_t>& indexes);
