#pragma once
// The format editor's Common page (template 16405): the options every
// report object shares (name, CSS class, suppress, alignment, keep
// together, close border, can grow with a line limit, tool tip, rotation,
// repeat on horizontal pages), the field options (suppress if duplicated,
// the string's line limit, the display string) and the text object's.
// Every change is written into the sample at once and the sample redrawn;
// the name and the CSS class are taken when the page is left.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "platform/mfc/core/CString.h"
#include "widgets/buttons/CSImageButton.h"

#include <array>
#include <cstdint>

class RDFormulaFieldDefinition;
class RDReportDocument;
class RDReportObjectFormat;

class VCommonFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VCommonFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16405;
    static constexpr int NameControl = 17850;
    static constexpr int CssClassControl = 1059;
    static constexpr int SuppressControl = 16868;
    static constexpr int AlignmentControl = 16870;
    static constexpr int KeepTogetherControl = 16873;
    static constexpr int CloseBorderControl = 16874;
    static constexpr int CanGrowControl = 16875;
    static constexpr int RotationControl = 17656;
    static constexpr int LockPositionControl = 16544;
    static constexpr int ReadOnlyControl = 16551;
    static constexpr int ToolTipControl = 17849;
    static constexpr int RepeatControl = 1092;
    static constexpr int SuppressIfDuplicatedControl = 16517;
    static constexpr int SuppressBlankLinesControl = 17168;
    static constexpr int MaxLinesControl = 17211;
    static constexpr int DuplicatedGroupControl = 17011;
    static constexpr int SampleControl = 17367;
    // The labels the page hides or disables with their controls.
    static constexpr int CssClassLabel = 1201;
    static constexpr int MaxLinesLabel = 1202;
    static constexpr int NoLimitLabel = 1203;
    static constexpr int AlignmentLabel = 1204;
    static constexpr int RotationLabel = 1205;
    static constexpr int DegreesLabel = 1206;
    static constexpr int ToolTipLabel = 1207;
    static constexpr int DisplayStringLabel = 1208;
    static constexpr int NameLabel = 0xFFFF;

    // The formula buttons.
    static constexpr int SuppressIfDuplicatedFormula = 16711;
    static constexpr int SuppressFormula = 16811;
    static constexpr int AlignmentFormula = 16712;
    static constexpr int KeepTogetherFormula = 16714;
    static constexpr int CloseBorderFormula = 16715;
    static constexpr int CanGrowFormula = 16813;
    static constexpr int ToolTipFormula = 16814;
    static constexpr int CssClassFormula = 16716;
    static constexpr int DisplayStringFormula = 16840;
    static constexpr int RotationFormula = 16717;

    // "Default" ... "Justified"; "0", "90", "270".
    static constexpr UINT FirstAlignmentText = 21258;
    static constexpr UINT FirstRotationText = 20489;
    // The messages of a refused name.
    static constexpr UINT NameExistsMessage = 26553;
    static constexpr UINT NameInvalidMessage = 26554;

    // A check box's states.
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    static constexpr int Mixed = 2;

    VCommonFieldFormatPage();
    // Loads the name and every value from the sample.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;
    // Set by the sheet before the page is shown.
    void setSeveralObjects(bool several) { m_severalObjects = several; }
    void setTextMode(bool on) { m_textMode = on; }
    void setAlignmentAllowed(bool allowed) { m_alignmentAllowed = allowed; }

    // The sample's name and object format straight onto the object, and a
    // string field's line limit or a text object's text options; 0, or the
    // status of what the object refused (14596 for the name).
    [[nodiscard]] uint32_t applyToObject(RDReportDocument* document, RDReportObject* object);

    // A name as an object's name may be: a letter, then letters, digits
    // and underscores.
    static bool isValidObjectName(const CString& name);

    // The page's values (check boxes 0, 1 or 2 mixed; -1 not set).
    int suppress() const { return m_suppress; }
    int alignment() const { return m_alignment; }
    int canGrow() const { return m_canGrow; }
    int rotationIndex() const { return m_rotationIndex; }
    int suppressIfDuplicated() const { return m_suppressIfDuplicated; }
    uint16_t maxLines() const { return m_maxLines; }
    bool hasNoLineLimit() const { return m_noLimit; }
    const CString& name() const { return m_name; }

    CString m_name;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    struct FormulaButton {
        int id;
        // The formula's place: the object format's slot, or -1 for the
        // common field sub-format's suppress-if-duplicated formula.
        int32_t slot;
        uint32_t setBit;
        int32_t valueKind;
        int32_t attributeId;
    };
    static const std::array<FormulaButton, 9> FormulaButtons;

    RDReportObjectFormat* objectFormat() const;
    bool isStringField() const;
    bool hasTextOptions() const;
    bool canGrowAllowed() const;
    void loadObjectValues();
    void loadFieldValues();
    void writeCommonValues();
    void writeTextOptions();
    void onToolTip();
    void onMaxLines();
    void onCanGrow();
    void onRotation();
    void editCommonFormula(const FormulaButton& button);
    void updateCommonEnables();
    void updateMaxLinesControls();
    void refreshPictures();
    void readChecks();
    void showControl(int id, bool shown);
    void enableControl(int id, bool enabled);
    bool nameTakenByAnother(const CString& name) const;
    RDFormulaFieldDefinition* formulaOf(const FormulaButton& button) const;
    bool formulaSet(const FormulaButton& button) const;

    int m_suppress = Unchecked;
    int m_alignment = -1;
    int m_keepTogether = Unchecked;
    int m_closeBorder = Unchecked;
    int m_canGrow = Unchecked;
    int m_rotationIndex = -1;
    double m_rotationAngle = -1.0;
    int m_repeat = Unchecked;
    int m_readOnly = Unchecked;
    int m_suppressIfDuplicated = Unchecked;
    int m_suppressBlankLines = Unchecked;
    uint16_t m_maxLines = 0;
    bool m_noLimit = true;
    CString m_toolTip;
    CString m_cssClass;
    bool m_hasFieldFormat = false;
    bool m_textObject = false;
    bool m_subreport = false;
    bool m_severalObjects = false;
    bool m_textMode = false;
    bool m_alignmentAllowed = false;
    bool m_loading = false;
    std::array<CSImageButton, 9> m_formulaButtons;
    VSampleBox m_sampleBox;
};
