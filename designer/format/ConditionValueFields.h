#pragma once
// The value fields and the condition list rows the highlighting expert and
// the chart colour dialog share: each value is typed in an edit or, when
// the subject's values were browsed, picked from a drop-down list over it.
#include "designer/format/FieldValueBrowseRequest.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

namespace conditionvaluefields {

constexpr int FirstValueEdit = 17360;
constexpr int SecondValueEdit = 17359;
constexpr int FirstValueList = 17458;
constexpr int SecondValueList = 17459;

} // namespace conditionvaluefields

// The first or second value field shown: the list when values are listed.
int ConditionValueField(bool lists, bool second);
// Shows the fields of one value or of a range (`range`), the lists when
// `lists`; both lists are filled again with `values` when `browseCount`
// differs from `listedBrowse`, which then takes it.
void ShowConditionValueFields(HWND dialog, bool lists, bool range, uint32_t browseCount,
    const std::vector<BrowsedFieldValue>& values, uint32_t& listedBrowse);
// The list box row `row` shows `text` again, and is selected.
void ReplaceSelectedListRow(HWND list, int32_t row, const CString& text);
