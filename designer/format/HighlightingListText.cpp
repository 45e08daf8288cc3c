/*
 * Builds the one-line text of a condition from its subject name, operator code and the display
 * texts of up to two values, putting a range's values in ascending order first. Only the text is
 * arranged; the condition itself stays as it is.
 */
#include "designer/format/HighlightingListText.h"

#include "fields/objects/HighlightingItem.h"
#include "fields/objects/HighlightingValue.h"

namespace {

constexpr UINT highlightingOrText = 17367;

} // namespace

CString HighlightingListText(const HighlightingItem& item)
{
    const CString name = item.getSubjectName();
    const HighlightingValue* first = item.getFirstValue();
    const HighlightingValue* second = item.getSecondValue();
    CString low = first ? first->getDisplayText() : CString();
    CString high = second ? second->getDisplayText() : CString();
    const bool range = item.operatorCode == 6 || item.operatorCode == 7;
    // Values 10 and 5 under operator 6 thus read 5 <= N <= 10. Values of different types are not
    // compared and keep their stored order.
    if (range && first && second && first->getValueType() == second->getValueType() && !first->isLessThan(*second)
        && !first->isEqual(*second))
        std::swap(low, high);
    switch (item.operatorCode) {
    case 0:
        return name + u" = " + low;
    case 1:
        return name + u" <> " + low;
    case 2:
        return name + u" < " + low;
    case 3:
        return name + u" <= " + low;
    case 4:
        return name + u" > " + low;
    case 5:
        return name + u" >= " + low;
    case 6:
        return low + u" <= " + name + u" <= " + high;
    case 7: {
        CString orText;
        orText.LoadString(highlightingOrText);
        return name + u" < " + low + u" " + orText + u" " + name + u" > " + high;
    }
    // An operator code outside 0 to 7 leaves just the subject name.
    default:
        return name;
    }
}
