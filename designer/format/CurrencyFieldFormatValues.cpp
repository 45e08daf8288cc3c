/*
 * Carries the currency options of a number format to control values and back. A value whose
 * set-mask bit is missing loads as mixed, and store clears the bit of a value that is still mixed.
 * updateEnables works out the enable flags from the check box, and store reads them, so it has to
 * run before store or the symbol, its place and the one-per-page option lose their bits. The
 * handlers' methods change the values and, where accounting format must end, the number format
 * itself.
 */
#include "designer/format/CurrencyFieldFormatValues.h"

#include "designer/format/FormatPageValueHelpers.h"
#include "formatting/values/NumberText.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

using CurrencyBits = RDNumericFieldFormatInstance;

// A mixed negative type, or one outside the codes, shows the list of brackets.
int32_t currencyNegativeRow(int32_t negativeType)
{
    return negativeType >= 0 && negativeType <= 2 ? negativeType : 3;
}

uint32_t withCurrencyBit(uint32_t mask, uint32_t bit, bool set)
{
    return set ? mask | bit : mask & ~bit;
}

} // namespace

// Each row holds the button, the value kind, the attribute id and the mask. Here the mask is bit
// attribute id + 15: attribute 8 gives bit 23, which is 0x800000.
const CurrencyFieldFormatValues::Formula CurrencyFieldFormatValues::Formulas[FormulaCount] = {
    {16811, 20, 8, 0x800000},   // currency symbol type
    {16712, 22, 9, 0x1000000},  // one symbol per page
    {16713, 19, 10, 0x2000000}, // currency position
    {16714, 23, 13, 0x10000000}, // currency symbol
};

int32_t CurrencyFieldFormatValues::positionCount(int32_t negativeType)
{
    return CurrencyPositionEntryCount(currencyNegativeRow(negativeType));
}

int32_t CurrencyFieldFormatValues::positionOfIndex(int32_t index, int32_t negativeType)
{
    // The range depends on the negative type, so an index valid for brackets may be none for
    // another type: index 3 is a position with brackets but NotSet when only two places are
    // offered.
    if (index < 0 || index >= positionCount(negativeType))
        return NotSet;
    return ListIndexToCurrencyPosition(currencyNegativeRow(negativeType), index);
}

int32_t CurrencyFieldFormatValues::indexOfPosition(int32_t position, int32_t negativeType)
{
    if (position < 0 || position > 3)
        return NotSet;
    return CurrencyPositionToListIndex(currencyNegativeRow(negativeType), position);
}

int32_t CurrencyFieldFormatValues::symbolTypeOf(int32_t check, int32_t radioIndex)
{
    return ControlsToCurrencySymbolType(radioIndex, check);
}

void CurrencyFieldFormatValues::controlsOfSymbolType(int32_t type, int32_t& check, int32_t& radioIndex)
{
    // NotSet is negative, so the first argument tells the helper that there is no type to show.
    CurrencySymbolTypeToControls(type >= 0, type, check, radioIndex);
}

void CurrencyFieldFormatValues::load(const RDCommonFieldFormat& common, const RDNumericFieldFormat& number)
{
    useSystemDefault = common.carries(RDCommonFieldFormatInstance::UseSystemDefaultsBit)
        ? (common.getUseSystemDefaults() ? 1 : 0)
        : MixedCheck;
    onePerPage = number.carries(CurrencyBits::UseOneSymbolPerPageBit) ? (number.getUseOneSymbolPerPage() ? 1 : 0)
                                                                       : MixedCheck;
    negativeType = number.carries(CurrencyBits::NegativeTypeBit) ? number.getNegativeType() : NotSet;
    position = number.carries(CurrencyBits::CurrencyPositionTypeBit) ? number.getCurrencyPositionType() : NotSet;
    symbol = number.carries(CurrencyBits::CurrencySymbolBit) ? number.getCurrencySymbol() : CString();
    shownSymbol = symbol.Left(3);
    // Kept even when the symbol is mixed and shown empty: store writes it back when no symbol is
    // set, and positionTexts falls back on it.
    loadedSymbol = number.getCurrencySymbol();
    controlsOfSymbolType(number.carries(CurrencyBits::CurrencySymbolTypeBit) ? number.getCurrencySymbolType()
                                                                             : NotSet,
                         enableCheck, radio);
    // Needs both position and negativeType loaded above, as the same position can stand at another
    // index for another negative type.
    positionIndex = indexOfPosition(position, negativeType);
}

void CurrencyFieldFormatValues::store(RDCommonFieldFormat& common, RDNumericFieldFormat& number) const
{
    common.setSetMask(withCurrencyBit(common.getSetMask(), RDCommonFieldFormatInstance::UseSystemDefaultsBit,
                                      useSystemDefault != MixedCheck));
    if (useSystemDefault != MixedCheck)
        common.setUseSystemDefaults(static_cast<uint16_t>(useSystemDefault));

    uint32_t mask = number.getSetMask();
    const int32_t type = symbolTypeOf(enableCheck, radio);
    mask = withCurrencyBit(mask, CurrencyBits::CurrencySymbolTypeBit, type != NotSet);
    if (type != NotSet)
        number.setCurrencySymbolType(type);
    // A disabled control counts as not set: its bit is cleared below, but the value already in the
    // format is left alone.
    const bool perPage = symbolControlsEnabled && onePerPage != MixedCheck;
    mask = withCurrencyBit(mask, CurrencyBits::UseOneSymbolPerPageBit, perPage);
    if (perPage)
        number.setUseOneSymbolPerPage(static_cast<uint16_t>(onePerPage));
    const int32_t place = positionOfIndex(positionIndex, negativeType);
    const bool placed = symbolControlsEnabled && place != NotSet;
    mask = withCurrencyBit(mask, CurrencyBits::CurrencyPositionTypeBit, placed);
    if (placed)
        number.setCurrencyPositionType(place);
    // Leading blanks go, trailing ones stay: "  kr " is stored as "kr ". A symbol of blanks alone
    // counts as not set.
    CString trimmed = symbol;
    trimmed.TrimLeft();
    const bool symbolSet = symbolControlsEnabled && !trimmed.IsEmpty();
    mask = withCurrencyBit(mask, CurrencyBits::CurrencySymbolBit, symbolSet);
    number.setCurrencySymbol(symbolSet ? trimmed : loadedSymbol);
    // Built from the format's own mask, so bits this page does not handle, such as the accounting
    // one, are kept.
    number.setSetMask(mask);
}

bool CurrencyFieldFormatValues::updateEnables(RDCommonFieldFormat& common, RDNumericFieldFormat& number,
    int32_t valueType, bool groupNameField, const VDefaultFieldFormatSettings* settings)
{
    const bool on = enableCheck == 1;
    if (groupNameField) {
        fixedEnabled = false;
        radio = 1;
    } else {
        fixedEnabled = on;
    }
    floatingEnabled = on;
    symbolControlsEnabled = on;
    // Defaults are fetched just for a non-currency number with the symbol switched on, and then if
    // the system defaults are in use or there is no symbol yet. A symbol the user typed is thus
    // not replaced.
    if (!IsNonCurrencyNumberValueType(valueType) || !on || (useSystemDefault != 1 && !symbol.IsEmpty()))
        return false;
    if (!ResetCurrencySymbolFromDefaults(number, settings))
        return false;
    load(common, number);
    // load has just taken the radio from the format, so the group name field's fixed choice is put
    // back.
    if (groupNameField)
        radio = 1;
    return true;
}

std::vector<CString> CurrencyFieldFormatValues::positionTexts() const
{
    RDFieldFormat sample;
    RDNumericFieldFormat& format = sample.getNumericFormat();
    // A mixed negative type is formatted as 3, the same row positionCount uses for it, so that all
    // the offered places can be shown.
    const int32_t negative = negativeType == NotSet ? 3 : negativeType;
    format.setNegativeType(negative);
    format.setUseThousandsSeparators(0);
    format.setUseLeadingZero(0);
    format.setDecimalPlaces(0);
    format.setRoundingType(11);
    const int32_t type = symbolTypeOf(enableCheck, radio);
    format.setCurrencySymbolType(type == NotSet ? 1 : type);
    CString shown = shownSymbol;
    shown.TrimLeft();
    format.setCurrencySymbol(shown.IsEmpty() ? loadedSymbol.Left(3) : shown);
    std::vector<CString> texts;
    for (int32_t i = 0; i < positionCount(negativeType); ++i) {
        format.setCurrencyPositionType(positionOfIndex(i, negativeType));
        NumberTextParts parts;
        // 12300 comes out as 123, so the amount is given in hundredths. Negative type 0 has no
        // sign to show and takes the positive amount.
        const bool formatted = FormatNumberParts(negative == 0 ? 12300.0 : -12300.0, format, 1, 0, parts) == 0;
        CString text;
        if (formatted)
            text = CString(parts.joined().c_str());
        // A failed format still adds an empty text, which keeps each list index in step with
        // positionOfIndex.
        texts.push_back(text);
    }
    return texts;
}

// The full text is what store writes; the list shows three characters, so "EURO" is stored whole
// and shown as "EUR".
void CurrencyFieldFormatValues::symbolTyped(const CString& text)
{
    useSystemDefault = 0;
    shownSymbol = text.Left(3);
    symbol = text;
}

void CurrencyFieldFormatValues::leaveAccounting(RDNumericFieldFormat& number)
{
    // The bit is set along with the value, so that the change counts as an option to apply.
    number.setAccountingFormat(0);
    number.setSetMask(number.getSetMask() | CurrencyBits::AccountingFormatBit);
}

bool CurrencyFieldFormatValues::radioChosen(int32_t chosen, RDNumericFieldFormat& number)
{
    if (chosen == radio)
        return false;
    radio = chosen;
    // A mixed state stays mixed here, unlike in positionChosen, which turns it off as well.
    if (useSystemDefault == 1)
        useSystemDefault = 0;
    if (number.getAccountingFormat())
        leaveAccounting(number);
    return true;
}

void CurrencyFieldFormatValues::positionChosen(RDNumericFieldFormat& number)
{
    useSystemDefault = 0;
    leaveAccounting(number);
}

void CurrencyFieldFormatValues::enableClicked(int32_t check, int32_t valueType, RDNumericFieldFormat& number)
{
    enableCheck = check;
    // For value type 7, switching the symbol on keeps both the system defaults and the accounting
    // format.
    if (valueType == 7 && check == 1)
        return;
    if (valueType == 7)
        useSystemDefault = 0;
    if (check == 0)
        leaveAccounting(number);
}
