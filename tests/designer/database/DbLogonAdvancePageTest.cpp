// The advanced logon page used as a person would: a property added with an
// empty name adds nothing, a named one joins list and collection; removing
// the second row keeps the two aligned; a secret's row and value editor
// never show its characters, and the mask tells nothing of its length.
#include "designer/database/DbLogonAdvancePage.h"

#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;

class DbLogonAdvancePageTest : public DbLogonFixture {
protected:
    void SetUp() override
    {
        DbLogonFixture::SetUp();
        host = text(u"Host", u"db1", u"Host Name");
        mode = text(u"Mode", u"fast");
        secret = text(u"Pwd", u"s3cret", u"Password", LogonOptionSecret);
        advanced = advancedTab(u"Advanced", {host, mode, secret});
        // One ordinary page: the active page 1 is the advanced one.
        description = collection({text(LogonPropInfo::DialogCaption, u"Logon"), tab(u"Server", -1, {text(u"Host", u"")}),
            advanced, number(LogonPropInfo::ActivePage, 1)});
    }
    // The names of the advanced tab's properties, in order.
    std::vector<CString> tabNames()
    {
        ComPtr<IQEProperty> properties;
        ComPtr<IQECollection> children;
        std::vector<CString> names;
        if (FAILED(LogonPropertyAccess::findProperty(advanced.get(), LogonPropInfo::TabProperties, properties.out(),
                false))
            || FAILED(LogonPropertyAccess::childrenOf(properties.get(), children.out())))
            return names;
        for (LONG index = 0;; ++index) {
            ComPtr<IQEProperty> property;
            if (FAILED(LogonPropertyAccess::itemAt(children.get(), index, property.out())))
                return names;
            names.push_back(LogonPropertyAccess::nameOf(property.get()));
        }
    }
    // The properties of the page's rows, by name.
    static std::vector<CString> rowNames(DbLogonSheet& sheet)
    {
        std::vector<CString> names;
        LogonPropertyListCtrl& list = sheet.advancedPage()->list();
        for (int row = 0; row < list.rowCount(); ++row)
            names.push_back(LogonPropertyAccess::nameOf(list.rowProperty(row)));
        return names;
    }

    ComPtr<IQEProperty> host;
    ComPtr<IQEProperty> mode;
    ComPtr<IQEProperty> secret;
    ComPtr<IQEProperty> advanced;
    ComPtr<IQECollection> description;
};

TEST_F(DbLogonAdvancePageTest, AddingAPropertyNeedsAName)
{
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 1002\nclick 1\nclick 2\n"), DbLogonSheetCancelled);
    EXPECT_EQ(tabNames(), (std::vector<CString>{u"Host", u"Mode", u"Pwd"}));
    EXPECT_EQ(rowNames(sheet), tabNames());

    DbLogonSheetProbe named(connection(), CString());
    EXPECT_EQ(run(named, description.get(), "click 1002\ntype Extra\ntab\ntype v1\nclick 1\nclick 12325\n"),
        DbLogonSheetFinished);
    EXPECT_EQ(tabNames(), (std::vector<CString>{u"Host", u"Mode", u"Pwd", u"Extra"}));
    EXPECT_EQ(rowNames(named), tabNames());
    EXPECT_EQ(heldText(named.advancedPage()->list().rowProperty(3)), CString(u"v1"));
    EXPECT_EQ(connectionNames(), (std::vector<CString>{u"Host", u"Mode", u"Pwd", u"Extra"}));
}

TEST_F(DbLogonAdvancePageTest, RemovingTheSecondRowKeepsListAndCollectionAligned)
{
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 1004\nkey Home\nkey Down\nclick 1003\nclick 2\n"),
        DbLogonSheetCancelled);
    EXPECT_EQ(tabNames(), (std::vector<CString>{u"Host", u"Pwd"}));
    EXPECT_EQ(rowNames(sheet), tabNames());
}

TEST_F(DbLogonAdvancePageTest, ASecretIsEditedBehindMarksAndListedAsAFixedMask)
{
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, description.get(), "click 1004\nkey Home\nkey Down\nkey Down\nclick 1001\ntab\ntype abc\nclick 1\nclick 2\n"),
        DbLogonSheetCancelled);
    EXPECT_EQ(heldText(secret.get()), CString(u"abc"));
    ComPtr<IQEProperty> shortSecret = text(u"Pin", u"s", u"", LogonOptionSecret);
    const CString longMask = LogonPropertyListCtrl::valueText(secret.get());
    EXPECT_EQ(longMask, LogonPropertyListCtrl::valueText(shortSecret.get()));
    EXPECT_EQ(longMask.Find(u'a'), -1);
    EXPECT_EQ(LogonPropertyListCtrl::valueText(mode.get()), CString(u"fast"));
}

TEST_F(DbLogonAdvancePageTest, AValueEditedHereReachesTheOrdinaryPage)
{
    // The Host of both tabs is one item, as the engine's descriptions share them.
    ComPtr<IQECollection> shared = collection({text(LogonPropInfo::DialogCaption, u"Logon"),
        tab(u"Server", -1, {host}), advancedTab(u"Advanced", {host}), number(LogonPropInfo::ActivePage, 1)});
    DbLogonSheetProbe sheet(connection(), CString());
    EXPECT_EQ(run(sheet, shared.get(),
                  "click 1004\nkey Home\nclick 1001\ntab\nkey Home\nkey Shift+End\ntype db7\nclick 1\nclick 12323\n"
                  "click 2\n"),
        DbLogonSheetCancelled);
    ASSERT_EQ(sheet.looks.size(), 2u);
    EXPECT_EQ(sheet.looks[1].page, CString(u"Server"));
    EXPECT_EQ(shownWindow(sheet.looks[1], u"Edit", 0)->text, CString(u"db7"));
}

} // namespace
