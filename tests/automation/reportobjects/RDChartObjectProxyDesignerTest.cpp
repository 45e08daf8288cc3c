// The designer's chart interface as a designer host drives it: each of the
// chart engine's dialogs opened on a working copy of the chart's graph for
// a scripted user, who changes the copy and confirms or cancels; the one
// "Edit Chart" step a confirmed dialog leaves in the history, and its undo;
// whether a chart is three-dimensional; and the refusals of a section shown
// in instance mode, of an orphan and of a document without a chart bridge.
#include "analysis/chart/ChartGraphHolder.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "chartbridge/chart/ChartDialogs.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/com/OleFont.h"
#include "report/datasources/DSChartInterface.h"
#include "tests/automation/reportobjects/ChartObjectProxyFixture.h"
#include "typelib/Lumora/IDReportObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using chartengine::ChartWord;
using chartengine::WordOf;

// The user at the chart engine's dialog: it notes what the dialog was
// opened with (its kind, parent window, graph, and the graph the chart's
// style showed meanwhile), makes the case's change to the graph and ends
// with the case's answer (1 OK, 2 Cancel).
class ChartDesignScriptedUser final : public IChartDialogHost {
public:
    // The values are copied at the moment the dialog opens, because the word that holds the graph
    // belongs to the caller and the style's graph may be another one once the call has returned.
    struct Opened {
        int16_t kind;
        ChartWord parent;
        ChartWord graph;
        ChartGraphHandle styleGraph;
    };

    ChartWord runChartDialog(const ChartDialogCall& call) override
    {
        // Word 0 is the parent window itself, but word 2 is the address of a word holding the
        // graph, so it is read through a pointer. The `at` calls throw if the call brings fewer
        // words. Without a style the style's graph is noted as 0.
        Opened opened{call.kind, call.words.at(0), *reinterpret_cast<ChartWord*>(call.words.at(2)),
            style ? style->getGraphHandle() : 0};
        // The note is taken before the change runs, so it shows what the dialog was opened with
        // and not what the user made of it.
        dialogs.push_back(opened);
        if (change)
            change(opened.graph);
        return answer;
    }

    std::vector<Opened> dialogs;
    // It runs inside the dialog call, before the answer is given. Left empty, the user just
    // answers.
    std::function<void(ChartWord graph)> change;
    ChartWord answer = 1;
    // Borrowed, not owned: whoever sets it must keep the style alive for as long as a dialog may
    // open.
    const RDChartStyle* style = nullptr;
};

// The chart bridge over our engine, noting each data layout it is asked
// for: the graph it was bound to and whether the data has one series.
class ChartDesignLayoutBridge final : public DSChartBridge {
public:
    using DSChartBridge::DSChartBridge;
    // It records and does not call the base class, so no layout reaches the graph through it. The
    // current graph is read at the time of the call, which shows whether the bridge was bound to
    // the edited copy just then.
    void applySeriesLayout(bool singleSeries) override { layouts.push_back({getCurrentGraph(), singleSeries}); }
    std::vector<std::pair<ChartGraphHandle, bool>> layouts;
};

// That bridge makes the documents' chart interfaces, and the scripted user
// answers the dialogs, while this lives.
class ChartDesignBridgeInstalled {
public:
    // Both setters return what was installed before. Those values are kept so that the destructor
    // can put them back, in the reverse order, and the next test finds the globals as they were.
    ChartDesignBridgeInstalled()
    {
        m_previousMaker = DSChartInterface::setMaker(
            [](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
                return std::make_unique<ChartDesignLayoutBridge>(definition);
            });
        m_previousHost = SetChartDialogHost(&user);
    }
    ~ChartDesignBridgeInstalled()
    {
        SetChartDialogHost(m_previousHost);
        DSChartInterface::setMaker(m_previousMaker);
    }
    // A copy would restore the globals a second time, and the installed host would still be the
    // first object's `user`.
    ChartDesignBridgeInstalled(const ChartDesignBridgeInstalled&) = delete;
    ChartDesignBridgeInstalled& operator=(const ChartDesignBridgeInstalled&) = delete;

    ChartDesignScriptedUser user;

private:
    DSChartInterface::Maker m_previousMaker = nullptr;
    IChartDialogHost* m_previousHost = nullptr;
};

// A dialog method of IDGraphObject, by name, with the dialog it opens.
struct ChartDesignDialog {
    // The name marks failures and also becomes part of the title typed in that dialog, so it has
    // to differ from row to row.
    const char* name;
    // The number the dialog host is expected to see in the call's `kind`, which ties the
    // automation method to the dialog it opens.
    int16_t kind;
    std::function<HRESULT(IDGraphObject&, LONG)> open;
};

// The table is built on the first call and then shared, so the tests that loop over it cover the
// same five dialogs. A dialog method added here is put through the confirm, cancel, instance mode,
// orphan, no bridge and no copy cases at once.
const std::vector<ChartDesignDialog>& chartDesignDialogs()
{
    static const std::vector<ChartDesignDialog> dialogs = {
        {"chart type", 2, [](IDGraphObject& chart, LONG window) { return chart.changeVidudChartType(window); }},
        {"chart options", 3, [](IDGraphObject& chart, LONG window) { return chart.changeVidudChartOptions(window); }},
        {"grid and scale", 6, [](IDGraphObject& chart, LONG window) { return chart.changeVidudChartGrid(window); }},
        {"viewing angle", 7,
            [](IDGraphObject& chart, LONG window) { return chart.changeVidudChartViewingAngle(window); }},
        {"titles", 8, [](IDGraphObject& chart, LONG window) { return chart.changeVidudChartTitle(window); }},
    };
    return dialogs;
}

// Nothing here creates a window for this value; it is only compared with the parent word the
// dialog received.
constexpr LONG ChartDesignParentWindow = 0x4242;

// The order of the bases matters: the maker and the dialog host are installed before any code of
// the fixture runs, and they are put back only after the fixture has been destroyed.
class RDChartObjectProxyDesignerTest : public ChartDesignBridgeInstalled, public ChartObjectProxyFixture {
protected:
    void SetUp() override
    {
        ChartObjectProxyFixture::SetUp();
        chart = addChart(lmDetailGraph, model);
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->QueryInterface(IID_IDGraphObject, reinterpret_cast<void**>(designer.out())), S_OK);
        // The cast succeeds only if the installed maker made this document's chart interface, so
        // it also proves that the installation came early enough. A failed assertion in SetUp
        // keeps the test body from running.
        bridge = dynamic_cast<ChartDesignLayoutBridge*>(document->getChartInterface());
        ASSERT_NE(bridge, nullptr);
        ASSERT_TRUE(bridge->engineAvailable()) << "the chart engine module is built beside the tests";
        user.style = &styleOf(*model);
    }

    // The number of steps is the return value; the names are dropped. Tests compare it with a
    // count taken earlier, so they don't depend on what adding the chart left in the history.
    int32_t historySteps()
    {
        CSStringArray names;
        return document->getUndoNames(names);
    }
    // EXPECT is used because ASSERT can't appear in a function that returns a value.
    CString lastStepName()
    {
        CString name;
        EXPECT_TRUE(document->getUndoCommandName(name));
        return name;
    }
    CString titleOf() const { return styleOf(*model).getTitle(RDChartStyle::TitleText); }
    // The user retitles the graph in the dialog.
    void userRetitles(const std::u16string& title)
    {
        // The graph engine gets the title as a pointer packed into a word, and the lambda runs
        // later, during the dialog. The text therefore lives in a member and not in the caller's
        // temporary. The engine's result is ignored here; a title that was not set shows up in the
        // tests' own checks.
        m_title = title;
        user.change = [this](ChartWord graph) { (void)SetGraphTitle(graph, WordOf(m_title.c_str())); };
    }

    RDChartObject* model = nullptr;
    ComPtr<IGraphObject> chart;
    ComPtr<IDGraphObject> designer;
    ChartDesignLayoutBridge* bridge = nullptr;

private:
    std::u16string m_title;
};

TEST_F(RDChartObjectProxyDesignerTest, AConfirmedChartTypeDialogIsOneUndoableEdit)
{
    RDChartStyle& style = styleOf(*model);
    // Kept as a pointer because the undo must bring back this very holder, not an equal copy of
    // it.
    ChartGraphHolder* shownBefore = style.getGraphHolder();
    const uint32_t typeBefore = style.graphType;
    const uint32_t codeBefore = style.graphSubtype;
    // If the chart already had type 1 and code 10, the user's change could not be told from no
    // change.
    ASSERT_FALSE(typeBefore == 1 && codeBefore == 10);
    // `setGraphType` is given no graph, so the change lands in the copy only if the bridge is
    // bound to the copy while the dialog runs.
    user.change = [this](ChartWord) { (void)bridge->setGraphType(1, 10); };
    const int32_t stepsBefore = historySteps();

    ASSERT_EQ(designer->changeVidudChartType(ChartDesignParentWindow), S_OK);
    ASSERT_EQ(user.dialogs.size(), 1u);
    const ChartDesignScriptedUser::Opened& opened = user.dialogs[0];
    EXPECT_EQ(opened.kind, 2);
    EXPECT_EQ(opened.parent, ChartDesignParentWindow);
    EXPECT_NE(opened.graph, shownBefore->graph()) << "the dialog edits a copy";
    EXPECT_EQ(opened.styleGraph, opened.graph) << "the style shows the copy while the dialog runs";
    EXPECT_EQ(style.graphType, 1u);
    EXPECT_EQ(style.graphSubtype, 10u);
    EXPECT_EQ(style.getGraphHandle(), opened.graph) << "the chart draws the edited copy";
    const bool singleSeries = valueGridOf(*model).hasSingleSeries();
    // Comparing the whole list checks three things at once: one layout was asked for, it was for
    // the copy, and it had the chart's own series count.
    EXPECT_EQ(bridge->layouts, (std::vector<std::pair<ChartGraphHandle, bool>>{{opened.graph, singleSeries}}))
        << "the copy's data layout follows the chart's data";
    EXPECT_EQ(historySteps(), stepsBefore + 1);
    EXPECT_EQ(lastStepName(), u"Edit Chart");
    EXPECT_EQ(contents.contentsRecordsOf(model), 1);
    EXPECT_TRUE(document->IsModified());

    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(style.getGraphHolder(), shownBefore);
    EXPECT_EQ(style.graphType, typeBefore);
    EXPECT_EQ(style.graphSubtype, codeBefore);
    LMGraphType read = lmUnknownGraph;
    // The type is read through the automation interface as well, so the undo is checked from the
    // client's side and not just in the style.
    ASSERT_EQ(chart->get_GraphType(&read), S_OK);
    EXPECT_EQ(read, RDChartObjectProxy::graphTypeOfCode(codeBefore));
}

TEST_F(RDChartObjectProxyDesignerTest, EachDialogConfirmedAddsOneStepAndCancelledLeavesTheChartAsItWas)
{
    RDChartStyle& style = styleOf(*model);
    const CString titleBefore = titleOf();
    for (const ChartDesignDialog& dialog : chartDesignDialogs()) {
        // Cancel comes first, then OK, and the confirmed pass is undone at its end. Each of the
        // ten passes therefore starts from the same chart and title.
        for (const ChartWord answer : {2, 1}) {
            SCOPED_TRACE(std::string(dialog.name) + (answer == 1 ? ", confirmed" : ", cancelled"));
            // The title names the dialog, for example "Orders seen in the titles dialog", so a
            // title left over from another dialog can't satisfy the check.
            const std::u16string title = u"Orders seen in the " + CString::FromUtf8(dialog.name).str() + u" dialog";
            userRetitles(title);
            user.answer = answer;
            user.dialogs.clear();
            contents.heard.clear();
            bridge->layouts.clear();
            // The confirmed pass of the dialog before has modified the document. Without this
            // reset the cancelled pass could not expect an unmodified one.
            document->SetModifiedFlag(FALSE);
            ChartGraphHolder* shownBefore = style.getGraphHolder();
            const int32_t stepsBefore = historySteps();

            ASSERT_EQ(dialog.open(*designer, ChartDesignParentWindow), S_OK);
            ASSERT_EQ(user.dialogs.size(), 1u);
            EXPECT_EQ(user.dialogs[0].kind, dialog.kind);
            EXPECT_EQ(user.dialogs[0].parent, ChartDesignParentWindow);
            // The condition covers the answer and the kind together: kind 2 confirmed expects 1
            // layout, kind 2 cancelled expects 0, and kind 8 confirmed expects 0.
            EXPECT_EQ(bridge->layouts.size(), answer == 1 && dialog.kind == 2 ? 1u : 0u)
                << "only a confirmed chart type adapts the data layout";
            if (answer == 1) {
                EXPECT_EQ(titleOf(), CString(title.c_str()));
                EXPECT_EQ(historySteps(), stepsBefore + 1);
                EXPECT_EQ(lastStepName(), u"Edit Chart");
                EXPECT_EQ(contents.contentsRecordsOf(model), 1);
                ASSERT_EQ(document->undoCommand(), Status::Ok);
                EXPECT_EQ(style.getGraphHolder(), shownBefore);
            } else {
                EXPECT_EQ(style.getGraphHolder(), shownBefore);
                EXPECT_EQ(historySteps(), stepsBefore);
                EXPECT_EQ(contents.contentsRecordsOf(model), 0);
                EXPECT_FALSE(document->IsModified());
                // Opening the dialog bound the bridge to the copy. After a cancel it must be bound
                // back, or later bridge calls would work on a graph the chart does not show.
                ChartWord current = 0;
                ASSERT_EQ(bridge->getGraph(&current), S_OK);
                EXPECT_EQ(current, style.getGraphHandle()) << "the bridge is bound to the chart's graph again";
            }
            // This holds for both answers: a cancelled dialog never changed the title, and a
            // confirmed one has just been undone.
            EXPECT_EQ(titleOf(), titleBefore);
        }
    }
}

TEST_F(RDChartObjectProxyDesignerTest, TheThreeDimensionalFamiliesAnswerTrue)
{
    struct Case {
        uint32_t family;
        uint32_t code;
        VARIANT_BOOL answer;
    };
    // Families 5 and 6 answer true and 0, 1 and 4 false. Family 5 appears with two codes, and the
    // last row is a chart without family or subtype.
    const Case cases[] = {{5, 51, VARIANT_TRUE}, {5, 50, VARIANT_TRUE}, {6, 60, VARIANT_TRUE}, {0, 3, VARIANT_FALSE},
        {1, 10, VARIANT_FALSE}, {4, 40, VARIANT_FALSE},
        {RDChartStyle::NoFamily, RDChartStyle::NoSubtype, VARIANT_FALSE}};
    RDChartStyle& style = styleOf(*model);
    for (const Case& c : cases) {
        style.graphType = c.family;
        style.graphSubtype = c.code;
        // The variable starts as the opposite of the expected answer, so a call that returns S_OK
        // without writing it fails. For {5, 51} it starts as VARIANT_FALSE.
        VARIANT_BOOL answer = c.answer == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(designer->is3DChart(&answer), S_OK) << c.code;
        EXPECT_EQ(answer, c.answer) << c.code;
    }
    EXPECT_EQ(designer->is3DChart(nullptr), E_POINTER);
}

TEST_F(RDChartObjectProxyDesignerTest, ASectionShownInInstanceModeOpensNoDialogAndAnswersNothing)
{
    // Family 5 is three-dimensional, so the VARIANT_FALSE expected below can't be the chart's real
    // answer; it shows that a refused call clears the result.
    styleOf(*model).graphType = 5;
    styleOf(*model).graphSubtype = 51;
    const int32_t stepsBefore = historySteps();
    // A named local, so the section stays in instance mode for the rest of the test and covers
    // both the query and the dialogs.
    const ChartInstanceSection instances(*reportHeader());
    VARIANT_BOOL answer = VARIANT_TRUE;
    EXPECT_EQ(designer->is3DChart(&answer), E_ACCESSDENIED);
    EXPECT_EQ(answer, VARIANT_FALSE);
    for (const ChartDesignDialog& dialog : chartDesignDialogs())
        EXPECT_EQ(dialog.open(*designer, ChartDesignParentWindow), E_ACCESSDENIED) << dialog.name;
    EXPECT_TRUE(user.dialogs.empty());
    EXPECT_EQ(historySteps(), stepsBefore);
}

TEST_F(RDChartObjectProxyDesignerTest, AnOrphanAnswersEPointer)
{
    // The chart is taken out of its section before it is deleted, so the section keeps no pointer
    // to it. `designer` still holds the proxy, which has to notice that its model is gone.
    reportHeader()->removeObject(model);
    delete model;
    model = nullptr;
    VARIANT_BOOL answer = VARIANT_TRUE;
    EXPECT_EQ(designer->is3DChart(&answer), E_POINTER);
    EXPECT_EQ(answer, VARIANT_FALSE);
    for (const ChartDesignDialog& dialog : chartDesignDialogs())
        EXPECT_EQ(dialog.open(*designer, ChartDesignParentWindow), E_POINTER) << dialog.name;
    EXPECT_TRUE(user.dialogs.empty());
}

// The title font the chart expert's user chooses: 18 points (360 twips).
constexpr int32_t ChartDesignExpertTitleTwips = 360;

// The chart expert as the user runs it: it retitles the style it is given,
// gives the title an 18-point font and answers the case's button.
class ChartDesignExpertUser final : public HeadlessReportObjectDesignerHost {
public:
    // It installs itself on construction and puts the former host back on destruction, so a local
    // variable covers one test and ends before the fixture is torn down.
    ChartDesignExpertUser() : m_previous(SetReportObjectDesignerHost(this)) {}
    ~ChartDesignExpertUser() override { SetReportObjectDesignerHost(m_previous); }
    ChartDesignExpertUser(const ChartDesignExpertUser&) = delete;
    ChartDesignExpertUser& operator=(const ChartDesignExpertUser&) = delete;

    // The style is changed whatever the answer will be. A cancelled run thus proves that the
    // expert worked on a style the chart does not take over.
    int runChartExpert(HWND, RDReportDocument&, RDChartObject&, RDChartStyle& style, ChartExpertPlace& place) override
    {
        ++runs;
        style.setTitle(u"Orders by the expert");
        style.setTitleByDefault(RDChartStyle::TitleText, 0);
        LOGFONTW font = style.getFont(RDChartStyle::TitleFont);
        // A negative height asks for the character height in pixels. At 96 dots per inch, 360
        // twips give 360 * 96 / 1440 = 24, stored as -24.
        font.lfHeight = -MulDiv(ChartDesignExpertTitleTwips, RDChartStyle::screenResolution(), 1440);
        style.setFont(RDChartStyle::TitleFont, font);
        // With this place the test expects the chart to stay in the report header.
        place = ChartExpertPlace{0, true};
        return answer;
    }
    int answer = IDOK;
    int runs = 0;

private:
    IReportObjectDesignerHost* m_previous;
};

TEST_F(RDChartObjectProxyDesignerTest, TheChartExpertOnAChartIsOneFormatStepOrNothing)
{
    ChartDesignExpertUser expert;
    ComPtr<IDReportObject> object;
    ASSERT_EQ(chart->QueryInterface(IID_IDReportObject, reinterpret_cast<void**>(object.out())), S_OK);
    const CString titleBefore = titleOf();
    const int32_t stepsBefore = historySteps();
    // The cancelled run comes first and must leave no step, so `stepsBefore` still serves as the
    // base for the confirmed run. `runs` counts across both.
    expert.answer = IDCANCEL;
    ASSERT_EQ(object->formatChart(ChartDesignParentWindow), S_OK);
    EXPECT_EQ(expert.runs, 1);
    EXPECT_EQ(titleOf(), titleBefore);
    EXPECT_EQ(historySteps(), stepsBefore);

    expert.answer = IDOK;
    ASSERT_EQ(object->formatChart(ChartDesignParentWindow), S_OK);
    EXPECT_EQ(expert.runs, 2);
    EXPECT_EQ(titleOf(), u"Orders by the expert");
    EXPECT_EQ(historySteps(), stepsBefore + 1);
    EXPECT_EQ(lastStepName(), u"Format Chart");
    EXPECT_EQ(model->getSection(), reportHeader()) << "a chart in the chosen area keeps its section";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(titleOf(), titleBefore);
}

TEST_F(RDChartObjectProxyDesignerTest, AConfirmedChartExpertLetsGoOfTheFontObjects)
{
    ChartDesignExpertUser expert;
    ComPtr<IDReportObject> object;
    ASSERT_EQ(chart->QueryInterface(IID_IDReportObject, reinterpret_cast<void**>(object.out())), S_OK);
    // The getter hands over a reference, and `adopt` takes it without adding another.
    const auto titleFont = [&] {
        IFontDisp* font = nullptr;
        EXPECT_EQ(chart->get_TitleFont(&font), S_OK);
        return ComPtr<IFontDisp>::adopt(font);
    };
    const auto pointsOf = [](const ComPtr<IFontDisp>& font) {
        CY size{};
        const ComPtr<IFont> face = ComPtr<IFont>::query(font.get(), IID_IFont);
        EXPECT_TRUE(face);
        if (face) {
            EXPECT_EQ(face->get_Size(&size), S_OK);
        }
        // A CY holds the value times 10000, so 18 points arrive as 180000. Without an IFont the
        // size stays 0.
        return size.int64 / 10000;
    };
    // Holding this reference through both runs keeps the old object alive, so a new font object
    // can't get the same address and spoil the comparison below.
    const ComPtr<IFontDisp> before = titleFont();
    ASSERT_TRUE(before);
    // The old title must not be at 18 points already, or the last check would prove nothing.
    ASSERT_NE(pointsOf(before), ChartDesignExpertTitleTwips / 20);
    expert.answer = IDCANCEL;
    ASSERT_EQ(object->formatChart(ChartDesignParentWindow), S_OK);
    EXPECT_EQ(titleFont().get(), before.get()) << "a cancelled expert keeps the font objects";

    expert.answer = IDOK;
    ASSERT_EQ(object->formatChart(ChartDesignParentWindow), S_OK);
    const ComPtr<IFontDisp> after = titleFont();
    ASSERT_TRUE(after);
    EXPECT_NE(after.get(), before.get()) << "the font object of the old style is let go";
    EXPECT_EQ(pointsOf(after), ChartDesignExpertTitleTwips / 20) << "the new one shows the new style's font";
}

// The plain chart interface of a document without the chart bridge, which
// has no dialogs to show.
class ChartDesignWithoutBridgeTest : public ChartObjectProxyFixture {
protected:
    // The fixture's constructor has already run when the maker is cleared, so this takes effect
    // from SetUp on. The test's check of the chart interface confirms that this is early enough
    // for its document.
    ChartDesignWithoutBridgeTest() : m_previousMaker(DSChartInterface::setMaker(nullptr)) {}
    ~ChartDesignWithoutBridgeTest() override { DSChartInterface::setMaker(m_previousMaker); }

private:
    DSChartInterface::Maker m_previousMaker;
};

TEST_F(ChartDesignWithoutBridgeTest, EveryDialogIsNotSupported)
{
    RDChartObject* model = nullptr;
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ASSERT_TRUE(chart);
    ComPtr<IDGraphObject> designer;
    ASSERT_EQ(chart->QueryInterface(IID_IDGraphObject, reinterpret_cast<void**>(designer.out())), S_OK);
    ASSERT_EQ(dynamic_cast<IChartInterface*>(document->getChartInterface()), nullptr);
    ChartGraphHolder* shown = styleOf(*model).getGraphHolder();
    for (const ChartDesignDialog& dialog : chartDesignDialogs()) {
        EXPECT_EQ(dialog.open(*designer, ChartDesignParentWindow), messageResult(14596)) << dialog.name;
        EXPECT_EQ(lastErrorText(), "Not supported.") << dialog.name;
    }
    EXPECT_EQ(styleOf(*model).getGraphHolder(), shown);
    expectChartUntouched(*model);
}

// A chart bridge whose engine makes no copies of a graph.
class ChartDesignCopylessBridge final : public DSChartBridge {
public:
    using DSChartBridge::DSChartBridge;
    // 0 stands for no graph, so to the caller this is a copy that failed.
    ChartWord cloneGraph(ChartWord) override { return 0; }
};

class ChartDesignCopylessBridgeTest : public ChartObjectProxyFixture {
protected:
    // `user` is declared before the two saved values, so it is already built when its address is
    // installed. The destructor body puts both globals back before `user` is destroyed.
    ChartDesignCopylessBridgeTest()
        : m_previousMaker(DSChartInterface::setMaker(
              [](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
                  return std::make_unique<ChartDesignCopylessBridge>(definition);
              })),
          m_previousHost(SetChartDialogHost(&user))
    {
    }
    ~ChartDesignCopylessBridgeTest() override
    {
        SetChartDialogHost(m_previousHost);
        DSChartInterface::setMaker(m_previousMaker);
    }

    ChartDesignScriptedUser user;

private:
    DSChartInterface::Maker m_previousMaker;
    IChartDialogHost* m_previousHost;
};

TEST_F(ChartDesignCopylessBridgeTest, NoDialogOpensWithoutACopyToEdit)
{
    RDChartObject* model = nullptr;
    ComPtr<IGraphObject> chart = addChart(lmDetailGraph, model);
    ASSERT_TRUE(chart);
    ComPtr<IDGraphObject> designer;
    ASSERT_EQ(chart->QueryInterface(IID_IDGraphObject, reinterpret_cast<void**>(designer.out())), S_OK);
    // The bridge is there, so the refusal below comes from the failed copy. This has to be checked
    // because a missing bridge gives the same result code.
    ASSERT_NE(dynamic_cast<ChartDesignCopylessBridge*>(document->getChartInterface()), nullptr);
    const ChartGraphHandle shown = styleOf(*model).getGraphHandle();
    // The chart has a graph to copy, and the later comparison with `shown` is not just 0 against
    // 0.
    ASSERT_NE(shown, 0);
    for (const ChartDesignDialog& dialog : chartDesignDialogs())
        EXPECT_EQ(dialog.open(*designer, ChartDesignParentWindow), messageResult(14596)) << dialog.name;
    EXPECT_TRUE(user.dialogs.empty()) << "a confirmed dialog would leave the chart without a graph";
    EXPECT_EQ(styleOf(*model).getGraphHandle(), shown);
    expectChartUntouched(*model);
}

} // namespace
