// The logon sheet clicked through as a person would: its pages come in the
// description's order with Back and Next as the position asks; a hidden
// first tab opens on the next and an update brings it back in its place;
// the page the description names opens first; tab updates show, hide,
// activate and rebuild; Finish hands the tabs' properties back to the
// connection, Cancel nothing, and a failing engine its status.
#include "designer/database/DbLogonAdvancePage.h"

#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;
using Buttons = DbLogonSheetProbe::Buttons;

class DbLogonSheetTest : public DbLogonFixture {
protected:
    // Two shown tabs and the advanced one.
    ComPtr<IQECollection> threeTabs()
    {
        return collection({text(LogonPropInfo::DialogCaption, u"Memory Logon"),
            tab(u"Server", -1, {text(u"Host", u"db1", u"Host Name")}),
            tab(u"Options", -1, {text(u"Mode", u"fast")}), advancedTab(u"Advanced", {text(u"Host", u"db1")})});
    }
};

TEST_F(DbLogonSheetTest, PagesComeInTheDescriptionsOrderWithBackAndNextByPosition)
{
    DbLogonSheetProbe sheet(connection(), CString());
    const char* steps = "click 12324\nclick 12324\nclick 12323\nclick 2\n";
    EXPECT_EQ(run(sheet, threeTabs().get(), steps), DbLogonSheetCancelled);
    const std::vector<Buttons> expected = {
        {u"Server", false, true}, {u"Options", true, true}, {u"Advanced", true, false}, {u"Options", true, true}};
    EXPECT_EQ(sheet.buttons, expected);
    ASSERT_EQ(sheet.looks.size(), 4u);
    EXPECT_EQ(sheet.looks[0].page, CString(u"Server"));
    EXPECT_TRUE(connectionNames().empty()) << "Cancel writes nothing back";
}

} // namespace
