// Chart and map value grids: accumulating values, labels, the day serials
// of dates and times, the value-grid interface, and the grid records.
#include "data/sources/source/DSDataSource.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/com/IDispatch.h"
#include "totals/valuegrids/DSGridRecordContext.h"
#include "totals/valuegrids/DSGridValueBase.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using totalstest::Bytes;

// Drives chart and map value grids by direct calls, through the COM interfaces they hand out, and
// by writing and loading their archive records. Field values enter a grid as raw bytes plus a type
// number, so many tests build a byte block, add it and read the stored double back. Record tests
// write with storeGrid or by hand, then call loadGrid with a RecordContext that resolves objects,
// fields and data sources. GroupValuesTest adds reference-counted group values, from which labels
// can be made again. Expectations often differ between the two grid kinds, because a chart keeps
// labels among its cells and a map does not.
template <typename T>
Bytes chartBytes(T value)
{
    // Round brackets size the block to the value; braces would make a single byte holding that
    // size.
    Bytes bytes(sizeof value);
    // Copies the value's in-memory form, so T must be trivially copyable and the bytes are in the
    // host's order.
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Builds the eight bytes of a type 15 value: the day number first, then the seconds since
// midnight, four bytes each. Swapping the two would still give eight bytes, but with another
// meaning.
Bytes chartDateTime(int32_t day, int32_t seconds)
{
    Bytes bytes = chartBytes(day);
    Bytes time = chartBytes(seconds);
    bytes.insert(bytes.end(), time.begin(), time.end());
    return bytes;
}

// The largest value tracks the running sum of a cell, not the biggest single addend: 5 then 4 in
// one cell gives 9, and a later 7 in another cell leaves 9 standing.
TEST(ChartValueGridTest, ValuesInOneCellAreSummedAndTheLargestFollows)
{
    DSChartValueGrid grid(nullptr);
    grid.accumulate(0, 0, 0, 5.0);
    EXPECT_EQ(grid.getLargestValue(), 5.0);
    grid.accumulate(0, 0, 0, 4.0);
    EXPECT_EQ(grid.getNumber(0, 0, 0), 9.0);
    EXPECT_EQ(grid.getLargestValue(), 9.0) << "the sum";
    // Counts are the highest index used plus one, so filling row 1, column 2 gives 2 rows and 3
    // columns although just two cells hold anything.
    grid.accumulate(1, 2, 0, 7.0);
    EXPECT_EQ(grid.getLargestValue(), 9.0);
    EXPECT_EQ(grid.getNumberOfRows(), 2);
    EXPECT_EQ(grid.getNumberOfColumns(), 3);
    // The third index picks one of several values in the same cell. Value 1 raises the value count
    // to 2 and is summed apart from value 0, which stays 7.
    grid.accumulate(1, 2, 1, 2.0);
    EXPECT_EQ(grid.getValueCount(), 2);
    EXPECT_EQ(grid.getNumber(1, 2, 0), 7.0);
    EXPECT_EQ(grid.getNumber(1, 2, 1), 2.0);
    // A cell that was never filled has no number to point at, yet reads as 0.0. Code that must
    // tell empty from zero has to use the pointer.
    EXPECT_EQ(grid.getNumberPointer(0, 1, 0), nullptr);
    EXPECT_EQ(grid.getNumber(0, 1, 0), 0.0);

    // The largest value starts at 0.0 and sums below it do not lower it: -3 and -4 add up to -7
    // while the largest stays 0.0.
    DSChartValueGrid negative(nullptr);
    negative.accumulate(0, 0, 0, -3.0);
    negative.accumulate(0, 0, 0, -4.0);
    EXPECT_EQ(negative.getLargestValue(), 0.0);
    EXPECT_EQ(negative.getNumber(0, 0, 0), -7.0);
}

// Each type number fixes how many bytes are read and how they become a double. A mismatch between
// the bytes and the type would read the wrong width, so each case pairs the two.
TEST(ChartValueGridTest, FieldValuesAreChartedAsTheEnginesNumbers)
{
    struct Case {
        int32_t type;
        Bytes value;
        double charted;
    };
    // Types 6 and 7 hold hundredths, so 1234500 charts as 12345 and 250 as 2.5. Times become a
    // fraction of a day: 43200 of 86400 seconds is 0.5, and 6 hours on serial 36526 gives
    // 36526.25. 28 February 1900 is 59 but 1 March is 61, because spreadsheets count a 29 February
    // 1900 that did not exist. Types 8 and 11 chart as 0.0.
    const Case cases[] = {
        {0, chartBytes<int8_t>(-5), -5.0},
        {1, chartBytes<uint8_t>(200), 200.0},
        {2, chartBytes<int16_t>(-300), -300.0},
        {3, chartBytes<uint16_t>(60000), 60000.0},
        {4, chartBytes<int32_t>(-70000), -70000.0},
        {5, chartBytes<uint32_t>(4000000000u), 4000000000.0},
        {6, chartBytes<double>(1234500.0), 12345.0},
        {7, chartBytes<double>(250.0), 2.5},
        {8, chartBytes<uint16_t>(1), 0.0},
        {9, chartBytes<int32_t>(DateToDayNumber(1900, 3, 1)), 61.0},
        {9, chartBytes<int32_t>(DateToDayNumber(2000, 1, 1)), 36526.0},
        {9, chartBytes<int32_t>(DateToDayNumber(1900, 2, 28)), 59.0},
        {10, chartBytes<int32_t>(12 * 3600), 0.5},
        {15, chartDateTime(DateToDayNumber(2000, 1, 1), 6 * 3600), 36526.25},
        {15, chartDateTime(-1, -1), 1.0},
        {11, totalstest::textBytes(u"12"), 0.0},
    };
    for (const Case& c : cases) {
        DSChartValueGrid grid(nullptr);
        grid.addFieldValue(0, 0, 0, c.value.data(), c.type);
        // Exact comparison works here because each expected number can be held in a double without
        // rounding.
        EXPECT_EQ(grid.getNumber(0, 0, 0), c.charted) << "type " << c.type;
    }
    // A null field pointer still creates the cell, so the row and column exist afterwards. A
    // VT_NULL variant given to a chart behaves differently and leaves no cell.
    DSChartValueGrid nulls(nullptr);
    nulls.addFieldValue(0, 0, 0, nullptr, 6);
    ASSERT_NE(nulls.getNumberPointer(0, 0, 0), nullptr) << "a null adds 0.0";
    EXPECT_EQ(*nulls.getNumberPointer(0, 0, 0), 0.0);
}

// The chart's serial of every day from 1 March 1900 on is the number of
// days since 30 December 1899, as Python's dates count them.
TEST(ChartValueGridTest, DaySerialsCountFromTheSpreadsheetEpoch)
{
    const int32_t epoch = DateToDayNumber(1899, 12, 30);
    // Starting at 1 March matters: 28 February 1900 lies 60 days after the epoch but has serial
    // 59, so the plain difference would not hold there. Steps of 97 days cover the two centuries
    // in about 750 checks.
    for (int32_t day = DateToDayNumber(1900, 3, 1); day < DateToDayNumber(2100, 1, 1); day += 97) {
        const Bytes bytes = chartBytes(day);
        EXPECT_EQ(ChartDaySerial(bytes.data(), 9), static_cast<double>(day - epoch));
    }
}

// Integer, double and currency variants add their number; a string variant adds 0.0 rather than
// being parsed.
TEST(ChartValueGridTest, VariantsAreAddedByTheirType)
{
    struct Case {
        VARTYPE type;
        double number;
        int64_t currency;
        LONG integer;
        double added;
    };
    // A currency variant counts ten-thousandths, so 123456 stands for 12.3456.
    const Case cases[] = {
        {VT_I4, 0, 0, -12, -12.0},
        {VT_R8, 2.25, 0, 0, 2.25},
        {VT_CY, 0, 123456, 0, 12.3456},
        {VT_BSTR, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        VARIANT value;
        VariantInit(&value);
        value.vt = c.type;
        if (c.type == VT_R8)
            value.dblVal = c.number;
        else if (c.type == VT_CY)
            value.cyVal.int64 = c.currency;
        else if (c.type == VT_I4)
            value.lVal = c.integer;
        DSChartValueGrid grid(nullptr);
        grid.addVariantValue(0, 0, 0, value);
        // 12.3456 has no exact binary form, so this comparison allows a few units of rounding
        // where the field value test can demand equality.
        EXPECT_DOUBLE_EQ(grid.getNumber(0, 0, 0), c.added) << c.type;
    }
    // The grid kinds part ways on VT_NULL. The chart's row count of 0 shows that no cell was made,
    // while the map gets a real cell, which a later reader sees as a value.
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    DSChartValueGrid chart(nullptr);
    chart.addVariantValue(0, 0, 0, null);
    EXPECT_EQ(chart.getNumberOfRows(), 0) << "a null adds nothing to a chart";
    DSMapValueGrid map(nullptr);
    map.addVariantValue(2, 1, 0, null);
    EXPECT_NE(map.getCellValue(1, 2, 0), nullptr) << "the map adds 0.0 at (column, row)";
}

// The text is the column label, then a colon and the row label, then the value. An index of -1
// drops parts: without a column the text is ": East", and without a row it is "1998" alone, with
// no value. The label-only flag also stops after the column label.
TEST(ChartValueGridTest, LabelTextsJoinColumnRowAndValue)
{
    struct Case {
        double value;
        int32_t row;
        int32_t column;
        bool labelOnly;
        const char16_t* text;
    };
    // Numbers print without needless decimals: 12.0 gives "12", while 12.5 and -0.25 keep theirs.
    const Case cases[] = {
        {12.5, 0, 0, false, u"1998: East : 12.5"},
        {12.0, 0, 0, false, u"1998: East : 12"},
        {-0.25, 0, 0, false, u"1998: East : -0.25"},
        {12.5, 0, 0, true, u"1998"},
        {12.5, 0, -1, false, u": East"},
        {12.5, -1, 0, false, u"1998"},
    };
    for (const Case& c : cases) {
        DSChartValueGrid grid(nullptr);
        // The padding is cut from the label, so the joined text has one space after East and
        // getRowLabel answers the short form.
        grid.setRowLabel(0, u"East   ");
        grid.setColumnLabel(0, u"1998");
        grid.accumulate(0, 0, 0, c.value);
        EXPECT_EQ(grid.getLabelText(c.row, c.column, c.labelOnly), CString(c.text));
    }
    DSChartValueGrid grid(nullptr);
    grid.setRowLabel(0, u"East   ");
    grid.setRowLabel(1, u"West");
    int32_t index = -1;
    // The text looked for is trimmed as well; otherwise "West  " would miss the label held as
    // "West".
    EXPECT_TRUE(grid.findRowLabel(u"West  ", index, false));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(grid.findRowLabel(u"North", index, false));
    // With the last argument true, the search answers false although West is held at 1. The index
    // is then 2, the number of row labels, which is where a new label would go.
    EXPECT_FALSE(grid.findRowLabel(u"West", index, true));
    EXPECT_EQ(index, 2);
    // Overwriting a label must also drop its old text from the lookup, or a search for West would
    // still lead to the row now called South.
    grid.setRowLabel(1, u"South");
    EXPECT_FALSE(grid.findRowLabel(u"West", index, false)) << "a replaced label is forgotten";
    EXPECT_EQ(grid.getRowLabel(0), CString(u"East"));
}

// Covers what COM callers rely on: interface pointers, reference counts, ownership of returned
// strings, and an error code for each null out pointer.
TEST(ChartValueGridTest, TheInterfaceAnswersAndChecksItsPointers)
{
    DSChartValueGrid grid(nullptr);
    IDSValueGrid* face = nullptr;
    ASSERT_EQ(grid.QueryInterface(IID_IDSValueGrid, reinterpret_cast<void**>(&face)), S_OK);
    // The pointer must be that of the IDSValueGrid base. The grid also answers
    // IChartColumnHeadings, and each interface has to come back as its own base pointer to reach
    // the right method table.
    ASSERT_EQ(face, static_cast<IDSValueGrid*>(&grid));
    // Starts as a non-null pointer so that the check for nullptr proves a refused query clears it.
    void* other = &grid;
    EXPECT_EQ(grid.QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(grid.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    // The grid is a local variable, so reaching a count of 0 must not delete it. The test goes on
    // using face after both releases, which depends on this.
    face->Release();
    EXPECT_EQ(face->Release(), 0u) << "the count never goes below 0 nor deletes the grid";

    grid.setColumnLabel(0, u"1998");
    grid.setRowLabel(0, u"East");
    grid.accumulate(0, 0, 0, 12.5);
    VARIANT value;
    ASSERT_EQ(face->getValue(0, 0, &value), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_EQ(value.dblVal, 12.5);
    // An empty cell is a success in both forms but looks different: VT_NULL as a variant, 0.0 as a
    // double.
    ASSERT_EQ(face->getValue(3, 3, &value), S_OK);
    EXPECT_EQ(value.vt, VT_NULL);
    // A start value of 1.0 shows that the call writes the 0.0 itself.
    double number = 1.0;
    ASSERT_EQ(face->getValueAsDouble(3, 3, &number), S_OK);
    EXPECT_EQ(number, 0.0);
    uint32_t index = 0;
    // An unmapped key is no error. The call succeeds and hands back a marker index, so callers
    // must compare with MissingLabelIndex before using it.
    ASSERT_EQ(face->getLabelIndex(9, 1, &index), S_OK);
    EXPECT_EQ(index, DSGridValueBase::MissingLabelIndex);
    // The entry is filed under the number 9 together with the flag; false here matches the 0
    // passed to getLabelIndex below.
    grid.setKeyMapEntry(9, false, 3);
    ASSERT_EQ(face->getLabelIndex(9, 0, &index), S_OK);
    EXPECT_EQ(index, 3u);
    BSTR text = nullptr;
    // The caller owns the returned string and has to free it with SysFreeString.
    ASSERT_EQ(face->getLabelText(0, 0, 0, &text), S_OK);
    EXPECT_EQ(std::u16string(text), u"1998: East : 12.5");
    SysFreeString(text);
    int32_t count = 0;
    ASSERT_EQ(face->getNumberOfRows(&count), S_OK);
    EXPECT_EQ(count, 1);
    // The value-grid methods answer E_POINTER for a null out pointer, whereas QueryInterface above
    // answers E_INVALIDARG.
    EXPECT_EQ(face->getNumberOfRows(nullptr), E_POINTER);
    EXPECT_EQ(face->getNumberOfColumns(nullptr), E_POINTER);
    EXPECT_EQ(face->getRowLabel(0, nullptr), E_POINTER);
    EXPECT_EQ(face->getColumnLabel(0, nullptr), E_POINTER);
    EXPECT_EQ(face->getValue(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(face->getValueAsDouble(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(face->getLabelIndex(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(face->getLabelText(0, 0, 0, nullptr), E_POINTER);
}

// Map labels alone are enough to set the counts, before a single value is added. Labels at columns
// 0 and 2 give 3 columns, the gap at 1 included.
TEST(ChartValueGridTest, MapGridsKeepTheirLabelsInTwoLists)
{
    DSMapValueGrid map(nullptr);
    map.setColumnLabel(0, u"Ohio");
    map.setColumnLabel(2, u"Utah");
    map.setRowLabel(0, u"Sales");
    EXPECT_EQ(map.getNumberOfColumns(), 3) << "columns count the value names";
    EXPECT_EQ(map.getNumberOfRows(), 1) << "rows count the region names";
    int32_t index = -1;
    EXPECT_TRUE(map.findColumnLabel(u"Utah", index, false));
    EXPECT_EQ(index, 2);
    // As with row labels on a chart, a failed search leaves the label count in the index, here 3.
    EXPECT_FALSE(map.findColumnLabel(u"Iowa", index, false));
    EXPECT_EQ(index, 3);
    // The map swaps the two positions: a value added at row 1, column 4 is found in cell (4, 1).
    // The 500 hundredths become 5.0.
    map.addFieldValue(1, 4, 0, chartBytes<double>(500.0).data(), 6);
    EXPECT_EQ(map.getCellValue(4, 1, 0)->getNumber(), 5.0);
    // The same date gives 36526 on a chart but 0.0 on a map, so the sum in the cell stays 5.0.
    map.addFieldValue(1, 4, 0, chartBytes<int32_t>(DateToDayNumber(2000, 1, 1)).data(), 9);
    EXPECT_EQ(map.getCellValue(4, 1, 0)->getNumber(), 5.0) << "maps count dates as 0.0";
}

// The totaller names the value columns, then each region's row, and adds
// each row's values: the interface reads back every row's label and value.
TEST(ChartValueGridTest, MapGridsFilledAsTheTotallerFillsThemReadBackEveryRow)
{
    const std::vector<std::pair<std::u16string, double>> regions = {{u"France", 10.0}, {u"Spain", 20.5},
        {u"Italy", 0.25}};
    DSMapValueGrid map(nullptr);
    map.setColumnLabel(0, u"Sum of Amount");
    for (size_t r = 0; r < regions.size(); ++r) {
        // Each row is inserted before its label and value are set, with indices rising from 0, and
        // the rows are read back in that order, not sorted by name.
        ASSERT_TRUE(map.insertRow(static_cast<int32_t>(r)));
        map.setRowLabel(static_cast<int32_t>(r), CString(regions[r].first.c_str()));
        // Type 6 expects hundredths, so 20.5 is passed as 2050 and comes back as 20.5.
        map.addFieldValue(static_cast<int32_t>(r), 0, 0, chartBytes<double>(regions[r].second * 100.0).data(), 6);
    }
    IDSValueGrid* face = &map;
    int32_t rows = 0;
    int32_t columns = 0;
    ASSERT_EQ(face->getNumberOfRows(&rows), S_OK);
    ASSERT_EQ(face->getNumberOfColumns(&columns), S_OK);
    // The row count bounds the loop below and the index into regions, so a mismatch has to end the
    // test here.
    ASSERT_EQ(rows, static_cast<int32_t>(regions.size()));
    EXPECT_EQ(columns, 1);
    for (int32_t r = 0; r < rows; ++r) {
        BSTR label = nullptr;
        ASSERT_EQ(face->getRowLabel(r, &label), S_OK);
        // A null label is compared as empty text, so a row without a label fails the comparison
        // instead of constructing a string from a null pointer.
        EXPECT_EQ(std::u16string(label ? label : u""), regions[static_cast<size_t>(r)].first);
        SysFreeString(label);
        double value = -1.0;
        ASSERT_EQ(face->getValueAsDouble(r, 0, &value), S_OK);
        EXPECT_EQ(value, regions[static_cast<size_t>(r)].second) << r;
    }
    BSTR column = nullptr;
    ASSERT_EQ(face->getColumnLabel(0, &column), S_OK);
    EXPECT_EQ(std::u16string(column), u"Sum of Amount");
    SysFreeString(column);
}

// Adds nothing to CSObject; its address is what identifies the chart in the locator and key
// checks.
class ChartObject : public CSObject {};

// Answers the questions a grid asks while its records are stored or loaded and while its labels
// are made. Tests steer it by setting its public fields before the call, so a field changed in a
// loop keeps its value until it is set again.
class RecordContext : public DSGridRecordContext {
public:
    bool locateObject(const CSObject& object, DSObjectLocator& locator) const override
    {
        if (&object != &chart)
            return false;
        // Two words identify the chart and 0xFFFF fills the unused places. findObject below must
        // agree with the first two words, or a stored grid would load without its report object.
        locator = {1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        return true;
    }
    const CSObject* findObject(const DSObjectLocator& locator) const override
    {
        return locator[0] == 1 && locator[1] == 2 ? &chart : nullptr;
    }
    uint16_t getDataSourceIndex(const DSDataSourceBase* source) const override
    {
        // 0xFFFF means that the source is unknown; the one source held here has index 0.
        return source == dataSource ? 0 : 0xFFFF;
    }
    int32_t getDataSourceCount() const override { return 1; }
    DSDataSourceBase* getDataSourceAt(int32_t) const override { return dataSource; }
    RDFieldDefinition* findField(const CString& name) const override
    {
        // A name that is not listed answers nullptr, so tests that load group values must fill the
        // list first.
        for (RDFieldDefinition* field : fields) {
            if (field->getFormulaName() == name)
                return field;
        }
        return nullptr;
    }
    bool refusesChartedField(const CSObject&, const RDFieldDefinition& field) const override
    {
        return &field == refused;
    }
    // Numbers as their plain value with a "#" before it.
    bool formatValue(DSFieldDataValue& value, CString& text) const override
    {
        const void* bytes = nullptr;
        // A non-zero status means failure, and a value may also succeed with a null pointer; both
        // leave the text alone.
        if (value.getValuePointer(bytes) || !bytes)
            return false;
        // Expects the bytes of a double in hundredths and cuts off any fraction: 1200 gives "#12".
        // The "#" lets a test tell a label made again from one that was stored.
        text = CString::FromUtf8("#" + std::to_string(static_cast<int>(totalstest::readDouble(bytes) / 100.0)));
        return true;
    }
    bool getInListGroupTexts(const CSObject&, std::vector<CString>& texts) const override
    {
        // The texts are handed over even when the answer is false; the returned flag alone says
        // whether the group is of the kind that can have in-lists.
        texts = groupTexts;
        return groupKind;
    }
    bool hasEightBitSavedData() const override { return eightBit; }

    ChartObject chart;
    std::vector<RDFieldDefinition*> fields;
    const RDFieldDefinition* refused = nullptr;
    std::vector<CString> groupTexts;
    bool groupKind = false;
    bool eightBit = false;
    // Must stay declared before dataSource, whose initialiser reads it; members are initialised in
    // the order of declaration.
    std::unique_ptr<DSDataSource> owned =
        std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    DSDataSourceBase* dataSource = owned.get();
};

// Grid records with a record 100 of the given counts and a record 108 of
// `cellBytes` zero bytes.
Bytes handMadeGrid(uint16_t rows, uint16_t columns, uint16_t values, uint32_t cellBytes)
{
    // Writes just the opening records, the sizes and the cells, leaving out the key and close
    // records, since loading is expected to stop at the cells. A non-zero status from the callback
    // reports a failed write.
    return reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) -> uint32_t {
        if (uint32_t status = archive.beginRecord(DSGridValueBase::ChartTag, 0x701, 4))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        if (uint32_t status = archive.beginRecord(DSGridValueBase::ChartEndTag, 0x701, 0))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        if (uint32_t status = archive.beginRecord(DSGridValueBase::SizeTag, 0x701, 1))
            return status;
        for (uint16_t word : {rows, columns, values}) {
            if (uint32_t status = archive.writeWord(word))
                return status;
        }
        if (uint32_t status = archive.endRecord())
            return status;
        if (uint32_t status = archive.beginRecord(DSGridValueBase::CellsTag, 0x701, 4))
            return status;
        for (uint32_t i = 0; i < cellBytes; ++i) {
            if (uint32_t status = archive.writeByte(0))
                return status;
        }
        return archive.endRecord();
    });
}

// The three counts come from the stream, so loadGrid has to weigh them against the length of the
// cells record before trusting them for storage.
TEST(ChartValueGridTest, CountsTheCellsRecordCannotHoldAllocateNothing)
{
    RecordContext context;
    struct Case {
        uint16_t rows;
        uint16_t columns;
        uint16_t values;
        uint32_t cellBytes;
        uint32_t status;
    };
    // 60000 cubed is 216 million million cells, far beyond 32 bits, so the product must not wrap
    // round to a small number. An empty cell takes one word, so 2 x 2 needs at least 8 bytes and 7
    // is one short. A row count of 0 is refused too, since a chart's first row holds its labels.
    const Case cases[] = {
        {60000, 60000, 60000, 8, Status::InvalidTlvRecord},
        {2000, 2000, 1, 64, Status::InvalidTlvRecord},
        {0, 1, 1, 8, Status::InvalidTlvRecord},
        {2, 2, 1, 7, Status::InvalidTlvRecord},
    };
    for (const Case& c : cases) {
        const Bytes bytes = handMadeGrid(c.rows, c.columns, c.values, c.cellBytes);
        auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, nullptr, bytes);
        std::unique_ptr<DSGridValueBase> grid;
        EXPECT_EQ(DSGridValueBase::loadGrid(*read, context, grid), c.status) << c.rows << "x" << c.columns;
        // A failed load leaves the caller's pointer null rather than handing over a half-filled
        // grid.
        EXPECT_EQ(grid, nullptr);
    }
}

// Stores and loads the same content for both kinds and checks what must survive: kind, labels,
// numbers, key map, key, report object and locale.
TEST(ChartValueGridTest, GridsOfEitherKindRoundTripThroughTheirRecords)
{
    RecordContext context;
    for (bool map : {false, true}) {
        std::unique_ptr<DSGridValueBase> grid;
        if (map)
            grid = std::make_unique<DSMapValueGrid>(&context.chart);
        else
            grid = std::make_unique<DSChartValueGrid>(&context.chart);
        grid->setRowLabel(0, u"East");
        grid->setColumnLabel(1, u"1999");
        grid->accumulate(1, 2, 0, 4.5);
        // Value 1 is left out on purpose of the index, so the count of 3 must come from the
        // highest value index and the gap must survive the trip.
        grid->accumulate(1, 2, 2, -1.0);
        grid->setKeyMapEntry(3, true, 1);
        grid->setKey(std::make_unique<DSGridKey>(77, 2, &context.chart, context.dataSource));
        const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) -> uint32_t {
                if (uint32_t status = grid->storeGrid(archive, context))
                    return status;
                // The sentinel follows the grid's records directly. Reading it back after the load
                // proves that loadGrid consumed exactly what storeGrid wrote, neither more nor
                // less.
                return reporttest::writeSentinel(archive);
            });
        auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, nullptr, bytes);
        std::unique_ptr<DSGridValueBase> loaded;
        ASSERT_EQ(DSGridValueBase::loadGrid(*read, context, loaded), Status::Ok);
        reporttest::expectSentinel(*read);
        EXPECT_EQ(loaded->isMap(), map);
        // Comparing addresses works because the locator written for the chart is resolved back to
        // the same object by findObject.
        EXPECT_EQ(loaded->getReportObject(), &context.chart);
        EXPECT_EQ(loaded->getRowLabel(0), CString(u"East"));
        EXPECT_EQ(loaded->getColumnLabel(1), CString(u"1999"));
        EXPECT_EQ(loaded->getNumberOfRows(), grid->getNumberOfRows());
        EXPECT_EQ(loaded->getValueCount(), 3);
        // A chart keeps its labels in the first row and column, so accumulate(1, 2) lands in cell
        // (2, 3). A map holds its labels apart and accumulate does not swap or shift, so the
        // number is in cell (1, 2). The 0 and 1 chosen for the map cancel the + 1 below.
        const int32_t row = map ? 0 : 1;
        const int32_t column = map ? 1 : 2;
        ASSERT_NE(loaded->getCellValue(row + 1, column + 1, 0), nullptr);
        EXPECT_EQ(loaded->getCellValue(row + 1, column + 1, 0)->getNumber(), 4.5);
        EXPECT_EQ(loaded->getCellValue(row + 1, column + 1, 2)->getNumber(), -1.0);
        EXPECT_EQ(loaded->getLabelIndex(3, true), 1u);
        ASSERT_NE(loaded->getKey(), nullptr);
        EXPECT_TRUE(loaded->getKey()->isEqualKey(*grid->getKey()));
        EXPECT_EQ(loaded->getLocale(), grid->getLocale());
    }
}

} // namespace

namespace {

// A chart grid of 2 x 2 grid cells whose record 100 stops after the two
// counts and whose record 108 stops after the cells.
Bytes shortGridRecords()
{
    return reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) -> uint32_t {
        // Writes one whole record made of words and stops at the first failing status, which the
        // caller passes on.
        const auto words = [&](uint16_t tag, std::initializer_list<uint16_t> values, uint16_t lengthSize) -> uint32_t {
            if (uint32_t status = archive.beginRecord(tag, 0x701, lengthSize))
                return status;
            for (uint16_t value : values) {
                if (uint32_t status = archive.writeWord(value))
                    return status;
            }
            return archive.endRecord();
        };
        if (uint32_t status = words(DSGridValueBase::ChartTag, {}, 4))
            return status;
        if (uint32_t status = words(DSGridValueBase::ChartEndTag, {}, 0))
            return status;
        // The third word, the value count, is missing, so the loader has to assume one value per
        // cell.
        if (uint32_t status = words(DSGridValueBase::SizeTag, {2, 2}, 1))
            return status;
        // One zero word for each of the four cells marks it as empty. Nothing follows, so the
        // locale must come from a default.
        if (uint32_t status = words(DSGridValueBase::CellsTag, {0, 0, 0, 0}, 4))
            return status;
        // The first six words are the chart's locator as RecordContext knows it; the closing 5 and
        // 1 are read back as group instance 5 and level 1.
        if (uint32_t status = words(DSGridValueBase::KeyTag, {1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 5, 1}, 4))
            return status;
        if (uint32_t status = words(DSGridValueBase::CloseTag, {}, 0))
            return status;
        return reporttest::writeSentinel(archive);
    });
}

// A size or cells record may end early, and what it lacks takes a default instead of failing the
// load. The sentinel check shows that the reader still ends at the right place.
TEST(ChartValueGridTest, ShortSizeAndCellRecordsLoadWithTheirDefaults)
{
    RecordContext context;
    auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, nullptr, shortGridRecords());
    std::unique_ptr<DSGridValueBase> grid;
    ASSERT_EQ(DSGridValueBase::loadGrid(*read, context, grid), Status::Ok);
    reporttest::expectSentinel(*read);
    EXPECT_EQ(grid->getValueCount(), 1);
    // The stored 2 x 2 includes the label row and label column, which leaves one row and one
    // column of values.
    EXPECT_EQ(grid->getNumberOfRows(), 1);
    EXPECT_EQ(grid->getNumberOfColumns(), 1);
    // A freshly made grid supplies the expected default, so the test does not depend on the locale
    // of the machine.
    EXPECT_EQ(grid->getLocale(), DSChartValueGrid(nullptr).getLocale());
    ASSERT_NE(grid->getKey(), nullptr);
    EXPECT_EQ(grid->getKey()->getGroupInstance(), 5u);
    EXPECT_EQ(grid->getKey()->getLevel(), 1);
    EXPECT_EQ(grid->getReportObject(), &context.chart);
}

} // namespace

namespace {

// Holds one reference to each value made for a test, so a value can still be inspected after a
// grid has dropped it or decided not to keep it.
class GroupValuesTest : public ::testing::Test {
protected:
    DSFieldDataValue* valueOf(RDFieldDefinition* field, const Bytes& bytes)
    {
        DSCachedDataValue* value = nullptr;
        EXPECT_EQ(DSCachedDataValue::make(field, bytes.data(), value), Status::Ok);
        m_values.push_back(value);
        // A new value starts with a count of 0; this reference belongs to the fixture and is given
        // back in TearDown.
        value->addRef();
        return value;
    }
    void TearDown() override
    {
        // Runs after the test body has destroyed its local grids and before m_report goes, so the
        // fields the values refer to still exist.
        for (DSFieldDataValue* value : m_values)
            value->release();
    }

    // Must come before the field pointers, whose initialisers call it.
    reporttest::TestReport m_report;
    RDFieldDefinition* m_amount = m_report.addDatabaseField(u"Orders", u"Amount", DSValueType::Number);
    RDFieldDefinition* m_region = m_report.addDatabaseField(u"Orders", u"Region", DSValueType::String);
    RecordContext m_context;
    std::vector<DSFieldDataValue*> m_values;
};

// Row values are looked up by content and shared, while a column value is appended and answered
// with the column count before it.
TEST_F(GroupValuesTest, RowValuesAreFoundAgainAndColumnValuesAppended)
{
    DSChartValueGrid grid(&m_context.chart);
    int32_t index = -1;
    grid.setColumnLabel(0, u"a");
    // The label at column 0 already makes one column, so the answer is 1 although this is the
    // first column value, held at place 0 of its own list.
    ASSERT_TRUE(grid.addColumnValue(valueOf(m_amount, totalstest::numberBytes(100)), index));
    EXPECT_EQ(index, 1) << "the column count before";
    ASSERT_TRUE(grid.addRowValue(valueOf(m_amount, totalstest::numberBytes(500)), index));
    EXPECT_EQ(index, 0);
    grid.setRowLabel(0, u"x");
    ASSERT_TRUE(grid.addRowValue(valueOf(m_amount, totalstest::numberBytes(700)), index));
    EXPECT_EQ(index, 1);
    // This is a new object with the same content as the 500 held at place 0, so it is matched by
    // value and not by address.
    ASSERT_TRUE(grid.addRowValue(valueOf(m_amount, totalstest::numberBytes(500)), index));
    EXPECT_EQ(index, 0) << "an equal value answers the one held";
    EXPECT_EQ(grid.getRowValues().getSize(), 2);
    EXPECT_EQ(grid.getColumnGroupValue(0), m_values[0]);
    EXPECT_EQ(grid.getColumnGroupValue(5), nullptr);
    // Index 3 is the second 500. Its single reference is the fixture's own, so the grid took none.
    EXPECT_EQ(m_values[3]->getUseCount(), 1) << "the equal value is not kept";

    DSMapValueGrid map(&m_context.chart);
    map.setColumnLabel(0, u"Ohio");
    map.setColumnLabel(1, u"Utah");
    ASSERT_TRUE(map.addColumnValue(valueOf(m_amount, totalstest::numberBytes(100)), index));
    EXPECT_EQ(index, 2) << "a map answers its column count";
    ASSERT_TRUE(map.addRowValue(valueOf(m_amount, totalstest::numberBytes(300)), index));
    EXPECT_EQ(index, 0) << "and its row count";
}

// A heading reports two things: whether a value is there, and its number if it can be charted. A
// string is present but VT_EMPTY, while a null value is not present at all.
TEST_F(GroupValuesTest, ColumnHeadingsAnswerTheColumnsValuesAsTheChartsNumbers)
{
    RDFieldDefinition* day = m_report.addDatabaseField(u"Orders", u"Day", DSValueType::Date);
    RDFieldDefinition* count = m_report.addDatabaseField(u"Orders", u"Lines", DSValueType::Int32);
    DSChartValueGrid grid(&m_context.chart);
    struct Case {
        DSFieldDataValue* value;
        int16_t present;
        VARTYPE type;
        double number;
    };
    const Case cases[] = {
        {valueOf(day, chartBytes<int32_t>(DateToDayNumber(2000, 1, 1))), 1, VT_DATE, 36526.0},
        {valueOf(day, chartBytes<int32_t>(DateToDayNumber(1900, 3, 1))), 1, VT_DATE, 61.0},
        {valueOf(m_amount, totalstest::numberBytes(250)), 1, VT_R8, 2.5},
        {valueOf(count, chartBytes<int32_t>(-7)), 1, VT_R8, -7.0},
        {valueOf(m_region, totalstest::textBytes(u"West")), 1, VT_EMPTY, 0.0},
        {nullptr, 0, VT_EMPTY, 0.0},
    };
    for (const Case& c : cases) {
        int32_t index = -1;
        // A null value is accepted and takes up a column, which keeps the later columns in step
        // with their values.
        ASSERT_TRUE(grid.addColumnValue(c.value, index));
    }
    IChartColumnHeadings* headings = nullptr;
    ASSERT_EQ(grid.QueryInterface(IID_IChartColumnHeadings, reinterpret_cast<void**>(&headings)), S_OK);
    ASSERT_NE(headings, nullptr);
    // Runs one column past the end on purpose: that column answers S_OK with nothing present, just
    // as a null value does.
    for (int32_t column = 0; column < static_cast<int32_t>(std::size(cases)) + 1; ++column) {
        const bool past = column == static_cast<int32_t>(std::size(cases));
        // cases is indexed only when the column lies inside it, since the conditional evaluates
        // one arm.
        const Case expected = past ? Case{nullptr, 0, VT_EMPTY, 0.0} : cases[column];
        // Starts at -1, which is neither expected answer, so a call that writes nothing is
        // noticed.
        int16_t present = -1;
        VARIANT value;
        ASSERT_EQ(headings->getColumnHeading(column, &present, &value), S_OK);
        EXPECT_EQ(present, expected.present) << column;
        EXPECT_EQ(value.vt, expected.type) << column;
        if (value.vt == VT_DATE) {
            EXPECT_EQ(value.date, expected.number) << column;
        }
        if (value.vt == VT_R8) {
            EXPECT_EQ(value.dblVal, expected.number) << column;
        }
        VariantClear(&value);
    }
    EXPECT_EQ(headings->getColumnHeading(0, nullptr, nullptr), E_POINTER);
    headings->Release();
}

// Marking a grid asks for its labels to be made from the group values, but a refused field or a
// string value keeps the stored label.
TEST_F(GroupValuesTest, LabelsAreMadeAgainFromChartableValuesWhenMarked)
{
    struct Case {
        bool marked;
        bool refuse;
        bool strings;
        bool prepared;
        const char16_t* row;
    };
    // 1200 hundredths format as "#12". In the last two cases prepareLabels still answers true, so
    // its result says that a refresh was handled, not that a label changed; areLabelsMade tells
    // the latter.
    const Case cases[] = {
        {true, false, false, true, u"#12"},
        {false, false, false, false, u"stored"},
        {true, true, false, true, u"stored"},
        {true, false, true, true, u"stored"},
    };
    for (const Case& c : cases) {
        DSChartValueGrid grid(&m_context.chart);
        grid.setRowLabel(0, u"stored");
        int32_t index = 0;
        const Bytes bytes = c.strings ? totalstest::textBytes(u"East") : totalstest::numberBytes(1200);
        ASSERT_TRUE(grid.addRowValue(valueOf(c.strings ? m_region : m_amount, bytes), index));
        // The context outlives each pass, so the refused field has to be cleared again for the
        // cases that do not use it.
        m_context.refused = c.refuse ? m_amount : nullptr;
        if (c.marked)
            grid.markForRefresh();
        EXPECT_EQ(grid.prepareLabels(m_context), c.prepared);
        EXPECT_EQ(grid.getRowLabel(0), CString(c.row));
        EXPECT_EQ(grid.areLabelsMade(), CString(c.row) != CString(u"stored"));
        // The mark is used up by prepareLabels, so a second call would not make the labels again.
        EXPECT_FALSE(grid.needsRefresh());
    }
}

// Number values travel with the cells so that labels can be made again after loading. String
// values are not written, and their labels stay as plain text.
TEST_F(GroupValuesTest, ChartableValuesAreStoredWithTheCellsAndStringsAreNot)
{
    // Both fields can be found by name, so a string value missing after the load was left out by
    // the store and not lost in the lookup.
    m_context.fields = {m_amount, m_region};
    for (bool strings : {false, true}) {
        DSChartValueGrid grid(&m_context.chart);
        grid.setKey(std::make_unique<DSGridKey>(1, 1, &m_context.chart, m_context.dataSource));
        grid.setRowLabel(0, u"East");
        int32_t index = 0;
        ASSERT_TRUE(grid.addRowValue(valueOf(strings ? m_region : m_amount,
            strings ? totalstest::textBytes(u"East") : totalstest::numberBytes(4200)), index));
        // No column label is set, so the "#1998" found at the end can only have come from this
        // value, 199800 hundredths.
        ASSERT_TRUE(grid.addColumnValue(valueOf(m_amount, totalstest::numberBytes(1998 * 100)), index));
        const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& archive) { return grid.storeGrid(archive, m_context); });
        auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
        std::unique_ptr<DSGridValueBase> loaded;
        ASSERT_EQ(DSGridValueBase::loadGrid(*read, m_context, loaded), Status::Ok);
        EXPECT_FALSE(loaded->needsRefresh()) << "saved in this locale";
        ASSERT_EQ(loaded->getColumnValues().getSize(), 1);
        const void* year = nullptr;
        ASSERT_EQ(loaded->getColumnValues().getAt(0)->getValuePointer(year), Status::Ok);
        EXPECT_EQ(totalstest::readDouble(year), 1998 * 100.0);
        EXPECT_EQ(loaded->getRowValues().getSize(), strings ? 0 : 1);
        // Loading in the locale of the save does not ask for new labels, so the refresh has to be
        // requested by hand.
        loaded->markForRefresh();
        ASSERT_TRUE(loaded->prepareLabels(m_context));
        EXPECT_EQ(loaded->getColumnLabel(0), CString(u"#1998"));
        EXPECT_EQ(loaded->getRowLabel(0), CString(strings ? u"East" : u"#42")) << "string labels stay as stored";
    }
}

// Every text must name a field in braces followed by "in"; extra spaces between them do not
// matter. One text of another form makes the whole answer false, an empty list answers true, and a
// group of the wrong kind answers false whatever its texts say.
TEST_F(GroupValuesTest, MapsOfInListGroupsAreRecognised)
{
    struct Case {
        bool groupKind;
        std::vector<CString> texts;
        bool inLists;
    };
    const Case cases[] = {
        {true, {u"{Region} in [\"East\"]", u"{Region}   in [\"West\"]"}, true},
        {true, {u"{Region} in [\"East\"]", u"{Region} is East"}, false},
        {true, {}, true},
        {true, {u"no brace in it"}, false},
        {false, {u"{Region} in [\"East\"]"}, false},
    };
    // One map and one chart serve all cases, because the answer is worked out from the context on
    // each call.
    DSMapValueGrid map(&m_context.chart);
    DSChartValueGrid chart(&m_context.chart);
    for (const Case& c : cases) {
        m_context.groupKind = c.groupKind;
        m_context.groupTexts = c.texts;
        EXPECT_EQ(map.usesInListGroups(m_context), c.inLists);
        EXPECT_FALSE(chart.usesInListGroups(m_context));
    }
}

} // namespace

namespace {

// A 2 x 2 grid of the older 8-bit saved data: two labels and 12.5, each
// value's length counting bytes.
Bytes eightBitGridRecords()
{
    return reporttest::writeRecords(reporttest::ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) -> uint32_t {
        const auto begin = [&](uint16_t tag, uint16_t lengthSize) { return archive.beginRecord(tag, 0x701, lengthSize); };
        // Writes one filled cell: the word 1, where an empty cell has 0, then the packed type, the
        // length in bytes and the bytes themselves.
        const auto value = [&](uint32_t type, const Bytes& bytes) -> uint32_t {
            if (uint32_t status = archive.writeWord(1))
                return status;
            if (uint32_t status = archive.writePackedWord(type))
                return status;
            if (uint32_t status = archive.writeWord(static_cast<uint16_t>(bytes.size())))
                return status;
            for (uint8_t byte : bytes) {
                if (uint32_t status = archive.writeByte(byte))
                    return status;
            }
            return 0;
        };
        uint32_t status = begin(DSGridValueBase::ChartTag, 4);
        // Each step runs only while status is still 0, so the first failure skips the remaining
        // writes and is what the callback returns.
        status = status ? status : archive.endRecord();
        status = status ? status : begin(DSGridValueBase::ChartEndTag, 0);
        status = status ? status : archive.endRecord();
        status = status ? status : begin(DSGridValueBase::SizeTag, 1);
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.endRecord();
        status = status ? status : begin(DSGridValueBase::CellsTag, 4);
        // The cells follow row by row: the empty corner, the column label 1998, the row label
        // East, and then the value.
        status = status ? status : archive.writeWord(0);
        status = status ? status : value(11, Bytes{'1', '9', '9', '8'});
        status = status ? status : value(11, Bytes{'E', 'a', 's', 't'});
        // A stored cell holds the number as charted, so 12.5 is written as it is, not in the
        // hundredths that addFieldValue expects of type 6.
        status = status ? status : value(6, chartBytes<double>(12.5));
        status = status ? status : archive.endRecord();
        status = status ? status : begin(DSGridValueBase::KeyTag, 4);
        for (uint16_t word : {1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 5, 1})
            status = status ? status : archive.writeWord(word);
        status = status ? status : archive.endRecord();
        status = status ? status : begin(DSGridValueBase::CloseTag, 0);
        return status ? status : archive.endRecord();
    });
}

TEST(ChartValueGridTest, ValuesOfTheOlderEightBitFormCountBytes)
{
    RecordContext context;
    // Has to be set before loadGrid, as nothing in the hand-written records themselves differs by
    // a version mark; the context tells the loader how to count.
    context.eightBit = true;
    auto read = reporttest::readerOf(reporttest::ArchiveKind::plain, nullptr, eightBitGridRecords());
    std::unique_ptr<DSGridValueBase> grid;
    ASSERT_EQ(DSGridValueBase::loadGrid(*read, context, grid), Status::Ok);
    EXPECT_EQ(grid->getLabelText(0, 0, false), CString(u"1998: East : 12.5"));
    // Cell (1, 1) is the first value cell, after the label row and column. The halving applies to
    // numbers as well as texts: the double's 8 bytes are held as a length of 4.
    EXPECT_EQ(grid->getCellValue(1, 1, 0)->getLength(), 4) << "the byte length halved";
}

} // namespace
