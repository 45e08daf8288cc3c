// The sheet as the database layer's logon dialog: Finish, Cancel, nothing
// to show and an engine's failure come back as distinct answers, and the
// installation lasts only while its object lives.
#include "designer/database/DbLogonSheetHost.h"

#include "database/connections/DBDatabaseConnection.h"
#include "tests/designer/database/DbLogonTestSupport.h"

namespace {

using namespace logontest;

// Calls the logon dialog through the installed host, as the database layer does, and checks result
// code and folder. answer() scripts a one-tab description, plays the steps and returns what
// runLogonDialog gave; the installation object has to be alive during that call.
class DbLogonSheetHostTest : public DbLogonFixture {
protected:
    int answer(const char* steps, CString& chosen)
    {
        memory->scriptLogonDescription(
            collection({text(LogonPropInfo::DialogCaption, u"Logon"), tab(u"Server", -1, {text(u"Host", u"")})})
                .get());
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        DBDatabaseConnection asked(nullptr, connection());
        const int result = GetLogonHost().runLogonDialog(asked, CString(u"/data/"), chosen);
        // The driver is a local object, so the previous source must be back before this function
        // returns.
        SetEventSource(previous);
        return result;
    }
};

TEST_F(DbLogonSheetHostTest, TheAnswersKeepTheirKinds)
{
    const auto installed = InstallDbLogonSheetHost();
    // The stale text proves that both outcomes write `chosen`: Finish sets the folder, Cancel
    // empties it.
    CString chosen = u"stale";
    EXPECT_EQ(answer("type db1\nclick 12325\n", chosen), DBLogonOk);
    EXPECT_EQ(chosen, CString(u"/data/")) << "the remembered folder goes back";
    EXPECT_EQ(connectionNames(), std::vector<CString>{u"Host"});
    EXPECT_EQ(answer("click 2\n", chosen), DBLogonCancel);
    EXPECT_TRUE(chosen.IsEmpty());
    // The failure outlasts the description that answer() scripts afterwards, so the dialog returns
    // the engine's status.
    memory->failLogonDescription(E_ACCESSDENIED);
    EXPECT_EQ(answer("click 12325\n", chosen), static_cast<int>(E_ACCESSDENIED)) << "a failure is no cancel";
}

TEST_F(DbLogonSheetHostTest, TheHeadlessDialogComesBackWhenTheInstallationGoes)
{
    IDBLogonHost* before = &GetLogonHost();
    {
        // The inner scope ends the installation; the address must then equal the one taken before.
        const auto installed = InstallDbLogonSheetHost();
        EXPECT_NE(&GetLogonHost(), before);
    }
    EXPECT_EQ(&GetLogonHost(), before);
}

} // namespace
