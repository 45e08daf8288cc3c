#pragma once
// The "Currency Symbol" page of the custom number style (template 16397):
// the currency symbol on or off, fixed or floating, one per page, its
// place among the number's sign (offered as -123 formatted at each place)
// and its text, each with a conditional-formula button. Every change is
// written at once into the number sub-format of the format editor's
// sample, which the Number page edits too; the values and their rules
// are CurrencyFieldFormatValues.
#include "designer/format/CurrencyFieldFormatValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <cstdint>

class RDCommonFieldFormat;
class RDNumericFieldFormat;

class VCurrencyFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VCurrencyFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16397;
    static constexpr int UseSystemDefaultId = 16516;
    static constexpr int EnableSymbolId = 16528;
    static constexpr int FixedId = 16531;
    static constexpr int FloatingId = 16532;
    static constexpr int OnePerPageId = 16530;
    static constexpr int PositionId = 16533;
    static constexpr int SymbolId = 16529;
    static constexpr int SampleId = 17367;

    VCurrencyFieldFormatPage();

    // The base's setSample, then the common sub-format and the number
    // (currency for value type 7) sub-format of the sample's field format.
    bool setupCurrencyPage(ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType);
    const CurrencyFieldFormatValues& values() const { return m_values; }

    BOOL OnInitDialog() override;
    // The values again from the formats, the controls, the enables and the
    // position list.
    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    bool isGroupNameField() const;
    void readControls();
    void updateCurrencyEnables();
    void fillPositionList();
    void writeCurrencyValues();
    void drawFormulaButtons();
    void symbolChanged();
    void enableClicked();
    void radioClicked(int32_t radio);
    void positionChosen();
    void formulaClicked(int slot);

    CurrencyFieldFormatValues m_values;
    RDCommonFieldFormat* m_common = nullptr;
    RDNumericFieldFormat* m_number = nullptr;
    int32_t m_valueType = 7;
    std::array<CSImageButton, CurrencyFieldFormatValues::FormulaCount> m_formulaButtons;
    VSampleBox m_sampleBox;
    bool m_loading = false;
};
