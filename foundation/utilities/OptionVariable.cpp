/*
 * Connects each kind of option to the read and write functions for its stored form. An option
 * holds a pointer to a member it does not own, so that member must outlive it, and a copy of the
 * value the member had at construction. Loading reads over the member's current value, whereas
 * saving starts from that first copy, reads what the registry would give now and writes only a
 * difference. The text and number methods show the member as it is in memory, without touching the
 * registry.
 */
#include "foundation/utilities/OptionVariable.h"

#include <cmath>
#include <cstdio>

namespace {

CString decimalText(int64_t value)
{
    // The longest 64-bit number takes 20 characters with its sign, plus the terminator.
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    return CString::FromUtf8(text);
}

// The stored form of a double: × 1000 without the fraction, kept within 32 bits.
int32_t storedThousandths(double value)
{
    // Truncation goes toward zero: 2.5 gives 2500 and -1.2345 gives -1234.
    const double scaled = std::trunc(value * 1000.0);
    // The comparison is negated so that NaN, which fails every comparison, ends here as INT32_MIN
    // and never reaches the cast, which is undefined for it.
    if (!(scaled >= INT32_MIN))
        return scaled > 0 ? INT32_MAX : INT32_MIN;
    return scaled > INT32_MAX ? INT32_MAX : static_cast<int32_t>(scaled);
}

} // namespace

bool OptionVariable::number(int64_t&) const
{
    return false;
}

void LongOption::load(const char16_t* subkey, const char16_t* name)
{
    readLongValue(subkey, name, *m_member);
}

void LongOption::save(const char16_t* subkey, const char16_t* name)
{
    // The read must start from the first value, not from the current member: with nothing stored
    // it would otherwise return the member itself and a change would never be written. With a
    // first value of 5 and a machine value of 8, a member of 8 writes nothing, and a member set to
    // 5 is written as the user's value.
    int32_t stored = m_initial;
    readLongValue(subkey, name, stored);
    if (stored != *m_member)
        writeLongValue(subkey, name, *m_member);
}

CString LongOption::text() const
{
    return decimalText(*m_member);
}

bool LongOption::number(int64_t& value) const
{
    value = *m_member;
    return true;
}

void ShortOption::load(const char16_t* subkey, const char16_t* name)
{
    readShortValue(subkey, name, *m_member);
}

void ShortOption::save(const char16_t* subkey, const char16_t* name)
{
    int16_t stored = m_initial;
    readShortValue(subkey, name, stored);
    if (stored != *m_member)
        writeShortValue(subkey, name, *m_member);
}

CString ShortOption::text() const
{
    return decimalText(*m_member);
}

bool ShortOption::number(int64_t& value) const
{
    value = *m_member;
    return true;
}

void DoubleOption::load(const char16_t* subkey, const char16_t* name)
{
    // The default's own stored form marks a value stored nowhere, which
    // keeps the member exactly as it is.
    const int32_t kept = storedThousandths(*m_member);
    int32_t stored = kept;
    readLongValue(subkey, name, stored);
    // For a member of 0.12345 the mark is 123. With nothing stored, 123 comes back and the member
    // keeps its full precision instead of becoming 0.123; a stored 2500 makes it 2.5.
    if (stored != kept)
        *m_member = stored / 1000.0;
}

void DoubleOption::save(const char16_t* subkey, const char16_t* name)
{
    int32_t stored = storedThousandths(m_initial);
    readLongValue(subkey, name, stored);
    // Both sides are compared in stored form, so a change too small to be stored, such as 1.2501
    // to 1.2509 (both 1250), causes no write.
    const int32_t current = storedThousandths(*m_member);
    if (stored != current)
        writeLongValue(subkey, name, current);
}

CString DoubleOption::text() const
{
    char text[40];
    // "%g" shows six significant digits, so 1234.567 reads "1234.57" here although its thousandths
    // are stored.
    std::snprintf(text, sizeof(text), "%g", *m_member);
    return CString::FromUtf8(text);
}

void StringOption::load(const char16_t* subkey, const char16_t* name)
{
    readStringValue(subkey, name, *m_member);
}

void StringOption::save(const char16_t* subkey, const char16_t* name)
{
    CString stored = m_initial;
    readStringValue(subkey, name, stored);
    if (stored != *m_member)
        writeStringValue(subkey, name, *m_member);
}

void BooleanOption::load(const char16_t* subkey, const char16_t* name)
{
    readBooleanValue(subkey, name, *m_member);
}

void BooleanOption::save(const char16_t* subkey, const char16_t* name)
{
    int16_t stored = m_initial;
    readBooleanValue(subkey, name, stored);
    // A member other than 0 or 1 may get this far, but writeBooleanValue then writes nothing and
    // the stored text stays.
    if (stored != *m_member)
        writeBooleanValue(subkey, name, *m_member);
}

CString BooleanOption::text() const
{
    // A value that has no stored text is shown as its number, for example "2".
    return *m_member == 0 ? CString(u"No") : *m_member == 1 ? CString(u"Yes") : decimalText(*m_member);
}

bool BooleanOption::number(int64_t& value) const
{
    value = *m_member;
    return true;
}

void ColourOption::load(const char16_t* subkey, const char16_t* name)
{
    readColourValue(subkey, name, *m_member);
}

void ColourOption::save(const char16_t* subkey, const char16_t* name)
{
    uint32_t stored = m_initial;
    readColourValue(subkey, name, stored);
    if (stored != *m_member)
        writeColourValue(subkey, name, *m_member);
}

CString ColourOption::text() const
{
    char text[24];
    // The same format as in writeColourValue, so the text matches what a save would store.
    std::snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(*m_member));
    return CString::FromUtf8(text);
}

bool ColourOption::number(int64_t& value) const
{
    // The unsigned member widens without a sign: 0xFFFFFFFF gives 4294967295, not -1.
    value = *m_member;
    return true;
}

void RectOption::load(const char16_t* subkey, const char16_t* name)
{
    readRectValue(subkey, name, *m_member);
}

void RectOption::save(const char16_t* subkey, const char16_t* name)
{
    // Fields that the stored text lacks are filled from the first value: "10,20" over 0,0,100,50
    // compares as 10,20,100,50. If any field differs, all four are written.
    RECT stored = m_initial;
    readRectValue(subkey, name, stored);
    if (!(stored == *m_member))
        writeRectValue(subkey, name, *m_member);
}

CString RectOption::text() const
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d,%d,%d,%d", m_member->left, m_member->top, m_member->right,
                  m_member->bottom);
    return CString::FromUtf8(text);
}
