#pragma once
// The options' "Layout" page (template 16509) over its model: the field
// labels, the grid, the design window's views and what a new designer
// creates. The grid size edit shows three decimals of the user's unit and
// refuses a size outside 15 to 1440 twips; the designer creation options
// and two views are hidden inside the .NET development environment.
#include "designer/formula/VDesignerOptLayoutPageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

class VDesignerOptLayoutPage : public CSPropertyPage, public VDesignerOptLayoutPageModel {
    DECLARE_DYNAMIC(VDesignerOptLayoutPage)
public:
    static constexpr UINT TemplateId = 16509;
    static constexpr int ShowFieldNamesRadio = 16404;
    static constexpr int ShowObjectNamesRadio = 17176;
    static constexpr int ShowFormatSymbolsRadio = 17177;
    static constexpr int InsertHeadingsBox = 16405;
    static constexpr int InsertGroupNameBox = 17171;
    static constexpr int SnapToGridBox = 16384;
    static constexpr int ShowGridBox = 16385;
    static constexpr int GridSizeEdit = 16387;
    static constexpr int UnitText = 16406;
    static constexpr int ShowRulersBox = 16388;
    static constexpr int ShowHiddenSectionsBox = 17270;
    static constexpr int ShowPageBreaksBox = 17273;
    static constexpr int ShowFieldViewBox = 17161;
    static constexpr int CreationGroup = 17190;
    static constexpr int AddViewerBox = 17162;
    static constexpr int StartupObjectBox = 17163;
    static constexpr int PromptToAddViewerBox = 17164;

    VDesignerOptLayoutPage();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;
};
