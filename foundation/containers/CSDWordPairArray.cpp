#include "foundation/containers/CSDWordPairArray.h"

#include "platform/mfc/core/CException.h"

#include <limits>

namespace {

// The value index of the first value of a pair; a pair index whose values
// cannot exist is out of range.
int32_t firstValueOf(int32_t pairIndex)
{
    if (pairIndex < 0 || pairIndex > std::numeric_limits<int32_t>::max() / 2)
        AfxThrowInvalidArgException();
    return pairIndex * 2;
}

} // namespace

CSDWordPairArray& CSDWordPairArray::operator=(const CSDWordPairArray& other)
{
    m_values.copy(other.m_values);
    return *this;
}

void CSDWordPairArray::getAt(int32_t pairIndex, DWORD& first, DWORD& second) const
{
    int32_t index = firstValueOf(pairIndex);
    // The second value is checked first so that a half pair is never read.
    second = m_values.getAt(index + 1);
    first = m_values.getAt(index);
}

void CSDWordPairArray::setPairAt(int32_t pairIndex, DWORD first, DWORD second)
{
    int32_t index = firstValueOf(pairIndex);
    DWORD& secondValue = m_values.elementAt(index + 1);
    m_values.elementAt(index) = first;
    secondValue = second;
}

bool CSDWordPairArray::addPair(DWORD first, DWORD second)
{
    return m_values.add(first) && m_values.add(second);
}

bool CSDWordPairArray::insertPairAt(int32_t pairIndex, DWORD first, DWORD second)
{
    if (pairIndex < 0 || pairIndex >= getSize())
        return addPair(first, second);
    int32_t index = pairIndex * 2;
    return m_values.insertAt(first, index) && m_values.insertAt(second, index + 1);
}

void CSDWordPairArray::removeAt(int32_t pairIndex)
{
    int32_t index = firstValueOf(pairIndex);
    m_values.removeAt(index + 1);
    m_values.removeAt(index);
}

bool CSDWordPairArray::setSize(int32_t pairs, int32_t growBy)
{
    if (pairs < 0 || pairs > std::numeric_limits<int32_t>::max() / 2)
        return false;
    return m_values.setSize(pairs * 2, growBy);
}
