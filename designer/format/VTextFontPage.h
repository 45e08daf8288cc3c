#pragma once
// The "Font" page of the text sheets (template 16505): face, style, size,
// colour, strikeout, underline and character spacing of text, each of which
// may differ over the selection (an empty combo or edit, an indeterminate
// box, no colour), and a conditional-formula button beside each attribute
// when the owner gives a field manager. The values and their rules are
// TextFontValues; the six formulas live in the sample's font colour, and
// the owner reads everything back with getFontData after OK. The field
// format sheets reach it through FieldFontPageAccess.
#include "designer/format/FieldTextPages.h"
#include "designer/format/TextFontValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/fonts/CSFaceNameCombo.h"
#include "widgets/fonts/CSFontSizeCombo.h"
#include "widgets/fonts/CSFontStyleCombo.h"

#include <array>
#include <memory>

class FontManager;
class FontProvider;
class RDFontColour;

class VTextFontPage : public VObjectFormatPage, public FieldFontPageAccess {
    DECLARE_DYNAMIC(VTextFontPage)
public:
    static constexpr UINT TemplateId = 16505;
    static constexpr int StyleId = 4131;
    static constexpr int FaceId = 16878;
    static constexpr int SizeId = 4129;
    static constexpr int StrikeOutId = 4132;
    static constexpr int UnderlineId = 4133;
    static constexpr int SpacingId = 17643;
    static constexpr int ColourId = 17362;
    static constexpr int SampleId = 17367;
    static constexpr int SpacingGroupId = 17685;
    static constexpr int SpacingLabelId = 17686;
    static constexpr int SpacingUnitId = 17687;

    // The formula of each attribute: its button, what the workshop gets and
    // the set-mask bit of the font colour that marks it uniform.
    struct Formula {
        int buttonId;
        int32_t valueKind;
        int32_t attributeId;
        uint32_t uniformBit;
    };
    static constexpr int FaceFormula = 0;
    static constexpr int StyleFormula = 1;
    static constexpr int SizeFormula = 2;
    static constexpr int StrikeOutFormula = 3;
    static constexpr int UnderlineFormula = 4;
    static constexpr int ColourFormula = 5;
    static constexpr std::array<Formula, 6> Formulas = {{
        {16711, 35, 85, 0x100000},
        {16811, 34, 84, 0x80000},
        {16712, 31, 81, 0x10000},
        {16713, 32, 82, 0x20000},
        {16714, 33, 83, 0x40000},
        {16715, 1, 69, 0x200000},
    }};
    // The six formulas in the order the owners hand them over.
    struct FontFormulas {
        RDFormulaFieldDefinition* colour = nullptr;
        RDFormulaFieldDefinition* size = nullptr;
        RDFormulaFieldDefinition* strikeOut = nullptr;
        RDFormulaFieldDefinition* underline = nullptr;
        RDFormulaFieldDefinition* style = nullptr;
        RDFormulaFieldDefinition* face = nullptr;
    };

    VTextFontPage();
    ~VTextFontPage() override;

    // The references are kept; the description is copied; the spacing (0x80000000 mixed) is
    // shown in points; the sample's font colour is given a duplicate of each formula.
    void setFontData(ReportObjectSample* sample, RDFieldManager* fieldManager, FontManager* fontManager,
        HDC printerDC, uint32_t colour, const CSFontDescription& description, int32_t spacing,
        const FontFormulas& formulas);
    void setFontDataNoFormulas(ReportObjectSample* sample, RDFieldManager* fieldManager, FontManager* fontManager,
        HDC printerDC, uint32_t colour, const CSFontDescription& description, int32_t spacing);
    // The colour, description and spacing in twips (0x80000000 when the edit was left empty); the
    // formulas are those the sample's font colour holds (not duplicated).
    void getFontData(uint32_t& colour, CSFontDescription& description, int32_t& spacing,
        FontFormulas& formulas) const;
    void getFontDataNoFormulas(uint32_t& colour, CSFontDescription& description, int32_t& spacing) const;
    // The field sheets' values; the font manager is the object's report's.
    void setFieldFontValues(RDFieldDefinition* field, RDReportObject* object, const FieldFontValues& values) override;
    FieldFontValues readFieldFontValues() const override;
    // As the base's, but 2 without a sample.
    int32_t getReadOnlyState() const;
    // Lists the provider's faces in place of the printer's (not owned).
    void setFontProvider(FontProvider* provider) { m_provider = provider; }

    const TextFontValues& values() const { return m_values; }
    bool isInitialised() const { return m_initialised; }
    bool isTakenOver() const { return m_takenOver; }
    void setTakenOver(bool takenOver) { m_takenOver = takenOver; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Shows the effect's state, three-state while mixed.
    void showEffect(int id, uint32_t effect);
    // The formula of a table row in the sample's font colour; none without one.
    RDFormulaFieldDefinition* formulaOf(int row) const;
    RDFontColour* fontColour() const;
    void updateSample();
    // Shown with a field manager, enabled when the object is not read-only.
    virtual void enableFormulaButtons();

    TextFontValues m_values;
    CSFontStyleCombo m_styleCombo;
    CSFaceNameCombo m_faceCombo;
    CSFontSizeCombo m_sizeCombo;
    CColourPicker m_colourCombo;
    std::array<CSImageButton, 6> m_formulaButtons;
    VSampleBox m_sampleBox;
    FontManager* m_fontManager = nullptr;
    HDC m_printerDC = nullptr;
    bool m_initialised = false;
    bool m_takenOver = false;

private:
    FontProvider* provider();
    void loadControls();
    void fillStyles();
    void fillSizes();
    void drawFormulaButtons();
    void editFormula(int row);
    void effectClicked(int id, uint32_t effect);
    // The size box's text checked; false (told, the focus on the box) when refused.
    bool checkSize();
    void tell(UINT message);

    FontProvider* m_provider = nullptr;
    std::unique_ptr<FontProvider> m_deviceProvider;
    std::array<int, 2> m_effectStates{};
    std::array<bool, 2> m_effectThreeState{};
};
