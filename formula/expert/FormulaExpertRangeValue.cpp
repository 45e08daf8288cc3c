/*
 * Implements the two composite values, ranges and arrays, on top of the scalar ones. A range
 * brings its bounds and bound byte into one consistent form on construction, and its texts,
 * comparison and copy rely on that. An array owns its elements and builds its texts by asking them
 * in order. Both produce display text and formula text, the latter in the default or the Basic
 * syntax.
 */
#include "formula/expert/FormulaExpertRangeValue.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(FormulaExpertRangeValue, FormulaExpertValue)
IMPLEMENT_DYNAMIC(FormulaExpertArrayValue, FormulaExpertValue)

namespace {

using namespace FormulaExpertBound;

CString displayOf(const FormulaExpertValue& value)
{
    CString text;
    value.getDisplayText(text);
    return text;
}

CString formulaOf(const FormulaExpertValue& value, uint32_t syntax)
{
    CString text;
    value.getFormulaText(text, syntax);
    return text;
}

// A null source is an open bound, not a failure; `failed` tells the two apart. It is never cleared
// here, so one flag can cover several copies.
std::unique_ptr<FormulaExpertValue> cloneOf(const FormulaExpertValue* value, bool& failed)
{
    if (!value)
        return nullptr;
    std::unique_ptr<FormulaExpertValue> copy(value->clone());
    failed = failed || !copy;
    return copy;
}

// Two missing bounds are equal; a missing one never equals a present one.
bool equalValues(const FormulaExpertValue* a, const FormulaExpertValue* b)
{
    return a == b || (a && b && a->isEqual(b));
}

} // namespace

FormulaExpertRangeValue::FormulaExpertRangeValue(std::unique_ptr<FormulaExpertValue> lower,
    std::unique_ptr<FormulaExpertValue> upper, uint8_t boundByte, bool caseSensitive)
    : m_lower(std::move(lower)), m_upper(std::move(upper)), m_boundByte(boundByte)
{
    // The byte wins over a value that was passed: a bound marked as open is dropped.
    if (m_boundByte & NoLower)
        m_lower.reset();
    if (m_boundByte & NoUpper)
        m_upper.reset();
    // The reverse case: a missing value marks its side as open and clears the included flag. From
    // here on a null bound and its open flag always go together.
    if (!m_lower)
        m_boundByte = static_cast<uint8_t>((m_boundByte | NoLower) & ~LowerIncluded);
    if (!m_upper)
        m_boundByte = static_cast<uint8_t>((m_boundByte | NoUpper) & ~UpperIncluded);
    // Comes last because ordering needs the final bounds and flags.
    orderBounds(caseSensitive);
}

FormulaExpertValue* FormulaExpertRangeValue::clone() const
{
    bool failed = false;
    std::unique_ptr<FormulaExpertValue> lower = cloneOf(m_lower.get(), failed);
    std::unique_ptr<FormulaExpertValue> upper = cloneOf(m_upper.get(), failed);
    if (failed)
        return nullptr;
    return new (std::nothrow) FormulaExpertRangeValue(std::move(lower), std::move(upper), m_boundByte);
}

bool FormulaExpertRangeValue::includesLowerBound() const
{
    return !(m_boundByte & NoLower) && (m_boundByte & LowerIncluded);
}

bool FormulaExpertRangeValue::includesUpperBound() const
{
    return !(m_boundByte & NoUpper) && (m_boundByte & UpperIncluded);
}

// True for 5 to 5 with both ends included, which the texts then write as just 5. With either end
// excluded it stays a range.
bool FormulaExpertRangeValue::isSingleValue() const
{
    return m_lower && m_upper && includesLowerBound() && includesUpperBound() && m_lower->isEqual(m_upper.get());
}

void FormulaExpertRangeValue::orderBounds(bool caseSensitive)
{
    // Open ranges have nothing to order, and equal bounds stay as they are.
    if (!m_lower || !m_upper || !m_lower->isGreaterThan(*m_upper, caseSensitive))
        return;
    std::swap(m_lower, m_upper);
    // The included flags move with their values. From 9 excluded to 3 included becomes 3 included
    // to 9 excluded. The open flags need no exchange, since both bounds exist here.
    const bool lowerIncluded = m_boundByte & LowerIncluded;
    const bool upperIncluded = m_boundByte & UpperIncluded;
    m_boundByte = static_cast<uint8_t>((m_boundByte & ~(LowerIncluded | UpperIncluded))
        | (upperIncluded ? LowerIncluded : 0) | (lowerIncluded ? UpperIncluded : 0));
}

FLValueType FormulaExpertRangeValue::getValueType() const
{
    // One bound is enough to tell the type; a range open at both ends has none.
    const FormulaExpertValue* bound = m_lower ? m_lower.get() : m_upper.get();
    return bound ? ToRangeValueType(bound->getValueType()) : FLType::None;
}

void FormulaExpertRangeValue::getDisplayText(CString& text) const
{
    // The single value is tested before the general case, which would otherwise show 5 to 5 as "5
    // <= value <= 5". From 3 included to 9 excluded reads "3 <= value < 9".
    if (!m_lower && m_upper)
        text = CString(includesUpperBound() ? u"value <= " : u"value < ") + displayOf(*m_upper);
    else if (m_lower && !m_upper)
        text = CString(includesLowerBound() ? u"value >= " : u"value > ") + displayOf(*m_lower);
    else if (isSingleValue())
        text = displayOf(*m_lower);
    else if (m_lower && m_upper)
        text = displayOf(*m_lower) + (includesLowerBound() ? u" <= " : u" < ") + u"value"
            + (includesUpperBound() ? u" <= " : u" < ") + displayOf(*m_upper);
    else
        text.Empty();
}

void FormulaExpertRangeValue::getFormulaText(CString& text, uint32_t syntax) const
{
    const bool basic = syntax == 1;
    if (!m_lower && m_upper) {
        // In the default syntax an underscore marks an excluded bound, while Basic uses comparison
        // operators after "Is".
        const char16_t* word = basic ? (includesUpperBound() ? u"Is <= " : u"Is < ")
                                     : (includesUpperBound() ? u"upTo " : u"upTo_ ");
        text = word + formulaOf(*m_upper, syntax);
    } else if (m_lower && !m_upper) {
        const char16_t* word = basic ? (includesLowerBound() ? u"Is >= " : u"Is > ")
                                     : (includesLowerBound() ? u"upFrom " : u"upFrom_ ");
        text = word + formulaOf(*m_lower, syntax);
    } else if (isSingleValue()) {
        text = formulaOf(*m_lower, syntax);
    } else if (m_lower && m_upper) {
        // The underscore stands on the side of the excluded bound, in both syntaxes: 3 included to
        // 9 excluded gives "3 To_ 9", and the reverse "3 _To 9".
        text = formulaOf(*m_lower, syntax) + (includesLowerBound() ? u" " : u" _") + u"To"
            + (includesUpperBound() ? u" " : u"_ ") + formulaOf(*m_upper, syntax);
    } else {
        text.Empty();
    }
}

BOOL FormulaExpertRangeValue::isEqual(const CSObject* other) const
{
    // The cast gives null for a null or foreign object, which compares as unequal. As constructors
    // order the bounds, the number ranges 3 to 9 and 9 to 3 with both ends included are equal.
    const auto* range = dynamic_cast<const FormulaExpertRangeValue*>(other);
    return range && range->m_boundByte == m_boundByte && equalValues(m_lower.get(), range->m_lower.get())
        && equalValues(m_upper.get(), range->m_upper.get());
}

FormulaExpertValue* FormulaExpertArrayValue::clone() const
{
    auto* copy = new (std::nothrow) FormulaExpertArrayValue(m_elementType);
    if (!copy)
        return nullptr;
    for (int32_t i = 0; i < m_elements.getSize(); ++i) {
        // append treats a null clone as a failure, so one element that cannot be copied gives up
        // the whole copy.
        if (!copy->append(m_elements.value(i)->clone())) {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

bool FormulaExpertArrayValue::append(FormulaExpertValue* value)
{
    // Takes ownership in either case: a value that cannot be added is deleted here, so the caller
    // must not use or delete it after a false result.
    if (value && m_elements.add(value))
        return true;
    delete value;
    return false;
}

void FormulaExpertArrayValue::getDisplayText(CString& text) const
{
    text.Empty();
    // A space follows the last element too: A and B give "A B ".
    for (int32_t i = 0; i < m_elements.getSize(); ++i)
        text += displayOf(*m_elements.value(i)) + u" ";
}

void FormulaExpertArrayValue::getFormulaText(CString& text, uint32_t syntax) const
{
    // A and B give "[A, B]", or "Array (A, B)" in Basic; an array without elements keeps its
    // brackets.
    text = syntax == 1 ? u"Array (" : u"[";
    for (int32_t i = 0; i < m_elements.getSize(); ++i) {
        if (i > 0)
            text += u", ";
        text += formulaOf(*m_elements.value(i), syntax);
    }
    text += syntax == 1 ? u")" : u"]";
}

BOOL FormulaExpertArrayValue::isEqual(const CSObject* other) const
{
    const auto* array = dynamic_cast<const FormulaExpertArrayValue*>(other);
    // The element type counts even without elements, so empty arrays of different types are
    // unequal. Otherwise elements are compared place by place, and order matters.
    if (!array || array->m_elementType != m_elementType || array->m_elements.getSize() != m_elements.getSize())
        return FALSE;
    for (int32_t i = 0; i < m_elements.getSize(); ++i) {
        if (!m_elements.value(i)->isEqual(array->m_elements.value(i)))
            return FALSE;
    }
    return TRUE;
}
