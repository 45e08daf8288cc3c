// A chart as a host reaches it: its interfaces and class, and its type,
// direction, colour mode and viewing angle with the changes each put
// leaves in the report.
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "tests/automation/reportobjects/ChartObjectProxyFixture.h"
#include "typelib/Lumora/GraphObject.h"

namespace {

// Each test starts with one detail chart, which shows a side-by-side bar graph and has no
// summaries until a test adds some.
class RDChartObjectProxyTest : public ChartObjectProxyFixture {
protected:
    // The base fixture is set up before the chart is added. A failed ASSERT here keeps the test
    // body from running, so the tests can use the chart without checking it.
    void SetUp() override
    {
        ChartObjectProxyFixture::SetUp();
        chart = addChart(lmDetailGraph, model);
        ASSERT_TRUE(chart);
    }

    // Summaries of new numeric fields until the detail chart has `count`.
    void giveChartSummaries(int32_t count)
    {
        // The cast to a reference throws if the chart's grid is of another kind, so this helper is
        // for the detail chart only.
        auto& grid = dynamic_cast<RDStandardValueGridDefinition&>(valueGridOf(*model));
        // The count is read anew on each round, so the helper tops up what is there: from none, a
        // count of 2 adds Amount0 and Amount1, and a later call with 4 would add Amount2 and
        // Amount3. A count already reached adds nothing.
        while (grid.getSummaryCount() < count) {
            const CString name = CString(u"Amount") + CString::FromUtf8(std::to_string(grid.getSummaryCount()));
            RDDatabaseFieldDefinition* field = addField(name.GetString(), RDFieldDefinitionInterface::NumberType);
            grid.addSummaryField(field);
        }
    }

    // Returns a value, so it has to use EXPECT, as ASSERT needs a void function. If the get fails
    // without writing, the caller sees lmUnknownGraph.
    LMGraphType graphType()
    {
        LMGraphType type = lmUnknownGraph;
        EXPECT_EQ(chart->get_GraphType(&type), S_OK);
        return type;
    }

    RDChartObject* model = nullptr;
    ComPtr<IGraphObject> chart;
};

TEST_F(RDChartObjectProxyTest, AChartAnswersAsAGraphObject)
{
    LMObjectKind kind = lmFieldObject;
    ASSERT_EQ(chart->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, lmGraphObject);
    CLSID id{};
    ASSERT_TRUE(model->getClassId(id));
    EXPECT_EQ(id, CLSID_GraphObject);
    // A successful QueryInterface hands over a reference, so each part is released again; the null
    // test lets the loop go on after a failed query.
    for (const IID* iid : {&IID_IDispatch, &IID_IReportObject, &IID_ISupportErrorInfo, &IID_IDGraphObject}) {
        IUnknown* part = nullptr;
        EXPECT_EQ(chart->QueryInterface(*iid, reinterpret_cast<void**>(&part)), S_OK);
        if (part)
            part->Release();
    }
    ComPtr<ISupportErrorInfo> errors;
    ASSERT_EQ(chart->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(errors.out())), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IGraphObject), S_OK);
    // Rich errors are declared for the chart's own interface only, not for the one it shares with
    // other report objects.
    EXPECT_NE(errors->InterfaceSupportsErrorInfo(IID_IReportObject), S_OK);
}

TEST_F(RDChartObjectProxyTest, ChartTypesAreStoredAsTheirFamilyCodeAndReadBack)
{
    // Some types need a certain number of summaries and are refused without it; with four of them
    // no type of the table fails for its data.
    giveChartSummaries(4);
    struct Case {
        LMGraphType put;
        uint32_t stored;
        LMGraphType read;
    };
    // The raw 105 is a second number for the open-close type: it is stored as 101 like the named
    // one and reads back under the name, so what was put is not always what is read.
    const Case cases[] = {
        {lmStackedAreaGraph, 20, lmStackedAreaGraph},
        {lmFaked3DStackedAreaGraph, 22, lmFaked3DStackedAreaGraph},
        {lmPercentAreaGraph, 21, lmPercentAreaGraph},
        {lmFaked3DPercentAreaGraph, 23, lmFaked3DPercentAreaGraph},
        {lmHighLowOpenCloseGraph, 101, lmHighLowOpenCloseGraph},
        {static_cast<LMGraphType>(105), 101, lmHighLowOpenCloseGraph},
        {lmThreeDPyramidGraph, 51, lmThreeDPyramidGraph},
        {lmStackedBarGraph, 1, lmStackedBarGraph},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chart->put_GraphType(c.put), S_OK) << c.put;
        EXPECT_EQ(styleOf(*model).graphSubtype, c.stored) << c.put;
        // The family is the subtype without its last digit: 101 gives 10, 51 gives 5 and 1 gives
        // 0.
        EXPECT_EQ(styleOf(*model).graphType, c.stored / 10) << c.put;
        EXPECT_EQ(graphType(), c.read) << c.put;
    }
}

TEST_F(RDChartObjectProxyTest, BothHighLowTypesAreOneStoredType)
{
    giveChartSummaries(2);
    for (const LMGraphType type : {lmHighLowGraph, static_cast<LMGraphType>(102)}) {
        // Goes back to a bar graph first, so that the second number is stored by its own put and
        // not left over from the first.
        ASSERT_EQ(chart->put_GraphType(lmSideBySideBarGraph), S_OK);
        ASSERT_EQ(chart->put_GraphType(type), S_OK) << type;
        EXPECT_EQ(styleOf(*model).graphSubtype, 100u);
        EXPECT_EQ(graphType(), lmHighLowGraph);
    }
}

TEST_F(RDChartObjectProxyTest, AnAcceptedTypeIsAnnouncedAndEmptiesTheHistory)
{
    ASSERT_EQ(chart->put_GraphType(lmStackedAreaGraph), S_OK);
    expectChartChanged(*model);
    settleCharts();
    // Accepted, but the type is the current one, so nothing is announced or recorded.
    ASSERT_EQ(chart->put_GraphType(lmStackedAreaGraph), S_OK) << "the type the chart shows already";
    expectChartUntouched(*model);
}

// lmUnknownGraph describes a stored type the get cannot name; it is not a type a host can choose.
// What the put answers therefore depends on what the chart shows now.
TEST_F(RDChartObjectProxyTest, UnknownTypesAreRefusedOnAKnownType)
{
    EXPECT_EQ(chart->put_GraphType(lmUnknownGraph), E_NOTIMPL);
    EXPECT_EQ(graphType(), lmSideBySideBarGraph);
    expectChartUntouched(*model);
    // Set past the put, which offers no way to such a type. The put of lmUnknownGraph then equals
    // the current type and succeeds, whereas -1 is no type at all and stays invalid.
    styleOf(*model).graphSubtype = 120;
    EXPECT_EQ(graphType(), lmUnknownGraph);
    EXPECT_EQ(chart->put_GraphType(lmUnknownGraph), S_OK) << "an unknown type stays as it is";
    EXPECT_EQ(styleOf(*model).graphSubtype, 120u);
    expectChartUntouched(*model);
    EXPECT_EQ(chart->put_GraphType(static_cast<LMGraphType>(-1)), E_INVALIDARG);
}

TEST_F(RDChartObjectProxyTest, ATypeTheDataDoesNotSuitKeepsTheOldType)
{
    // An XY scatter chart plots two summaries; the chart has none.
    EXPECT_EQ(chart->put_GraphType(lmXyScatterGraph), messageResult(31423));
    // The refused put also leaves a message for the host beside its result code.
    EXPECT_EQ(lastErrorText(), "Number of Summary fields is not appropriate for Chart type.");
    EXPECT_EQ(graphType(), lmSideBySideBarGraph);
    EXPECT_EQ(styleOf(*model).graphType, 0u);
    expectChartUntouched(*model);
    // The same put passes once there are two summaries, so the refusal depends on the chart's data
    // and can go away.
    giveChartSummaries(2);
    EXPECT_EQ(chart->put_GraphType(lmXyScatterGraph), S_OK);
    EXPECT_EQ(graphType(), lmXyScatterGraph);
}

TEST_F(RDChartObjectProxyTest, DataTypeNamesTheValueGridsKind)
{
    // Starts with a kind neither chart has, so the get must write its answer.
    LMGraphDataType type = lmOlapGraph;
    ASSERT_EQ(chart->get_DataType(&type), S_OK);
    EXPECT_EQ(type, lmDetailGraph);
    RDChartObject* grouped = nullptr;
    ComPtr<IGraphObject> groupChart = addChart(lmGroupGraph, grouped);
    ASSERT_TRUE(groupChart);
    ASSERT_EQ(groupChart->get_DataType(&type), S_OK);
    EXPECT_EQ(type, lmGroupGraph);
}

TEST_F(RDChartObjectProxyTest, SettingsOutsideTheirRangeAreRefused)
{
    EXPECT_EQ(chart->put_ViewingAngle(static_cast<LMViewingAngle>(0)), E_INVALIDARG);
    EXPECT_EQ(chart->put_ViewingAngle(static_cast<LMViewingAngle>(17)), E_INVALIDARG);
    EXPECT_EQ(chart->put_GraphDirection(static_cast<LMGraphDirection>(2)), E_INVALIDARG);
    EXPECT_EQ(chart->put_GraphColor(static_cast<LMGraphColor>(2)), E_INVALIDARG);
    expectChartUntouched(*model);
}

TEST_F(RDChartObjectProxyTest, DirectionColourAndAngleAreStoredAndAnnounced)
{
    ASSERT_EQ(chart->put_ViewingAngle(lmMaxView), S_OK);
    LMViewingAngle angle = lmStandardView;
    ASSERT_EQ(chart->get_ViewingAngle(&angle), S_OK);
    EXPECT_EQ(angle, lmMaxView);
    expectChartChanged(*model);
    // Settled after each property, so every check for a change belongs to the put just before it.
    settleCharts();
    ASSERT_EQ(chart->put_GraphDirection(lmHorizontalGraph), S_OK);
    LMGraphDirection direction = lmVerticalGraph;
    ASSERT_EQ(chart->get_GraphDirection(&direction), S_OK);
    EXPECT_EQ(direction, lmHorizontalGraph);
    expectChartChanged(*model);
    settleCharts();
    ASSERT_EQ(chart->put_GraphColor(lmBlackAndWhiteGraph), S_OK);
    LMGraphColor colour = lmColorGraph;
    ASSERT_EQ(chart->get_GraphColor(&colour), S_OK);
    EXPECT_EQ(colour, lmBlackAndWhiteGraph);
    expectChartChanged(*model);
    settleCharts();
    // Both values are the current ones: the puts succeed and leave no trace.
    ASSERT_EQ(chart->put_GraphColor(lmBlackAndWhiteGraph), S_OK);
    ASSERT_EQ(chart->put_ViewingAngle(lmMaxView), S_OK);
    expectChartUntouched(*model);
}

// The section is tested before anything else. The bar graph the chart already shows is refused
// instead of passing as unchanged, and angle 0 gives E_ACCESSDENIED where an open section gives
// E_INVALIDARG. Reading still works.
TEST_F(RDChartObjectProxyTest, AnInstanceSectionRefusesEvenAnUnchangedSetting)
{
    const ChartInstanceSection instances(*reportHeader());
    EXPECT_EQ(chart->put_GraphType(lmSideBySideBarGraph), E_ACCESSDENIED);
    EXPECT_EQ(chart->put_ViewingAngle(static_cast<LMViewingAngle>(0)), E_ACCESSDENIED);
    LMGraphType type = lmUnknownGraph;
    EXPECT_EQ(chart->get_GraphType(&type), S_OK);
}

// A sink that answers S_FALSE forbids the edit, and the put then ends with S_OK although nothing
// was stored. The values are invalid on purpose: S_OK instead of E_INVALIDARG proves that the
// sinks are asked before the value is looked at.
TEST_F(RDChartObjectProxyTest, AVetoEndsAPutBeforeItsValueIsTested)
{
    SectionEditSink veto(S_FALSE);
    const auto advice = adviseSectionSink(chart.get(), IID_IPropertyNotifySink, &veto);
    EXPECT_EQ(chart->put_GraphType(static_cast<LMGraphType>(-1)), S_OK);
    EXPECT_EQ(chart->put_ViewingAngle(static_cast<LMViewingAngle>(0)), S_OK);
    // One question for each put, in the order of the calls: 0x161 for the graph type and 0x1B6 for
    // the viewing angle.
    EXPECT_EQ(veto.asked, (std::vector<DISPID>{0x161, 0x1B6}));
    expectChartUntouched(*model);
}

TEST_F(RDChartObjectProxyTest, AnOrphanedChartAnswersEPointer)
{
    // Holds a reference of its own, so the interface can still be called after its object has left
    // the report.
    const ComPtr<IGraphObject> kept = chart;
    VARIANT which;
    VariantInit(&which);
    which.vt = VT_DISPATCH;
    // The variant only borrows the pointer. It is not cleared afterwards, as VariantClear would
    // release a reference that was not added here.
    which.pdispVal = kept.get();
    ASSERT_EQ(sectionAt(positionOf(reportHeader()))->DeleteObject(which), S_OK);
    LMObjectKind kind = lmFieldObject;
    EXPECT_EQ(kept->get_Kind(&kind), E_POINTER);
    LMGraphType type = lmSideBySideBarGraph;
    EXPECT_EQ(kept->get_GraphType(&type), E_POINTER);
    EXPECT_EQ(kept->put_GraphType(lmStackedAreaGraph), E_POINTER);
}

} // namespace
