// The engine-wide tear-down as the host's application objects cause it.
#include "tests/module/LoadedModule.h"

namespace {

// The same class as Application in the registration test: the text's last two groups, 9795 and
// 9C4ACA4A97C1, are the eight single bytes here.
constexpr CLSID Application = {0x345C2FC6, 0x3064, 0x4299, {0x97, 0x95, 0x9C, 0x4A, 0xCA, 0x4A, 0x97, 0xC1}};
constexpr CLSID Report = {0x2CBAC91F, 0x12BC, 0x4788, {0xB9, 0xB1, 0x37, 0x2A, 0xDB, 0xD2, 0xC4, 0x2F}};

using ShutdownTest = ModuleTest;

TEST_F(ShutdownTest, TheLastOfTwoApplicationsTearsTheEngineDownOnce)
{
    // Both orders are tried, so the tear-down must depend on which application is last to go, not
    // on which was created first.
    for (bool firstLeavesFirst : {true, false}) {
        SCOPED_TRACE(firstLeavesFirst ? "first released first" : "second released first");
        // The count runs on from one round to the next, so each round compares with its own
        // starting value.
        const uint32_t before = module.shutdownCount();
        IUnknown* first = module.create(Application);
        IUnknown* second = module.create(Application);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        (firstLeavesFirst ? first : second)->Release();
        EXPECT_EQ(module.shutdownCount(), before);
        (firstLeavesFirst ? second : first)->Release();
        EXPECT_EQ(module.shutdownCount(), before + 1);
    }
}

TEST_F(ShutdownTest, AReportWithoutAnApplicationNeverTearsTheEngineDown)
{
    const uint32_t before = module.shutdownCount();
    IUnknown* report = module.create(Report);
    ASSERT_NE(report, nullptr);
    report->Release();
    EXPECT_EQ(module.shutdownCount(), before);

    // An application that comes and goes while a report lives tears down
    // only when it leaves.
    report = module.create(Report);
    IUnknown* application = module.create(Application);
    ASSERT_NE(application, nullptr);
    // The report goes first while the application still lives, so the count must not move until
    // the application is released too.
    report->Release();
    EXPECT_EQ(module.shutdownCount(), before);
    application->Release();
    EXPECT_EQ(module.shutdownCount(), before + 1);
}

} // namespace
