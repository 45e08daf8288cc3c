/*
 * Keeps the texts and their original indexes in two parallel vectors and changes them only by
 * swapping neighbours in both, so they stay in step.
 */
#include "engines/linkingcontrol/VLEOrderLinks.h"

#include <numeric>
#include <utility>

VLEOrderLinks::VLEOrderLinks(std::vector<std::u16string> texts) : m_texts(std::move(texts)), m_order(m_texts.size())
{
    std::iota(m_order.begin(), m_order.end(), 0);
}

void VLEOrderLinks::select(int32_t place)
{
    m_selected = place >= 0 && place < static_cast<int32_t>(m_texts.size()) ? place : -1;
}

bool VLEOrderLinks::moveUp()
{
    return canMoveUp() && swapWith(m_selected - 1);
}

bool VLEOrderLinks::moveDown()
{
    return canMoveDown() && swapWith(m_selected + 1);
}

// With C selected in A, B, C, moveUp gives A, C, B and the order 0, 2, 1.
bool VLEOrderLinks::swapWith(int32_t place)
{
    std::swap(m_texts[static_cast<size_t>(m_selected)], m_texts[static_cast<size_t>(place)]);
    std::swap(m_order[static_cast<size_t>(m_selected)], m_order[static_cast<size_t>(place)]);
    m_selected = place;
    return true;
}
