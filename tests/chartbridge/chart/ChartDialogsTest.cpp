/*
 * Puts a recording host in place of the chart dialog host and checks how showChartDialog works
 * with it: the words it passes, how the host's answer becomes the result, and what the bridge does
 * to the graph and the attached style afterwards. A test steers the host through `answer` and
 * through `during`, which runs inside the call and makes the edits a dialog would make. The
 * fixture registers the host after the base set-up and puts the previous one back before the base
 * tear-down. The last two tests stand without the fixture: one runs a bridge with the engine
 * module alone, the other checks the choice of a help file.
 */
#include "chartbridge/chart/ChartDialogs.h"

#include "chartbridge/chart/DSChartBridge.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"
#include "tests/chartbridge/chart/ChartFeedSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using chartengine::ChartWord;
using chartengine::WordOf;
namespace attr = chartengine::attr;

// Stands in for the dialogs. The recorded words include raw addresses, which the tests dereference
// only inside `during`, while the call is still running; afterwards they are merely compared.
class RecordingDialogHost : public IChartDialogHost {
public:
    ChartWord runChartDialog(const ChartDialogCall& call) override
    {
        calls.push_back(call);
        // An empty std::function throws when it is called, and several tests set no hook.
        if (during)
            during(call);
        return answer;
    }
    void chartDialogsUnavailable() override { ++unavailable; }

    std::vector<ChartDialogCall> calls;
    std::function<void(const ChartDialogCall&)> during;
    // 1 is the answer that showChartDialog turns into a result of 1; the tests use 2 for Cancel,
    // which gives 0.
    ChartWord answer = 1;
    int unavailable = 0;
};

class ChartDialogTest : public charttest::BridgeOverEngine {
protected:
    void SetUp() override
    {
        BridgeOverEngine::SetUp();
        // The earlier host is kept because `host` is a member of the fixture: its address must not
        // stay registered once the fixture is gone.
        m_previous = SetChartDialogHost(&host);
    }
    void TearDown() override
    {
        SetChartDialogHost(m_previous);
        BridgeOverEngine::TearDown();
    }
    RecordingDialogHost host;
    IChartDialogHost* m_previous = nullptr;
};

// Word roles in a call: the parent, the graph pointer, the call's draw
// environment, the bridge's shared one, the x and changed pointers, or a
// constant.
enum Role : ChartWord { P = -1001, G = -1002, E = -1003, S = -1004, X = -1005, C = -1006 };

TEST_F(ChartDialogTest, EachKindReachesTheHostWithItsArguments)
{
    struct Case {
        int16_t kind;
        const char* function;
        // Entries from -1001 down are Role markers; the small values 0 and 1 are literal words,
        // which the switch compares as they stand in its default branch.
        std::vector<ChartWord> roles;
    };
    // The rows fix the order as well as the content. Kind 3 expects seven words: the parent twice,
    // the address of the handle, the call's environment, the x pointer, a literal 1 and the
    // changed pointer. Kinds 1 and 2 share one function and differ in the fourth word alone.
    const std::vector<Case> cases = {
        {0, "PromptDataAnalyzerDialog", {P, P, G, 0, C}},
        {1, "PromptChartTypesDialog", {P, P, G, 1, C}},
        {2, "PromptChartTypesDialog", {P, P, G, 0, C}},
        {3, "PromptChartOptionsDialog", {P, P, G, E, X, 1, C}},
        {4, "PromptFormattingDialog", {P, P, G, X, E, C, 0}},
        {5, "PromptSeriesOptionsDialog", {P, P, G, E, X, 1, C}},
        {6, "PromptGridScaleDialog", {P, P, G, E, X, 0, 1, C}},
        {7, "Prompt3DViewAnglePresetDialog", {P, P, G, C}},
        {8, "PromptTitleDialog", {P, P, G, S, C}},
    };
    // An invented value that is merely compared. Being non-null, it shows that the parent really
    // arrives in both places.
    const auto parent = reinterpret_cast<HWND>(uintptr_t{0x4242});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Recorded calls pile up across passes, while the checks below expect one call and read it
        // at index 0.
        host.calls.clear();
        ChartWord handle = graph;
        // Starts at neither 0 nor 1, so a result of 1 proves that the call wrote it.
        int32_t result = 7;
        ASSERT_EQ(bridge->showChartDialog(c.kind, parent, &handle, &result), S_OK);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(host.calls.size(), 1u);
        const ChartDialogCall& call = host.calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_STREQ(call.function, c.function);
        // Has to stop the test on a mismatch, since the loop indexes the words by the length of
        // the roles.
        ASSERT_EQ(call.words.size(), c.roles.size());
        // Gathers the X and C addresses of one call; insert reports false when the same address
        // comes twice.
        std::set<ChartWord> pointers;
        for (size_t i = 0; i < c.roles.size(); ++i) {
            const ChartWord word = call.words[i];
            switch (c.roles[i]) {
            case P:
                EXPECT_EQ(word, WordOf(parent)) << i;
                break;
            case G:
                EXPECT_EQ(word, WordOf(&handle)) << i;
                break;
            case S:
                EXPECT_EQ(word, bridge->drawEnvironment()) << i;
                break;
            // The test has no way to name this environment, so it checks that there is one and
            // that it differs from the shared one.
            case E:
                EXPECT_NE(word, 0) << i;
                EXPECT_NE(word, bridge->drawEnvironment()) << i;
                break;
            case X:
            case C:
                EXPECT_NE(word, 0) << i;
                EXPECT_TRUE(pointers.insert(word).second) << "x and changed are two words";
                break;
            default:
                EXPECT_EQ(word, c.roles[i]) << i;
            }
        }
    }
}

TEST_F(ChartDialogTest, OtherKindsCancelAndReplacedGraphsAreKept)
{
    // -1 and 9 lie just outside the table's kinds 0 to 8. They still return S_OK, with a result of
    // 0 and without reaching the host.
    for (int16_t kind : {int16_t{-1}, int16_t{9}, int16_t{100}}) {
        ChartWord handle = graph;
        int32_t result = 7;
        EXPECT_EQ(bridge->showChartDialog(kind, nullptr, &handle, &result), S_OK);
        EXPECT_EQ(result, 0);
    }
    EXPECT_TRUE(host.calls.empty());

    const ChartWord replacement = bridge->newGraph();
    ASSERT_NE(replacement, 0);
    host.answer = 2;
    // Word 2 is the address of the caller's handle in every row of the table above, so writing
    // through it swaps the graph as a dialog can.
    host.during = [&](const ChartDialogCall& call) { *reinterpret_cast<ChartWord*>(call.words[2]) = replacement; };
    ChartWord handle = graph;
    int32_t result = 7;
    EXPECT_EQ(bridge->showChartDialog(7, nullptr, &handle, &result), S_OK);
    EXPECT_EQ(result, 0) << "Cancel";
    EXPECT_EQ(handle, replacement);
    EXPECT_EQ(bridge->graph(), replacement);
    // The second call hands the fixture's graph back, so the replacement is no longer the bridge's
    // current graph when it is freed.
    host.during = [&](const ChartDialogCall& call) { *reinterpret_cast<ChartWord*>(call.words[2]) = graph; };
    EXPECT_EQ(bridge->showChartDialog(7, nullptr, &handle, &result), S_OK);
    EXPECT_EQ(bridge->graph(), graph);
    (void)bridge->freeGraph(replacement);
}

TEST_F(ChartDialogTest, ColourByChangesAndTheTypesDialogSetTheCompanionWords)
{
    struct Case {
        int16_t colourByAfter;
        int16_t companion;
    };
    for (const Case c : {Case{2, 0}, Case{1, 1}}) {
        // Starts from the other value, so that the hook makes a real change: for a final 2 the
        // word begins at 1.
        bridge->setGraphWord(attr::ColourBy, c.colourByAfter == 2 ? 1 : 2);
        // 7 is neither of the expected companions, so a companion left untouched fails the check.
        bridge->setGraphWord(attr::ColourByCompanion, 7);
        host.during = [&](const ChartDialogCall&) { bridge->setGraphWord(attr::ColourBy, c.colourByAfter); };
        ChartWord handle = graph;
        int32_t result = 0;
        ASSERT_EQ(bridge->showChartDialog(3, nullptr, &handle, &result), S_OK);
        EXPECT_EQ(word(attr::ColourByCompanion), c.companion);
    }
    struct TypeCase {
        int32_t family, code;
        int16_t typeB;
    };
    for (const TypeCase c : {TypeCase{7, 70, 1}, TypeCase{8, 80, 0}}) {
        host.during = [&](const ChartDialogCall&) {
            (void)bridge->setGraphType(c.family, c.code);
            // Writes the opposite of what is expected. For family 7 the hook leaves 0 and the test
            // wants 1, so it passes only if the bridge sets the word after the host has returned.
            bridge->setGraphWord(attr::TypeB, c.typeB ? 0 : 1);
        };
        ChartWord handle = graph;
        int32_t result = 0;
        ASSERT_EQ(bridge->showChartDialog(2, nullptr, &handle, &result), S_OK);
        EXPECT_EQ(word(attr::TypeB), c.typeB) << c.family;
    }
}

TEST_F(ChartDialogTest, AnAcceptedDialogIsReadBackIntoTheAttachedChartsStyle)
{
    struct Case {
        const char* name;
        ChartWord answer;
        bool keyAttached;
        bool replacesGraph;
        bool readBack;
    };
    const Case cases[] = {
        {"OK", 1, true, false, true},
        {"OK on a graph the dialog replaced", 1, true, true, true},
        {"Cancel", 2, true, false, false},
        {"OK without a chart attached", 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        charttest::FeedKey key;
        // The zeros differ from the 1, 10 and 2 that a read-back yields, so an untouched style can
        // be told from one that was filled in.
        key.style.graphType = 0;
        key.style.graphSubtype = 0;
        key.style.legendPosition = 0;
        // A pass that replaced the graph ends by freeing its replacement, so the fixture's graph
        // is made current again first.
        bridge->setCurrentGraph(graph);
        bridge->applyStyle(key.style);
        ASSERT_EQ(bridge->setChartKey(c.keyAttached ? &key : nullptr), S_OK);
        const ChartWord replacement = c.replacesGraph ? bridge->newGraph() : 0;
        host.answer = c.answer;
        host.during = [&](const ChartDialogCall& call) {
            auto* handle = reinterpret_cast<ChartWord*>(call.words[2]);
            if (replacement)
                *handle = replacement;
            // The setters below act on the bridge's current graph, which must be the one the
            // handle now names.
            bridge->setCurrentGraph(*handle);
            (void)bridge->setGraphType(1, 10);
            // The graph word and the style number the positions differently: 3 written here is
            // expected back as legendPosition 2.
            bridge->setGraphWord(attr::LegendPosition, 3);
        };
        ChartWord handle = graph;
        int32_t result = 0;
        ASSERT_EQ(bridge->showChartDialog(2, nullptr, &handle, &result), S_OK);
        // Follows the answer alone: without an attached key the result is still 1, although
        // nothing is read back.
        EXPECT_EQ(result, c.answer == 1 ? 1 : 0);
        EXPECT_EQ(key.style.graphType, c.readBack ? 1u : 0u);
        EXPECT_EQ(key.style.graphSubtype, c.readBack ? 10u : 0u);
        EXPECT_EQ(key.style.legendPosition, c.readBack ? 2u : 0u);
        (void)bridge->setChartKey(nullptr);
        // The hook captures this pass's locals by reference and the key is a local too, so both
        // are let go before the pass ends.
        host.during = nullptr;
        if (replacement)
            (void)bridge->freeGraph(replacement);
    }
}

TEST_F(ChartDialogTest, TheHostsDialogFontIsKeptForTheDialogs)
{
    SetChartDialogFont(u"DejaVu Sans", 9);
    EXPECT_TRUE(ChartDialogFontSetByHost());
    EXPECT_EQ(GetDialogFontName(), u"DejaVu Sans");
    EXPECT_EQ(GetDialogFontSize(), 9);
    ChartWord handle = graph;
    int32_t result = 0;
    EXPECT_EQ(bridge->showChartDialog(0, nullptr, &handle, &result), S_OK);
    EXPECT_EQ(result, 1);
}

TEST(ChartDialogsMissing, AreAnAnswerToTheHostEachTime)
{
    charttest::ChartModuleFolder folder;
    // The folder receives the engine module alone: the bridge starts and makes graphs, but finds
    // no dialogs to show.
    folder.install(charttest::builtModule("chartengine", "chartengine.so"), ChartEngineFileName);
    RecordingDialogHost host;
    IChartDialogHost* previous = SetChartDialogHost(&host);
    {
        DSChartBridge bridge(nullptr);
        ASSERT_EQ(bridge.init(), 0u);
        ChartWord handle = bridge.newGraph();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            int32_t result = 7;
            EXPECT_EQ(bridge.showChartDialog(1, nullptr, &handle, &result), S_OK);
            // The host would have answered 1, so 0 shows that it was never asked.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(host.unavailable, attempt) << "the next call tries again";
        }
        EXPECT_TRUE(host.calls.empty());
        (void)bridge.freeGraph(handle);
    }
    // `host` is a local and must be unregistered before it goes; the inner scope has already ended
    // the bridge by then.
    SetChartDialogHost(previous);
}

TEST(ChartHelpFile, FallsBackFromThreeLettersToTwoToEnglish)
{
    struct Case {
        const char* name;
        std::u16string language;
        std::set<std::u16string> present;
        std::u16string expected;
    };
    const std::u16string folder = u"C:\\Charts\\";
    const std::vector<Case> cases = {
        {"three letters", u"deu", {u"C:\\Charts\\Help\\Chart_deu.chm", u"C:\\Charts\\Help\\Chart_de.chm"},
         u"C:\\Charts\\Help\\Chart_deu.chm"},
        {"two letters", u"deu", {u"C:\\Charts\\Help\\Chart_de.chm", u"C:\\Charts\\Help\\Chart_en.chm"},
         u"C:\\Charts\\Help\\Chart_de.chm"},
        {"English unchecked", u"fra", {}, u"C:\\Charts\\Help\\Chart_en.chm"},
        {"short name", u"e", {}, u"C:\\Charts\\Help\\Chart_en.chm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> asked;
        // Replaces the file system and notes each path it is asked about, so the test can check
        // the questions as well as the answer.
        const auto exists = [&](const std::u16string& path) {
            asked.push_back(path);
            return c.present.count(path) != 0;
        };
        EXPECT_EQ(ChartHelpFilePath(folder, c.language, exists), c.expected);
        // The English path is the last resort and is returned without a check, even where, as with
        // "fra", no file is present at all.
        EXPECT_EQ(std::count(asked.begin(), asked.end(), u"C:\\Charts\\Help\\Chart_en.chm"), 0);
    }
}

} // namespace
