/*
 * Translates between the flag numbers a link carries and radio positions, by place in the header's
 * arrays. Number and position change together in choose, so a number without a radio stays until a
 * valid choice replaces it.
 */
#include "engines/linkingcontrol/VLELinkOptions.h"

#include <algorithm>

namespace {

template <size_t Size>
int positionOf(const std::array<int32_t, Size>& values, int32_t value)
{
    // Join type 4 is at place 2 and gives 2; 3 is not in the list and gives -1.
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

template <size_t Size>
bool choose(const std::array<int32_t, Size>& values, int choice, int& position, int32_t& value)
{
    if (choice < 0 || choice >= static_cast<int>(Size))
        return false;
    position = choice;
    value = values[static_cast<size_t>(choice)];
    return true;
}

} // namespace

VLELinkOptions::VLELinkOptions(int32_t joinType, int32_t comparison)
    : m_joinType(joinType), m_comparison(comparison), m_joinChoice(positionOf(JoinTypes, joinType)),
      m_comparisonChoice(positionOf(Comparisons, comparison))
{
}

void VLELinkOptions::chooseJoin(int choice)
{
    (void)choose(JoinTypes, choice, m_joinChoice, m_joinType);
}

void VLELinkOptions::chooseComparison(int choice)
{
    (void)choose(Comparisons, choice, m_comparisonChoice, m_comparison);
}
