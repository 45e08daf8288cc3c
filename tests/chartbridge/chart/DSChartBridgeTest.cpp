/*
 * Exercises a DSChartBridge in three situations: with a module folder that holds no engine, as a
 * plain object whose reference counts, key and graph word need no engine, and over a graph of a
 * running engine through the fixture. GridStub and KeyStub stand in for the chart object, and the
 * grid's count shows whether the bridge gives back what it takes. The message sink, the current
 * error and the installed maker outlive a single test, so the tests that touch them clear or reset
 * them. hitTest answers from a layout, so the engine tests lay out or draw first and probe
 * afterwards.
 */
#include "analysis/chart/ChartGraphHolder.h"
#include "analysis/chart/RDChartStyle.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IDispatch.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/MessageBox.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

using namespace chartengine;

namespace {

// A key over a style and a counted grid, as the chart object hands them out.
class GridStub : public IDSValueGrid {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    // Counts down without deleting, because the grid is a member of KeyStub and goes with it.
    ULONG Release() override { return --references; }
    HRESULT getNumberOfRows(int32_t* count) override { *count = 2; return S_OK; }
    HRESULT getNumberOfColumns(int32_t* count) override { *count = 3; return S_OK; }
    HRESULT getRowLabel(int32_t, BSTR* label) override { *label = nullptr; return S_OK; }
    HRESULT setRowLabel(int32_t, const OLECHAR*) override { return S_OK; }
    HRESULT getColumnLabel(int32_t, BSTR* label) override { *label = nullptr; return S_OK; }
    HRESULT getValue(int32_t, int32_t, VARIANT*) override { return S_OK; }
    HRESULT getValueAsDouble(int32_t, int32_t, double* value) override { *value = 0; return S_OK; }
    HRESULT getLabelIndex(uint16_t, int32_t, uint32_t*) override { return S_OK; }
    HRESULT getLabelText(int32_t, int32_t, int32_t, BSTR* text) override { *text = nullptr; return S_OK; }
    HRESULT destroy(int32_t) override { return S_OK; }
    // Starts at one for the stub's own hold. A balanced AddRef and Release by the bridge brings it
    // back to 1; a reference kept would show as 2.
    ULONG references = 1;
};

// Lives on the test's stack, so its own AddRef and Release return a constant and control no
// lifetime. The grid and style are members: a pointer handed out from here is valid only while the
// key exists.
class KeyStub : public IChartKey {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Identity goes by address, so two stubs with equal contents are still different keys.
    HRESULT isSameKey(IAnalyzerKey* other, int16_t* same) override { *same = other == this; return S_OK; }
    HRESULT getSubTitleText(BSTR* text) override { *text = SysAllocString(u"From the key"); return S_OK; }
    HRESULT hasSingleSeries(int32_t* single) override { *single = 0; return S_OK; }
    HRESULT checkDataPoint(int32_t*, int32_t*, int16_t* valid) override { *valid = 0; return S_OK; }
    HRESULT hasDetachedSlice(int16_t* detached) override { *detached = 0; return S_OK; }
    HRESULT getDimensions(int32_t* rows, int32_t* columns) override { *rows = 2; *columns = 3; return S_OK; }
    // The out-pointer carries a reference that the caller has to release, as COM requires of
    // returned interfaces.
    HRESULT getValueGrid(IDSValueGrid** out) override { grid.AddRef(); *out = &grid; return S_OK; }
    HRESULT getChartStyle(IChartStyle** out) override { style.AddRef(); *out = &style; return S_OK; }
    HRESULT getSize(int32_t* width, int32_t* height) override { *width = *height = 1440; return S_OK; }
    HRESULT isBarOrLineChart(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasDataRange(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasOwnChartSettings(int16_t* flag) override { *flag = 0; return S_OK; }
    // Counted from zero, last row 1 and last column 2 match the 2 by 3 grid that getDimensions
    // reports.
    HRESULT getDataRange(int32_t* a, int32_t* b, int32_t* c, int32_t* d) override { *a = *b = 0; *c = 1; *d = 2; return S_OK; }
    HRESULT setDataRange(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }
    GridStub grid;
    RDChartStyle style;
};

// init reports the absent engine through both the error chain and one message. The calls after it
// give neutral answers and stay quiet, so a caller need not check for the engine before each one.
TEST(ChartBridgeWithoutEngine, ReportsOnceAndThenDoesNothing)
{
    charttest::ChartModuleFolder folder; // empty: no engine there
    // Messages and errors left by an earlier test would spoil the count of one and the check of
    // the error code.
    GetHeadlessMessageSink().clear();
    ClearCurrentError();
    DSChartBridge bridge(nullptr);
    EXPECT_EQ(bridge.init(), 0u);
    EXPECT_FALSE(bridge.engineAvailable());
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain);
    EXPECT_TRUE(chain->hasCode(Status::DllNotLoaded));
    // Asserted, not just expected, because the next lines read element 0.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Chart Error");
    EXPECT_NE(GetHeadlessMessageSink().shown()[0].text.find(u"chartengine.so"), std::u16string::npos);
    // Both start at 7, so the zeros below must have been written by the call.
    int16_t available = 7;
    int32_t reserved = 7;
    EXPECT_EQ(bridge.isEngineAvailable(&available, &reserved), S_OK);
    EXPECT_EQ(available, 0);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(bridge.newGraph(), 0);
    EXPECT_EQ(bridge.cloneGraph(5), 0);
    int32_t groups = 9;
    EXPECT_EQ(bridge.getGroupCount(&groups), S_OK);
    EXPECT_EQ(groups, 0);
    int32_t family, code;
    // Both outputs start uninitialised and are filled although the call returns false, so they can
    // be read after a failure.
    EXPECT_FALSE(bridge.readGraphType(family, code));
    EXPECT_EQ(family, 50);
    EXPECT_EQ(code, 1000);
    EXPECT_EQ(bridge.setGraphType(50, 1000), 1);
    EXPECT_EQ(bridge.elementColour(ChartElement{257, 0, 0}), 0u);
    // Still the one message from init: none of the calls since then added another.
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
}

TEST(ChartBridgeObject, CountsReferencesWithoutDeletingAndAnswersItsInterfaces)
{
    charttest::ChartModuleFolder folder;
    DSChartBridge bridge(nullptr);
    EXPECT_EQ(bridge.AddRef(), 1u);
    EXPECT_EQ(bridge.Release(), 0u);
    // The count stops at zero instead of wrapping round, and the bridge, which lives on the stack
    // here, is not deleted.
    EXPECT_EQ(bridge.Release(), 0u);
    void* out = nullptr;
    EXPECT_EQ(bridge.QueryInterface(IID_IChartInterface, &out), S_OK);
    EXPECT_EQ(out, static_cast<IChartInterface*>(&bridge));
    EXPECT_EQ(bridge.QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(bridge.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    // A refused interface clears the pointer, which still held the result of the query before.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(bridge.QueryInterface(IID_IChartInterface, nullptr), E_INVALIDARG);
    // The count was 0, the two successful queries added one each and the two refused ones nothing,
    // so one Release leaves 1.
    EXPECT_EQ(bridge.Release(), 1u);
    EXPECT_EQ(bridge.reserved15(), S_OK);
    EXPECT_EQ(bridge.reserved35(1234), S_OK);
    EXPECT_EQ(bridge.pointLimit(), 32000);
    EXPECT_EQ(bridge.truncatedPoints(), 0);
    EXPECT_EQ(bridge.dragElement().object, 1);
    EXPECT_EQ(bridge.dragElement().series, -3);
    EXPECT_EQ(bridge.dragElement().group, -3);
}

TEST(ChartBridgeObject, ANullKeyKeepsTheGraphAndAKeyBringsItsStylesGraph)
{
    charttest::ChartModuleFolder folder;
    DSChartBridge bridge(nullptr);
    // The graph words in this test are plain numbers with no graph behind them; the bridge has to
    // store and return them without reading through them.
    EXPECT_EQ(bridge.setGraph(0x5150), S_OK);
    KeyStub key;
    // A holder without a bridge: the style shows the graph and never frees it.
    key.style.setGraphHolder(new ChartGraphHolder(0x7777, nullptr));
    EXPECT_EQ(bridge.setChartKey(&key), S_OK);
    EXPECT_EQ(bridge.key(), &key);
    EXPECT_EQ(bridge.valueGrid(), &key.grid);
    // Back at one after setChartKey, so the bridge borrows the grid and holds no reference. The
    // key must therefore stay alive for as long as it is set.
    EXPECT_EQ(key.grid.references, 1u);
    ChartWord graph = 0;
    EXPECT_EQ(bridge.getGraph(&graph), S_OK);
    EXPECT_EQ(graph, 0x7777);
    // Also needed for lifetime: key is declared after bridge and destroyed before it, so leaving
    // it set would leave the bridge with pointers into a dead stub.
    EXPECT_EQ(bridge.setChartKey(nullptr), S_OK);
    EXPECT_EQ(bridge.key(), nullptr);
    EXPECT_EQ(bridge.valueGrid(), nullptr);
    // Clearing the key drops the key and grid but not the graph: it stays at the style's 0x7777
    // and does not fall back to 0x5150.
    EXPECT_EQ(bridge.graph(), 0x7777);
}

// The maker is shared by the whole process, so it is set back to null here; otherwise later tests
// would also get bridges from create.
TEST(ChartBridgeObject, TheInstalledMakerMakesTheBridge)
{
    InstallChartBridge();
    auto made = DSChartInterface::create(nullptr);
    EXPECT_NE(dynamic_cast<DSChartBridge*>(made.get()), nullptr);
    (void)DSChartInterface::setMaker(nullptr);
    made = DSChartInterface::create(nullptr);
    // dynamic_cast of a null pointer gives null too, so this holds whether create returns another
    // class or nothing.
    EXPECT_EQ(dynamic_cast<DSChartBridge*>(made.get()), nullptr);
}

using ChartBridgeEngine = charttest::BridgeOverEngine;

TEST_F(ChartBridgeEngine, ANewGraphHasATwentyByTwentySheetAndTheBridgeAsUserWord)
{
    // The engine's functions take addresses as ChartWord values, hence WordOf. The fields are then
    // read out of the raw bytes by offset.
    uint8_t info[DataInfoSize] = {};
    GetGraphDataInfo(graph, WordOf(info));
    EXPECT_EQ(ReadWordLE(info, DataInfoRows), 20);
    EXPECT_EQ(ReadWordLE(info, DataInfoGroups), 20);
    EXPECT_EQ(ReadWordLE(info, 8), 1);
    EXPECT_EQ(ReadWordLE(info, 14), 1);
    ChartWord user = 0;
    // Copied with memcpy because a field inside a byte array has no promised alignment for a
    // ChartWord.
    std::memcpy(&user, info + DataInfoUser, sizeof user);
    // The graph stores the bridge's address, so a bridge at another address would need this word
    // written again.
    EXPECT_EQ(user, WordOf(bridge.get()));
    int32_t groups = 0;
    EXPECT_EQ(bridge->getGroupCount(&groups), S_OK);
    EXPECT_EQ(groups, 20);
    EXPECT_EQ(bridge->graph(), graph);
}

TEST_F(ChartBridgeEngine, ACloneIsADistinctGraphWithTheSameAttributes)
{
    bridge->setGraphWord(attr::ViewingAngle, 9);
    ChartWord clone = 0;
    EXPECT_EQ(bridge->cloneGraph(graph, &clone), S_OK);
    ASSERT_NE(clone, 0);
    EXPECT_NE(clone, graph);
    // The attribute is read through the bridge's current graph, so the clone has to become current
    // first.
    ASSERT_EQ(bridge->setGraph(clone), S_OK);
    EXPECT_EQ(word(attr::ViewingAngle), 9);
    EXPECT_EQ(bridge->freeGraph(clone), S_OK);
    // The clone was still current when it was freed; this puts the fixture's own graph back so the
    // bridge does not go on with a dead one.
    ASSERT_EQ(bridge->setGraph(graph), S_OK);
}

TEST_F(ChartBridgeEngine, LayoutAndHitTestFindTheElementUnderAPoint)
{
    fill(2, 2);
    // Laid out without a device context, which is enough for hit testing.
    ASSERT_EQ(bridge->layoutOnce(nullptr, 0, 0, 400, 300), S_OK);
    int16_t object = 0, series = 0, group = 0;
    // The frame covers everything; a point in the plot's middle hits a bar or the frame.
    EXPECT_EQ(bridge->hitTest(2, 2, &object, &series, &group), S_OK);
    EXPECT_EQ(object, objects::Frame);
    // A bar of the tallest value stands at the right of the plot's lower half.
    bool foundRiser = false;
    // Walks along y = 250 in steps of 4, at most 100 probes from 0 to 396, and stops at the first
    // bar. A bar narrower than 4 could fall between two probes.
    for (int32_t x = 0; x < 400 && !foundRiser; x += 4) {
        (void)bridge->hitTest(x, 250, &object, &series, &group);
        foundRiser = object == objects::Riser;
    }
    EXPECT_TRUE(foundRiser);
}

} // namespace

namespace {

// Draws into a memory bitmap and compares pixels: the bar in its set colour, white near the
// rectangle's corner, and no change outside it.
TEST_F(ChartBridgeEngine, DrawingOnADeviceContextPaintsEachElementInItsColourInsideTheRectangle)
{
    fill(2, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // A colour bitmap, as the screen's (a new memory context's own is monochrome).
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // Taken before drawing at a point left of and above the rectangle. It also serves for
    // (360,280), beyond the right and bottom edges, as the untouched bitmap has one colour
    // throughout.
    const COLORREF before = GetPixel(dc, 10, 10);
    // A COLORREF keeps red in its low byte: 0x99 red, 0x66 green, 0x33 blue. It is set before
    // drawChart so that the drawing uses it.
    bridge->setElementColour(ChartElement{objects::Riser, 1, 0}, 0x00336699);
    ASSERT_EQ(bridge->drawChart(dc, 50, 40, 350, 260), S_OK);

    // The layout the drawing made tells where each bar is.
    bool found = false;
    // Goes row by row from the top, so the first hit lies at the top left of the bar, to within
    // the step of 2. The found flag ends both loops.
    for (int32_t y = 40; y < 260 && !found; y += 2) {
        for (int32_t x = 50; x < 350 && !found; x += 2) {
            int16_t object = 0, series = 0, group = 0;
            (void)bridge->hitTest(x, y, &object, &series, &group);
            if (object == objects::Riser && series == 1 && group == 0) {
                found = true;
                // Sampled one pixel further in than the hit, since the bar's edge itself could
                // carry an outline in another colour.
                EXPECT_EQ(GetPixel(dc, x + 1, y + 1), 0x00336699u) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(GetPixel(dc, 52, 42), 0x00FFFFFFu);
    EXPECT_EQ(GetPixel(dc, 10, 10), before);
    EXPECT_EQ(GetPixel(dc, 360, 280), before);
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
