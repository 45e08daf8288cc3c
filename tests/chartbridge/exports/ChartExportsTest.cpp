/*
 * Checks the forwarding functions in front of the engine and dialog modules: a forwarder looks up
 * its target, keeps the address in a slot, passes on the caller's words, and gives a fixed default
 * when the target is absent or throws. One test runs with nothing loaded; the rest load fixture
 * modules whose State records what reached them. The slots are shared by the process, filled by
 * the first successful call and emptied by unloading, so each test starts from an explicit load or
 * unload.
 */
#include "chartbridge/exports/ChartExports.h"
#include "tests/chartbridge/ChartModules.h"

#include <gtest/gtest.h>

using chartentries::DialogEntry;
using chartentries::DialogSlot;
using chartentries::EngineEntry;
using chartentries::EngineSlot;

namespace {

// The default is 0 for some exports and 2 for others, so a caller's failure check depends on the
// function; this table pins the choice.
TEST(ChartForwarders, WithoutModulesEveryExportGivesItsDefault)
{
    // A module left loaded by an earlier test would receive the made-up arguments below, such as a
    // graph of 1, and could read through them.
    UnloadChartLibraries();
    ASSERT_EQ(ChartEngineLibraryHandle(), nullptr);
    struct Case {
        const char* name;
        ChartWord result;
        ChartWord expected;
    };
    uint8_t record[64] = {};
    // The forwarders run while the array is being built, in the order listed; the loop afterwards
    // just compares.
    const Case cases[] = {
        {"InitTDGLIB", InitTDGLIB(), 2},
        {"FiniTDGLIB", FiniTDGLIB(), 2},
        {"AllocGraphPtr", AllocGraphPtr(), 0},
        {"Clone_TIFFGraph", Clone_TIFFGraph(1), 0},
        {"HS_DryRunTheGraph", HS_DryRunTheGraph(1, 2, 3, 4, 5, 6), 0},
        {"HS_RecalcLegend", HS_RecalcLegend(1, 2, 3), 0},
        {"GetGraphAttrSI", GetGraphAttrSI(1, 0, 585, reinterpret_cast<ChartWord>(record)), 2},
        {"GetGraphAttr", GetGraphAttr(1, 1, 1, -3, -3, 564, reinterpret_cast<ChartWord>(record)), 2},
        {"Select_AllocList", Select_AllocList(), 0},
        {"GetObjectMobility", GetObjectMobility(1, 2), 2},
        {"Load_TIFFGraphPath", Load_TIFFGraphPath(0, 0, 0), 0},
        {"OldSave_TIFFGraphPath", OldSave_TIFFGraphPath(1, 2, 3, 4, 5), 2},
        {"StdFormat", StdFormat(1.5, 1, 2, 3, 4), 0},
        {"SetGraphRowColData", SetGraphRowColData(1, 2, 3, 4.0), 2},
        {"ExportPNG", ExportPNG(1, 2, 3, 4, 5, 6), 2},
        {"InitVidudDialog", InitVidudDialog(1, 2, 3, 4, 5), 2},
        {"PromptTitleDialog", PromptTitleDialog(1, 2, 3, 4, 5), 2},
        {"PromptFormattingDialog", PromptFormattingDialog(1, 2, 3, 4, 5, 6, 7), 2},
        {"TDIReadPath", TDIReadPath(nullptr, nullptr, 3), 0},
        {"TDIWritePath", TDIWritePath(nullptr, nullptr, 3), 0},
        {"OldSave_TIFFGraph", OldSave_TIFFGraph(nullptr, 1, 2, 3, nullptr), 2},
        {"InitExternalPtr", InitExternalPtr(nullptr, nullptr), 2},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.result, test.expected) << test.name;
    EXPECT_EQ(Make1900Date(1999, 12, 31), 0.0);
    // Without a result: nothing to call, nothing to crash.
    FreeGraphPtr(0x1234);
    SetGraphGroupsColorOverride(nullptr, 1);
    SetRedrawMode(1);
    std::u16string name = u"kept";
    GetChartRamFileName(1, name);
    // With no engine the string is left as it was. With an engine loaded it is written even when
    // the call finds no name.
    EXPECT_EQ(name, u"kept");
    // AllocGraphPtr was called above and failed. The failure is not remembered, so a module loaded
    // later is still found.
    EXPECT_EQ(EngineEntry(EngineSlot::AllocGraphPtr).load(), nullptr);
}

class LoadedFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first flag installs the engine module, the second the dialog module.
        folder.installFixture(true, true);
        ASSERT_EQ(LoadChartEngineLibrary(), 1);
        ASSERT_EQ(LoadChartDialogLibrary(), 1);
        engine = charttest::fixtureState(ChartEngineLibraryHandle());
        dialogs = charttest::fixtureState(ChartDialogLibraryHandle());
        ASSERT_TRUE(engine && dialogs);
        // Two separate states are needed for the check that a prompt leaves the engine's record
        // alone.
        ASSERT_NE(engine, dialogs);
    }
    charttest::ChartModuleFolder folder;
    // Points into the loaded module, so it must not be used after that module is unloaded.
    chartfixture::State* engine = nullptr;
    chartfixture::State* dialogs = nullptr;
};

TEST_F(LoadedFixture, PresentFunctionsAreCalledWithTheCallersWords)
{
    EXPECT_EQ(AllocGraphPtr(), 0x1234);
    EXPECT_EQ(GetGraphAttrSI(1000, 0, 585, 7), 1000 + 585 + 7);
    // The doubles travel as doubles in their own places.
    EXPECT_EQ(Make1900Date(1999, 12, 31), 19991231.5);
    // The 10 is 1 + 2 + 3 + 4, and 42 is twice 21.25 with the fraction dropped, so a double passed
    // in the wrong place would change the result.
    EXPECT_EQ(StdFormat(21.25, 1, 2, 3, 4), 42 + 10);
    // Each argument has its own weight: 1, 2 times 10, 3 times 100 and 0.5 times 1000 make 821, so
    // swapped arguments would show.
    EXPECT_EQ(SetGraphRowColData(1, 2, 3, 0.5), 1 + 20 + 300 + 500);
    std::u16string name;
    GetChartRamFileName(1, name);
    EXPECT_EQ(name, u"ram:fixture");
    name = u"old";
    GetChartRamFileName(0, name);
    EXPECT_EQ(name, u"");
}

// The fixture engine has no FreeDrawEnvPtr. Its slot stays null and the second call searches
// again, while a function that is found keeps its address.
TEST_F(LoadedFixture, AMissingFunctionGivesItsDefaultAndIsLookedUpAgain)
{
    EXPECT_EQ(FreeDrawEnvPtr(5), 2);
    EXPECT_EQ(EngineEntry(EngineSlot::FreeDrawEnvPtr).load(), nullptr);
    EXPECT_EQ(Select_AllocList(), 0);
    EXPECT_EQ(FreeDrawEnvPtr(5), 2);
    EXPECT_EQ(AllocGraphPtr(), 0x1234);
    EXPECT_NE(EngineEntry(EngineSlot::AllocGraphPtr).load(), nullptr);
}

// PromptTitleDialog takes five words and the module receives six, the last one zero;
// PromptGridScaleDialog turns eight into nine in the same way.
TEST_F(LoadedFixture, SevenPromptsPassOneMoreWordOfZero)
{
    EXPECT_EQ(PromptTitleDialog(1, 2, 3, 4, 5), 11);
    ASSERT_EQ(dialogs->promptWordCount, 6);
    const intptr_t title[] = {1, 2, 3, 4, 5, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialogs->promptWords[i], title[i]) << i;
    EXPECT_EQ(PromptGridScaleDialog(9, 8, 7, 6, 5, 4, 3, 2), 12);
    ASSERT_EQ(dialogs->promptWordCount, 9);
    EXPECT_EQ(dialogs->promptWords[7], 2);
    EXPECT_EQ(dialogs->promptWords[8], 0);
    // This prompt gets no extra word: seven go in, seven arrive, and the last is the caller's own
    // 1.
    EXPECT_EQ(PromptFormattingDialog(7, 6, 5, 4, 3, 2, 1), 13);
    ASSERT_EQ(dialogs->promptWordCount, 7);
    EXPECT_EQ(dialogs->promptWords[6], 1);
    // Dialog functions are looked up in the dialog module only.
    EXPECT_NE(DialogEntry(DialogSlot::PromptTitleDialog).load(), nullptr);
    EXPECT_EQ(engine->promptWordCount, 0);
}

TEST_F(LoadedFixture, DecoratedExportsCallThePlainNames)
{
    // The default here is 0, so 10 shows that the module's function was reached. The two calls
    // below give the same values as with no module loaded.
    EXPECT_EQ(TDIReadPath(nullptr, nullptr, 3), 10);
    EXPECT_EQ(TDIWritePath(nullptr, nullptr, 3), 0);
    EXPECT_EQ(OldSave_TIFFGraph(nullptr, 1, 2, 3, nullptr), 2);
}

// The exception stops at the forwarder and becomes the default. The second call shows that the
// forwarder still works after the first.
TEST_F(LoadedFixture, AnExceptionInsideTheModuleGivesTheDefault)
{
    EXPECT_EQ(DrawTheGraph(1, 2, 3, 4, 5), 2);
    EXPECT_EQ(DrawTheGraph(1, 2, 3, 4, 5), 2);
}

TEST_F(LoadedFixture, StartedOnLoadAndLookedUpAfreshAfterReloading)
{
    EXPECT_EQ(engine->initCalls, 1);
    EXPECT_EQ(engine->chartContext, 2);
    EXPECT_EQ(AllocGraphPtr(), 0x1234);
    ASSERT_EQ(UnloadChartEngineLibrary(), 1);
    EXPECT_EQ(ChartEngineLibraryHandle(), nullptr);
    // Unloading has to empty the slot, because the kept address would point into code that is no
    // longer mapped.
    EXPECT_EQ(EngineEntry(EngineSlot::AllocGraphPtr).load(), nullptr);
    EXPECT_EQ(AllocGraphPtr(), 0);
    ASSERT_EQ(LoadChartEngineLibrary(), 1);
    // Loading does not fill the slots; the next call to the function does.
    EXPECT_EQ(EngineEntry(EngineSlot::AllocGraphPtr).load(), nullptr);
    EXPECT_EQ(AllocGraphPtr(), 0x1234);
    EXPECT_NE(EngineEntry(EngineSlot::AllocGraphPtr).load(), nullptr);
}

} // namespace
