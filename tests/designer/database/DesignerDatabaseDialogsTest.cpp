// The report's designer methods reach the designer's own dialogs through
// the seam: set location closed at once answers IDOK with nothing changed,
// the server explorer closed by its close box fails with "User
// cancelled.", and Close gives success.
#include "designer/database/DesignerDatabaseDialogs.h"

#include "designer/database/ExplorerItemCache.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/InputDriver.h"
#include "tests/designer/experts/SubreportTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/ScratchRegistry.h"

#include <sstream>
#include <string>

namespace {

// While a test runs, the process-wide dialogs seam points at m_dialogs, a member of this fixture.
// SetUp therefore keeps what was there before, and TearDown puts it back before the members are
// destroyed.
class DesignerDatabaseDialogsTest : public subreporttest::SubreportTest {
protected:
    void SetUp() override
    {
        SubreportTest::SetUp();
        m_previous = SetDatabaseOptionsDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        SetDatabaseOptionsDialogs(m_previous);
        releaseExplorerItemCache();
        // Cleared by hand as well, so a later test in the same process does not start with the
        // flag this one left set.
        GetExplorerItemCache().exclusionsRead = false;
        SubreportTest::TearDown();
    }
    // Runs `call` with the driver playing `steps`.
    template <class Call> void driven(const char* steps, Call&& call)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        // A failed assertion returns from driven only: call is then never run, and the test body
        // goes on with the values it had.
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        call();
        // The driver is local to this function, so the former source has to be back before it goes
        // out of scope.
        SetEventSource(previous);
    }

    formatdialogtest::FormatDialogResources m_resources;
    ScratchRegistry m_registry;
    DesignerDatabaseDialogs m_dialogs;
    IDatabaseOptionsDialogs* m_previous = nullptr;
};

TEST_F(DesignerDatabaseDialogsTest, TheDesignerMethodsOpenTheDesignersDialogs)
{
    SetLocationOutcome outcome;
    driven("click 1\n", [&] {
        outcome = GetDatabaseOptionsDialogs()->runSetLocationDialog(nullptr, *main->getReportDefinition());
    });
    EXPECT_EQ(outcome.answer, IDOK);
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_FALSE(outcome.locationChanged);

    const struct {
        const char* steps;
        uint32_t status;
    } cases[] = {{"close\n", Status::UserCancelled}, {"click 17644\n", Status::Ok}};
    for (const auto& each : cases) {
        // Set anew for each case, so a call that did not run cannot pass on the previous case's
        // answer.
        uint32_t status = 1;
        driven(each.steps, [&] {
            status = GetDatabaseOptionsDialogs()->runDatabaseExplorer(nullptr, *main,
                IDatabaseOptionsDialogs::ExplorerLogOnMode);
        });
        EXPECT_EQ(status, each.status) << each.steps;
    }
    // An empty list shows that both calls above went through m_dialogs.
    EXPECT_TRUE(GetHeadlessDatabaseOptionsDialogs().asked().empty()) << "the headless dialogs were not asked";
}

} // namespace
