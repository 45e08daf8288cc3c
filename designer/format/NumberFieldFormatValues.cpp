/*
 * Moves number options between two sub-formats and a flat set of page values: a missing mask bit
 * becomes a mixed value on loading, and a mixed value clears its bit on storing. load() has to run
 * before store(), because it also keeps the separators that store() puts back when an edit is
 * empty. The zero value text stays outside store(); accountingTurnedOn() and zeroValueChosen()
 * write it themselves. accountingTurnedOn() leaves some of its choices in the page values alone,
 * and those reach the formats through a later store().
 */
#include "designer/format/NumberFieldFormatValues.h"

#include "formatting/values/NumberText.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

using NumberBits = RDNumericFieldFormatInstance;

// Folds a nonzero value to 1, so a carried value can't read as MixedCheck: a stored 2 gives 1, and
// only a missing bit gives 2.
int32_t numberCheckOf(const RDNumericFieldFormat& number, uint32_t bit, uint16_t value)
{
    return number.carries(bit) ? (value ? 1 : 0) : NumberFieldFormatValues::MixedCheck;
}

// A carried 0 comes back as 0, a real choice, and stays distinct from NotSet (-1).
int32_t numberIndexOf(const RDNumericFieldFormat& number, uint32_t bit, int32_t value)
{
    return number.carries(bit) ? value : NumberFieldFormatValues::NotSet;
}

uint32_t withNumberBit(uint32_t mask, uint32_t bit, bool set)
{
    return set ? mask | bit : mask & ~bit;
}

// A separator as typed: trimmed, a text of blanks only becomes one blank.
CString typedSeparator(const CString& text)
{
    // An empty text means mixed to store() and must stay empty; past this test it would come back
    // as one blank.
    if (text.IsEmpty())
        return text;
    CString trimmed = text;
    // Blanks inside the text stay. " . " gives ".", while two blanks trim to nothing and give one
    // blank, so a blank can serve as a separator.
    trimmed.TrimLeft();
    trimmed.TrimRight();
    return trimmed.IsEmpty() ? CString(u" ") : trimmed;
}

} // namespace

// FormulaCount fixes the length: a row too many doesn't compile, while a row too few leaves a
// value-initialised entry at the end.
const NumberFieldFormatValues::Formula NumberFieldFormatValues::Formulas[FormulaCount] = {
    {16811, 22, 2, 0x10000},     // suppress if zero
    {16813, 18, 3, 0x20000},     // negatives
    {16841, 22, 79, 0x40000},    // reverse sign
    {16716, 22, 4, 0x80000},     // thousands separators
    {16840, 22, 5, 0x100000},    // leading zero
    {16713, 24, 6, 0x200000},    // decimals
    {16714, 24, 7, 0x400000},    // rounding
    {16717, 23, 11, 0x4000000},  // thousand symbol
    {16814, 23, 12, 0x8000000},  // decimal symbol
    {16712, 22, 14, 0x20000000}, // allow field clipping
};

// The format holds this token and the page shows the text; load() and zeroValueChosen() translate
// between the two.
CString NumberDefaultFormatToken()
{
    return CString(DefaultFormatName);
}

CString NumberDefaultFormatText()
{
    CString text;
    text.LoadString(NumberFieldFormatValues::DefaultFormatTextId);
    return text;
}

void NumberFieldFormatValues::load(const RDCommonFieldFormat& common, const RDNumericFieldFormat& number)
{
    useSystemDefault = common.carries(RDCommonFieldFormatInstance::UseSystemDefaultsBit)
        ? (common.getUseSystemDefaults() ? 1 : 0)
        : MixedCheck;
    accounting = numberCheckOf(number, NumberBits::AccountingFormatBit, number.getAccountingFormat());
    suppressIfZero = numberCheckOf(number, NumberBits::SuppressIfZeroBit, number.getSuppressIfZero());
    decimals = numberIndexOf(number, NumberBits::DecimalPlacesBit, number.getDecimalPlaces());
    // The list index counts from 0 and the rounding type from 1, so type 11 loads as index 10.
    // Only a carried type is shifted; a missing one must stay NotSet.
    rounding = number.carries(NumberBits::RoundingTypeBit) ? number.getRoundingType() - 1 : NotSet;
    negatives = numberIndexOf(number, NumberBits::NegativeTypeBit, number.getNegativeType());
    reverseSign = numberCheckOf(number, NumberBits::DisplayReverseSignBit, number.getDisplayReverseSign());
    clipping = numberCheckOf(number, NumberBits::AllowFieldClippingBit, number.getAllowFieldClipping());
    thousandsSeparators =
        numberCheckOf(number, NumberBits::UseThousandsSeparatorsBit, number.getUseThousandsSeparators());
    leadingZero = numberCheckOf(number, NumberBits::UseLeadingZeroBit, number.getUseLeadingZero());
    decimalSymbol = number.carries(NumberBits::DecimalSymbolBit) ? number.getDecimalSymbol() : CString();
    thousandSymbol = number.carries(NumberBits::ThousandSymbolBit) ? number.getThousandSymbol() : CString();
    // Kept even when the bit is missing, unlike the shown symbols, so that store() can write the
    // format's own symbol back.
    loadedDecimalSymbol = number.getDecimalSymbol();
    loadedThousandSymbol = number.getThousandSymbol();
    zeroValue = number.carries(NumberBits::ZeroValueStringBit) ? number.getZeroValueString() : CString();
    if (number.carries(NumberBits::ZeroValueStringBit) && zeroValue == NumberDefaultFormatToken())
        zeroValue = NumberDefaultFormatText();
}

void NumberFieldFormatValues::store(RDCommonFieldFormat& common, RDNumericFieldFormat& number) const
{
    common.setSetMask(withNumberBit(common.getSetMask(), RDCommonFieldFormatInstance::UseSystemDefaultsBit,
                                    useSystemDefault != MixedCheck));
    if (useSystemDefault != MixedCheck)
        common.setUseSystemDefaults(static_cast<uint16_t>(useSystemDefault));

    // Starting from the present mask keeps the bits of options that aren't handled here. The
    // changes gather in this copy, which is written once, after the last setter.
    uint32_t mask = number.getSetMask();
    const auto storeCheck = [&](int32_t value, uint32_t bit, auto setter) {
        mask = withNumberBit(mask, bit, value != MixedCheck);
        if (value != MixedCheck)
            setter(static_cast<uint16_t>(value));
    };
    storeCheck(accounting, NumberBits::AccountingFormatBit, [&](uint16_t v) { number.setAccountingFormat(v); });
    storeCheck(suppressIfZero, NumberBits::SuppressIfZeroBit, [&](uint16_t v) { number.setSuppressIfZero(v); });
    storeCheck(reverseSign, NumberBits::DisplayReverseSignBit,
               [&](uint16_t v) { number.setDisplayReverseSign(v); });
    storeCheck(clipping, NumberBits::AllowFieldClippingBit, [&](uint16_t v) { number.setAllowFieldClipping(v); });
    storeCheck(thousandsSeparators, NumberBits::UseThousandsSeparatorsBit,
               [&](uint16_t v) { number.setUseThousandsSeparators(v); });
    storeCheck(leadingZero, NumberBits::UseLeadingZeroBit, [&](uint16_t v) { number.setUseLeadingZero(v); });
    // 0 decimals is a valid choice, so the test is against NotSet and not against zero.
    mask = withNumberBit(mask, NumberBits::DecimalPlacesBit, decimals != NotSet);
    if (decimals != NotSet)
        number.setDecimalPlaces(static_cast<uint16_t>(decimals));
    mask = withNumberBit(mask, NumberBits::RoundingTypeBit, rounding != NotSet);
    if (rounding != NotSet)
        number.setRoundingType(rounding + 1);
    mask = withNumberBit(mask, NumberBits::NegativeTypeBit, negatives != NotSet);
    if (negatives != NotSet)
        number.setNegativeType(negatives);

    const CString decimal = typedSeparator(decimalSymbol);
    mask = withNumberBit(mask, NumberBits::DecimalSymbolBit, !decimal.IsEmpty());
    // An empty edit clears the bit, but the loaded symbol is written so that the format doesn't
    // end up with an empty one.
    number.setDecimalSymbol(decimal.IsEmpty() ? loadedDecimalSymbol : decimal);
    const CString thousand = typedSeparator(thousandSymbol);
    // A mixed separators check (2) counts as disabled too: the bit is cleared and the loaded
    // symbol written back, even with text in the edit.
    const bool thousandSet = thousandSymbolEnabled() && !thousand.IsEmpty();
    mask = withNumberBit(mask, NumberBits::ThousandSymbolBit, thousandSet);
    number.setThousandSymbol(thousandSet ? thousand : loadedThousandSymbol);
    number.setSetMask(mask);
}

void NumberFieldFormatValues::accountingTurnedOn(RDNumericFieldFormat& number,
    const VDefaultFieldFormatSettings* settings)
{
    const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(7) : nullptr;
    if (defaults) {
        const RDNumericFieldFormat& currency = defaults->getCurrencyFormat();
        negatives = currency.getNegativeType();
        number.setCurrencySymbol(currency.getCurrencySymbol());
        const bool outside = currency.getCurrencyPositionType() == 0 || currency.getNegativeType() == 2;
        number.setCurrencyPositionType(outside ? 1 : 0);
    } else {
        negatives = 3;
        number.setCurrencyPositionType(1);
    }
    number.setCurrencySymbolType(1);
    zeroValue = CString(u"-");
    // Written here because store() leaves the zero value alone; the negatives above wait for
    // store().
    number.setZeroValueString(zeroValue);
    number.setSetMask(number.getSetMask() | NumberBits::CurrencyPositionTypeBit);
    useSystemDefault = 0;
}

void NumberFieldFormatValues::zeroValueChosen(RDNumericFieldFormat& number, const CString& text, bool typed)
{
    CString value = text;
    if (typed) {
        value.TrimLeft();
        value.TrimRight();
    }
    zeroValue = value;
    // Only a typed empty text means no value. An empty text chosen from the list goes on below and
    // gets the bit.
    if (typed && value.IsEmpty()) {
        number.setZeroValueString(value);
        number.setSetMask(number.getSetMask() & ~NumberBits::ZeroValueStringBit);
        return;
    }
    // Reverses the translation made in load(), so the format receives the token and not the shown
    // text.
    number.setZeroValueString(value == NumberDefaultFormatText() ? NumberDefaultFormatToken() : value);
    number.setSetMask(number.getSetMask() | NumberBits::ZeroValueStringBit);
}
