// Chart instances: the data range the chart bridge sets is kept inside the
// grid, the size the bridge is told is capped for 3-D kinds, the title
// follows the group, and record 76 keeps the range and the own style.
#include "totals/instances/DSChartInstance.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>

namespace {

class TestStyle final : public DSChartInstanceStyle {
public:
    void addReference() override { ++references; }
    void release() override { --references; }
    uint32_t getGraphType() const override { return type; }
    uint32_t getGraphSubtype() const override { return subtype; }
    bool showsLabels() const override { return labels; }
    bool appendsGroupName() const override { return appendGroup; }
    CString getTitle() const override { return title; }
    IChartStyle* getInterface() override { return nullptr; }
    void applySettingsChange(int32_t change) override { lastChange = change; }
    // Writes one record holding just the graph type, as a word. readTestStyle must read the same
    // layout back, so change the two together. The other fields are not kept.
    uint32_t store(CSRecordArchive& archive) override
    {
        if (const uint32_t status = archive.beginRecord(StyleTag, 0x701, 4))
            return status;
        if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(type)))
            return status;
        return archive.endRecord();
    }
    uint32_t storeToArchive(CSArchive&) override { return Status::Ok; }

    static constexpr uint16_t StyleTag = 289;
    int references = 0;
    uint32_t type = 0;
    uint32_t subtype = 0;
    bool labels = false;
    bool appendGroup = false;
    CString title = u"Sales";
    int32_t lastChange = 0;
};

// Has static lifetime because readTestStyle hands out its address, which must stay valid after
// that function returns.
TestStyle g_readStyle;

// Reads the record TestStyle::store writes and hands back the shared g_readStyle with one
// reference added, which the caller has to release. Every call returns the same object, so a
// second read overwrites the type from the first.
uint32_t readTestStyle(CSRecordArchive& archive, DSChartInstanceStyle*& style)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (const uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    uint16_t type = 0;
    if (const uint32_t status = archive.readWord(type))
        return status;
    g_readStyle.type = type;
    g_readStyle.addReference();
    style = &g_readStyle;
    return archive.endRecordRead();
}

class TestDefinition final : public DSChartInstanceDefinition {
public:
    explicit TestDefinition(TestStyle& style) : m_style(style) {}
    uint16_t getGroupLevel() const override { return level; }
    uint32_t getValueGridKind() const override { return kind; }
    bool hasSingleSeries() const override { return single; }
    int32_t getConditionFieldCount() const override { return conditions; }
    // A style passed to setStyle wins over the fixture's. Neither function touches the reference
    // count, so counts seen in the tests come from the instance alone.
    DSChartInstanceStyle* getStyle() override { return given ? given : &m_style; }
    void setStyle(DSChartInstanceStyle* style) override { given = style; }
    void getObjectSize(int32_t& width, int32_t& height) const override
    {
        width = 5760;
        height = 2880;
    }
    void tieStyle(DSChartInstanceStyle&) override { ++ties; }
    uint32_t loadStyleFromArchive(CSArchive&, DSChartInstanceStyle*& style) override
    {
        style = nullptr;
        return Status::NotSupported;
    }
    void prepareLoadedStyle(DSChartInstanceStyle&) override { ++prepared; }

    uint16_t level = 1;
    uint32_t kind = 1;
    bool single = false;
    int32_t conditions = 1;
    DSChartInstanceStyle* given = nullptr;
    int ties = 0;
    int prepared = 0;

private:
    TestStyle& m_style;
};

class ChartInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instance takes ownership of the definition. m_definition is a plain pointer into it,
        // good for as long as the instance keeps that definition.
        auto definition = std::make_unique<TestDefinition>(m_style);
        m_definition = definition.get();
        m_instance.setDefinition(std::move(definition));
    }

    // A grid of `rows` by `columns` values.
    void attachGrid(int32_t rows, int32_t columns)
    {
        // Replacing m_grid destroys the earlier grid while the instance may still be attached to
        // it. That works because a dying grid detaches itself, so a test may call this repeatedly.
        m_grid = std::make_unique<DSChartValueGrid>(nullptr);
        m_grid->clear();
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_TRUE(m_grid->insertRow(r));
        for (int32_t c = 0; c < columns; ++c)
            ASSERT_TRUE(m_grid->insertColumn(c));
        m_instance.setValueGrid(m_grid.get());
    }

    // Declared before the instance, and so destroyed after it: the definition the instance owns
    // holds a reference to this style.
    TestStyle m_style;
    TestDefinition* m_definition = nullptr;
    std::unique_ptr<DSChartValueGrid> m_grid;
    DSChartInstance m_instance;
};

TEST_F(ChartInstanceTest, TheDataRangeStaysInsideTheGrid)
{
    attachGrid(4, 10);
    struct Case {
        int32_t r0, c0, r1, c1;
        int16_t er0, ec0, er1, ec1;
    };
    // Columns are moved first and clipped second: 2..30 shifts left by 21 to -19..9, then becomes
    // 0..9. Rows are clipped where they stand: 1..8 becomes 1..3, whereas moving them would have
    // given 0..3.
    const Case cases[] = {
        {0, -3, 3, 2, 0, 0, 3, 5},     // moved right, keeping its width
        {-2, 6, 9, 12, 0, 3, 3, 9},    // moved left from past the last column
        {1, 2, 8, 30, 1, 0, 3, 9},     // wider than the grid: clipped at 0
        {1, 1, 2, 2, 1, 1, 2, 2},      // inside: kept
    };
    m_instance.setHasDataRange(true);
    for (const Case& c : cases) {
        ASSERT_EQ(m_instance.setDataRange(c.r0, c.c0, c.r1, c.c1), S_OK);
        int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        ASSERT_EQ(m_instance.getDataRange(&r0, &c0, &r1, &c1), S_OK);
        EXPECT_EQ(r0, c.er0);
        EXPECT_EQ(c0, c.ec0);
        EXPECT_EQ(r1, c.er1);
        EXPECT_EQ(c1, c.ec1);
    }
    // Without the flag the whole grid is reported, and a pie has no range.
    m_instance.setHasDataRange(false);
    // The start values differ from the expected 0, 0, 3 and 9, so an output left unwritten fails
    // the test.
    int32_t r0 = 9, c0 = 9, r1 = 0, c1 = 0;
    ASSERT_EQ(m_instance.getDataRange(&r0, &c0, &r1, &c1), S_OK);
    EXPECT_EQ(r0, 0);
    EXPECT_EQ(c0, 0);
    EXPECT_EQ(r1, 3);
    EXPECT_EQ(c1, 9);
    m_instance.setHasDataRange(true);
    // The range flag was just switched on again, so the 0 expected below can come only from the
    // graph type.
    m_style.type = 3;
    int16_t flag = 1;
    ASSERT_EQ(m_instance.hasDataRange(&flag), S_OK);
    EXPECT_EQ(flag, 0);
}

TEST_F(ChartInstanceTest, ThreeDChartsTakeAtMost700By700And100By100PastFiveThousandPoints)
{
    struct Case {
        uint32_t type;
        int32_t rows, columns;
        int32_t expectedRows, expectedColumns;
    };
    // The 100 cap applies when no side is past 700: 120 by 50 is 6000 points and drops to 100 by
    // 50. 800 by 10 is cut to 700 by 10 and stays there, though that is still 7000 points. 50 by
    // 100 is exactly 5000 and is kept, so the limit itself is allowed. Type 0 has no cap.
    const Case cases[] = {
        {5, 800, 10, 700, 10},
        {5, 120, 50, 100, 50},
        {6, 50, 100, 50, 100},
        {6, 900, 900, 700, 700},
        {0, 800, 10, 800, 10},
        // A pie of several series shows one.
        {3, 4, 3, 4, 1},
    };
    for (const Case& c : cases) {
        attachGrid(c.rows, c.columns);
        m_style.type = c.type;
        int32_t rows = 0;
        int32_t columns = 0;
        ASSERT_EQ(m_instance.getDimensions(&rows, &columns), S_OK);
        EXPECT_EQ(rows, c.expectedRows) << c.type << " " << c.rows;
        EXPECT_EQ(columns, c.expectedColumns) << c.type << " " << c.rows;
    }
}

TEST_F(ChartInstanceTest, TheTitleNamesTheGroupWhenTheStyleAsks)
{
    m_style.appendGroup = true;
    DSObjectInstanceKey key;
    key.setGroupDisplayNames({CString(u"Bern")});
    m_instance.setKey(key);
    EXPECT_EQ(m_instance.getTitle(), CString(u"For Bern"));
    // A group with a blank name gives a blank title, not a bare "For " and not the style's
    // "Sales".
    key.setGroupDisplayNames({CString()});
    m_instance.setKey(key);
    EXPECT_EQ(m_instance.getTitle(), CString());
    // At level 0 the style's own title is used even though appendGroup is still on. The key still
    // holds the blank name, so "Sales" cannot have come from the group.
    m_definition->level = 0;
    EXPECT_EQ(m_instance.getTitle(), CString(u"Sales"));
    m_style.appendGroup = false;
    m_definition->level = 1;
    EXPECT_EQ(m_instance.getTitle(), CString(u"Sales"));
}

TEST_F(ChartInstanceTest, AnOwnStyleGoesToTheDefinitionOfAChartThatPrintsOnce)
{
    TestStyle own;
    m_definition->level = 0;
    m_instance.setOwnChartStyle(&own);
    EXPECT_FALSE(m_instance.hasOwnSettings());
    EXPECT_EQ(m_definition->given, &own);
    // Cleared so that the next call starts without a style left over from the level 0 case.
    m_definition->given = nullptr;
    m_definition->level = 2;
    m_instance.setOwnChartStyle(&own);
    EXPECT_TRUE(m_instance.hasOwnSettings());
    // Exactly 1 also covers the first call: had the instance kept a reference at level 0, this
    // would be 2.
    EXPECT_EQ(own.references, 1);
    m_instance.applySettingsChange(7);
    EXPECT_EQ(own.lastChange, 7);
    // Gives the reference back, and must happen before the test ends: own is a local and dies
    // before the fixture's instance.
    m_instance.setOwnChartStyle(nullptr);
    EXPECT_EQ(own.references, 0);
}

TEST_F(ChartInstanceTest, Record76KeepsTheRangeAndTheOwnStyle)
{
    (void)SetDSChartInstanceStyleReader(&readTestStyle);
    attachGrid(4, 10);
    struct Case {
        bool range;
        bool style;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        DSChartInstance written;
        auto definition = std::make_unique<TestDefinition>(m_style);
        written.setDefinition(std::move(definition));
        written.setValueGrid(m_grid.get());
        TestStyle own;
        own.type = 5;
        if (c.style)
            written.setOwnChartStyle(&own);
        written.setHasDataRange(c.range);
        // The range fits the 4 by 10 grid, so it is stored unmoved. It is set even when the flag
        // is off, to show that the record then carries zeros instead of 2 and 4.
        ASSERT_EQ(written.setDataRange(1, 2, 3, 4), S_OK);
        const reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return written.storeRecord(archive); });
        std::unique_ptr<CSRecordArchive> reader = reporttest::readerOf(reporttest::ArchiveKind::plain, nullptr, bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, DSChartInstance::InstanceTag);
        DSChartInstance read;
        bool ownStyle = false;
        // loadRecord reports through ownStyle whether a style was saved but leaves its record
        // unread. That record comes next in the stream, which is why the test reads it itself
        // below.
        ASSERT_EQ(read.loadRecord(*reader, ownStyle), Status::Ok);
        EXPECT_EQ(ownStyle, c.style);
        EXPECT_EQ(read.getStoredRange().firstColumn, c.range ? 2 : 0);
        EXPECT_EQ(read.getStoredRange().lastColumn, c.range ? 4 : 0);
        if (c.style) {
            DSChartInstanceStyle* style = nullptr;
            ASSERT_EQ(readTestStyle(*reader, style), Status::Ok);
            EXPECT_EQ(style->getGraphType(), 5u);
            style->release();
        }
        // Detaches the style before the loop body ends, since own was declared after written and
        // is destroyed first.
        written.setOwnChartStyle(nullptr);
    }
    (void)SetDSChartInstanceStyleReader(nullptr);
}

TEST_F(ChartInstanceTest, TheKeyAnswersItsInterfacesAndCountsWithoutDeleting)
{
    void* got = nullptr;
    EXPECT_EQ(m_instance.QueryInterface(IID_IChartKey, &got), S_OK);
    EXPECT_EQ(got, static_cast<IChartKey*>(&m_instance));
    EXPECT_EQ(m_instance.QueryInterface(IID_IAnalyzerKey, &got), S_OK);
    EXPECT_EQ(m_instance.QueryInterface(IID_IDSValueGrid, &got), E_NOINTERFACE);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(m_instance.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    // The two successful queries each added a reference to a count that began at 0, so releases
    // give 1, then 0. A further release stays at 0 instead of wrapping round. The instance is a
    // fixture member, so reaching 0 must not delete it.
    EXPECT_EQ(m_instance.Release(), 1u);
    EXPECT_EQ(m_instance.Release(), 0u);
    EXPECT_EQ(m_instance.Release(), 0u);
    int16_t same = 0;
    ASSERT_EQ(m_instance.isSameKey(&m_instance, &same), S_OK);
    EXPECT_EQ(same, 1);
    // The grid's end detaches it.
    attachGrid(3, 2);
    m_grid.reset();
    EXPECT_FALSE(m_instance.hasValueGrid());
}

// The grid's rows are the groups a point drills into; its columns are
// subgroup values only with two conditions, and with one they name none.
TEST_F(ChartInstanceTest, ADataPointIsARowOfTheGroupGridWithItsSubgroupColumn)
{
    attachGrid(3, 2);
    struct Case {
        uint32_t kind;
        int32_t conditions;
        int32_t row, column;
        int16_t valid;
        int32_t columnAfter;
    } cases[] = {
        {1, 1, 1, 0, 1, 65535},
        {1, 1, 2, 7, 1, 65535},
        {1, 1, 3, 0, 0, -1},
        {1, 1, -1, 0, 0, -1},
        {1, 2, 1, 1, 1, 1},
        {1, 2, 0, -1, 1, 65535},
        {1, 2, 1, 2, 0, 2},
        {1, 2, 3, 1, 0, 1},
        {0, 1, 1, 0, 0, 0},
        {2, 2, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        m_definition->kind = c.kind;
        m_definition->conditions = c.conditions;
        int32_t row = c.row;
        int32_t column = c.column;
        // Neither 0 nor 1, so the check fails if the call does not write the flag.
        int16_t valid = 9;
        ASSERT_EQ(m_instance.checkDataPoint(&row, &column, &valid), S_OK);
        EXPECT_EQ(valid, c.valid) << c.kind << "/" << c.conditions << " " << c.row << "," << c.column;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.columnAfter) << c.row << "," << c.column;
    }
    EXPECT_EQ(m_instance.checkDataPoint(nullptr, nullptr, nullptr), E_POINTER);
}

} // namespace
