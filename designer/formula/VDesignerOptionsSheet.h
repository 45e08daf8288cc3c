#pragma once
// The designer's options sheet ("Options"): the pages of the list
// (OptionsSheetPages.h) that it is asked for, in the list's order. Every
// page loads its values before the sheet runs; only OK stores them, so a
// cancelled sheet changes no option. The Reporting page sees the Database
// page's grouping choice before it is stored.
#include "widgets/sheets/CSPropertySheet.h"

#include "designer/formula/OptionsSheetPages.h"

#include <vector>

class VDesignerOptionsSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VDesignerOptionsSheet)
public:
    static constexpr UINT CaptionId = 17136;

    // The pages whose class names are given (every page of the list when
    // none are); a name without a page is passed over.
    explicit VDesignerOptionsSheet(CWnd* parent = nullptr, const std::vector<CString>& classNames = {});

    // Loads the pages, runs the sheet and, after OK, stores them; the button
    // it ended with.
    INT_PTR run();
    // The page of that caption to open on; false when the sheet has none.
    bool startOnPage(const CString& caption);
    // The captions of the pages, in order.
    std::vector<CString> pageCaptions() const;
    const std::vector<OptionsSheetPage>& pages() const { return m_pages; }

private:
    std::vector<OptionsSheetPage> m_pages;
};
