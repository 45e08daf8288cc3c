#pragma once
// The format editor's Border page (template 16431): the four line styles,
// tight horizontal, drop shadow, the border colour and the background, each
// with a condition formula. Every change is written into the sample's
// border format at once and the sample redrawn.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/colours/CColourPicker.h"

#include <array>
#include <cstdint>

class RDAdornmentType;
class RDReportDocument;

class RVAdornmentPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(RVAdornmentPage)
public:
    static constexpr UINT TemplateId = 16431;
    static constexpr int LeftControl = 16798;
    static constexpr int TopControl = 16799;
    static constexpr int RightControl = 16800;
    static constexpr int BottomControl = 16801;
    static constexpr int DropShadowControl = 16802;
    static constexpr int TightHorizontalControl = 16803;
    static constexpr int BorderColourControl = 17828;
    static constexpr int BackgroundControl = 16867;
    static constexpr int BackgroundColourControl = 17361;
    static constexpr int SampleControl = 17367;
    // "None" ... "Dotted", the line styles 0 to 4.
    static constexpr UINT FirstLineStyleText = 21248;
    static constexpr int LineStyleCount = 5;
    // The background of no colour.
    static constexpr uint32_t NoBackground = 0xFFFFFFFF;

    // The formula buttons.
    static constexpr int LeftFormula = 16711;
    static constexpr int RightFormula = 16712;
    static constexpr int TopFormula = 16811;
    static constexpr int BottomFormula = 16713;
    static constexpr int TightHorizontalFormula = 16714;
    static constexpr int DropShadowFormula = 16715;
    static constexpr int BorderColourFormula = 16813;
    static constexpr int BackgroundFormula = 16814;

    // Check box states.
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    static constexpr int Mixed = 2;

    RVAdornmentPage() : VObjectFormatPage(TemplateId) {}
    // The base's, then whether the sample is a text object.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;
    // The sample's border straight onto the object, its grid laid out again
    // when it lies in one, and the document's views told to redraw it; 0,
    // or the object's status when it refuses the border.
    [[nodiscard]] uint32_t applyToObject(RDReportDocument* document, RDReportObject* object);

    // Whether the sample's kind allows tight horizontal: one field or
    // object, a subreport, several objects.
    bool allowsTightHorizontal() const;

    // The page's values: line style indexes (-1 not set), check boxes
    // (0, 1, 2 mixed).
    int lineIndex(int control) const;
    int tightHorizontal() const { return m_tightHorizontal; }
    int dropShadow() const { return m_dropShadow; }
    int background() const { return m_background; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Line {
        int control;
        uint32_t setBit;
        int32_t (RDAdornmentType::*get)() const;
        void (RDAdornmentType::*set)(int32_t);
    };
    struct FormulaButton {
        int id;
        int32_t slot;
        uint32_t setBit;
        int32_t valueKind;
        int32_t attributeId;
    };
    static const std::array<Line, 4> Lines;
    static const std::array<FormulaButton, 8> FormulaButtons;

    RDAdornmentType* border() const;
    void loadBorderValues();
    void updateBorderEnables();
    void refreshPictures();
    void onLineChange(const Line& line);
    void onCheck(int control);
    void onBackground();
    void onColourChanged(int control, uint32_t colour);
    void editBorderFormula(const FormulaButton& button);
    void showBackgroundPicker();
    void redrawSample();

    std::array<int, 4> m_lines{-1, -1, -1, -1};
    int m_tightHorizontal = Unchecked;
    int m_dropShadow = Unchecked;
    int m_background = Unchecked;
    uint32_t m_borderColour = CLR_DEFAULT;
    uint32_t m_backgroundColour = CLR_DEFAULT;
    bool m_textObject = false;
    std::array<CSImageButton, 8> m_formulaButtons;
    CColourPicker m_borderPicker;
    CColourPicker m_backgroundPicker;
    VSampleBox m_sampleBox;
};
