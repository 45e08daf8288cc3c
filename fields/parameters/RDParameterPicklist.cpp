/*
 * Builds a parameter's pick list by insertion. addValue drops a held entry with the same value
 * text, then walks from the front and inserts before the first entry for which placesAfter answers
 * true. placesAfter hands the question to the text, number or date test that the sort method calls
 * for. A test that cannot compare two entries answers false, which sends the new entry past the
 * held one, so the order of adding still shows wherever entries do not compare.
 */
#include "fields/parameters/RDParameterPicklist.h"

#include "foundation/strings/TextComparison.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

using Value = RDPromptingVarFieldDefinition::Value;

// Widens char by char, which is right only for ASCII, as the text from to_chars is.
CString asciiText(const char* first, const char* last)
{
    std::u16string text(first, last);
    return CString(std::move(text));
}

CString integerDecimalText(int64_t number)
{
    // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run
    // out of room and its error code needs no test.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return asciiText(buffer, result.ptr);
}

// A description read as a number: the whole text, ASCII digits only.
bool parseNumber(const CString& text, double& number)
{
    // Blanks are dropped wherever they stand, so "1 250" reads as 1250. "12 kg" fails because
    // letters are left over, and "+5" fails because from_chars takes no plus sign.
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c > 0x7F)
            return false;
        if (c != u' ')
            narrow.push_back(static_cast<char>(c));
    }
    if (narrow.empty())
        return false;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
    return result.ec == std::errc() && result.ptr == narrow.data() + narrow.size();
}

bool isNumberType(int32_t type)
{
    return type == RDFieldDefinition::NumberType || type == RDFieldDefinition::CurrencyType;
}

} // namespace

RDParameterPicklist::RDParameterPicklist(int32_t valueType, uint32_t method, bool sortOnDescription, bool ignoreCase)
    : m_valueType(valueType),
      m_method(method <= RDPromptingVarFieldDefinition::DateDescending ? method : RDPromptingVarFieldDefinition::NoSort),
      m_sortOnDescription(sortOnDescription), m_ignoreCase(ignoreCase)
{
}

CString RDParameterPicklist::valueText(int32_t valueType, const Value& value)
{
    // Null has the same text as an empty string, so in a string list either one replaces the
    // other.
    if (value.isNull)
        return CString();
    switch (valueType) {
    case RDFieldDefinition::StringType:
        return value.text;
    case RDFieldDefinition::BooleanType:
        return value.integer ? u"True" : u"False";
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType: {
        char buffer[32];
        // to_chars gives the shortest text that reads back as the same number, so 12.50 becomes
        // "12.5" and two different numbers do not share a text.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.number);
        return asciiText(buffer, result.ptr);
    }
    case RDFieldDefinition::DateTimeType:
        return integerDecimalText(value.integer) + u" " + integerDecimalText(value.timePart);
    default:
        return integerDecimalText(value.integer);
    }
}

void RDParameterPicklist::addValue(const Value& value, const CString& description)
{
    // Copied before anything is erased, so the arguments may refer to an entry of this very list.
    RDParameterPicklistEntry added{value, description};
    const CString key = valueText(m_valueType, value);
    // At most one entry can match, since each call removes its match before inserting. Without a
    // sort method a repeated value moves to the end: adding A, B, A leaves B, A.
    for (auto held = m_entries.begin(); held != m_entries.end(); ++held) {
        if (valueText(m_valueType, held->value) == key) {
            m_entries.erase(held);
            break;
        }
    }
    auto place = m_entries.begin();
    while (place != m_entries.end() && !placesAfter(*place, added))
        ++place;
    m_entries.insert(place, std::move(added));
}

bool RDParameterPicklist::placesAfter(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const
{
    switch (m_method) {
    case RDPromptingVarFieldDefinition::AlphanumericAscending:
    case RDPromptingVarFieldDefinition::AlphanumericDescending:
        return textTest(held, added);
    case RDPromptingVarFieldDefinition::NumericAscending:
    case RDPromptingVarFieldDefinition::NumericDescending:
        return numberTest(held, added);
    case RDPromptingVarFieldDefinition::DateAscending:
    case RDPromptingVarFieldDefinition::DateDescending:
        return dateTest(held, added);
    default:
        return false;
    }
}

bool RDParameterPicklist::textTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const
{
    const CString heldText = m_sortOnDescription ? held.description : valueText(m_valueType, held.value);
    const CString addedText = m_sortOnDescription ? added.description : valueText(m_valueType, added.value);
    const int32_t order = m_ignoreCase ? CompareStringsNoCase(heldText, addedText) : CompareStrings(heldText, addedText);
    // An order of -2 is taken as no result, so the new entry passes this one.
    if (order == -2)
        return false;
    // Equal texts count as placed after, so a new entry goes in front of its equals: sorted on
    // description, values 1 and then 2, both described "Red", come out as 2, 1.
    return m_method == RDPromptingVarFieldDefinition::AlphanumericAscending ? order >= 0 : order <= 0;
}

bool RDParameterPicklist::numberTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const
{
    // Only number and currency values have a number to compare.
    if (!isNumberType(m_valueType))
        return false;
    double heldNumber = held.value.number;
    double addedNumber = added.value.number;
    if (m_sortOnDescription) {
        // Here the descriptions supply both numbers, and one that cannot be read makes the pair
        // incomparable even if both values are numbers.
        if (!parseNumber(held.description, heldNumber) || !parseNumber(added.description, addedNumber))
            return false;
    } else if (held.value.isNull || added.value.isNull) {
        return false;
    }
    // The strict test puts a new entry behind its equals. Ascending with 10 and 30 held, 20 passes
    // 10 and stops before 30.
    return m_method == RDPromptingVarFieldDefinition::NumericAscending ? heldNumber > addedNumber
                                                                         : heldNumber < addedNumber;
}

bool RDParameterPicklist::dateTest(const RDParameterPicklistEntry& held, const RDParameterPicklistEntry& added) const
{
    const bool ascending = m_method == RDPromptingVarFieldDefinition::DateAscending;
    // Descriptions would need the date-time literal reader of the formula
    // layer; without it they never compare, as unreadable ones would not.
    if (m_sortOnDescription || held.value.isNull || added.value.isNull)
        return false;
    bool later = false;
    switch (m_valueType) {
    // Ascending thus keeps the order in which strings were added, while descending puts each new
    // string before the first one that is not null.
    case RDFieldDefinition::StringType:
        // Two strings count as "not later".
        return !ascending;
    case RDFieldDefinition::DateType:
    case RDFieldDefinition::TimeType:
        later = held.value.integer > added.value.integer;
        break;
    case RDFieldDefinition::DateTimeType:
        // The time of day decides only when the days are equal.
        later = held.value.integer > added.value.integer
            || (held.value.integer == added.value.integer && held.value.timePart > added.value.timePart);
        break;
    default:
        return false;
    }
    // Negating is enough for descending, since addValue has already erased an entry equal to the
    // new one and "not later" then means earlier.
    return ascending ? later : !later;
}
