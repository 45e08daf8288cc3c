/*
 * Keeps a private copy of a multiple-column layout in twips and translates between it and the text
 * of the page's edits. Typed text passes through readLength, which only converts, and then through
 * setLength, which stores the twips and raises the modified flag. The counts and the OK rule are
 * worked out from the stored copy at each call.
 */
#include "designer/format/VMultiColumnLayoutPageModel.h"

#include "designer/format/FormatPageValueHelpers.h"
#include "designer/format/TwipsEditExchange.h"
#include "foundation/strings/NumberText.h"
#include "platform/mfc/core/AfxStrings.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

VMultiColumnLayoutPageModel::VMultiColumnLayoutPageModel(const RDMultiColumnInfo& layout, int32_t unit)
    : m_layout(layout), m_unit(unit)
{
}

int32_t VMultiColumnLayoutPageModel::twipsPerUnit() const
{
    return TwipsPerMeasurementUnit(m_unit);
}

CString VMultiColumnLayoutPageModel::formatLength(int32_t twips) const
{
    // The division is done in double so that fractions survive: 2160 twips at 1440 to the inch
    // become 1.5. A null result is shown as an empty text.
    const std::unique_ptr<char16_t[]> text =
        FormatDouble(static_cast<double>(twips) / twipsPerUnit(), 3, true, UserDecimalChar());
    return text ? CString(text.get()) : CString();
}

bool VMultiColumnLayoutPageModel::isAcceptedText(const CString& text)
{
    return IsDigitsWithDecimalSeparator(text) != 0;
}

bool VMultiColumnLayoutPageModel::readLength(const CString& text, int32_t& twips) const
{
    // Both refusals leave `twips` untouched, so a caller can keep its old value.
    if (text.IsEmpty() || !isAcceptedText(text))
        return false;
    std::string ascii;
    for (const char16_t c : std::u16string_view(text.GetString()))
        ascii += c == UserDecimalChar() ? '.' : static_cast<char>(c);
    // Adding 0.5 makes the truncating cast round to the nearest twip: 0.333 inch is 479.52 twips,
    // plus 0.5 is 480.02, stored as 480.
    const double value = std::strtod(ascii.c_str(), nullptr) * twipsPerUnit() + 0.5;
    // The bound keeps the cast to int32_t defined, even when strtod returns infinity for a very
    // long row of digits. The negated form would refuse NaN as well.
    if (!(value < 2147483647.0))
        return false;
    twips = static_cast<int32_t>(value);
    return true;
}

int32_t VMultiColumnLayoutPageModel::getLength(int editId) const
{
    switch (editId) {
    case WidthEdit:
        return m_layout.detailWidth;
    case HeightEdit:
        return m_layout.detailHeight;
    case HorizontalGapEdit:
        return m_layout.horizontalGap;
    case VerticalGapEdit:
        return m_layout.verticalGap;
    default:
        return 0;
    }
}

void VMultiColumnLayoutPageModel::setLength(int editId, int32_t twips)
{
    switch (editId) {
    case WidthEdit:
        m_layout.detailWidth = twips;
        break;
    case HeightEdit:
        m_layout.detailHeight = twips;
        break;
    case HorizontalGapEdit:
        m_layout.horizontalGap = twips;
        break;
    case VerticalGapEdit:
        m_layout.verticalGap = twips;
        break;
    default:
        // An unknown id returns before the modified flag is raised.
        return;
    }
    m_modified = true;
}

void VMultiColumnLayoutPageModel::setPrintingDirection(int32_t direction)
{
    m_layout.printingDirection = direction;
    m_modified = true;
}

void VMultiColumnLayoutPageModel::setFormatGroups(bool on)
{
    m_layout.formatGroupsWithMultipleColumns = on ? 1 : 0;
    m_modified = true;
}

std::array<uint32_t, 2> VMultiColumnLayoutPageModel::countDetails(const SIZE& page,
    const std::array<int32_t, 4>& margins) const
{
    return {static_cast<uint32_t>(CountDetailsAcross(page.cx, margins, m_layout)),
        static_cast<uint32_t>(CountDetailsDown(page.cy, 0, margins, m_layout))};
}

bool VMultiColumnLayoutPageModel::isOkAllowed(bool multipleColumns, bool fixedColumns) const
{
    return !(multipleColumns && fixedColumns && (m_layout.detailWidth < 1 || m_layout.detailHeight <= 0));
}

bool VMultiColumnLayoutPageModel::isWidthInRange() const
{
    // For inches the upper limit is 9999 × 1440 = 14,398,560 twips, itself included.
    return m_layout.detailWidth >= 0
        && static_cast<int64_t>(m_layout.detailWidth) <= int64_t{LargestWidth} * twipsPerUnit();
}
