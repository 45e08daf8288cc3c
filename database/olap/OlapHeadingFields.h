#pragma once
// The special fields through which the component reports sorts, filters and
// subtotals on headings, and the filter and sort texts of a heading.
#include "engines/olap/IOlapHeadings.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

constexpr const char16_t* OlapHeadingSortsField = u"TW_SDK_HEADING_SORTS_FIELD";
constexpr const char16_t* OlapHeadingFiltersField = u"TW_SDK_HEADING_FILTERS_FIELD";
constexpr const char16_t* OlapSubtotalField = u"NQ_SDK_SUBTOTAL_FIELD";

// The type a special field is made with: 1, 2, 12, or -1 for another name.
LONG OlapFieldType(const CString& name);
// Adds the field unless the view has it; 31789 for failing calls.
[[nodiscard]] uint32_t EnsureOlapField(IOlapView* view, const CString& name);
// The first field named exactly `name`; 0 and no field when none is.
[[nodiscard]] uint32_t FindOlapField(IOlapFields* fields, const CString& name, ComPtr<IOlapField>& field);
// Has the view use its fields; 31789 when it cannot.
[[nodiscard]] uint32_t ApplyOlapFields(IOlapView* view);
// The heading's filters text, empty when it has none; 31789 for failing
// reads.
[[nodiscard]] uint32_t GetHeadingFilterText(IOlapHeading* heading, CString& text);
// The description of the heading's sort, empty when it has none; 31790
// when its value is no sort description, 31789 for other failing reads.
[[nodiscard]] uint32_t GetHeadingSortText(IOlapHeading* heading, CString& text);
