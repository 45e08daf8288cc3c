/*
 * Holds single field values as comparable objects, one class per kind, so that a list can order
 * them and find duplicates without knowing their type. The create function picks the class from
 * the value type and copies the bytes, so the object does not depend on the caller's buffer. The
 * public comparisons check the kind first and leave the rest to compareSameKind. A new object
 * starts with no use; whoever keeps it calls addRef and later release.
 */
#include "totals/summaries/DSDistinctValue.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"

#include <cstring>
#include <new>

namespace {

// The bytes may stand at any address, and reading them through a T pointer would need an aligned
// one.
template <typename T>
T readUnaligned(const void* bytes)
{
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Compares without subtracting, so values far apart cannot overflow: -2147483648 against 1 gives
// -1.
template <typename T>
int32_t threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// A number in hundredths.
class DSNumericDistinctValue final : public DSDistinctValue {
public:
    explicit DSNumericDistinctValue(double value) : m_value(value) {}
    DSDistinctValue* clone() const override { return new (std::nothrow) DSNumericDistinctValue(m_value); }
    Kind kind() const override { return Kind::numeric; }
    const void* getData() const override { return &m_value; }
    uint32_t getDataSize() const override { return sizeof m_value; }
    double getNumber() const override { return m_value; }

protected:
    int32_t compareSameKind(const DSDistinctValue& other) const override
    {
        // The cast relies on the kinds having been compared. isEqual and isLessThan do so first,
        // and no two classes here share a kind.
        return threeWay(m_value, static_cast<const DSNumericDistinctValue&>(other).m_value);
    }

private:
    double m_value;
};

// A 16-bit word (boolean), or a signed 32-bit day number or time.
template <typename T, DSDistinctValue::Kind K>
class DSWordDistinctValue final : public DSDistinctValue {
public:
    explicit DSWordDistinctValue(T value) : m_value(value) {}
    DSDistinctValue* clone() const override { return new (std::nothrow) DSWordDistinctValue(m_value); }
    // The kind is part of the type, so a date and a time holding the same number remain different
    // values.
    Kind kind() const override { return K; }
    const void* getData() const override { return &m_value; }
    uint32_t getDataSize() const override { return sizeof m_value; }

protected:
    int32_t compareSameKind(const DSDistinctValue& other) const override
    {
        return threeWay(m_value, static_cast<const DSWordDistinctValue&>(other).m_value);
    }

private:
    T m_value;
};

using DSBooleanDistinctValue = DSWordDistinctValue<int16_t, DSDistinctValue::Kind::boolean>;
using DSDateDistinctValue = DSWordDistinctValue<int32_t, DSDistinctValue::Kind::date>;
using DSTimeDistinctValue = DSWordDistinctValue<int32_t, DSDistinctValue::Kind::time>;

// The date word, then the time word.
class DSDateTimeDistinctValue final : public DSDistinctValue {
public:
    DSDateTimeDistinctValue(int32_t date, int32_t time) : m_words{date, time} {}
    DSDistinctValue* clone() const override { return new (std::nothrow) DSDateTimeDistinctValue(m_words[0], m_words[1]); }
    Kind kind() const override { return Kind::dateTime; }
    const void* getData() const override { return m_words; }
    uint32_t getDataSize() const override { return sizeof m_words; }

protected:
    int32_t compareSameKind(const DSDistinctValue& other) const override
    {
        const auto& words = static_cast<const DSDateTimeDistinctValue&>(other).m_words;
        // The time matters only on equal dates: {101, 0} is greater than {100, 500}, and {100, 5}
        // is less than {100, 7}.
        const int32_t byDate = threeWay(m_words[0], words[0]);
        return byDate != 0 ? byDate : threeWay(m_words[1], words[1]);
    }

private:
    int32_t m_words[2];
};

// A copy of a text, ordered by the comparison routine it was made with.
class DSStringDistinctValue final : public DSDistinctValue {
public:
    // A null routine is replaced here, so compareSameKind can call m_routine without a test.
    DSStringDistinctValue(std::u16string text, DSStringCompareRoutine routine, uintptr_t context)
        : m_text(std::move(text)), m_routine(routine ? routine : CompareStringValues), m_context(context)
    {
    }
    DSDistinctValue* clone() const override
    {
        // Copying the text can throw, which a nothrow new of the object would not prevent. The
        // catch turns that into the null the other kinds return.
        try {
            return new DSStringDistinctValue(m_text, m_routine, m_context);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    Kind kind() const override { return Kind::string; }
    const void* getData() const override { return m_text.c_str(); }
    // Counted in bytes with the terminator: a text of 3 units gives (3 + 1) * 2 = 8.
    uint32_t getDataSize() const override { return static_cast<uint32_t>((m_text.size() + 1) * 2); }

protected:
    int32_t compareSameKind(const DSDistinctValue& other) const override
    {
        // The routine and context of the left value decide. Values kept in one order must share
        // both, or the answer could depend on which side a value stands.
        const int32_t order = m_routine(m_text.c_str(), static_cast<const DSStringDistinctValue&>(other).m_text.c_str(), m_context);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

private:
    std::u16string m_text;
    DSStringCompareRoutine m_routine;
    uintptr_t m_context;
};

DSDistinctValue* DSDistinctValue::create(int32_t type, const void* bytes, DSStringCompareRoutine routine,
    uintptr_t context)
{
    if (!bytes)
        return nullptr;
    // All types in this range become the same numeric kind, so numbers from fields of different
    // types can be equal.
    if (type >= DSValueType::Int8 && type <= DSValueType::Currency)
        return new (std::nothrow) DSNumericDistinctValue(ValueToNumber(type, bytes));
    switch (type) {
    case DSValueType::Boolean:
        return new (std::nothrow) DSBooleanDistinctValue(readUnaligned<int16_t>(bytes));
    case DSValueType::Date:
        return new (std::nothrow) DSDateDistinctValue(readUnaligned<int32_t>(bytes));
    case DSValueType::Time:
        return new (std::nothrow) DSTimeDistinctValue(readUnaligned<int32_t>(bytes));
    case DSValueType::DateTime:
        return new (std::nothrow) DSDateTimeDistinctValue(readUnaligned<int32_t>(bytes),
            readUnaligned<int32_t>(static_cast<const uint8_t*>(bytes) + 4));
    case DSValueType::String:
        try {
            // AlignedStringValue may put the text in this buffer, so it has to live until the new
            // string has been built.
            std::u16string copy;
            return new DSStringDistinctValue(std::u16string(AlignedStringValue(bytes, copy)), routine, context);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    default:
        return nullptr;
    }
}

void DSDistinctValue::release()
{
    // The zero test comes first so that releasing a value nobody used deletes it instead of
    // wrapping the unsigned count round.
    if (m_useCount == 0 || --m_useCount == 0)
        delete this;
}

BOOL DSDistinctValue::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    // The cast gives null for a null pointer or an object of another class, and both count as not
    // equal.
    const auto* value = dynamic_cast<const DSDistinctValue*>(other);
    return value && value->kind() == kind() && compareSameKind(*value) == 0;
}

// Between two kinds neither value is less and they are not equal either, so an ordered list needs
// values of one kind.
bool DSDistinctValue::isLessThan(const CSSortableObject* other) const
{
    if (other == this)
        return false;
    const auto* value = dynamic_cast<const DSDistinctValue*>(other);
    return value && value->kind() == kind() && compareSameKind(*value) < 0;
}
