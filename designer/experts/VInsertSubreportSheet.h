#pragma once
// The Insert Subreport sheet (template 16593): the Subreport page and the
// Link page under the tabs "Subreport" and "Link". Going to the Link tab
// checks the Subreport page's choice and opens its report; the links made
// there are kept by name while the Subreport tab is shown, and dropped when
// another report is chosen. After OK the caller takes the subreport's
// document (a sub-document of the container), the on-demand choice and the
// link command; Cancel lets every opened document go.
#include "designer/experts/VInsertSubreportPage.h"
#include "designer/experts/VLinkListItemReference.h"
#include "designer/experts/VSubreportLinkDialog.h"

#include <memory>

class CSCommand;

class VInsertSubreportSheet : public VWizardPageDialog {
    DECLARE_DYNAMIC(VInsertSubreportSheet)
public:
    static constexpr UINT TemplateId = 16593;
    static constexpr int TabControl = 17183;
    // "Subreport" and "Link".
    static constexpr UINT SubreportTabId = 17177;
    static constexpr UINT LinkTabId = 17178;

    VInsertSubreportSheet(CWnd* parent, RDReportDocument& container);
    ~VInsertSubreportSheet() override;

    VInsertSubreportPageModel& getPageModel() { return m_pageModel; }
    // After IDOK: the subreport's document, handed over; its links' command
    // (none without links), handed over.
    RDReportDocument* takeSubreport();
    CSCommand* takeLinkCommand();
    bool isOnDemand() const { return m_pageModel.isOnDemand(); }
    int32_t getShownTab() const { return m_shownTab; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    void OnCancel() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    RECT pageArea() const;
    bool showLinkTab();
    void showSubreportTab();
    void resetLinks(RDReportDocument* leaving);
    void updateOkButton();

    VInsertSubreportPageModel m_pageModel;
    VInsertSubreportPage m_page;
    VSubreportLinkDialog m_linkPage;
    VLinkItemRefList m_references;
    int32_t m_shownTab = -1;
    HWND m_tabs = nullptr;
    RDReportDocument* m_chosen = nullptr;
    CSCommand* m_linkCommand = nullptr;
};
