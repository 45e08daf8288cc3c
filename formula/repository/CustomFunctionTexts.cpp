/*
 * Turns value types and flags into the texts a repository stores and back. A type's text is a
 * scalar word from one table plus a suffix for its shape, so a currency range gives "currency" + "
 * range". Parsing has no table of its own: it builds the text of one code after another and
 * compares, so a changed word takes effect in both directions.
 */
#include "formula/repository/CustomFunctionTexts.h"

#include <array>

namespace {

struct TypeScalarName {
    FLValueType type;
    const char16_t* text;
};

constexpr std::array<TypeScalarName, 7> TypeScalarNames{{
    {FLType::Number, u"number"},
    {FLType::Currency, u"currency"},
    {FLType::Boolean, u"boolean"},
    {FLType::Date, u"date"},
    {FLType::Time, u"time"},
    {FLType::DateTime, u"dateTime"},
    {FLType::String, u"string"},
}};

const char16_t* typeScalarText(FLValueType scalar)
{
    for (const TypeScalarName& name : TypeScalarNames) {
        if (name.type == scalar)
            return name.text;
    }
    return nullptr;
}

const char16_t* typeSuffixOf(FLValueType type)
{
    // Asked first so that a range array gets its own suffix, whatever the two tests below answer
    // for it.
    if (IsRangeArrayValueType(type))
        return u" range array";
    if (IsArrayValueType(type))
        return u" array";
    if (IsRangeValueType(type))
        return u" range";
    return u"";
}

} // namespace

CString CustomFunctionTypeName(FLValueType type)
{
    const bool known = IsSimpleValueType(type) || IsRangeValueType(type) || IsArrayValueType(type);
    const char16_t* scalar = known ? typeScalarText(BaseValueType(type)) : nullptr;
    if (!scalar)
        return CString();
    return CString(scalar) + typeSuffixOf(type);
}

FLValueType ParseCustomFunctionTypeName(const CString& text)
{
    for (FLValueType type = FLType::Number; type < FLType::Unknown; ++type) {
        const CString name = CustomFunctionTypeName(type);
        // A code without a name gives the empty text, which an empty input would otherwise match.
        if (!name.IsEmpty() && text.CompareNoCase(name) == 0)
            return type;
    }
    // The misspelling older repositories hold for currency ranges.
    if (text.CompareNoCase(u"curreny range") == 0)
        return FLType::CurrencyRange;
    return FLType::None;
}

CString BooleanText(bool flag)
{
    return flag ? CString(u"true") : CString(u"false");
}

bool ParseBooleanText(const CString& text, uint16_t& flag)
{
    if (text.CompareNoCase(u"true") == 0) {
        flag = 1;
        return true;
    }
    if (text.CompareNoCase(u"false") == 0) {
        flag = 0;
        return true;
    }
    return false;
}
