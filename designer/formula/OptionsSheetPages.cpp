#include "designer/formula/OptionsSheetPages.h"

#include "designer/database/VFileOptDatabasePage.h"
#include "designer/database/VFileOptSQLPage.h"
#include "designer/format/VFileOptFontPage.h"
#include "designer/formula/VDesignerOptLayoutPage.h"
#include "designer/formula/VFileOptEditorPage.h"
#include "designer/formula/VFileOptFieldPage.h"
#include "designer/formula/VFileOptReportingPage.h"

const std::vector<OptionsSheetPageEntry>& OptionsSheetPageEntries()
{
    static const std::vector<OptionsSheetPageEntry> entries = {
        {u"VDesignerOptLayoutPage", MakeOptionsSheetPage<VDesignerOptLayoutPage>},
        {u"VFileOptDatabasePage", MakeOptionsSheetPage<VFileOptDatabasePage>},
        {u"VFileOptEditorPage", MakeOptionsSheetPage<VFileOptEditorPage>},
        {u"VFileOptSQLPage", MakeOptionsSheetPage<VFileOptSQLPage, &VFileOptSQLPage::load, &VFileOptSQLPage::save>},
        {u"VFileOptReportingPage", MakeOptionsSheetPage<VFileOptReportingPage>},
        {u"VFileOptFieldPage", MakeOptionsSheetPage<VFileOptFieldPage>},
        {u"VFileOptFontPage", MakeOptionsSheetPage<VFileOptFontPage, &VFileOptFontPage::loadFromOptions,
                                  &VFileOptFontPage::saveToOptions>},
    };
    return entries;
}
