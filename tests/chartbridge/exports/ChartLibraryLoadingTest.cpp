/*
 * Follows the two chart modules from finding them to unloading them: composing the path, reading
 * folders from the registry, loading, starting, retrying and shutting down. Loader handles,
 * registry values, the current error and the current folder belong to the whole process, so the
 * tests set up the state they need and put back what they change. The order of shutdown cannot be
 * seen from the handles, so the fixture modules write their events to a log file that the tests
 * read afterwards.
 */
#include "chartbridge/exports/ChartExports.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "tests/chartbridge/ChartModules.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ChartLibraryPath, SeparatorAndLengthRules)
{
    struct Case {
        std::u16string folder;
        std::u16string expected;
    };
    // A path may have 259 characters. The file name has 14 and an added separator 1, so a folder
    // of 244 just fits, while 245 would make 260 and is refused. A trailing slash or backslash
    // already counts as the separator.
    const Case cases[] = {
        {u"/opt/lumora/chartengine", u"/opt/lumora/chartengine/chartengine.so"},
        {u"/opt/lumora/chartengine/", u"/opt/lumora/chartengine/chartengine.so"},
        {u"C:\\Common\\", u"C:\\Common\\chartengine.so"},
        {u"", u"chartengine.so"},
        {std::u16string(259 - 15, u'a'), std::u16string(259 - 15, u'a') + u"/chartengine.so"},
        {std::u16string(259 - 14, u'a'), u""},
    };
    for (const Case& test : cases) {
        // Starts with old text to show that the output is replaced on refusal as well as on
        // success.
        std::u16string path = u"stale";
        EXPECT_EQ(ComposeChartLibraryPath(test.folder, u"chartengine.so", path), !test.expected.empty())
            << test.folder.size();
        EXPECT_EQ(path, test.expected);
    }
}

// A failed ASSERT here returns from this helper only; the calling test goes on.
void setValue(const char16_t* name, DWORD type, const std::u16string& text)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr), ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null: 11 characters of /srv/common make
    // (11 + 1) * 2 = 24.
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>((text.size() + 1) * 2)), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A missing key is passed over without failing, so the call also serves as cleanup when nothing
// was set.
void deleteValue(const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
}

TEST(ChartRegistry, OnlyStringValuesAreRead)
{
    setValue(u"CommonFiles", REG_SZ, u"/srv/common");
    setValue(u"ChartSupportPath", REG_EXPAND_SZ, u"/srv/support");
    CString folder = u"untouched";
    CString support = u"untouched";
    EXPECT_TRUE(GetChartCommonFilesFolder(folder));
    EXPECT_EQ(folder.str(), u"/srv/common");
    // CommonFiles is readable, but the expandable string type of the other value fails the whole
    // call, and support keeps its text.
    EXPECT_FALSE(GetChartSupportPaths(folder, support));
    EXPECT_EQ(support.str(), u"untouched");
    setValue(u"ChartSupportPath", REG_SZ, u"/srv/support");
    EXPECT_TRUE(GetChartSupportPaths(folder, support));
    EXPECT_EQ(support.str(), u"/srv/support");
    deleteValue(u"CommonFiles");
    support = u"untouched";
    // Now the support path is fine and the common folder is missing: both values are needed for
    // success.
    EXPECT_FALSE(GetChartSupportPaths(folder, support));
    EXPECT_EQ(support.str(), u"untouched");
    // Registry values outlast the test, so both are removed before it ends.
    deleteValue(u"ChartSupportPath");
}

// With no current error the answer is false, so the reference is not read through when it is
// empty.
bool chainHas(uint32_t code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    return chain && chain->hasCode(code);
}

// A failed load is not remembered: once the module is in the folder, the same call succeeds
// without any reset.
TEST(ChartLoading, AMissingEngineIsReportedAndTriedAgainLater)
{
    charttest::ChartModuleFolder folder;
    ClearCurrentError();
    EXPECT_EQ(LoadChartEngineLibrary(), 0);
    EXPECT_TRUE(chainHas(Status::DllNotLoaded));
    EXPECT_EQ(ChartEngineLibraryHandle(), nullptr);
    // Nor from the current folder: a copy there is not used.
    {
        // The copy is a working module under the engine's name, so the load can fail only because
        // the current folder is not searched.
        TemporaryFolder current;
        std::filesystem::copy_file(charttest::builtModule("chartfixtures", "chartfixture.so"),
            current.path() / ChartEngineFileName);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(current.path());
        EXPECT_EQ(LoadChartEngineLibrary(), 0);
        // Restored before the inner scope ends, because the temporary folder is still the
        // process's current folder until then.
        std::filesystem::current_path(previous);
        EXPECT_EQ(ChartEngineLibraryHandle(), nullptr);
    }
    folder.installFixture(true, false);
    EXPECT_EQ(LoadChartEngineLibrary(), 1);
    EXPECT_NE(ChartEngineLibraryHandle(), nullptr);
    EXPECT_EQ(LoadChartEngineLibrary(), 1);
    // The second load succeeded without starting the engine again.
    EXPECT_EQ(charttest::fixtureState(ChartEngineLibraryHandle())->initCalls, 1);
}

TEST(ChartLoading, AFolderThatIsNotAbsoluteIsRefused)
{
    charttest::ChartModuleFolder folder;
    folder.installFixture(true, false);
    // Replaces the folder set up before it. The refusal carries the same code as a missing module,
    // so that code alone does not tell the two apart.
    SetChartEngineFolder(u"relative/chartengine");
    ClearCurrentError();
    EXPECT_EQ(LoadChartEngineLibrary(), 0);
    EXPECT_TRUE(chainHas(Status::DllNotLoaded));
}

TEST(ChartLoading, UnloadingWithNothingLoadedDoesNothing)
{
    // Brings the process to a known state whatever ran before; unloading again still reports
    // success.
    UnloadChartLibraries();
    EXPECT_EQ(UnloadChartEngineLibrary(), 1);
    EXPECT_EQ(UnloadChartDialogLibrary(), 1);
}

// Holds the module's answers to the first and second try, then whether loading should count as
// successful and how many initialisation and redraw mode calls are expected.
struct DialogCase {
    int16_t first;
    int16_t second;
    bool loaded;
    int32_t calls;
    int32_t redraws;
};

TEST(ChartLoading, DialogInitialisationIsTriedTwice)
{
    // An answer of 1 ends the tries: 1 gives one call and sets the redraw mode once, 0 then 1
    // succeeds on the second call without setting it, and 0 twice fails after two calls.
    const DialogCase cases[] = {{1, 1, true, 1, 1}, {0, 1, true, 2, 0}, {0, 0, false, 2, 0}};
    for (const DialogCase& test : cases) {
        charttest::ChartModuleFolder folder;
        folder.installFixture(false, true);
        // The fixture reads its answers at the first call; set them through a
        // first load whose state is then replaced.
        ASSERT_EQ(LoadChartDialogLibrary(), 1);
        chartfixture::State* state = charttest::fixtureState(ChartDialogLibraryHandle());
        ASSERT_NE(state, nullptr);
        // The load above already went through initialisation, so the counters are cleared to count
        // just the call under test.
        state->initDialogCalls = 0;
        state->redrawModeCalls = 0;
        state->initDialogResults[0] = test.first;
        state->initDialogResults[1] = test.second;
        // A zero first character ends the recorded strings, so text found there later comes from
        // this run.
        state->supportPaths[0][0] = state->supportPaths[1][0] = 0;
        EXPECT_EQ(InitChartDialogLibrary() != 0, test.loaded);
        EXPECT_EQ(state->initDialogCalls, test.calls);
        EXPECT_EQ(state->redrawModeCalls, test.redraws);
        EXPECT_EQ(std::u16string(state->supportPaths[0]), u"");
        // The second path is recorded by a second call, so it is checked only for the cases that
        // make one.
        if (test.calls == 2) {
            EXPECT_EQ(std::u16string(state->supportPaths[1]), u"/");
        }
    }
}

TEST(ChartLoading, AFailedDialogInitialisationLeavesNoLoaderBehind)
{
    charttest::ChartModuleFolder folder;
    folder.installFixture(false, true);
    ASSERT_EQ(LoadChartDialogLibrary(), 1);
    // Kept but not compared with the later handle, since the system may map the module at the same
    // address again.
    HMODULE first = ChartDialogLibraryHandle();
    ASSERT_EQ(UnloadChartDialogLibrary(), 1);
    EXPECT_EQ(ChartDialogLibraryHandle(), nullptr);
    EXPECT_EQ(LoadChartDialogLibrary(), 1);
    EXPECT_NE(ChartDialogLibraryHandle(), nullptr);
    (void)first;
}

TEST(ChartLoading, ShutDownUnloadsTheDialogModuleFirst)
{
    charttest::ChartModuleFolder folder;
    const std::string log = (folder.path() / "unloads.txt").string();
    // Set before the modules are loaded and in force until the test ends, so it covers the stop
    // and unload events.
    ScopedEnvironment logging("CHART_FIXTURE_LOG", log.c_str());
    folder.installFixture(true, true);
    ASSERT_EQ(LoadChartEngineLibrary(), 1);
    ASSERT_EQ(LoadChartDialogLibrary(), 1);
    UnloadChartLibraries();
    EXPECT_EQ(ChartEngineLibraryHandle(), nullptr);
    EXPECT_EQ(ChartDialogLibraryHandle(), nullptr);
    // Opened after unloading, when the events have been written. A line begins with the event's
    // name and also names the module; the expected order is dialogs unloaded, engine stopped,
    // engine unloaded.
    std::ifstream in(log);
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    std::getline(in, third);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(first.rfind("unloaded ", 0), 0u) << first;
    EXPECT_NE(first.find("chartdialogs.so"), std::string::npos) << first;
    EXPECT_EQ(second.rfind("stopped ", 0), 0u) << second;
    EXPECT_NE(second.find("chartengine.so"), std::string::npos) << second;
    EXPECT_EQ(third.rfind("unloaded ", 0), 0u) << third;
    EXPECT_NE(third.find("chartengine.so"), std::string::npos) << third;
}

// The module's end unloads and deletes every library still loaded: the
// engine is stopped before its module goes, and the loaders forget
// themselves, so that a later request starts over.
TEST(ChartLoading, LoadersFreedByTheModulesEndStopAndForgetThemselves)
{
    charttest::ChartModuleFolder folder;
    const std::string log = (folder.path() / "events.txt").string();
    ScopedEnvironment logging("CHART_FIXTURE_LOG", log.c_str());
    folder.installFixture(true, true);
    ASSERT_EQ(LoadChartEngineLibrary(), 1);
    ASSERT_EQ(LoadChartDialogLibrary(), 1);
    // Fills the slot, so that finding it null further down shows it was emptied.
    ASSERT_EQ(AllocGraphPtr(), 0x1234);
    // Both pointers are fetched before the loop starts, so deleting the first loader does not
    // affect the second. The dialog module goes first, as in the normal shutdown.
    for (CSDLL* loader : {ChartDialogLoader(), ChartEngineLoader()}) {
        ASSERT_NE(loader, nullptr);
        (void)loader->unload();
        delete loader;
    }
    // A loader still registered after its deletion would be used by the next load request, so both
    // must read as null.
    EXPECT_EQ(ChartEngineLoader(), nullptr);
    EXPECT_EQ(ChartDialogLoader(), nullptr);
    EXPECT_EQ(ChartEngineLibraryHandle(), nullptr);
    EXPECT_EQ(ChartDialogLibraryHandle(), nullptr);
    EXPECT_EQ(chartentries::EngineEntry(chartentries::EngineSlot::AllocGraphPtr).load(), nullptr);
    EXPECT_EQ(AllocGraphPtr(), 0);
    std::ifstream in(log);
    std::vector<std::string> events;
    // Keeps the text up to the first space, that is the event's name; a line without a space is
    // kept whole.
    for (std::string line; std::getline(in, line);)
        events.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded", "stopped", "unloaded"}));
    // The module files are still in the folder, so a request now builds a new loader and succeeds.
    EXPECT_EQ(LoadChartEngineLibrary(), 1);
}

TEST(ChartLoading, OurEngineModuleLoadsAndAnswers)
{
    charttest::ChartModuleFolder folder;
    folder.installEngine();
    ASSERT_EQ(LoadChartEngineLibrary(), 1);
    ASSERT_EQ(LoadChartDialogLibrary(), 1);
    const ChartWord graph = AllocGraphPtr();
    ASSERT_NE(graph, 0);
    int16_t type[2] = {};
    // The attribute is written through the address into two 16-bit values, hence the array of two.
    EXPECT_EQ(GetGraphAttrSI(graph, 0, 585, reinterpret_cast<ChartWord>(type)), 1);
    EXPECT_EQ(type[0], 2);
    EXPECT_EQ(type[1], 8);
    // The forwarder's default for this prompt is 2, so 0 shows that the dialog module itself
    // answered.
    EXPECT_EQ(PromptTitleDialog(0, 0, graph, 0, 0), 0);
    FreeGraphPtr(graph);
    // The freed graph gives 0, neither the 1 it gave while alive nor the forwarder's default of 2,
    // so the engine itself turned it down.
    EXPECT_EQ(GetGraphAttrSI(graph, 0, 585, reinterpret_cast<ChartWord>(type)), 0);
}

} // namespace
