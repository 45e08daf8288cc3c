/*
 * Pins the values that GetSystemMetrics reports and checks that the dialog font can be changed one
 * part at a time. The double-byte answer depends on the locale in the environment, so the tests
 * set that explicitly instead of using the machine's own.
 */
#include "platform/user/SystemMetrics.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemMetricsTest, DoubleByteSupportFollowsTheUserLocale)
{
    struct Case {
        const char* locale;
        bool doubleByte;
    };
    const Case cases[] = {
        {"en_US.UTF-8", false}, {"de_DE.UTF-8", false}, {"ru_RU.UTF-8", false}, {"th_TH.UTF-8", false},
        {"ja_JP.UTF-8", true},  {"zh_CN.UTF-8", true},  {"zh_TW.UTF-8", true},  {"ko_KR.UTF-8", true},
        {"C", false},
    };
    ScopedEnvironment messages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Declared inside the loop, so one case's value goes out of scope before the next is set.
        ScopedEnvironment locale("LC_ALL", c.locale);
        EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED) != 0, c.doubleByte);
    }
}

TEST(SystemMetricsTest, OtherMetricsAreZero)
{
    // A double-byte locale is chosen on purpose: SM_DBCSENABLED, index 42, is nonzero under it,
    // while its neighbours 41 and 43 must still give 0. So must a negative index.
    ScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
    for (int index : {0, 1, 41, 43, -1})
        EXPECT_EQ(GetSystemMetrics(index), 0) << index;
}

TEST(SystemMetricsTest, IconAndEdgeSizesArePinned)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
}

TEST(SystemMetricsTest, TheDialogFontCanBeReplacedPartByPart)
{
    // A copy of the process's font, kept so that the end of the test can restore it.
    SystemDialogFont original = GetSystemDialogFont();
    EXPECT_FALSE(original.face.empty());
    EXPECT_NE(original.pointSize, 0);

    SetSystemDialogFont(u"DejaVu Sans", 0);
    EXPECT_EQ(GetSystemDialogFont().face, u"DejaVu Sans");
    // A size of 0 means no change, so only the face is replaced.
    EXPECT_EQ(GetSystemDialogFont().pointSize, original.pointSize);
    SetSystemDialogFont(u"", 11);
    EXPECT_EQ(GetSystemDialogFont().face, u"DejaVu Sans");
    EXPECT_EQ(GetSystemDialogFont().pointSize, 11);

    // Both parts were checked above to be neither empty nor 0, so this call really replaces both.
    SetSystemDialogFont(original.face, original.pointSize);
    EXPECT_EQ(GetSystemDialogFont().face, original.face);
}

} // namespace
