// A chart's fonts through IGraphObject: one font object per slot, the
// style's pixel heights turned into twips and back, a client's font object
// taken as the slot's own, and changes made on a font object reaching the
// chart through its sink (under the automation mutex, without clearing the
// history).
#include "foundation/automation/AutomationMutex.h"
#include "platform/com/OleFont.h"
#include "tests/automation/reportobjects/ChartLookFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A size in points as an OLE font's currency value.
CY chartFontsPoints(int64_t points)
{
    CY size{};
    // A CY is a fixed-point number with four decimals: 12 points become 120000.
    size.int64 = points * 10000;
    return size;
}

// A new font object of Arial at `points`, with one reference, as a
// late-bound client holds it.
ComPtr<IFontDisp> chartFontsMake(int64_t points, bool bold = false)
{
    FONTDESC description{};
    description.cbSizeofstruct = sizeof(FONTDESC);
    // The field is not const, though the call only reads the name, hence the cast.
    description.lpstrName = const_cast<LPOLESTR>(u"Arial");
    description.cySize = chartFontsPoints(points);
    description.sWeight = bold ? 700 : 400;
    void* made = nullptr;
    // If the font can't be made, `made` stays null, the failure is recorded and the caller gets an
    // empty pointer.
    EXPECT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, &made), S_OK);
    return ComPtr<IFontDisp>::adopt(static_cast<IFontDisp*>(made));
}

// The screen's height in pixels of `twips`, negative, as the style keeps it.
LONG chartFontsPixelHeight(int32_t twips)
{
    // A twip is 1/1440 inch. At 96 dots per inch, 240 twips give 240 * 96 / 1440 = 16, so -16.
    return -MulDiv(twips, RDChartStyle::screenResolution(), 1440);
}

class ChartFontsTest : public ChartLookFixture {
protected:
    ComPtr<IFontDisp> legendFont()
    {
        IFontDisp* font = nullptr;
        EXPECT_EQ(chart->get_LegendFont(&font), S_OK);
        return ComPtr<IFontDisp>::adopt(font);
    }
    static ComPtr<IFont> asFont(const ComPtr<IFontDisp>& object)
    {
        // This is another interface of the same object, so a size set through it is a change on
        // the slot's own font.
        return ComPtr<IFont>::query(object.get(), IID_IFont);
    }
    static int64_t pointsOf(IFont& font)
    {
        CY size{};
        EXPECT_EQ(font.get_Size(&size), S_OK);
        return size.int64 / 10000;
    }
};

TEST_F(ChartFontsTest, EachSlotHandsOutOneObjectAndTheSecondNamesShareIt)
{
    IFontDisp* first = nullptr;
    IFontDisp* second = nullptr;
    ASSERT_EQ(chart->get_TitleFont(&first), S_OK);
    ASSERT_EQ(chart->get_TitleFont(&second), S_OK);
    EXPECT_EQ(first, second);
    IFontDisp* subTitle = nullptr;
    ASSERT_EQ(chart->get_SubTitleFont(&subTitle), S_OK);
    EXPECT_NE(subTitle, first);
    IFontDisp* series = nullptr;
    IFontDisp* data2 = nullptr;
    ASSERT_EQ(chart->get_SeriesTitleFont(&series), S_OK);
    ASSERT_EQ(chart->get_Data2TitleFont(&data2), S_OK);
    EXPECT_EQ(series, data2);
    IFontDisp* seriesLabel = nullptr;
    IFontDisp* data2Label = nullptr;
    ASSERT_EQ(chart->get_SeriesLabelFont(&seriesLabel), S_OK);
    ASSERT_EQ(chart->get_Data2LabelFont(&data2Label), S_OK);
    EXPECT_EQ(seriesLabel, data2Label);
    // Each getter call returned a reference of its own. Pointers that are equal, such as `first`
    // and `second`, must therefore be released once for each call.
    for (IFontDisp* font : {first, second, subTitle, series, data2, seriesLabel, data2Label})
        font->Release();
    expectChartUntouched(*model);
}

TEST_F(ChartFontsTest, AStoredPixelHeightReadsAsTwips)
{
    LOGFONTW record = style().getFont(RDChartStyle::LegendFont);
    // 240 twips are 12 points, at 20 twips to the point. The rest of the record is kept as the
    // style had it.
    record.lfHeight = chartFontsPixelHeight(240);
    style().setFont(RDChartStyle::LegendFont, record);
    const ComPtr<IFont> font = asFont(legendFont());
    ASSERT_TRUE(font);
    EXPECT_EQ(pointsOf(*font), 12);
}

TEST_F(ChartFontsTest, AClientsFontIsStoredInPixelsAndBecomesTheSlotsObject)
{
    IFontDisp* before = nullptr;
    ASSERT_EQ(chart->get_TitleFont(&before), S_OK);
    const ComPtr<IFontDisp> previous = ComPtr<IFontDisp>::adopt(before);
    // Settled here so that the single style push and the change checked below come from the
    // `putref` alone.
    settleCharts();

    const ComPtr<IFontDisp> mine = chartFontsMake(12, true);
    ASSERT_EQ(chart->putref_TitleFont(mine.get()), S_OK);
    const LOGFONTW& stored = style().getFont(RDChartStyle::TitleFont);
    EXPECT_EQ(stored.lfHeight, chartFontsPixelHeight(240));
    // The pixel height depends on the screen the test runs on, so the literal is checked only at
    // 96 dots per inch.
    if (RDChartStyle::screenResolution() == 96) {
        EXPECT_EQ(stored.lfHeight, -16);
    }
    EXPECT_EQ(stored.lfWidth, 0);
    EXPECT_EQ(stored.lfWeight, 700);
    EXPECT_EQ(engine().stylePushes, 1);
    expectChartChanged(*model);

    IFontDisp* after = nullptr;
    ASSERT_EQ(chart->get_TitleFont(&after), S_OK);
    EXPECT_EQ(after, mine.get()) << "the client's own object";
    after->Release();

    settleCharts();
    // `previous` keeps the replaced object alive, so its size can still be set. 30 points would be
    // 600 twips, and the slot must still show 240.
    ASSERT_EQ(asFont(previous)->put_Size(chartFontsPoints(30)), S_OK);
    EXPECT_EQ(style().getFont(RDChartStyle::TitleFont).lfHeight, chartFontsPixelHeight(240))
        << "the replaced object no longer reaches the chart";
    expectChartUntouched(*model);

    ASSERT_EQ(chart->putref_TitleFont(mine.get()), S_OK) << "the object it has already";
}

TEST_F(ChartFontsTest, AChangeOnTheFontObjectReachesTheChartAndKeepsTheHistory)
{
    const ComPtr<IFont> font = asFont(legendFont());
    ASSERT_TRUE(font);
    ASSERT_EQ(font->put_Size(chartFontsPoints(18)), S_OK);
    // 18 points are 360 twips.
    EXPECT_EQ(style().getFont(RDChartStyle::LegendFont).lfHeight, chartFontsPixelHeight(360));
    EXPECT_EQ(contents.contentsRecordsOf(model), 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(hasUndo()) << "a font object's change keeps the history";
}

TEST_F(ChartFontsTest, TheSinkWaitsForTheAutomationMutex)
{
    const ComPtr<IFont> font = asFont(legendFont());
    ASSERT_TRUE(font);
    const LONG before = style().getFont(RDChartStyle::LegendFont).lfHeight;
    std::atomic<bool> held{false};
    std::atomic<bool> changedWhileHeld{false};
    std::thread holder([&] {
        // The lock lasts until the lambda ends, so the height is read while the mutex is still
        // held.
        const AutomationLock lock;
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        changedWhileHeld = style().getFont(RDChartStyle::LegendFont).lfHeight != before;
    });
    // The size is set only once the other thread is known to hold the mutex; otherwise the change
    // could get through first.
    while (!held)
        std::this_thread::yield();
    ASSERT_EQ(font->put_Size(chartFontsPoints(20)), S_OK);
    // Joining first makes sure that `changedWhileHeld` has its final value.
    holder.join();
    EXPECT_FALSE(changedWhileHeld);
    EXPECT_EQ(style().getFont(RDChartStyle::LegendFont).lfHeight, chartFontsPixelHeight(400));
}

TEST_F(ChartFontsTest, BadFontsAndClosedSectionsChangeNothing)
{
    const LOGFONTW before = style().getFont(RDChartStyle::DataLabelFont);
    EXPECT_EQ(chart->putref_DataLabelFont(nullptr), E_POINTER);
    // The chart itself is passed as a valid object that offers no font interface.
    EXPECT_EQ(chart->putref_DataLabelFont(chart.get()), E_NOINTERFACE) << "no font object";
    EXPECT_EQ(chart->get_DataLabelFont(nullptr), E_POINTER);

    const ComPtr<IFontDisp> mine = chartFontsMake(30);
    // Advised only after the three bad calls above, so `asked` lists just the request of the
    // denied one.
    SectionEditSink asking(S_OK);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &asking);
    {
        const ChartInstanceSection instances(chartSection());
        EXPECT_EQ(chart->putref_DataLabelFont(mine.get()), E_ACCESSDENIED);
    }
    EXPECT_EQ(asking.asked, (std::vector<DISPID>{0x204})) << "the sinks are asked before the section";
    EXPECT_EQ(style().getFont(RDChartStyle::DataLabelFont).lfHeight, before.lfHeight);
    expectChartUntouched(*model);

    // S_FALSE refuses the edit. The setter still answers S_OK, yet the chart must stay as it was.
    SectionEditSink veto(S_FALSE);
    const auto vetoing = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &veto);
    EXPECT_EQ(chart->putref_Data2LabelFont(mine.get()), S_OK);
    EXPECT_EQ(veto.asked, (std::vector<DISPID>{0x205}));
    expectChartUntouched(*model);
}

TEST_F(ChartFontsTest, AnOrphanAsksTheSinksThenAnswersEPointer)
{
    // The font object is fetched and the sink advised while the chart still has its model, since
    // the getter answers E_POINTER afterwards.
    const ComPtr<IFont> font = asFont(legendFont());
    SectionEditSink asking(S_OK);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &asking);
    orphanChart();
    const ComPtr<IFontDisp> mine = chartFontsMake(9);
    EXPECT_EQ(chart->putref_TitleFont(mine.get()), E_POINTER);
    EXPECT_EQ(asking.asked, (std::vector<DISPID>{0x1FC}));
    IFontDisp* out = nullptr;
    EXPECT_EQ(chart->get_TitleFont(&out), E_POINTER);
    EXPECT_EQ(out, nullptr);
    // The client's reference keeps the font object alive, so setting its size succeeds although no
    // chart is left behind it.
    EXPECT_EQ(font->put_Size(chartFontsPoints(20)), S_OK) << "a late change reaches nothing, and harms nothing";
}

} // namespace
