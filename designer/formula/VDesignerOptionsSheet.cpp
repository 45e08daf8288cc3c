#include "designer/formula/VDesignerOptionsSheet.h"

#include "designer/database/VFileOptDatabasePage.h"
#include "designer/format/VObjectPropertySheet.h"
#include "designer/formula/VFileOptReportingPage.h"
#include "platform/user/MessageBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VDesignerOptionsSheet, CSPropertySheet)

namespace {

template <class Page> Page* findPage(const std::vector<OptionsSheetPage>& pages)
{
    for (const OptionsSheetPage& each : pages) {
        if (auto* page = dynamic_cast<Page*>(each.page.get()))
            return page;
    }
    return nullptr;
}

} // namespace

VDesignerOptionsSheet::VDesignerOptionsSheet(CWnd* parent, const std::vector<CString>& classNames)
    : CSPropertySheet(CaptionId, parent)
{
    for (const OptionsSheetPageEntry& entry : OptionsSheetPageEntries()) {
        const CString name(entry.className);
        if (!classNames.empty() && std::find(classNames.begin(), classNames.end(), name) == classNames.end())
            continue;
        OptionsSheetPage made = entry.make();
        if (made.page)
            m_pages.push_back(std::move(made));
    }
    // The Database page keeps its changes until OK; the Reporting page reads its grouping from there.
    VFileOptReportingPage* reporting = findPage<VFileOptReportingPage>(m_pages);
    const VFileOptDatabasePage* database = findPage<VFileOptDatabasePage>(m_pages);
    if (reporting && database)
        reporting->setGroupingSource(&database->m_groupingOnServer);
}

INT_PTR VDesignerOptionsSheet::run()
{
    for (OptionsSheetPage& each : m_pages)
        each.loadFromOptions();
    for (OptionsSheetPage& each : m_pages)
        AddPage(each.page.get());
    const INT_PTR result = DoModal();
    if (result == IDOK) {
        for (OptionsSheetPage& each : m_pages)
            each.storeToOptions();
    }
    return result;
}

bool VDesignerOptionsSheet::startOnPage(const CString& caption)
{
    for (const OptionsSheetPage& each : m_pages) {
        if (VObjectPropertySheet::pageCaption(*each.page) == caption) {
            m_startPageId = each.page->m_templateId;
            return true;
        }
    }
    return false;
}

std::vector<CString> VDesignerOptionsSheet::pageCaptions() const
{
    std::vector<CString> captions;
    for (const OptionsSheetPage& each : m_pages)
        captions.push_back(VObjectPropertySheet::pageCaption(*each.page));
    return captions;
}
