/*
 * Builds a table of predefined number styles from string resources, finds the one that equals a
 * given format and copies a style into a format. Each description is parsed into a format, its
 * sample names are composed from the result, and the format, its system default flag and both
 * names are added under the same index. The system default entry takes its options from the
 * default settings instead. Matching and applying both work on option masks, so a format with
 * mixed options matches no style and only carried options are copied.
 */
#include "designer/format/NumericStyleInfo.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using NumericBits = RDNumericFieldFormatInstance;

CString numericStyleText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

bool isNumericStyleBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// One token of a style description and where it writes.
enum class NumericToken { None, DefaultFlag, Suppress, Decimals, Rounding, Negative, Reverse, Clipping, DecimalSymbol,
    Thousands, ThousandSymbol, LeadingZero, ZeroString, SymbolType, OnePerPage, Position, CurrencySymbol };

// For a text token the value stands in quotes and the last two members are unused zeros; for a
// number token, digits is the exact width to read and highest the largest value accepted.
struct NumericTokenRow {
    char16_t first;
    char16_t second;
    NumericToken token;
    bool text;
    int digits;
    int highest;
};

// The letter pairs are unique, so the order of the rows doesn't matter. A new number token needs a
// row here and a case in applyNumericNumber(); a text token needs its case in applyNumericText().
constexpr NumericTokenRow numericTokenRows[] = {
    {u'D', u'F', NumericToken::DefaultFlag, false, 1, 1},
    {u'S', u'U', NumericToken::Suppress, false, 1, 1},
    {u'D', u'E', NumericToken::Decimals, false, 2, 99},
    {u'R', u'O', NumericToken::Rounding, false, 2, 10},
    {u'N', u'E', NumericToken::Negative, false, 1, 3},
    {u'R', u'E', NumericToken::Reverse, false, 1, 1},
    {u'F', u'C', NumericToken::Clipping, false, 1, 1},
    {u'D', u'S', NumericToken::DecimalSymbol, true, 0, 0},
    {u'T', u'T', NumericToken::Thousands, false, 1, 1},
    {u'T', u'S', NumericToken::ThousandSymbol, true, 0, 0},
    {u'L', u'Z', NumericToken::LeadingZero, false, 1, 1},
    {u'S', u'Z', NumericToken::ZeroString, true, 0, 0},
    {u'E', u'C', NumericToken::SymbolType, false, 1, 2},
    {u'O', u'S', NumericToken::OnePerPage, false, 1, 1},
    {u'C', u'P', NumericToken::Position, false, 1, 3},
    {u'C', u'S', NumericToken::CurrencySymbol, true, 0, 0},
};

const NumericTokenRow* numericTokenOf(char16_t first, char16_t second)
{
    for (const NumericTokenRow& row : numericTokenRows) {
        if (row.first == first && row.second == second)
            return &row;
    }
    return nullptr;
}

void applyNumericNumber(NumericToken token, int value, bool& systemDefault, RDNumericFieldFormatInstance& format)
{
    const auto flag = static_cast<uint16_t>(value);
    switch (token) {
    case NumericToken::DefaultFlag:
        systemDefault = value != 0;
        break;
    case NumericToken::Suppress:
        format.setSuppressIfZero(flag);
        break;
    case NumericToken::Decimals:
        format.setDecimalPlaces(flag);
        break;
    case NumericToken::Rounding:
        // The token gives a count of decimals and not a rounding type, so it is converted first;
        // the highest value in the table, 10, limits what can arrive here.
        format.setRoundingType(RDNumericFieldFormatInstance::roundingForDecimals(value));
        break;
    case NumericToken::Negative:
        format.setNegativeType(value);
        break;
    case NumericToken::Reverse:
        format.setDisplayReverseSign(flag);
        break;
    case NumericToken::Clipping:
        format.setAllowFieldClipping(flag);
        break;
    case NumericToken::Thousands:
        format.setUseThousandsSeparators(flag);
        break;
    case NumericToken::LeadingZero:
        format.setUseLeadingZero(flag);
        break;
    case NumericToken::SymbolType:
        format.setCurrencySymbolType(value);
        break;
    case NumericToken::OnePerPage:
        format.setUseOneSymbolPerPage(flag);
        break;
    case NumericToken::Position:
        format.setCurrencyPositionType(value);
        break;
    default:
        break;
    }
}

void applyNumericText(NumericToken token, const CString& text, RDNumericFieldFormatInstance& format)
{
    switch (token) {
    case NumericToken::DecimalSymbol:
        format.setDecimalSymbol(text);
        break;
    case NumericToken::ThousandSymbol:
        format.setThousandSymbol(text);
        break;
    case NumericToken::ZeroString:
        format.setZeroValueString(text);
        break;
    case NumericToken::CurrencySymbol:
        format.setCurrencySymbol(text);
        break;
    default:
        break;
    }
}

// The number name of `digits` by the negative type.
CString numberNameOf(const CString& digits, int32_t negativeType)
{
    // Types 1 and 2 put the same text before or after the digits, type 3 encloses them in a pair
    // of texts, and another type leaves them bare.
    switch (negativeType) {
    case 1:
        return numericStyleText(24505) + digits;
    case 2:
        return digits + numericStyleText(24505);
    case 3:
        return numericStyleText(24506) + digits + numericStyleText(24507);
    default:
        return digits;
    }
}

} // namespace

// The list owns its formats and deletes them here, which is why loadNumericStyles() releases its
// pointer once a format has been added.
NumericInstanceList::~NumericInstanceList()
{
    for (int32_t i = 0; i < getSize(); ++i)
        (void)DeleteOwnedFormat(formatAt(i));
}

RDNumericFieldFormat* NumericInstanceList::formatAt(int32_t index) const
{
    return dynamic_cast<RDNumericFieldFormat*>(getAt(index));
}

NumericStyleInfo::NumericStyleInfo(const VDefaultFieldFormatSettings* settings) { loadNumericStyles(settings); }

void NumericStyleInfo::loadNumericStyles(const VDefaultFieldFormatSettings* settings)
{
    // A text that doesn't begin with a number gives 0, and the style table stays empty.
    const int count = std::atoi(numericStyleText(CountTextId).ToUtf8().c_str());
    for (int i = 0; i < count; ++i) {
        CString description;
        // The first missing description ends the loading, so the styles before it keep consecutive
        // indexes.
        if (!description.LoadString(FirstStyleTextId + static_cast<UINT>(i)))
            break;
        auto format = std::make_unique<RDNumericFieldFormat>();
        RDCommonFieldFormat common;
        bool systemDefault = false;
        (void)parseNumericStyle(description, systemDefault, *format);
        CString numberName;
        CString currencyName;
        if (systemDefault) {
            // Value type 7 brings in the currency options too, so this one entry can serve both
            // number and currency fields. Without settings the options parsed from the description
            // remain.
            applyDefaultStyle(settings, 7, common, *format);
            numberName = numericStyleText(24587);
            currencyName = numericStyleText(24586);
        } else {
            styleSampleNames(*format, numberName, currencyName);
        }
        // Replaces the whole mask, so that applyPredefinedStyle() later copies each style option,
        // including those the default settings didn't carry.
        format->setSetMask(StyleOptionBits);
        // Ownership passes only when the add succeeds. On failure the smart pointer frees the
        // format, and leaving before the lines below keeps the flags and names as long as the
        // format list.
        if (!m_formats.add(format.get()))
            break;
        (void)format.release();
        m_systemDefault.push_back(systemDefault ? 1 : 0);
        m_numberNames.push_back(numberName);
        m_currencyNames.push_back(currencyName);
    }
}

// Returns true when a number token was malformed or above its limit; that token is skipped and the
// rest still applies. Unknown tokens and a description that breaks off don't count as faulty. For
// example, DE02 sets two decimals, while NE7 is faulty because the highest negative type is 3.
bool NumericStyleInfo::parseNumericStyle(const CString& text, bool& systemDefault,
    RDNumericFieldFormatInstance& format)
{
    const std::u16string& s = text.str();
    bool faulty = false;
    size_t at = 0;
    for (;;) {
        while (at < s.size() && isNumericStyleBlank(s[at]))
            ++at;
        // The shortest token has two letters and one digit. The index never passes the end of the
        // text, so the subtraction can't wrap around.
        if (s.size() - at < 3)
            break;
        const NumericTokenRow* row = numericTokenOf(s[at], s[at + 1]);
        if (!row) {
            // An unknown token is taken to be three characters long, so in "XX1 DE02" the reading
            // goes on at the blank and still finds DE02.
            at += 3;
            continue;
        }
        if (row->text) {
            // The value runs to the next quote, so it may hold blanks but no quote. If either
            // quote is missing, the parse ends here.
            const size_t open = s.find(u'"', at + 2);
            const size_t close = open == std::u16string::npos ? open : s.find(u'"', open + 1);
            if (close == std::u16string::npos)
                break;
            applyNumericText(row->token, CString(s.substr(open + 1, close - open - 1)), format);
            at = close + 1;
            continue;
        }
        const auto digits = static_cast<size_t>(row->digits);
        if (s.size() - at - 2 < digits)
            break;
        int value = 0;
        bool digitsRead = true;
        for (size_t k = 0; k < digits; ++k) {
            const char16_t c = s[at + 2 + k];
            // The flag stays false after the first character that isn't a digit; the value worked
            // out below is then meaningless and goes unused.
            digitsRead = digitsRead && c >= u'0' && c <= u'9';
            value = value * 10 + (c - u'0');
        }
        if (digitsRead && value <= row->highest)
            applyNumericNumber(row->token, value, systemDefault, format);
        else
            faulty = true;
        at += 2 + digits;
    }
    // Also reached after an early end, so the options the description left out count as set, with
    // the values the format already had.
    format.setSetMask(format.getSetMask() | StyleOptionBits);
    return faulty;
}

void NumericStyleInfo::styleSampleNames(const RDNumericFieldFormatInstance& format, CString& numberName,
    CString& currencyName)
{
    CString digits = numericStyleText(24502);
    // The thousand symbol goes between two fixed texts, and the decimal symbol is added only if
    // decimals follow it. With two decimals the last text is added twice.
    if (format.getUseThousandsSeparators())
        digits += format.getThousandSymbol();
    digits += numericStyleText(24501);
    if (format.getDecimalPlaces() > 0)
        digits += format.getDecimalSymbol();
    for (int i = 0; i < format.getDecimalPlaces(); ++i)
        digits += numericStyleText(24503);
    numberName = numberNameOf(digits, format.getNegativeType());

    const int32_t type = format.getCurrencySymbolType();
    // Other symbol types give an empty symbol, which makes the currency name equal to the number
    // name.
    const CString symbol = type == 1 || type == 2 ? format.getCurrencySymbol() : CString();
    const int32_t position = format.getCurrencyPositionType();
    // Positions 1 and 3 join the symbol to the digits before the negative text is added, so it
    // ends up inside. Positions 0 and 2 add it afterwards, outside: with negative type 3, position
    // 1 encloses the symbol with the digits and position 0 puts it before the enclosed digits.
    const CString currencyDigits = position == 1 ? symbol + digits : position == 3 ? digits + symbol : digits;
    const CString prefix = position == 0 ? symbol : CString();
    const CString suffix = position == 2 ? symbol : CString();
    currencyName = prefix + numberNameOf(currencyDigits, format.getNegativeType()) + suffix;
}

// Returns the first style that agrees in each compared option, so of two equal styles the lower
// index wins. The currency options are compared for value type 7 alone; other value types need
// symbol type 0 instead.
int32_t NumericStyleInfo::findMatchingStyle(int32_t valueType, const RDCommonFieldFormat& common,
    const RDNumericFieldFormat& number) const
{
    // A mixed option has no single value to compare, so each matched option must be carried. A
    // condition formula also rules out a match.
    if (hasConditionFormulas(number) || (number.getSetMask() & MatchedOptionBits) != MatchedOptionBits)
        return NoMatch;
    const bool currency = valueType == 7;
    const bool systemDefaults = common.getUseSystemDefaults() != 0;
    for (int32_t i = 0; i < getStyleCount(); ++i) {
        const RDNumericFieldFormat& style = formatAt(i);
        if (isSystemDefault(i) != systemDefaults)
            continue;
        // For value types other than 6 and 7 the system default entry is compared with fixed
        // values, since its own rounding and decimals come from the currency defaults. Rounding
        // type 11 with 0 decimals passes; 2 decimals don't.
        if (systemDefaults && valueType != 6 && !currency) {
            if (number.getRoundingType() != 11 || number.getDecimalPlaces() != 0)
                continue;
        } else if (number.getRoundingType() != style.getRoundingType()
                   || number.getDecimalPlaces() != style.getDecimalPlaces()) {
            continue;
        }
        if (currency && number.getUseOneSymbolPerPage() != style.getUseOneSymbolPerPage())
            continue;
        if (number.getSuppressIfZero() != style.getSuppressIfZero()
            || number.getAllowFieldClipping() != style.getAllowFieldClipping()
            || number.getNegativeType() != style.getNegativeType()
            || number.getDisplayReverseSign() != style.getDisplayReverseSign()
            || number.getDecimalSymbol() != style.getDecimalSymbol()
            || number.getUseThousandsSeparators() != style.getUseThousandsSeparators()
            || number.getThousandSymbol() != style.getThousandSymbol()
            || number.getUseLeadingZero() != style.getUseLeadingZero()
            || number.getZeroValueString() != style.getZeroValueString())
            continue;
        if (currency) {
            if (number.getCurrencySymbolType() != style.getCurrencySymbolType()
                || number.getCurrencyPositionType() != style.getCurrencyPositionType()
                || number.getCurrencySymbol() != style.getCurrencySymbol())
                continue;
        } else if (number.getCurrencySymbolType() != 0) {
            continue;
        }
        return i;
    }
    return NoMatch;
}

void NumericStyleInfo::applyPredefinedStyle(int32_t index, int32_t valueType, RDCommonFieldFormat& common,
    RDNumericFieldFormat& number) const
{
    common.setUseSystemDefaults(isSystemDefault(index) ? 1 : 0);
    common.setSetMask(common.getSetMask() | RDCommonFieldFormatInstance::UseSystemDefaultsBit);
    const RDNumericFieldFormat& style = formatAt(index);
    TakeNumericOptions(number, style, style.getSetMask() & StyleOptionBits);
    // The style may bring a currency symbol type with it. Without this reset a number field would
    // take on the symbol, and findMatchingStyle() would no longer find the style just applied.
    if (valueType != 7)
        number.setCurrencySymbolType(0);
    removeConditionFormulas(number);
}

// Sets the system default flag even when there are no settings; the number format is then left as
// it was.
void NumericStyleInfo::applyDefaultStyle(const VDefaultFieldFormatSettings* settings, int32_t valueType,
    RDCommonFieldFormat& common, RDNumericFieldFormat& number)
{
    common.setUseSystemDefaults(1);
    common.setSetMask(common.getSetMask() | RDCommonFieldFormatInstance::UseSystemDefaultsBit);
    const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(valueType) : nullptr;
    if (!defaults)
        return;
    const RDNumericFieldFormat& from = valueType == 7 ? defaults->getCurrencyFormat() : defaults->getNumericFormat();
    // Only options that the defaults carry are taken, so the others keep their present values in
    // the number format.
    TakeNumericOptions(number, from, from.getSetMask() & StyleOptionBits);
    if (valueType != 7)
        number.setCurrencySymbolType(0);
    removeConditionFormulas(number);
}

void NumericStyleInfo::removeConditionFormulas(RDNumericFieldFormat& number)
{
    for (const RDConditionFormulaRow& row : RDNumericFormulaList::Rows)
        number.setConditionFormula(nullptr, row.internalId);
    // Setting the bits marks the lack of a formula as a definite state and not as a mixed one.
    number.setSetMask(number.getSetMask() | FormulaBits);
}

bool NumericStyleInfo::hasConditionFormulas(const RDNumericFieldFormat& number)
{
    for (const RDConditionFormulaRow& row : RDNumericFormulaList::Rows) {
        if (number.getConditionFormula(row.internalId))
            return true;
    }
    return false;
}

// Returns a reference into the format, so changes made through it land there. Value types other
// than 7 share the numeric format.
RDNumericFieldFormat& EditedNumericFormat(RDFieldFormat& format, int32_t valueType)
{
    return valueType == 7 ? format.getCurrencyFormat() : format.getNumericFormat();
}

void TakeNumericOptions(RDNumericFieldFormatInstance& to, const RDNumericFieldFormatInstance& from, uint32_t mask)
{
    // The mask is narrowed on a copy, so the source stays unchanged and an option needs both its
    // own bit and the caller's to be merged.
    RDNumericFieldFormatInstance carried(from);
    carried.setSetMask(from.getSetMask() & mask);
    // The qualified call runs the base class merge even when the target is a derived format, so
    // the derived class's own merge isn't involved.
    to.RDNumericFieldFormatInstance::mergeFrom(carried);
}
