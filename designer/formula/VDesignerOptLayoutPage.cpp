#include "designer/formula/VDesignerOptLayoutPage.h"

#include "designer/format/DecimalValueExchange.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VDesignerOptLayoutPage, CSPropertyPage)

VDesignerOptLayoutPage::VDesignerOptLayoutPage() : CSPropertyPage(TemplateId) {}

BOOL VDesignerOptLayoutPage::OnInitDialog()
{
    CSPropertyPage::OnInitDialog();
    ::EnableWindow(GetDlgItem(StartupObjectBox), m_addViewer != 0);
    const PEApp* app = GetTheApp();
    if (app && app->getWorkingEnvironment() == lmVS7) {
        // The .NET environment makes no viewer form and has its own views of fields and sections.
        for (const int id : {CreationGroup, AddViewerBox, StartupObjectBox, PromptToAddViewerBox, ShowFieldViewBox,
                 ShowHiddenSectionsBox})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
    }
    return TRUE;
}

void VDesignerOptLayoutPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    int choice = m_fieldOption;
    DDX_Radio(exchange, ShowFieldNamesRadio, choice);
    m_fieldOption = choice;
    DDX_Check(exchange, InsertHeadingsBox, m_insertHeadings);
    DDX_Check(exchange, InsertGroupNameBox, m_insertGroupName);
    DDX_Check(exchange, SnapToGridBox, m_snapToGrid);
    DDX_Check(exchange, ShowGridBox, m_gridVisible);
    DDX_Check(exchange, ShowRulersBox, m_showRulers);
    DDX_Check(exchange, ShowHiddenSectionsBox, m_showHiddenSections);
    DDX_Check(exchange, ShowPageBreaksBox, m_showPageBreaks);
    DDX_Check(exchange, ShowFieldViewBox, m_showFieldView);
    DDX_Check(exchange, AddViewerBox, m_addViewer);
    DDX_Check(exchange, StartupObjectBox, m_setViewerStartupPage);
    DDX_Check(exchange, PromptToAddViewerBox, m_promptToAddViewer);
    DDX_Text(exchange, UnitText, m_unitText);
    ExchangeRoundedFloat(exchange, GridSizeEdit, m_gridSize, 1);
    if (exchange->m_bSaveAndValidate) {
        m_gridSize = roundedGridSize();
        CheckFloatRange(exchange, m_gridSize, minimumGridSize(), maximumGridSize());
    }
}

BOOL VDesignerOptLayoutPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && id == AddViewerBox) {
        const LRESULT checked = SendDlgItemMessageW(m_hWnd, AddViewerBox, BM_GETCHECK, 0, 0);
        ::EnableWindow(GetDlgItem(StartupObjectBox), checked == BST_CHECKED);
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
