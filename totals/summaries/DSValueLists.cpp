/*
 * Keeps values in sorted arrays under two kinds of ownership: distinct values are held by use
 * count, while counted values are owned outright and each holds one use of its value. The
 * isLessThan overrides set the order that sorted insertion and lookup rely on, so they must agree
 * with isEqual. A frequency list is a temporary second ordering over a counted list's elements. It
 * points into that list, which must stay alive and unchanged while the frequency list is read.
 */
#include "totals/summaries/DSValueLists.h"

#include <new>

DSCountedValue::DSCountedValue(DSDistinctValue* value, uint32_t count) : m_value(value), m_count(count)
{
    m_value->addRef();
}

DSCountedValue::~DSCountedValue()
{
    m_value->release();
}

BOOL DSCountedValue::isEqual(const CSObject* other) const
{
    const auto* counted = dynamic_cast<const DSCountedValue*>(other);
    return counted && m_value->isEqual(counted->m_value);
}

// Null when memory is short; otherwise the clone holds its own use of the shared value,
// independent of this element's lifetime.
DSCountedValue* DSAscendingSortCountedValue::cloneWith(uint32_t count) const
{
    return new (std::nothrow) DSAscendingSortCountedValue(getValue(), count);
}

bool DSAscendingSortCountedValue::isLessThan(const CSSortableObject* other) const
{
    const auto* counted = dynamic_cast<const DSCountedValue*>(other);
    return counted && getValue()->isLessThan(counted->getValue());
}

DSCountedValue* DSDescendingSortCountedValue::cloneWith(uint32_t count) const
{
    return new (std::nothrow) DSDescendingSortCountedValue(getValue(), count);
}

bool DSDescendingSortCountedValue::isLessThan(const CSSortableObject* other) const
{
    const auto* counted = dynamic_cast<const DSCountedValue*>(other);
    // Equal values must be excluded as well: the plain negation would make two equal values each
    // less than the other.
    return counted && !getValue()->isLessThan(counted->getValue()) && !getValue()->isEqual(counted->getValue());
}

BOOL DSFrequencySortedValue::isEqual(const CSObject* other) const
{
    const auto* sorted = dynamic_cast<const DSFrequencySortedValue*>(other);
    return sorted && sorted->m_value->getCount() == m_value->getCount() && m_value->isEqual(sorted->m_value);
}

bool DSFrequencySortedValue::isLessThan(const CSSortableObject* other) const
{
    const auto* sorted = dynamic_cast<const DSFrequencySortedValue*>(other);
    if (!sorted)
        return false;
    if (m_value->getCount() != sorted->m_value->getCount())
        return m_value->getCount() > sorted->m_value->getCount();
    // On equal counts the order follows the source list's class, so ties come smallest first from
    // an ascending list and largest first from a descending one.
    return m_value->isLessThan(sorted->m_value);
}

DSDistinctValueList::~DSDistinctValueList()
{
    releaseAll();
}

bool DSDistinctValueList::assign(const DSDistinctValueList& other)
{
    // Releasing first would empty the source when a list is assigned to itself.
    if (&other == this)
        return true;
    releaseAll();
    for (int32_t i = 0; i < other.getSize(); ++i) {
        DSDistinctValue* value = other.getAt(i);
        // Already in order: each goes at the end.
        if (!m_values.insertAt(value, m_values.getSize())) {
            releaseAll();
            return false;
        }
        // The use is taken only after the insertion succeeded, so the cleanup above releases just
        // the uses this list holds.
        value->addRef();
    }
    return true;
}

DSDistinctValue* DSDistinctValueList::find(const DSDistinctValue& value, int32_t& index) const
{
    return static_cast<DSDistinctValue*>(m_values.findEqual(&value, index));
}

int32_t DSDistinctValueList::insert(DSDistinctValue* value)
{
    int32_t index = 0;
    if (find(*value, index))
        return 0;
    if (!m_values.insertSorted(value, false))
        return -1;
    value->addRef();
    return 1;
}

void DSDistinctValueList::releaseAll()
{
    for (int32_t i = m_values.getSize() - 1; i >= 0; --i) {
        if (auto* value = static_cast<DSDistinctValue*>(m_values.removeAt(i)))
            value->release();
    }
}

void DSUseCountedDistinctValueList::release()
{
    // A list that no one has taken a use of is deleted by its first release, and the counter never
    // drops below zero.
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

DSCountedValueListBase::~DSCountedValueListBase()
{
    clear();
}

uint64_t DSCountedValueListBase::getTotalCount() const
{
    uint64_t total = 0;
    for (int32_t i = 0; i < getSize(); ++i)
        total += getAt(i)->getCount();
    return total;
}

// Takes over the value in every outcome, so the caller must not touch the pointer afterwards.
bool DSCountedValueListBase::add(DSCountedValue* value)
{
    int32_t index = 0;
    if (auto* found = static_cast<DSCountedValue*>(m_values.findEqual(value, index))) {
        found->addCount(value->getCount());
        delete value;
        return true;
    }
    if (m_values.insertSorted(value, false))
        return true;
    delete value;
    return false;
}

// Counts 2, 3, 4 with a limit of 4 run to 2, then 5, so the third element goes. A total below the
// limit deletes nothing, and 0 still keeps the first element.
void DSCountedValueListBase::trimAfterCount(uint32_t count)
{
    uint64_t running = 0;
    for (int32_t i = 0; i < getSize(); ++i) {
        running += getAt(i)->getCount();
        if (running >= count) {
            for (int32_t last = getSize() - 1; last > i; --last)
                m_values.deleteAt(last);
            return;
        }
    }
}

DSCountedValue* DSCountedValueListBase::elementReachingCount(uint32_t count) const
{
    if (count == 0)
        return nullptr;
    // 64 bits keep the sum of 32-bit counts from wrapping. With counts 2, 3, 4, asking for 5 gives
    // the second element, 6 the third and 10 null.
    uint64_t running = 0;
    for (int32_t i = 0; i < getSize(); ++i) {
        running += getAt(i)->getCount();
        if (running >= count)
            return getAt(i);
    }
    return nullptr;
}

void DSCountedValueListBase::clear()
{
    m_values.removeAll();
}

void DSCountedValueList::release()
{
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

DSFrequencySortedValueList::~DSFrequencySortedValueList()
{
    m_values.removeAll();
}

bool DSFrequencySortedValueList::build(const DSCountedValueListBase& list, uint32_t limit)
{
    m_values.removeAll();
    for (int32_t i = 0; i < list.getSize(); ++i) {
        // The probe lives on the stack and only finds the position, so an element that ranks too
        // low costs no allocation.
        DSFrequencySortedValue probe(list.getAt(i));
        int32_t index = 0;
        (void)m_values.findEqual(&probe, index);
        // Only an element that would stand among the first `limit` is kept.
        if (static_cast<uint32_t>(index) >= limit)
            continue;
        auto* sorted = new (std::nothrow) DSFrequencySortedValue(list.getAt(i));
        if (!sorted || !m_values.insertSorted(sorted, false)) {
            delete sorted;
            return false;
        }
        // With limit 2 and counts 4, 1, 6, 2, the third element goes in front and pushes out the
        // one with count 1; the fourth would stand at index 2 and is skipped.
        while (static_cast<uint32_t>(m_values.getSize()) > limit)
            m_values.deleteAt(m_values.getSize() - 1);
    }
    return true;
}

DSCountedValue* DSFrequencySortedValueList::getAt(int32_t index) const
{
    auto* sorted = static_cast<DSFrequencySortedValue*>(m_values.getAt(index));
    return sorted ? sorted->getCountedValue() : nullptr;
}
