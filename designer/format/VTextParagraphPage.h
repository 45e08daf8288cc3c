#pragma once
// The "Paragraph" page of the text sheets (template 16772): the indents,
// line spacing, reading order and horizontal alignment of paragraphs and,
// for string and memo fields, the text interpretation, each of which may
// differ over the selection. The values and their rules are
// ParagraphValues; the owner hands the page a FormatAttributeSet with
// setParagraphData and reads one back with getResults after OK. The page
// writes nothing into the report. The field format sheets reach it through
// FieldParagraphPageAccess.
#include "designer/format/FieldTextPages.h"
#include "designer/format/ParagraphValues.h"
#include "designer/format/VObjectFormatPage.h"
#include "widgets/buttons/CSImageButton.h"

class VTextParagraphPage : public VObjectFormatPage, public FieldParagraphPageAccess {
    DECLARE_DYNAMIC(VTextParagraphPage)
public:
    static constexpr UINT TemplateId = 16772;
    static constexpr int FirstLineId = 16791;
    static constexpr int LeftId = 16792;
    static constexpr int RightId = 16793;
    static constexpr int FirstUnitLabelId = 17071;
    static constexpr int LineSpacingTypeId = 17645;
    static constexpr int LineSpacingId = 17644;
    static constexpr int LineSpacingLabelId = 17694;
    static constexpr int ReadingOrderGroupId = 17817;
    static constexpr int LeftToRightId = 17818;
    static constexpr int RightToLeftId = 17819;
    static constexpr int AlignmentGroupId = 17646;
    static constexpr int AlignmentLabelId = 17647;
    static constexpr int AlignmentId = 17014;
    static constexpr int InterpretationGroupId = 17649;
    static constexpr int InterpretationLabelId = 17650;
    static constexpr int InterpretationId = 17648;
    static constexpr int InterpretationFormulaId = 16711;
    static constexpr int ReadingOrderFormulaId = 16712;
    // The formulas' value kinds and attribute ids ("Text_Interpretation", "Text_ReadingOrder").
    static constexpr int32_t InterpretationValueKind = 28;
    static constexpr int32_t InterpretationAttributeId = 77;
    static constexpr int32_t ReadingOrderValueKind = 36;
    static constexpr int32_t ReadingOrderAttributeId = 90;

    // What the owner hands over and reads back besides the attributes.
    struct Formulas {
        bool readingOrderUniform = true;
        RDFormulaFieldDefinition* readingOrder = nullptr;
        bool interpretationUniform = true;
        RDFormulaFieldDefinition* interpretation = nullptr;
    };
    // What the page shows.
    struct Shown {
        bool alignment = true;
        bool textInterpretation = false;
        bool readingOrder = true;
    };

    VTextParagraphPage();
    ~VTextParagraphPage() override;

    // Stores everything, copying the set and holding each formula given; the
    // width (twips) of the text box along its text limits the indents.
    bool setParagraphData(RDFieldManager* fieldManager, bool editable, const FormatAttributeSet& attributes,
        const Shown& shown, const Formulas& formulas, int32_t textInterpretation, int32_t width,
        ReportObjectSample* sample);
    // After OK, only when the page was shown: the attributes (mixed groups
    // cleared), the text interpretation (-1 mixed) and the formulas as they
    // stand (not duplicated; the page keeps its uses).
    void getResults(FormatAttributeSet& attributes, int32_t& textInterpretation, Formulas& formulas) const;

    // The field sheets' values: the indent and line spacing groups, the
    // reading order and, when the field has one, the text interpretation;
    // the alignment is the Common page's there.
    void setFieldParagraphValues(RDFieldManager* fields, RDReportObject* object, const FieldParagraphValues& values,
        ReportObjectSample* sample) override;
    FieldParagraphValues readFieldParagraphValues() const override;

    const ParagraphValues& values() const { return m_values; }
    const Shown& shownGroups() const { return m_show; }
    bool isShown() const { return m_shown; }
    bool isTakenOver() const { return m_takenOver; }
    void setTakenOver(bool takenOver) { m_takenOver = takenOver; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // Hides or moves the groups the owner does not show.
    void placeGroups();
    void editFormula(RDFormulaFieldDefinition*& formula, bool& uniform, int32_t valueKind, int32_t attributeId);
    void drawFormulaButtons();
    void showLineSpacingLabel(int32_t type);
    RECT childRect(int id) const;
    void moveChild(int id, const RECT& rect);

    ParagraphValues m_values;
    CSImageButton m_interpretationButton;
    CSImageButton m_readingOrderButton;
    Formulas m_formulas;
    Shown m_show;
    bool m_editable = true;
    bool m_shown = false;
    bool m_takenOver = false;
    FieldParagraphValues m_fieldValues;
};
