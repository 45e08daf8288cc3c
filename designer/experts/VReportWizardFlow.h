#pragma once
// The report wizard's pages and the rules by which Next and Back move
// between them: the pages of each kind in page order, each page's header
// texts and icon, and the page Next or Back goes to from the wizard's
// record and the number of tables of its report. A page is named by its
// template id.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

struct ReportWizardInfo;

enum ReportWizardPageId : UINT {
    DataPageId = 19201,
    FieldsPageId = 19202,
    GroupsPageId = 19203,
    LinkPageId = 19205,
    ChartPageId = 19212,
    StylePageId = 19213,
    TopNPageId = 19214,
    LabelPageId = 19215,
    SelectPageId = 19311,
    CrossTabStylePageId = 19312,
    CrossTabChartPageId = 19315,
    CrossTabPageId = 19318,
    TotalsPageId = 19320,
};

struct ReportWizardPageHeader {
    UINT pageId;
    UINT titleId;
    UINT subtitleId;
    // 0: none of its own.
    UINT iconId;
};

class VReportWizardFlow {
public:
    // The pages of kind 4, 6 or 7 in page order; none for another kind.
    static std::vector<UINT> pagesOfKind(int32_t kind);
    // The header of the page; all 0 for an identifier that names no page.
    static ReportWizardPageHeader headerOf(UINT pageId);
    // The page Next goes to from `pageId`; 0 for the next page in order.
    static UINT nextPage(UINT pageId, const ReportWizardInfo& info, int32_t tables);
    // The page Back goes to; 0 for the previous page in order.
    static UINT backPage(UINT pageId, const ReportWizardInfo& info, int32_t tables, bool hasDatabase);
    // Whether the page stores its values when it is left by Back.
    static bool storesOnBack(UINT pageId);
    // The buttons the page shows as it comes to front (1 Back, 2 Next,
    // 4 Finish), given those of its position.
    static DWORD buttonsOnActivation(UINT pageId, DWORD byPosition, const ReportWizardInfo& info, int32_t tables);
    // Kind 4: the first or second group has a summary that can be charted;
    // kind 6: the cross-tab has a group and a numeric summarized field.
    static bool isChartPossible(const ReportWizardInfo& info);
};
