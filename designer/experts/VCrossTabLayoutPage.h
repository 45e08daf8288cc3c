#pragma once
// The cross-tab expert's "Customize Style" page (template 16720): the
// column and row groupings with their Grand Totals, each with its
// background colour, alias and suppress flags; the summary layout; and the
// grid options. The page edits the expert's description through its
// model and tells the sheet when the look moved away from the chosen style.
#include "designer/experts/VCrossTabLayoutPageModel.h"
#include "designer/format/VColorCombo.h"
#include "designer/format/VGridGroupListbox.h"
#include "designer/format/VWizardPageDialog.h"

class CrossTabDescription;

class VCrossTabLayoutPage : public VWizardPageDialog {
    DECLARE_DYNAMIC(VCrossTabLayoutPage)
public:
    static constexpr UINT TemplateId = 16720;
    static constexpr int ColumnsListId = 17249;
    static constexpr int RowsListId = 17250;
    static constexpr int VerticalId = 22008;
    static constexpr int HorizontalId = 22009;
    static constexpr int ShowLabelsId = 22011;
    static constexpr int SuppressSubtotalId = 17613;
    static constexpr int SuppressLabelId = 17614;
    static constexpr int AliasId = 17658;
    static constexpr int ColourId = 17612;
    static constexpr int ShowCellMarginsId = 17347;
    static constexpr int IndentRowLabelsId = 17573;
    static constexpr int IndentWidthId = 17575;
    static constexpr int IndentUnitId = 17574;
    static constexpr int FormatGridLinesId = 17641;
    static constexpr int RepeatRowLabelsId = 17343;
    static constexpr int KeepColumnsTogetherId = 17338;
    static constexpr int ColumnTotalsOnTopId = 17273;
    static constexpr int RowTotalsOnLeftId = 17572;
    static constexpr int SuppressEmptyRowsId = 17336;
    static constexpr int SuppressEmptyColumnsId = 17337;
    static constexpr int SuppressRowGrandTotalsId = 17335;
    static constexpr int SuppressColumnGrandTotalsId = 17339;
    static constexpr UINT InvalidAliasId = 18551;
    static constexpr UINT NoColourTextId = 18550;

    explicit VCrossTabLayoutPage(CWnd* sheet) : VWizardPageDialog(TemplateId, sheet) {}

    void setDescription(CrossTabDescription* description) { m_description = description; }
    VCrossTabLayoutPageModel& model() { return m_model; }
    // The sheet tells the page whether it is on the custom style.
    void setCustomized(bool customized) { m_model.customized = customized; }

    void loadFromDescription();
    // The controls into the description; false when a value is refused.
    // `changedLook` tells whether the custom style must be taken.
    [[nodiscard]] bool applyToDescription(bool& changedLook);
    // The alias box for the selected entry, run when another entry is
    // chosen and when the page is left: false (the user stays, the entry
    // selected and the box focused) for an empty or taken alias.
    [[nodiscard]] bool commitAlias();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    using List = VCrossTabLayoutPageModel::List;

    VGridGroupListbox& listBox(List list) { return list == List::Rows ? m_rows : m_columns; }
    void fillLists();
    void showSelection();
    void applyRules();
    // The grid lines dialog on the description's lines; lines changed there
    // make the grid custom.
    void formatGridLines();

    CrossTabDescription* m_description = nullptr;
    VCrossTabLayoutPageModel m_model;
    VGridGroupListbox m_columns;
    VGridGroupListbox m_rows;
    VColorCombo m_colours;
    bool m_initialized = false;
};
