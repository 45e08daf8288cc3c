/*
 * Holds the margins dialog's values and keeps its two switches consistent with them; an unset
 * margin is replaced by its default for showing, and getMargins() turns the set back into unset
 * ones while the defaults are in use.
 */
#include "designer/format/PageMarginValues.h"

#include <algorithm>

PageMarginValues::PageMarginValues(bool adjustAutomatically, const std::array<int32_t, 4>& current,
    const std::array<int32_t, 4>& defaults, int32_t pageWidth, int32_t pageHeight)
    : m_useDefaultMargins(std::all_of(current.begin(), current.end(), [](int32_t m) { return m == NotSet; })),
      m_adjustAutomatically(adjustAutomatically),
      m_margins(defaults),
      m_defaults(defaults),
      m_pageWidth(pageWidth),
      m_pageHeight(pageHeight)
{
    for (size_t side = 0; side < current.size(); ++side)
        if (current[side] != NotSet)
            m_margins[side] = current[side];
    if (m_useDefaultMargins)
        m_adjustAutomatically = false;
}

int32_t PageMarginValues::maximum(Side side) const
{
    // A page smaller than LeastPrintable gives 0, not a negative extent. With a width of 12240
    // Left may reach 12060, and with Left at 1440 Right may reach 10620.
    const int32_t width = m_pageWidth - std::min(m_pageWidth, LeastPrintable);
    const int32_t height = m_pageHeight - std::min(m_pageHeight, LeastPrintable);
    switch (side) {
    case Left:
        return width;
    case Right:
        return width - m_margins[Left];
    case Top:
        return height;
    case Bottom:
        return height - m_margins[Top];
    }
    return 0;
}

void PageMarginValues::setUseDefaultMargins(bool on)
{
    m_useDefaultMargins = on;
    if (!on)
        return;
    m_adjustAutomatically = false;
    m_margins = m_defaults;
}

std::array<int32_t, 4> PageMarginValues::getMargins() const
{
    if (m_useDefaultMargins)
        return {NotSet, NotSet, NotSet, NotSet};
    return m_margins;
}

bool PageMarginValues::marginTextChanged()
{
    if (refreshing())
        return false;
    // Only the switch changes; the typed value itself arrives through setMargin().
    m_useDefaultMargins = false;
    return true;
}
