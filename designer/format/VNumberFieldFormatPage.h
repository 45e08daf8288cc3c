#pragma once
// The "Number" page of the custom number style (template 16396): every
// option of a number or currency sub-format one by one (accounting,
// suppression of zeros, decimals, rounding, negatives, reverse sign,
// clipping, the separators and their symbols, the leading zero and the
// text for zero), most with a conditional-formula button. Every change is
// written at once into the sub-format of the format editor's sample; the
// values and their rules are NumberFieldFormatValues.
#include "designer/format/NumberFieldFormatValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <cstdint>

class RDCommonFieldFormat;
class RDNumericFieldFormat;

class VNumberFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VNumberFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16396;
    static constexpr int AccountingId = 16517;
    static constexpr int SuppressIfZeroId = 16518;
    static constexpr int DecimalsId = 16534;
    static constexpr int RoundingId = 16535;
    static constexpr int NegativesId = 16536;
    static constexpr int ReverseSignId = 16817;
    static constexpr int ClippingId = 16816;
    static constexpr int DecimalSymbolId = 16519;
    static constexpr int ThousandsId = 16640;
    static constexpr int ThousandSymbolId = 16537;
    static constexpr int LeadingZeroId = 16641;
    static constexpr int ZeroValuesId = 17652;
    static constexpr int SampleId = 17367;

    VNumberFieldFormatPage();

    // The base's setSample, then the common sub-format and the number
    // (currency for value type 7) sub-format of the sample's field format.
    bool setupNumberPage(ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType);
    const NumberFieldFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillLists();
    void enableThousandSymbol();
    void writeNumberValues();
    void accountingClicked();
    void zeroValueChosen(bool typed);
    void drawFormulaButtons();
    void formulaClicked(int slot);
    void setThreeStateChecks();

    NumberFieldFormatValues m_values;
    RDCommonFieldFormat* m_common = nullptr;
    RDNumericFieldFormat* m_number = nullptr;
    int32_t m_valueType = 6;
    std::array<CSImageButton, NumberFieldFormatValues::FormulaCount> m_formulaButtons;
    VSampleBox m_sampleBox;
    bool m_loading = false;
};
