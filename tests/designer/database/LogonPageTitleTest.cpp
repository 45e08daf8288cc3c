// Both logon sheet pages take their title the same way: the description's
// caption on the tab, the tab's label and description as the wizard
// header, held in the page's own texts, and no help button, whatever the
// page had before.
#include "designer/database/DbLogonAdvancePage.h"
#include "designer/database/DbLogonPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct LogonPageTitleCase {
    const char* name;
    std::function<std::unique_ptr<CPropertyPage>(const CString& title, const CString& subtitle)> make;
};

std::u16string logonPageTitleText(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string(u"(none)");
}

TEST(LogonPageTitleTest, EachPageShowsTheCaptionAndItsTabsHeaderWithoutHelp)
{
    CString browseFolder;
    const LogonPageTitleCase cases[] = {
        {"generated page",
            [&](const CString& title, const CString& subtitle) {
                auto page = std::make_unique<DbLogonPage>(title, subtitle, &browseFolder);
                page->Construct(104);
                page->m_psp.dwFlags |= PSP_HASHELP;
                page->setTitle(CString(u"Connection"));
                return std::unique_ptr<CPropertyPage>(std::move(page));
            }},
        {"advanced page",
            [&](const CString& title, const CString& subtitle) {
                auto page = std::make_unique<DbLogonAdvancePage>(title, subtitle);
                page->Construct(105);
                page->m_psp.dwFlags |= PSP_HASHELP;
                page->setTitle(CString(u"Connection"));
                return std::unique_ptr<CPropertyPage>(std::move(page));
            }},
    };
    for (const LogonPageTitleCase& c : cases) {
        CString title(u"Server");
        CString subtitle(u"Where the data is kept");
        const std::unique_ptr<CPropertyPage> page = c.make(title, subtitle);
        // The page keeps its own texts: the caller's may change or go.
        title = u"changed";
        subtitle = u"changed";
        const PROPSHEETPAGEW& sheetPage = page->m_psp;
        EXPECT_EQ(sheetPage.dwFlags & PSP_HASHELP, 0u) << c.name;
        const DWORD shown = PSP_USETITLE | PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
        EXPECT_EQ(sheetPage.dwFlags & shown, shown) << c.name;
        EXPECT_EQ(logonPageTitleText(sheetPage.pszTitle), u"Connection") << c.name;
        EXPECT_EQ(logonPageTitleText(sheetPage.pszHeaderTitle), u"Server") << c.name;
        EXPECT_EQ(logonPageTitleText(sheetPage.pszHeaderSubTitle), u"Where the data is kept") << c.name;
        EXPECT_EQ(page->m_strCaption, CString(u"Connection")) << c.name;
    }
}

} // namespace
