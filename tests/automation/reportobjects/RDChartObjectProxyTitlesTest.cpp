// A chart's titles through IGraphObject: the second names read and write
// one slot, a typed text is the user's (its by-default flag clears), the
// flag brings the automatic text back, and the data title lays the chart
// out again.
#include "tests/automation/reportobjects/ChartLookFixture.h"

#include <functional>
#include <string>

namespace {

using ChartTitlesPut = HRESULT (IGraphObject::*)(BSTR);
using ChartTitlesGet = HRESULT (IGraphObject::*)(BSTR*);
using ChartTitlesFlagPut = HRESULT (IGraphObject::*)(VARIANT_BOOL);
using ChartTitlesFlagGet = HRESULT (IGraphObject::*)(VARIANT_BOOL*);

// One property name with its get and put as member pointers, so that the tests can loop over names
// instead of repeating the calls.
struct ChartTitlesMember {
    const char* name;
    ChartTitlesGet get;
    ChartTitlesPut put;
};

// The members of each slot, every one of them both read and written.
const std::vector<std::vector<ChartTitlesMember>> chartTitlesSlots = {
    {{"Title", &IGraphObject::get_Title, &IGraphObject::put_Title}},
    {{"SubTitle", &IGraphObject::get_SubTitle, &IGraphObject::put_SubTitle}},
    {{"FootNote", &IGraphObject::get_FootNote, &IGraphObject::put_FootNote}},
    {{"GroupsTitle", &IGraphObject::get_GroupsTitle, &IGraphObject::put_GroupsTitle},
        {"XAxisTitle", &IGraphObject::get_XAxisTitle, &IGraphObject::put_XAxisTitle}},
    {{"YAxisTitle", &IGraphObject::get_YAxisTitle, &IGraphObject::put_YAxisTitle},
        {"DataTitle", &IGraphObject::get_DataTitle, &IGraphObject::put_DataTitle}},
    {{"SeriesTitle", &IGraphObject::get_SeriesTitle, &IGraphObject::put_SeriesTitle},
        {"Y2AxisTitle", &IGraphObject::get_Y2AxisTitle, &IGraphObject::put_Y2AxisTitle},
        {"ZAxisTitle", &IGraphObject::get_ZAxisTitle, &IGraphObject::put_ZAxisTitle},
        {"Data2Title", &IGraphObject::get_Data2Title, &IGraphObject::put_Data2Title}},
};

// The slot does double duty: it names the title in the style, and it is the index into
// chartTitlesSlots. The rows of that table must therefore stand in the order of
// RDChartStyle::Title, or a flag would be tested against another title's text.
struct ChartTitlesFlag {
    const char* name;
    RDChartStyle::Title slot;
    ChartTitlesFlagGet get;
    ChartTitlesFlagPut put;
};

// Ten flags share six slots, three of them the series title's. Loops over this table meet such a
// slot more than once in a row, so each round has to bring it to a known state.
const ChartTitlesFlag chartTitlesFlags[] = {
    {"IsTitleByDefault", RDChartStyle::TitleText, &IGraphObject::get_IsTitleByDefault,
        &IGraphObject::put_IsTitleByDefault},
    {"IsSubTitleByDefault", RDChartStyle::SubTitleText, &IGraphObject::get_IsSubTitleByDefault,
        &IGraphObject::put_IsSubTitleByDefault},
    {"IsFootnoteByDefault", RDChartStyle::FootnoteText, &IGraphObject::get_IsFootnoteByDefault,
        &IGraphObject::put_IsFootnoteByDefault},
    {"IsXAxisTitleByDefault", RDChartStyle::GroupsTitleText, &IGraphObject::get_IsXAxisTitleByDefault,
        &IGraphObject::put_IsXAxisTitleByDefault},
    {"IsGroupsTitleByDefault", RDChartStyle::GroupsTitleText, &IGraphObject::get_IsGroupsTitleByDefault,
        &IGraphObject::put_IsGroupsTitleByDefault},
    {"IsYAxisTitleByDefault", RDChartStyle::DataTitleText, &IGraphObject::get_IsYAxisTitleByDefault,
        &IGraphObject::put_IsYAxisTitleByDefault},
    {"IsDataTitleByDefault", RDChartStyle::DataTitleText, &IGraphObject::get_IsDataTitleByDefault,
        &IGraphObject::put_IsDataTitleByDefault},
    {"IsZAxisTitleByDefault", RDChartStyle::SeriesTitleText, &IGraphObject::get_IsZAxisTitleByDefault,
        &IGraphObject::put_IsZAxisTitleByDefault},
    {"IsSeriesTitleByDefault", RDChartStyle::SeriesTitleText, &IGraphObject::get_IsSeriesTitleByDefault,
        &IGraphObject::put_IsSeriesTitleByDefault},
    {"IsData2TitleByDefault", RDChartStyle::SeriesTitleText, &IGraphObject::get_IsData2TitleByDefault,
        &IGraphObject::put_IsData2TitleByDefault},
};

class ChartTitlesTest : public ChartLookFixture {
protected:
    std::string read(const ChartTitlesMember& member)
    {
        BSTR text = nullptr;
        // The brackets around the member access are needed, as a call binds more tightly than ->*.
        EXPECT_EQ((chart.get()->*member.get)(&text), S_OK) << member.name;
        return textOf(text);
    }
    HRESULT write(const ChartTitlesMember& member, const char16_t* text)
    {
        // The temporary text lives until the end of the full expression, which covers the call. A
        // null text is passed on as it is.
        return (chart.get()->*member.put)(AnalysisText(text));
    }
    VARIANT_BOOL flag(const ChartTitlesFlag& member)
    {
        // Starts at 2, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a get that
        // wrote nothing cannot pass for an answer.
        VARIANT_BOOL value = 2;
        EXPECT_EQ((chart.get()->*member.get)(&value), S_OK) << member.name;
        return value;
    }
    // Takes over the string: it is copied as UTF-8 and then freed, so the caller must not use it
    // again. A null string reads as empty, and SysFreeString accepts null.
    static std::string textOf(BSTR text)
    {
        const std::string utf8 = CString(text ? text : u"").ToUtf8();
        SysFreeString(text);
        return utf8;
    }
};

// Writes through every name of a slot and reads through all of them after each write; the series
// title's four names make sixteen reads.
TEST_F(ChartTitlesTest, EverySecondNameReadsAndWritesItsSlot)
{
    for (const std::vector<ChartTitlesMember>& slot : chartTitlesSlots) {
        for (const ChartTitlesMember& writer : slot) {
            // The text carries the writer's name, for example "by DataTitle", so a value left by
            // the name before it would be noticed.
            const std::u16string given = u"by " + std::u16string(CString::FromUtf8(writer.name).GetString());
            ASSERT_EQ(write(writer, given.c_str()), S_OK) << writer.name;
            for (const ChartTitlesMember& reader : slot)
                EXPECT_EQ(read(reader), CString(given.c_str()).ToUtf8()) << writer.name << " read as " << reader.name;
        }
    }
    // The title was written first and the other slots after it, so its text would be lost if one
    // of them shared its place.
    BSTR title = nullptr;
    ASSERT_EQ(chart->get_Title(&title), S_OK);
    EXPECT_EQ(textOf(title), "by Title") << "the other slots left the title alone";
}

TEST_F(ChartTitlesTest, ANewTextIsTheUsersAndChangesTheChart)
{
    for (const ChartTitlesFlag& member : chartTitlesFlags) {
        // Brings the automatic text back first. The flag is then set for certain, and its clearing
        // below is the work of the typed text.
        ASSERT_EQ((chart.get()->*member.put)(VARIANT_TRUE), S_OK) << member.name;
        settleCharts();
        // The push counter is not part of what settleCharts clears, so it is set back by hand.
        engine().stylePushes = 0;
        // The first name stands for the whole slot; that the other names do the same is tested on
        // its own.
        ChartTitlesMember writer = chartTitlesSlots[member.slot].front();
        ASSERT_EQ(write(writer, u"typed"), S_OK) << writer.name;
        EXPECT_EQ(flag(member), VARIANT_FALSE) << member.name;
        EXPECT_EQ(style().getTitle(member.slot), CString(u"typed"));
        EXPECT_EQ(engine().stylePushes, 1) << writer.name;
        expectChartChanged(*model);
        engine().stylePushes = 0;
        settleCharts();

        // The equal text is noticed before anything is stored: no push, no change.
        ASSERT_EQ(write(writer, u"typed"), S_OK);
        EXPECT_EQ(engine().stylePushes, 0) << "the same text again changes nothing";
        expectChartUntouched(*model);
        ASSERT_EQ(write(writer, nullptr), S_OK) << "no text is an empty one";
        EXPECT_EQ(read(writer), "");
        settleCharts();
    }
}

// Follows a title through its states: automatic, typed, automatic again by the flag, and at last
// the same text with the flag cleared.
TEST_F(ChartTitlesTest, TheFlagBringsTheAutomaticTextBackAndClearedKeepsIt)
{
    for (const ChartTitlesFlag& member : chartTitlesFlags) {
        const ChartTitlesMember& text = chartTitlesSlots[member.slot].front();
        // Read before the typed text replaces it, while the slot still has its automatic text.
        const std::string automatic = read(text);
        ASSERT_EQ(write(text, u"Mine"), S_OK) << member.name;
        settleCharts();
        engine().stylePushes = 0;

        // Setting the flag over a typed text computes the text anew and pushes the style once. The
        // 5 is stored as 1.
        ASSERT_EQ((chart.get()->*member.put)(5), S_OK) << member.name;
        EXPECT_EQ(read(text), automatic) << member.name;
        EXPECT_EQ(style().isTitleByDefault(member.slot), 1) << member.name << ": any non-zero value is 1";
        EXPECT_EQ(engine().stylePushes, 1) << member.name;
        expectChartChanged(*model);
        settleCharts();

        ASSERT_EQ((chart.get()->*member.put)(VARIANT_TRUE), S_OK);
        expectChartUntouched(*model);

        engine().stylePushes = 0;
        // Only the flag changes here. The picture stays the same, so the engine hears nothing, but
        // the report has changed and must say so.
        ASSERT_EQ((chart.get()->*member.put)(VARIANT_FALSE), S_OK);
        EXPECT_EQ(flag(member), VARIANT_FALSE);
        EXPECT_EQ(read(text), automatic) << member.name << ": cleared, the flag keeps the computed text";
        EXPECT_EQ(engine().stylePushes, 0) << member.name << ": nothing to draw anew";
        expectChartChanged(*model);
        settleCharts();
        // Leaves the slot in its default state, from which the next flag of the same slot starts,
        // as IsGroupsTitleByDefault does after IsXAxisTitleByDefault.
        ASSERT_EQ((chart.get()->*member.put)(VARIANT_TRUE), S_OK);
        settleCharts();
    }
    BSTR title = nullptr;
    ASSERT_EQ(chart->get_Title(&title), S_OK);
    EXPECT_NE(textOf(title), "Mine") << "the chart's title is computed from its data";
}

// A new data title asks the engine for one layout, with the chart's own key and its current size.
// The title and the groups title follow in the same test to show that the count stays at one.
TEST_F(ChartTitlesTest, TheDataTitleLaysTheChartOutAgain)
{
    ASSERT_EQ(chart->put_DataTitle(AnalysisText(u"Amount")), S_OK);
    ASSERT_EQ(engine().layouts.size(), 1u);
    const ChartLookEngine::Layout& layout = engine().layouts.front();
    const SIZE size = model->getSize();
    EXPECT_EQ(layout.key, model->getKey());
    EXPECT_EQ(layout.width, size.cx);
    EXPECT_EQ(layout.height, size.cy);
    EXPECT_EQ(layout.flags, 4u);

    ASSERT_EQ(chart->put_Title(AnalysisText(u"Sales")), S_OK);
    ASSERT_EQ(chart->put_GroupsTitle(AnalysisText(u"Country")), S_OK);
    EXPECT_EQ(engine().layouts.size(), 1u) << "other titles leave the layout alone";
}

TEST_F(ChartTitlesTest, SecondNamesAskTheSinksWithTheTargetsDispid)
{
    // The sink forbids each edit, so the puts answer S_OK but store nothing; the checks on the
    // style below are what shows the veto worked.
    SectionEditSink veto(S_FALSE);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &veto);
    ASSERT_EQ(chart->put_DataTitle(AnalysisText(u"Amount")), S_OK);
    ASSERT_EQ(chart->put_Data2Title(AnalysisText(u"Quantity")), S_OK);
    ASSERT_EQ(chart->put_IsGroupsTitleByDefault(VARIANT_FALSE), S_OK);
    // The ids come in the order of the three puts: 0x168 for DataTitle, 0x169 for Data2Title and
    // 0x20D for the groups title's flag.
    EXPECT_EQ(veto.asked, (std::vector<DISPID>{0x168, 0x169, 0x20D}));
    EXPECT_NE(style().getTitle(RDChartStyle::DataTitleText), CString(u"Amount"));
    EXPECT_NE(style().getTitle(RDChartStyle::SeriesTitleText), CString(u"Quantity"));
    EXPECT_EQ(style().isTitleByDefault(RDChartStyle::GroupsTitleText), 1);
    expectChartUntouched(*model);
}

TEST_F(ChartTitlesTest, AClosedSectionIsReadButNotWritten)
{
    // Typed while the section is still open. This also clears the flag, which is why the flag
    // reads as false further down.
    ASSERT_EQ(chart->put_Title(AnalysisText(u"Sales")), S_OK);
    settleCharts();
    const ChartInstanceSection instances(chartSection());
    BSTR title = nullptr;
    ASSERT_EQ(chart->get_Title(&title), S_OK);
    EXPECT_EQ(textOf(title), "Sales");
    // The refusal comes before the comparison with the current text, so writing back a value just
    // read fails too.
    EXPECT_EQ(chart->put_Title(AnalysisText(u"Sales")), E_ACCESSDENIED) << "even the text it has";
    EXPECT_EQ(chart->put_IsTitleByDefault(VARIANT_TRUE), E_ACCESSDENIED);
    VARIANT_BOOL flagValue = VARIANT_TRUE;
    EXPECT_EQ(chart->get_IsTitleByDefault(&flagValue), S_OK);
    EXPECT_EQ(flagValue, VARIANT_FALSE);
    expectChartUntouched(*model);
}

TEST_F(ChartTitlesTest, AnOrphanAnswersEPointer)
{
    orphanChart();
    BSTR title = nullptr;
    VARIANT_BOOL flagValue = VARIANT_FALSE;
    // Gets and puts give the same answer here, whichever name or flag is used; a null out pointer
    // gets it as well.
    EXPECT_EQ(chart->get_Title(&title), E_POINTER);
    EXPECT_EQ(chart->put_Title(AnalysisText(u"x")), E_POINTER);
    EXPECT_EQ(chart->get_Data2Title(&title), E_POINTER);
    EXPECT_EQ(chart->get_IsTitleByDefault(&flagValue), E_POINTER);
    EXPECT_EQ(chart->put_IsData2TitleByDefault(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(chart->get_Title(nullptr), E_POINTER);
}

} // namespace
