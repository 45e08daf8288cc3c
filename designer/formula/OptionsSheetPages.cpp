/*
 * Lists the option pages with a maker for each. A maker returns the page together with two
 * closures that load and store it; the two makers here serve pages whose members have other names
 * than the template MakeOptionsSheetPage expects.
 */
#include "designer/formula/OptionsSheetPages.h"

#include "designer/database/VFileOptDatabasePage.h"
#include "designer/database/VFileOptSQLPage.h"
#include "designer/format/VFileOptFontPage.h"
#include "designer/formula/VDesignerOptLayoutPage.h"
#include "designer/formula/VFileOptEditorPage.h"
#include "designer/formula/VFileOptFieldPage.h"
#include "designer/formula/VFileOptReportingPage.h"

namespace {

OptionsSheetPage makeDataSourceDefaultsPage()
{
    auto page = std::make_unique<VFileOptSQLPage>();
    // The plain pointer is taken before the move, which hands over ownership but leaves the page
    // at its address. The closures must not be called once the page is destroyed.
    VFileOptSQLPage* made = page.get();
    return {std::move(page), [made] { made->load(); }, [made] { made->save(); }};
}

OptionsSheetPage makeFontsPage()
{
    auto page = std::make_unique<VFileOptFontPage>();
    VFileOptFontPage* made = page.get();
    return {std::move(page), [made] { made->loadFromOptions(); }, [made] { made->saveToOptions(); }};
}

} // namespace

const std::vector<OptionsSheetPageEntry>& OptionsSheetPageEntries()
{
    // Built at the first call and then shared; it holds makers, so every make() gives a new page.
    static const std::vector<OptionsSheetPageEntry> entries = {
        {u"VDesignerOptLayoutPage", MakeOptionsSheetPage<VDesignerOptLayoutPage>},
        {u"VFileOptDatabasePage", MakeOptionsSheetPage<VFileOptDatabasePage>},
        {u"VFileOptEditorPage", MakeOptionsSheetPage<VFileOptEditorPage>},
        {u"VFileOptSQLPage", makeDataSourceDefaultsPage},
        {u"VFileOptReportingPage", MakeOptionsSheetPage<VFileOptReportingPage>},
        {u"VFileOptFieldPage", MakeOptionsSheetPage<VFileOptFieldPage>},
        {u"VFileOptFontPage", makeFontsPage},
    };
    return entries;
}
