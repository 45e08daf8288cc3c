/*
 * Words the two losses a value grid's chart can suffer during a load, a surplus group and an
 * unresolved stored object, and shows each through MessageBoxW with one shared caption and no
 * owner window.
 */
#include "analysis/valuegrid/ValueGridWarnings.h"

#include "platform/user/MessageBox.h"

#include <string>

namespace ValueGridWarnings {
namespace {

constexpr const char16_t* Caption = u"Lumora Reports";

void warn(const CString& text)
{
    MessageBoxW(nullptr, text.GetString(), Caption, MB_OK | MB_ICONEXCLAMATION);
}

CString number(int32_t value)
{
    // std::to_string gives only ASCII digits and a minus sign, so widening char by char to UTF-16
    // is exact: -1 becomes u"-1".
    const std::string digits = std::to_string(value);
    return CString(std::u16string(digits.begin(), digits.end()));
}

} // namespace

void groupLeftOut(const CString& fieldName)
{
    warn(u"A chart keeps at most two groups: its group on " + (fieldName.IsEmpty() ? CString(u"(no field)") : fieldName)
        + u" is left out.");
}

void objectNotFound(const CString& objectKind, int32_t storedIndex)
{
    warn(u"A chart refers to " + objectKind + u" number " + number(storedIndex)
        + u", which the report does not hold: the chart is shown without its data.");
}

} // namespace ValueGridWarnings
