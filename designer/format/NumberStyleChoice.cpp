/*
 * Keeps the style list, the selected entry and the currency controls in step with two sub-formats
 * that the caller owns. setup() must come first, then fillStyleList() and selectMatchingStyle(),
 * since the later steps read the pointers and the list size set before them. A click on a currency
 * control changes the number format, turns system defaults off and searches for a matching style
 * again. Choosing a list entry goes the other way and writes the style, or the kept custom copies,
 * into the formats.
 */
#include "designer/format/NumberStyleChoice.h"

#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

using NumberStyleBits = RDNumericFieldFormatInstance;

// With no field the cast gives null and the answer is false, so the defaults sheet needs no test
// of its own.
bool isPercentageSummaryField(const RDFieldDefinition* field)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
    return summary && summary->isPercentageSummary();
}

} // namespace

NumberStyleChoice::NumberStyleChoice(const VDefaultFieldFormatSettings* settings)
    : m_settings(settings), m_styles(settings)
{
}

// Both format pointers are dereferenced here and kept for the later calls, so they must be
// non-null and outlive the editing.
void NumberStyleChoice::setup(RDCommonFieldFormat* common, RDNumericFieldFormat* number, int32_t valueType,
    const RDFieldDefinition* field, bool hasObject)
{
    m_common = common;
    m_number = number;
    m_valueType = valueType;
    m_field = field;
    m_hasObject = hasObject;
    keepCustomCopies();
    m_hasFormulas = NumericStyleInfo::hasConditionFormulas(*number);
}

void NumberStyleChoice::keepCustomCopies()
{
    m_customCommon = *m_common;
    m_customNumber = *m_number;
    // The mask is set in a step of its own, so the copy has the same mixed options as the format.
    m_customNumber.setSetMask(m_number->getSetMask());
}

void NumberStyleChoice::fillStyleList()
{
    m_entries.clear();
    const bool numberNames = m_valueType == 4 || m_valueType == 6;
    if (numberNames || m_valueType == 7) {
        for (int32_t i = 0; i < m_styles.getStyleCount(); ++i)
            m_entries.push_back(numberNames ? m_styles.numberNameAt(i) : m_styles.currencyNameAt(i));
    }
    // Custom Style has no entry yet: customListed() compares the list size with this index and
    // turns true once the entry is added. With another value type the list is empty and the index
    // is 0.
    m_customIndex = static_cast<int32_t>(m_entries.size());
    m_selected = -1;
}

void NumberStyleChoice::selectMatchingStyle()
{
    const int32_t match = m_styles.findMatchingStyle(m_valueType, *m_common, *m_number);
    // The second test covers lists without style names. With value type 5 the custom index is 0,
    // so even a match at 2 falls through to Custom Style.
    if (match == NumericStyleInfo::NoMatch || match >= m_customIndex) {
        if (!customListed()) {
            CString text;
            text.LoadString(CustomStyleTextId);
            m_entries.push_back(text);
        }
        m_selected = m_customIndex;
        keepCustomCopies();
        m_hasFormulas = NumericStyleInfo::hasConditionFormulas(*m_number);
        m_warnOnApply = false;
    } else {
        m_selected = match;
        // A match means that the format has no formulas now, so m_hasFormulas still tells of
        // formulas present earlier, which OK would drop.
        if (m_hasFormulas)
            m_warnOnApply = true;
    }
    refreshCurrencyControls();
}

void NumberStyleChoice::applySelectedStyle(int32_t index, const CString& prefix, const CString& suffix)
{
    if (index < 0 || index >= static_cast<int32_t>(m_entries.size()))
        return;
    m_selected = index;
    if (index < m_customIndex) {
        if (m_styles.isSystemDefault(index))
            NumericStyleInfo::applyDefaultStyle(m_settings, m_valueType, *m_common, *m_number);
        else
            m_styles.applyPredefinedStyle(index, m_valueType, *m_common, *m_number);
        if (m_hasFormulas)
            m_warnOnApply = true;
    } else {
        *m_common = m_customCommon;
        m_number->mergeFrom(m_customNumber);
        if (m_hasFormulas)
            m_warnOnApply = false;
    }
    // Written after the style or the custom copy, so the edits' present texts win over older ones.
    m_number->setExtraTextA(prefix);
    m_number->setExtraTextB(suffix);
    refreshCurrencyControls();
}

void NumberStyleChoice::refreshCurrencyControls()
{
    checkEnabled = true;
    if (!m_number->carries(NumberStyleBits::CurrencySymbolTypeBit)) {
        symbolCheck = MixedCheck;
        symbolRadio = -1;
        fixedEnabled = floatingEnabled = false;
    } else if (m_number->getCurrencySymbolType() == 0) {
        symbolCheck = 0;
        // The radio shows floating while both buttons are disabled, so checking the box has a type
        // to start from.
        symbolRadio = 1;
        fixedEnabled = floatingEnabled = false;
    } else {
        symbolCheck = 1;
        symbolRadio = m_number->getCurrencySymbolType() == 2 ? 1 : 0;
        fixedEnabled = floatingEnabled = true;
        // A floating symbol on a group name field can't be switched to fixed here; the floating
        // button stays enabled.
        if (symbolRadio == 1 && m_hasObject && m_field && m_field->isGroupNameField())
            fixedEnabled = false;
    }
    // Comes last because it overrides the enabled states set above; the check and radio values
    // stay as they are.
    if (isPercentageSummaryField(m_field))
        checkEnabled = fixedEnabled = floatingEnabled = false;
}

// Must run before selectMatchingStyle(): findMatchingStyle() compares this flag with each style,
// so a flag left on would rule out the styles that aren't the system default.
void NumberStyleChoice::leaveSystemDefaults()
{
    m_common->setUseSystemDefaults(0);
    m_common->setSetMask(m_common->getSetMask() | RDCommonFieldFormatInstance::UseSystemDefaultsBit);
}

void NumberStyleChoice::displayCurrencySymbolClicked(int32_t check, int32_t radio)
{
    uint32_t mask = m_number->getSetMask();
    if (check == MixedCheck) {
        mask &= ~NumberStyleBits::CurrencySymbolTypeBit;
    } else if (check == 1) {
        m_number->setCurrencySymbolType(radio == 1 ? 2 : 1);
        const RDFieldFormat* defaults = m_settings ? m_settings->getSettingsForValueType(7) : nullptr;
        // The symbol comes from the currency defaults whatever the field's value type; without
        // them the number's present symbol stays.
        if (defaults)
            m_number->setCurrencySymbol(defaults->getCurrencyFormat().getCurrencySymbol());
        mask |= NumberStyleBits::CurrencySymbolBit | NumberStyleBits::CurrencySymbolTypeBit;
    } else {
        m_number->setCurrencySymbolType(0);
        mask |= NumberStyleBits::CurrencySymbolTypeBit;
    }
    m_number->setSetMask(mask);
    leaveSystemDefaults();
    selectMatchingStyle();
}

void NumberStyleChoice::fixedOrFloatingClicked(int32_t radio)
{
    m_number->setCurrencySymbolType(radio == 1 ? 2 : 1);
    m_number->setSetMask(m_number->getSetMask() | NumberStyleBits::CurrencySymbolTypeBit);
    leaveSystemDefaults();
    selectMatchingStyle();
}

void NumberStyleChoice::prefixChanged(const CString& text)
{
    if (text != m_number->getExtraTextA())
        m_number->setExtraTextA(text);
}

void NumberStyleChoice::suffixChanged(const CString& text)
{
    if (text != m_number->getExtraTextB())
        m_number->setExtraTextB(text);
}

void NumberStyleChoice::storeHorizontalPageOptions(bool controlsShown, int32_t suppress, const CString& prefix,
    const CString& suffix)
{
    uint32_t mask = m_number->getSetMask();
    // A flag that isn't carried is stored even when its value already equals the check, since its
    // bit still has to be set.
    if (controlsShown && suppress != MixedCheck
        && (!m_number->carries(NumberStyleBits::ExtraFlagBit) || suppress != m_number->getExtraFlag())) {
        m_number->setExtraFlag(static_cast<uint16_t>(suppress));
        mask |= NumberStyleBits::ExtraFlagBit;
    }
    if (prefix != m_number->getExtraTextA() || suffix != m_number->getExtraTextB()) {
        m_number->setExtraTextA(prefix);
        m_number->setExtraTextB(suffix);
        mask |= NumberStyleBits::ExtraTextsBit;
    }
    m_number->setSetMask(mask);
}
