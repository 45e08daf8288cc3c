#pragma once
// The format editor's Hyperlink page (template 22745): the hyperlink type
// of the formatted objects, its text or the field whose values make it,
// the condition formula, Browse for a file link and the type's hint, and
// for the two report-part types the child window of each in place of its
// own controls. Its rules and the writing back are HyperlinkFormatValues';
// the page changes the sample's object format and report-part bookmark,
// which the sheet turns into the command. It stores links and never opens
// one.
#include "designer/format/HyperlinkFormatValues.h"
#include "designer/format/ReportPartDrillDownNode.h"
#include "designer/format/ReportPartLinkChild.h"
#include "designer/format/VObjectFormatPage.h"
#include "platform/mfc/core/CString.h"
#include "widgets/buttons/CSImageButton.h"

#include <memory>
#include <vector>

class RDReportObjectFormat;

class VHyperlinkFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VHyperlinkFormatPage)
public:
    static constexpr UINT TemplateId = 22745;
    static constexpr int BrowseId = 17125;
    static constexpr int TextEditId = 1010;
    static constexpr int FormulaButtonId = 17659;
    static constexpr int LabelId = 1017;
    static constexpr int HintId = 1012;
    static constexpr int IconId = 17692;
    static constexpr int InformationGroupId = 1089;
    static constexpr int HintGroupId = 1090;
    // The radio of each type 0 to 8 (none for 3).
    static constexpr int TypeRadioIds[9] = {1005, 1006, 1007, 0, 1009, 17273, 17700, 17860, 17854};
    static constexpr UINT BrowseFilterId = 24384;
    // The formula workshop's group of hyperlink formulas and the option's
    // attribute.
    static constexpr int32_t FormulaValueKind = 23;
    static constexpr int32_t HyperlinkAttributeId = 76;
    using DrillDownNodes = std::vector<std::unique_ptr<ReportPartDrillDownNode>>;

    VHyperlinkFormatPage();
    ~VHyperlinkFormatPage() override;

    void setReportFileName(const CString& name) { m_reportFileName = name; }
    void setMainReport(bool main) { m_mainReport = main ? 1 : 0; }
    void setGridTarget(bool grid) { m_gridTarget = grid ? 1 : 0; }
    // Whether the formatted objects are fields whose values can make the
    // link: the sheet's word that every selected field holds a string. The
    // two field-value types are offered only then.
    void setFieldObject(bool field) { m_fieldObject = field ? 1 : 0; }
    // Not owned; the sheet keeps the nodes while the page lives.
    void setDrillDownNodes(const DrillDownNodes* nodes) { m_drillDownNodes = nodes; }

    const CString& getReportFileName() const { return m_reportFileName; }
    bool isMainReport() const { return m_mainReport != 0; }
    bool isGridTarget() const { return m_gridTarget != 0; }
    bool isFieldObject() const { return m_fieldObject != 0; }
    const DrillDownNodes* getDrillDownNodes() const { return m_drillDownNodes; }
    const HyperlinkFormatValues& values() const { return m_values; }
    // The report-part children, made when the page opens (none without an
    // installed maker).
    ReportPartLinkChild* getReportObjectChild() const { return m_reportObjectChild.get(); }
    ReportPartLinkChild* getDrillDownChild() const { return m_drillDownChild.get(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    // Ctrl+V in a report-part type goes first to the child shown.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    HyperlinkFormatValues::Target target() const;
    // The controls of the values' type: radios, label, text, hint and the
    // enabled buttons.
    void updateControlsForType();
    void readText();
    void browseForFile();
    void editFormula();
    // The formula button's picture: the mixed one while the selection's
    // formulas differ, except for the field-value types, which never show it.
    void updateFormulaButton();
    // The two report-part children made over the area of the page's group
    // boxes.
    void createReportPartChildren();
    // The child of the values' type; none for another type.
    ReportPartLinkChild* shownReportPartChild() const;
    // The formula workshop on a temporary hyperlink formula of `text`, for
    // the report object child's formula buttons.
    bool editReportPartText(CString& text);
    // The shown child's link written to the bookmark, and the kind it makes.
    void applyReportPart(RDReportObjectFormat& format);

    CString m_reportFileName;
    int16_t m_mainReport = 0;
    int16_t m_gridTarget = 0;
    int16_t m_fieldObject = 0;
    const DrillDownNodes* m_drillDownNodes = nullptr;
    HyperlinkFormatValues m_values;
    CSImageButton m_formulaButton;
    std::unique_ptr<ReportPartLinkChild> m_drillDownChild;
    std::unique_ptr<ReportPartLinkChild> m_reportObjectChild;
};
