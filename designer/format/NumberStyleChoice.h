#pragma once
// What the Number page of the field format sheets edits, apart from its
// window: the predefined style chosen for a number, integer or currency
// field, the display of the currency symbol (a three-state check box and
// a fixed/floating radio pair) and the horizontal page number's prefix and
// suffix. The page writes each choice straight into the common and number
// sub-formats of the sheet's sample.
//
// When the formats equal no style the list ends in "Custom Style", which
// stands for the formats as they were when it was added: choosing it
// again brings them back. A style chosen over condition formulas removes
// them, and the sheet's OK asks first.
#include "designer/format/NumericStyleInfo.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;

class NumberStyleChoice {
public:
    static constexpr UINT CustomStyleTextId = 24590;
    static constexpr UINT WarningTextId = 24591;
    static constexpr UINT WarningCaptionId = 24592;
    static constexpr int32_t MixedCheck = 2;

    explicit NumberStyleChoice(const VDefaultFieldFormatSettings* settings);

    // The sub-formats edited (kept by the caller), the value type, the
    // field (none for the defaults sheet) and whether an object is edited.
    void setup(RDCommonFieldFormat* common, RDNumericFieldFormat* number, int32_t valueType,
        const RDFieldDefinition* field, bool hasObject);

    // The list: number names for value types 4 and 6, currency names for
    // 7, nothing else; the Custom Style index is the count.
    void fillStyleList();
    // The matching style selected, or "Custom Style" added once and
    // selected (its copies refreshed); then the currency controls.
    void selectMatchingStyle();
    // A list entry chosen; `prefix` and `suffix` are the edits' texts.
    void applySelectedStyle(int32_t index, const CString& prefix, const CString& suffix);

    // The check box (0, 1, 2) and radio (0 fixed, 1 floating) as clicked.
    void displayCurrencySymbolClicked(int32_t check, int32_t radio);
    void fixedOrFloatingClicked(int32_t radio);
    // The horizontal page number's texts as typed (bit 31 untouched).
    void prefixChanged(const CString& text);
    void suffixChanged(const CString& text);
    // On OK: the suppression (not mixed) with bit 30, the texts with bit 31.
    void storeHorizontalPageOptions(bool controlsShown, int32_t suppress, const CString& prefix,
        const CString& suffix);

    const std::vector<CString>& entries() const { return m_entries; }
    int32_t selected() const { return m_selected; }
    int32_t customIndex() const { return m_customIndex; }
    bool customListed() const { return static_cast<int32_t>(m_entries.size()) > m_customIndex; }
    // OK must ask before the formulas go.
    bool warnsOnApply() const { return m_warnOnApply; }
    bool hasFormulas() const { return m_hasFormulas; }
    const NumericStyleInfo& styles() const { return m_styles; }

    // The currency controls as they are to be shown.
    int32_t symbolCheck = MixedCheck;
    int32_t symbolRadio = -1;
    bool checkEnabled = true;
    bool fixedEnabled = false;
    bool floatingEnabled = false;

private:
    void refreshCurrencyControls();
    void leaveSystemDefaults();
    void keepCustomCopies();

    const VDefaultFieldFormatSettings* m_settings;
    NumericStyleInfo m_styles;
    RDCommonFieldFormat* m_common = nullptr;
    RDNumericFieldFormat* m_number = nullptr;
    RDCommonFieldFormat m_customCommon;
    RDNumericFieldFormat m_customNumber;
    int32_t m_valueType = 6;
    const RDFieldDefinition* m_field = nullptr;
    bool m_hasObject = false;
    std::vector<CString> m_entries;
    int32_t m_customIndex = 0;
    int32_t m_selected = -1;
    bool m_hasFormulas = false;
    bool m_warnOnApply = false;
};
