/*
 * Builds the sample text for a value type and shortens texts without splitting a character.
 * Strings and memos get a run of "X" computed from their length, while the other types are looked
 * up in a fixed table. The two public functions share no state and can be called in any order.
 */
#include "objects/text/FieldSampleText.h"

#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

struct Sample {
    int32_t valueType;
    const char16_t* text;
};

// Samples as the default formats of each value type show them.
constexpr Sample samples[] = {
    {0, u"55"},
    {1, u"55"},
    {2, u"5,555"},
    {3, u"5,555"},
    {4, u"55,555"},
    {5, u"55,555"},
    {RDFieldDefinitionInterface::NumberType, u"5,555.56"},
    {RDFieldDefinitionInterface::CurrencyType, u"$5,555.56"},
    {RDFieldDefinitionInterface::BooleanType, u"True"},
    {RDFieldDefinitionInterface::DateType, u"12/31/1999"},
    {RDFieldDefinitionInterface::TimeType, u"11:59:59PM"},
    {RDFieldDefinitionInterface::DateTimeType, u"12/31/1999 11:59:59PM"},
};

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

CString FieldSampleText(int32_t valueType, uint32_t valueLength)
{
    if (valueType == RDFieldDefinitionInterface::StringType || valueType == RDFieldDefinitionInterface::TransientMemoType
        || valueType == RDFieldDefinitionInterface::PersistentMemoType) {
        // Two bytes make one character, so 20 bytes give 10 and a length of 0 or 1 still gives
        // one. Halving also keeps the largest uint32_t within int32_t, before the cap of 65535
        // below.
        const int32_t characters = static_cast<int32_t>(valueLength / 2 > 0 ? valueLength / 2 : 1);
        return CString(u'X', characters > 65535 ? 65535 : characters);
    }
    for (const Sample& sample : samples)
        if (sample.valueType == valueType)
            return CString(sample.text);
    return CString();
}

CString CutToCharacters(const CString& text, int32_t count)
{
    const std::u16string& value = text.str();
    size_t units = 0;
    // A count of zero or less gives an empty text, and a count beyond the end gives the whole
    // text.
    for (int32_t characters = 0; characters < count && units < value.size(); ++characters) {
        // A surrogate without its partner counts as one character. A pair followed by "AB", cut to
        // two characters, keeps three units: the pair and "A".
        const bool pair = isHighSurrogate(value[units]) && units + 1 < value.size() && isLowSurrogate(value[units + 1]);
        units += pair ? 2 : 1;
    }
    return CString(std::u16string_view(value).substr(0, units));
}
