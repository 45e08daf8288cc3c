// Computed cross-tab and OLAP grids kept in their grid store: stored under
// instance keys, saved into "CrossTabGridStream" and read back lazily, the
// stream header and every count checked, record 107 of the grid manager.
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/crosstab/DSValueGridManager.h"

#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "tests/totals/TotalsTestSupport.h"
#include "tests/totals/instances/SavedDataFileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Fields named by their place in a list; grid number 7 is the cross-tab.
class TestStreamContext : public DSGridStreamContext {
public:
    // Gives the pair that stands for a field in a grid record: kind 3 and the place in `fields`.
    // For an unknown field it returns false and leaves both outputs untouched.
    bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const override
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field) {
                kind = 3;
                index = uint16_t(i);
                return true;
            }
        return false;
    }
    // The inverse of referenceOf; another kind or an index past the list gives null instead of
    // reading out of range.
    RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const override
    {
        return kind == 3 && index < fields.size() ? fields[index] : nullptr;
    }
    const DSGridObjectView* gridObjectOf(uint16_t) const override { return nullptr; }
    // A context without `infos` knows no summaries even for grid 7, which is how later tests make
    // a stored grid unreadable.
    DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const override { return gridNumber == 7 ? infos : nullptr; }

    // The order is part of the stored form: hand-made records below name country as 0 and year as
    // 1.
    std::vector<RDFieldDefinition*> fields;
    // Borrowed, not owned; the fixture points it at the list held by its totaller description.
    DSSummaryInfoList* infos = nullptr;
};

// Describes one cross-tab, countries down and years across with a sum and a count, and gives the
// tests two helpers: makeGrid computes a grid from sales and describe turns it into text, so grids
// can be compared before and after storing.
class CrossTabGridStreamTest : public instancetest::SavedDataFileTest {
protected:
    void SetUp() override
    {
        SavedDataFileTest::SetUp();
        m_country = m_report.addDatabaseField(u"Orders", u"Country", RDFieldDefinition::StringType);
        m_year = m_report.addDatabaseField(u"Orders", u"Year", DSValueType::Int32);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_sum = makeSummary(m_report, m_amount, DSSummaryOperation::Sum);
        m_count = makeSummary(m_report, m_amount, DSSummaryOperation::Count);
        RDGroupOptions byCountry(m_country, 0, 0);
        RDGroupOptions byYear(m_year, 0, 0);
        DSCrossTabTotallerInfo::Description description;
        description.object = &m_object;
        description.summaries = {m_sum.get(), m_count.get()};
        description.rows = {&byCountry};
        description.columns = {&byYear};
        ASSERT_EQ(DSCrossTabTotallerInfo::create(nullptr, description, m_info), Status::Ok);
        // Country gets index 0 and year index 1, the references that the hand-made records use.
        m_context.fields = {m_country, m_year};
        // Reading a stored cell needs the same summaries, in the same order, as the grid was
        // computed with.
        m_context.infos = m_info->getGrandTotalInfo()->getSummaryInfos();
    }

    // A grid of the sales given as (country, year, amount).
    DSCrossTabGrid* makeGrid(const std::vector<std::tuple<std::u16string, int32_t, double>>& sales)
    {
        // Runs the totaller in its required order: initialize, accumulate each record, build, then
        // take the grid out. The totaller ends with this call, and the caller has to release the
        // grid.
        DSCrossTabTotaller totaller(*m_info);
        EXPECT_EQ(totaller.initialize(nullptr), Status::Ok);
        for (const auto& [country, year, amount] : sales) {
            TestRecord record;
            record.set(m_country, textBytes(country));
            record.set(m_year, int32Bytes(year));
            // Amounts are stored times 100; describe divides by 100 again.
            record.set(m_amount, numberBytes(amount * 100.0));
            EXPECT_EQ(totaller.accumulateRecord(record), Status::Ok);
        }
        EXPECT_EQ(totaller.buildGrid(nullptr), Status::Ok);
        return totaller.takeGrid(true);
    }

    // Headings and sums, row by row ("-" for no cell).
    std::string describe(DSValueGrid& grid) const
    {
        // The first line holds the column headings, then comes one line per row. A heading without
        // a value prints as T, the total.
        std::string text;
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            DSDataValue* value = grid.getColumns().columnAt(c)->getValue(1);
            const void* bytes = nullptr;
            text += value && value->getValuePointer(bytes) == Status::Ok && bytes ? std::to_string(readU32(bytes)) : "T";
            text += " ";
        }
        text += "\n";
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            DSGridRow* row = grid.getRows().rowAt(r);
            DSDataValue* value = row->getValue(1);
            const void* bytes = nullptr;
            text += value && value->getValuePointer(bytes) == Status::Ok && bytes
                        ? CString(static_cast<const char16_t*>(bytes)).ToUtf8()
                        : "T";
            for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
                DSGridCell* cell = row->findCell(c);
                // Another column's cell counts as none, so a crossing without sales prints "-" and
                // not its neighbour's numbers.
                if (!cell || cell->getColumnIndex() != c) {
                    text += " -";
                    continue;
                }
                const void* sum = nullptr;
                const void* count = nullptr;
                EXPECT_EQ(cell->getValue(m_sum.get(), sum), Status::Ok);
                EXPECT_EQ(cell->getValue(m_count.get(), count), Status::Ok);
                // Prints sum and count as "17/2". The conversion to int drops fractions, so the
                // tests use whole amounts.
                text += " " + (sum ? std::to_string(int(readDouble(sum) / 100.0)) : std::string("null")) + "/" +
                        (count ? std::to_string(readU32(count)) : std::string("null"));
            }
            text += "\n";
        }
        return text;
    }

    RDReportObject m_object;
    RDDatabaseFieldDefinition* m_country = nullptr;
    RDDatabaseFieldDefinition* m_year = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    std::unique_ptr<RDSummaryFieldDefinition> m_sum;
    std::unique_ptr<RDSummaryFieldDefinition> m_count;
    // Declared after the summary fields it was built from, so it is destroyed before them.
    std::unique_ptr<DSCrossTabTotallerInfo> m_info;
    TestStreamContext m_context;
};

// Takes two grids through store, save, load and a second save, watching which of them have been
// read at each step.
TEST_F(CrossTabGridStreamTest, GridsAreSavedAndReadBackOnlyWhenAskedFor)
{
    DSSpilledSecondPassCrossTabManager store(m_context);
    DSCrossTabGrid* first = makeGrid({{u"France", 2021, 10}, {u"Austria", 2022, 5}, {u"France", 2022, 7}});
    DSCrossTabGrid* second = makeGrid({{u"Spain", 2020, 3}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::string expected = describe(*first);
    // Rows come out sorted, Austria before France. Austria has no sale in 2021 and shows "-". The
    // totals add up: 2022 has 7 + 5 = 12 from two records, and all three sales make 22.
    EXPECT_EQ(expected, "2021 2022 T \nAustria - 5/1 5/1\nFrance 10/1 7/1 17/2\nT 10/1 12/2 22/3\n");
    const CString firstKey = MakeInstanceKeyText({u"East"}, {1});
    const CString secondKey = MakeInstanceKeyText({u"West"}, {1});
    ASSERT_EQ(store.storeInstanceGrid(7, firstKey, first), Status::Ok);
    ASSERT_EQ(store.storeInstanceGrid(7, secondKey, second), Status::Ok);
    // The store holds its own reference, so the grids survive until they are saved.
    first->release();
    second->release();

    CSMemFile saved;
    ASSERT_EQ(store.saveGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    DSSpilledSecondPassCrossTabManager loaded(m_context);
    ASSERT_EQ(loaded.loadGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    EXPECT_EQ(loaded.getGridCount(), 2u);
    EXPECT_EQ(loaded.getFormatWord(), DSSpilledValueGridManager::CurrentFormat);
    // Loading takes in the key table but makes no grid; the first request for a key does that.
    EXPECT_FALSE(loaded.isLoaded(7, firstKey));
    DSValueGrid* read = nullptr;
    ASSERT_EQ(loaded.getInstanceGrid(7, firstKey, read), Status::Ok);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(*read), expected);
    EXPECT_TRUE(loaded.isLoaded(7, firstKey));
    // Reading one entry leaves the other unread.
    EXPECT_FALSE(loaded.isLoaded(7, secondKey));
    // A cached grid is the same grid the second time.
    DSValueGrid* again = nullptr;
    ASSERT_EQ(loaded.getInstanceGrid(7, firstKey, again), Status::Ok);
    EXPECT_EQ(again, read);
    // Another grid number or key has none.
    ASSERT_EQ(loaded.getInstanceGrid(8, firstKey, again), Status::Ok);
    EXPECT_EQ(again, nullptr);

    // Saved again, the unread grid comes from the stream it was loaded
    // from.
    CSMemFile resaved;
    // The second grid was never read, so `saved` has to stay alive as long as `loaded` may need
    // it.
    ASSERT_EQ(loaded.saveGrids(resaved, 0, DSSpilledImageCipher{}), Status::Ok);
    DSSpilledSecondPassCrossTabManager reloaded(m_context);
    ASSERT_EQ(reloaded.loadGrids(resaved, 0, DSSpilledImageCipher{}), Status::Ok);
    ASSERT_EQ(reloaded.getInstanceGrid(7, secondKey, read), Status::Ok);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(*read), "2020 T \nSpain 3/1 3/1\nT 3/1 3/1\n");

    // Removes the entries of object 7 under both keys, whether they were read or not.
    reloaded.removeObjectGrids(7);
    EXPECT_EQ(reloaded.getGridCount(), 0u);
}

TEST_F(CrossTabGridStreamTest, StoringUnderAPresentKeyReplacesTheEntry)
{
    DSSpilledSecondPassCrossTabManager store(m_context);
    DSCrossTabGrid* first = makeGrid({{u"France", 2021, 10}});
    DSCrossTabGrid* second = makeGrid({{u"Spain", 2021, 4}});
    const CString key = MakeInstanceKeyText({}, {});
    // Without values and numbers the key is a lone semicolon, not an empty text.
    EXPECT_EQ(key, CString(u";"));
    ASSERT_EQ(store.storeInstanceGrid(7, key, first), Status::Ok);
    ASSERT_EQ(store.storeInstanceGrid(7, key, second), Status::Ok);
    EXPECT_EQ(store.getGridCount(), 1u);
    DSValueGrid* grid = nullptr;
    ASSERT_EQ(store.getInstanceGrid(7, key, grid), Status::Ok);
    // The very object that was stored comes back, without a trip through the stream.
    EXPECT_EQ(grid, second);
    // Replacing the entry gave up the store's reference to the first grid; only the test's own is
    // left.
    EXPECT_EQ(first->getUseCount(), 1u);
    first->release();
    second->release();
}

// A key lists the values, then the numbers, each ended by a semicolon. A backslash goes before
// each semicolon or backslash inside a value, so a separator can be told from text.
TEST_F(CrossTabGridStreamTest, KeyTextsOfDifferentValuesNeverMeet)
{
    struct Case {
        std::vector<CString> values;
        std::vector<uint32_t> numbers;
        std::u16string key;
    };
    // For the value a\; both special characters are escaped, giving a\\\; and then the closing
    // semicolon.
    const Case cases[] = {
        {{u"East"}, {2, 10}, u"East;2;10;"},
        {{u"a;b"}, {}, u"a\\;b;"},
        {{u"a", u"b"}, {}, u"a;b;"},
        {{u"a\\"}, {}, u"a\\\\;"},
        {{u"a\\;"}, {}, u"a\\\\\\;;"},
        {{}, {3}, u"3;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeInstanceKeyText(c.values, c.numbers), CString(std::u16string_view(c.key)));
    // Without the escape both sides would read a;b; and two different instances would share one
    // grid.
    EXPECT_NE(MakeInstanceKeyText({u"a;b"}, {}), MakeInstanceKeyText({u"a", u"b"}, {}));
    EXPECT_NE(MakeInstanceKeyText({u"a\\", u"b"}, {}), MakeInstanceKeyText({u"a\\;b"}, {}));
}

// Works on the unpacked image of a valid stream, changes a single byte or shortens the grid
// record, and expects a failing status with no grid left behind.
TEST_F(CrossTabGridStreamTest, DamagedStreamsAreRefusedWithoutGrids)
{
    DSSpilledSecondPassCrossTabManager store(m_context);
    DSCrossTabGrid* grid = makeGrid({{u"France", 2021, 10}, {u"Austria", 2022, 5}});
    ASSERT_EQ(store.storeInstanceGrid(7, u"k;", grid), Status::Ok);
    grid->release();
    CSMemFile saved;
    ASSERT_EQ(store.saveGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    // The plain image, to damage.
    DSSpilledSecondPassCrossTabManager plain(m_context);
    // Shows that the undamaged stream loads, so the later refusals come from the damage alone.
    ASSERT_EQ(plain.loadGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    std::vector<uint8_t> image;
    {
        CSMemFile inflated;
        uint32_t base = 0;
        uint32_t length = 0;
        // Expanding yields the place and length of the image inside `inflated`, hence the seek to
        // `base` before reading.
        ASSERT_EQ(DSSpilledImageStore::expand(saved, 0, saved.getLength(), inflated, DSSpilledImageCipher{}, 1u << 20,
                      base, length),
            Status::Ok);
        image.resize(length);
        uint32_t position = 0;
        uint32_t read = 0;
        ASSERT_EQ(inflated.seek(static_cast<int32_t>(base), 0, position), Status::Ok);
        ASSERT_EQ(inflated.read(image.data(), length, read), Status::Ok);
    }
    // The header takes 28 bytes: a word at 0, its size at 2, the grid count at 4, a word at 8, the
    // table's position at 10 and length at 14, the grid data's position at 18 and length at 22,
    // and the format word at 26. All are least significant byte first.
    ASSERT_GE(image.size(), 28u);
    EXPECT_EQ(image[0] | image[1] << 8, 0x0600);
    EXPECT_EQ(image[2], 28);
    EXPECT_EQ(image[26] | image[27] << 8, 0x0B00);

    struct Case {
        const char* what;
        size_t at;
        uint8_t byte;
        uint32_t status;
    };
    // Each case changes one byte. Offset 5 is the second byte of the count, turning 1 into 4097;
    // offset 13 is the top byte of the table position; offset 18 turns the grid data position 28
    // into 2, which lies inside the header.
    const Case cases[] = {
        {"the first header word", 1, 0x07, DSSpilledValueGridManager::HeaderRefused},
        {"the fourth header word", 9, 0x05, DSSpilledValueGridManager::HeaderRefused},
        {"a grid count beyond the table", 5, 0x10, DSSpilledValueGridManager::KeyTableReadFailed},
        {"a table past the end", 13, 0x40, DSSpilledValueGridManager::HeaderReadFailed},
        {"grid data before the header", 18, 0x02, DSSpilledValueGridManager::HeaderReadFailed},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = image;
        damaged[c.at] = c.byte;
        DSSpilledSecondPassCrossTabManager loaded(m_context);
        EXPECT_EQ(loaded.loadImage(damaged, 0), c.status) << c.what;
        EXPECT_EQ(loaded.getGridCount(), 0u) << c.what;
    }
    // A row count the record cannot hold is refused before any row is made;
    // so is every cut of the record.
    std::vector<uint8_t> rows = image;
    const uint32_t gridData = rows[18] | rows[19] << 8;
    // The record starts with the words for grid number, rows and columns, so offset 3 is the high
    // byte of the row count: 3 becomes 0x7F03, or 32515.
    rows[gridData + 3] = 0x7F;
    DSSpilledSecondPassCrossTabManager loaded(m_context);
    // Loading still succeeds because the record is not read until its grid is asked for.
    ASSERT_EQ(loaded.loadImage(rows, 0), Status::Ok);
    DSValueGrid* read = nullptr;
    EXPECT_EQ(loaded.getInstanceGrid(7, u"k;", read), DSSpilledValueGridManager::FindGridFailed);
    EXPECT_EQ(read, nullptr);
    EXPECT_FALSE(loaded.isLoaded(7, u"k;"));
    const uint32_t table = image[10] | image[11] << 8;
    // Tries each shorter length of the record, from nothing to one byte less than the whole.
    for (uint32_t end = gridData; end < table; ++end) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + end);
        cut.insert(cut.end(), image.begin() + table, image.end());
        // The table follows the cut grid data.
        const uint32_t moved = end;
        // The header must agree with the shortened image. With the table position and data length
        // corrected, the missing end of the record is the only damage left.
        for (int i = 0; i < 4; ++i)
            cut[10 + size_t(i)] = uint8_t(moved >> (8 * i));
        const uint32_t length = end - gridData;
        for (int i = 0; i < 4; ++i)
            cut[22 + size_t(i)] = uint8_t(length >> (8 * i));
        DSSpilledSecondPassCrossTabManager short_(m_context);
        // A cut that is already refused at loading has met the expectation.
        if (short_.loadImage(cut, 0) != Status::Ok)
            continue;
        DSValueGrid* partial = nullptr;
        EXPECT_NE(short_.getInstanceGrid(7, u"k;", partial), Status::Ok) << end;
    }
}

// Checks the written bytes of one column first, then a full round through the stream for texts,
// the hidden flag and a cell's number.
TEST_F(CrossTabGridStreamTest, OlapGridsKeepTheirNumbersAndTexts)
{
    DSSpilledOLAPGridManager store(m_context);
    auto* grid = new DSOLAPGrid(nullptr, nullptr);
    ASSERT_EQ(grid->setSize(2, 1), Status::Ok);
    const std::u16string forty(40, u'x');
    const CString text{std::u16string_view(forty)};
    ASSERT_EQ(grid->setColumnAt(0, nullptr, nullptr, nullptr, 0, false, text, text, text), Status::Ok);
    ASSERT_EQ(grid->setRowAt(1, nullptr, nullptr, nullptr, 0, false, u"Q1", u"", u""), Status::Ok);
    // The second row is marked hidden, which has to survive the round trip.
    ASSERT_EQ(grid->setRowAt(0, nullptr, nullptr, nullptr, 1, true, u"All", u"", u""), Status::Ok);
    auto* cell = new DSOLAPGridCell(grid->getRows().rowAt(0), 0);
    cell->setNumber(12.5);
    ASSERT_EQ(grid->getRows().rowAt(0)->setCell(0, cell), Status::Ok);
    std::vector<uint8_t> record;
    ASSERT_EQ(store.writeGrid(*grid, 3, record), Status::Ok);
    // Three texts of 40 characters take 3 x (2 + 82) bytes in the column.
    const size_t column = 2 + 2 + 2 + 2 + 3 * (2 + 82);
    // Six bytes of grid number, rows and columns come first, so this is byte 12, the low byte of
    // the flags; the first text's length follows at byte 14.
    EXPECT_EQ(record[6 + column - 3 * 84 - 2], 0);
    EXPECT_EQ(record[6 + column - 3 * 84] | record[6 + column - 3 * 84 + 1] << 8, 82);
    ASSERT_EQ(store.storeInstanceGrid(3, u"[Q1];", grid), Status::Ok);
    grid->release();
    CSMemFile saved;
    ASSERT_EQ(store.saveGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    DSSpilledOLAPGridManager loaded(m_context);
    ASSERT_EQ(loaded.loadGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
    DSValueGrid* read = nullptr;
    ASSERT_EQ(loaded.getInstanceGrid(3, u"[Q1];", read), Status::Ok);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getColumns().columnAt(0)->getText(3), text);
    EXPECT_EQ(read->getRows().rowAt(0)->getText(1), CString(u"Q1"));
    EXPECT_TRUE(read->getRows().rowAt(1)->isHidden());
    // The store returns the base type; the cast shows that cells of the OLAP kind were made on
    // reading.
    auto* readCell = dynamic_cast<DSOLAPGridCell*>(read->getRows().rowAt(0)->findCell(0));
    ASSERT_NE(readCell, nullptr);
    // 12.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(readCell->getNumber(), 12.5);
}

// Follows a grid from its maker through the manager's record and stream into a second manager. The
// counter `made` tells whether a request was answered from the store or computed anew.
TEST_F(CrossTabGridStreamTest, TheManagerStoresRecord107AndItsStream)
{
    DSCrossTabGridManager manager(*m_report.document, m_context);
    int made = 0;
    auto make = [&](DSCrossTabGrid*& grid) -> uint32_t {
        ++made;
        grid = makeGrid({{u"France", 2021, 10}});
        return Status::Ok;
    };
    DSCrossTabGrid* grid = nullptr;
    ASSERT_EQ(manager.getCrossTabGrid(7, u"e;", make, grid), Status::Ok);
    ASSERT_NE(grid, nullptr);
    DSCrossTabGrid* again = nullptr;
    ASSERT_EQ(manager.getCrossTabGrid(7, u"e;", make, again), Status::Ok);
    EXPECT_EQ(again, grid);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(manager.isChanged());
    // The stream takes its number from this counter, which is why 40 is expected below.
    m_report.document->setObjectCounter(40);
    const Bytes records = contents([&](CSRecordArchive& archive) {
        if (uint32_t status = manager.store(archive))
            return status;
        // A mark written right after the record; finding it on reading proves that load consumed
        // exactly what store wrote.
        return writeSentinel(archive);
    });
    // Storing clears the changed state.
    EXPECT_FALSE(manager.isChanged());
    EXPECT_EQ(manager.getStreamNumber(), 40u);
    EXPECT_GT(manager.getStreamLength(), 0u);
    // The list of streams is optional, so the name is compared only where one is available.
    if (const std::optional<std::string> listed = listedStreams()) {
        EXPECT_EQ(*listed, "CrossTabGridStream 40l\n");
    }

    DSCrossTabGridManager reloaded(*m_report.document, m_context);
    auto read = reader(records);
    ASSERT_EQ(reloaded.load(*read), Status::Ok);
    expectSentinel(*read);
    ASSERT_NE(reloaded.getGridStore(false), nullptr);
    EXPECT_EQ(reloaded.getGridStore(false)->getGridCount(), 1u);
    DSCrossTabGrid* loaded = nullptr;
    ASSERT_EQ(reloaded.getCrossTabGrid(7, u"e;", make, loaded), Status::Ok);
    ASSERT_NE(loaded, nullptr);
    // The count is still 1: the grid came from the stream and the maker was not called.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(describe(*loaded), describe(*grid));
    // Changed data makes the grid again on the next request.
    reloaded.dataSourceChanged();
    EXPECT_TRUE(reloaded.isChanged());
    ASSERT_EQ(reloaded.getCrossTabGrid(7, u"e;", make, loaded), Status::Ok);
    // The stored grid no longer counts after the change, although its key is the same.
    EXPECT_EQ(made, 2);

    // Without a store the record says format 0 and loads nothing.
    DSCrossTabGridManager empty(*m_report.document, m_context);
    const Bytes none = contents([&](CSRecordArchive& archive) {
        if (uint32_t status = empty.store(archive))
            return status;
        return writeSentinel(archive);
    });
    DSCrossTabGridManager fromNone(*m_report.document, m_context);
    auto noneReader = reader(none);
    ASSERT_EQ(fromNone.load(*noneReader), Status::Ok);
    expectSentinel(*noneReader);
    EXPECT_EQ(fromNone.getGridStore(false), nullptr);
}

// Covers three stages for a stream that exists but cannot be turned into grids: it is kept after
// the failed read, marked stale when the grids are discarded, and removed by the next store.
TEST_F(CrossTabGridStreamTest, AStreamThatCannotBeReadStaysUntilTheNextSave)
{
    DSCrossTabGridManager manager(*m_report.document, m_context);
    DSCrossTabGrid* grid = nullptr;
    ASSERT_EQ(manager.getCrossTabGrid(7, u"e;",
                  [&](DSCrossTabGrid*& made) {
                      made = makeGrid({{u"France", 2021, 10}});
                      return Status::Ok;
                  },
                  grid),
        Status::Ok);
    m_report.document->setObjectCounter(50);
    const Bytes records = contents([&](CSRecordArchive& archive) { return manager.store(archive); });
    // Another context knows no cross-tab of number 7: its grids cannot be
    // made, and the stream must not go.
    TestStreamContext other;
    DSCrossTabGridManager reloaded(*m_report.document, other);
    auto read = reader(records);
    ASSERT_EQ(reloaded.load(*read), Status::Ok);
    DSCrossTabGrid* none = nullptr;
    // With no maker given there is nothing to fall back on, and the failure reaches the caller.
    EXPECT_NE(reloaded.getCrossTabGrid(7, u"e;", nullptr, none), Status::Ok);
    (void)ClearCurrentError();
    EXPECT_EQ(reloaded.getStreamNumber(), 50u);
    // Asked with a maker, the grid that cannot be read is computed again,
    // replaces the entry and is kept from then on.
    {
        TestStreamContext reading;
        // The fields are known here but `infos` stays null, so reading the stored cells still
        // fails and the maker has to step in.
        reading.fields = m_context.fields;
        DSCrossTabGridManager again(*m_report.document, reading);
        auto readAgain = reader(records);
        ASSERT_EQ(again.load(*readAgain), Status::Ok);
        int made = 0;
        const auto make = [&](DSCrossTabGrid*& grid) -> uint32_t {
            ++made;
            // Spain instead of the stored France, so the text shows which of the two grids was
            // returned.
            grid = makeGrid({{u"Spain", 2020, 4}});
            return Status::Ok;
        };
        DSCrossTabGrid* computed = nullptr;
        ASSERT_EQ(again.getCrossTabGrid(7, u"e;", make, computed), Status::Ok);
        ASSERT_NE(computed, nullptr);
        DSCrossTabGrid* kept = nullptr;
        ASSERT_EQ(again.getCrossTabGrid(7, u"e;", make, kept), Status::Ok);
        // The second request returns the computed object itself, with no further call of the
        // maker.
        EXPECT_EQ(kept, computed);
        EXPECT_EQ(made, 1);
        EXPECT_EQ(describe(*kept), describe(*computed));
        EXPECT_NE(describe(*kept).find("Spain"), std::string::npos) << describe(*kept);
        // The replaced entry differs from the saved stream, so the manager has something to save
        // again.
        EXPECT_TRUE(again.isChanged());
    }
    reloaded.discardGrids();
    // Discarding only remembers the old number; the stream can still be opened in the next check.
    EXPECT_EQ(reloaded.getStaleStreamNumber(), 50u);
    EXPECT_NE(m_report.document->openNumberedStream(50, STGM_READ | STGM_SHARE_EXCLUSIVE,
                  DSCrossTabGridManager::StreamName, nullptr),
        nullptr);
    // The new save takes its number from 60, away from the old stream.
    m_report.document->setObjectCounter(60);
    const Bytes saved = contents([&](CSRecordArchive& archive) { return reloaded.store(archive); });
    // Storing has removed stream 50 and forgotten its number.
    EXPECT_EQ(reloaded.getStaleStreamNumber(), 0u);
    EXPECT_EQ(m_report.document->openNumberedStream(50, STGM_READ | STGM_SHARE_EXCLUSIVE,
                  DSCrossTabGridManager::StreamName, nullptr),
        nullptr);
    // The failed attempt to open the removed stream may leave an error behind, which must not
    // reach the next test.
    ClearCurrentError();
}

// Stores one grid under 10000 group places, writes it all behind five foreign bytes, and looks
// groups up by a record position inside them.
TEST_F(CrossTabGridStreamTest, TenThousandGroupsGiveTenThousandEntriesReadOnlyWhenAskedFor)
{
    DSCrossTabGrid* grid = makeGrid({{u"France", 2021, 10}, {u"Austria", 2022, 5}});
    ASSERT_NE(grid, nullptr);
    const std::string expected = describe(*grid);
    DSSpilledFirstPassCrossTabManager first(m_context);
    // Group g of level 2 holds the records at positions 3g to 3g + 2.
    constexpr uint32_t groups = 10000;
    // The arguments are the level, the first record position, the number of records and the grid
    // number. The same grid object is stored each time.
    for (uint32_t g = 0; g < groups; ++g)
        ASSERT_EQ(first.storeGroupGrid(2, 3 * g, 3, 7, grid), Status::Ok);
    grid->release();
    // A null grid is accepted and adds no entry, so the count below stays at 10000.
    EXPECT_EQ(first.storeGroupGrid(2, 0, 1, 7, nullptr), Status::Ok);
    EXPECT_EQ(first.getEntryCount(), groups);
    CSMemFile stream;
    // Bytes in front show that positions count from the start of the stream: the grid data begin
    // at 5, not 0.
    const uint8_t before[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(stream.write(before, 5), Status::Ok);
    DSGridMapPlace place;
    ASSERT_EQ(first.writeGrids(stream, place), Status::Ok);
    EXPECT_EQ(place.gridDataPosition, 5u);
    EXPECT_EQ(place.entryCount, groups);
    // The table closes the stream with 16 bytes per entry, 160000 in all.
    EXPECT_EQ(stream.getLength() - place.tablePosition, groups * 16u);

    DSSpilledFirstPassCrossTabManager read(m_context);
    ASSERT_EQ(read.readGrids(stream, place), Status::Ok);
    EXPECT_EQ(read.getEntryCount(), groups);
    // Only the table has been read at this point.
    EXPECT_EQ(read.getLoadedCount(), 0u);
    struct Case {
        uint16_t level;
        uint32_t position;
        uint16_t gridNumber;
        bool found;
    };
    // 15001 is the middle record of group 5000, which covers 15000 to 15002. 29999 is the last
    // record of group 9999, and 30000 lies just past it. The last two cases have a fitting
    // position but the wrong level or grid number.
    const Case cases[] = {
        {2, 15001, 7, true}, {2, 29999, 7, true}, {2, 30000, 7, false}, {1, 15001, 7, false}, {2, 15001, 8, false},
    };
    for (const Case& c : cases) {
        DSValueGrid* found = nullptr;
        EXPECT_EQ(read.findGroupGrid(c.level, c.position, c.gridNumber, found), Status::Ok) << c.position;
        EXPECT_EQ(found != nullptr, c.found) << c.level << " " << c.position << " " << c.gridNumber;
        if (found) {
            EXPECT_EQ(describe(*found), expected);
        }
    }
    // The two successful lookups read one grid each; the three others read none.
    EXPECT_EQ(read.getLoadedCount(), 2u);
    // A place beyond the stream is refused before anything is read.
    DSGridMapPlace beyond = place;
    // One entry more would need 16 bytes beyond the end of the stream.
    beyond.entryCount = groups + 1;
    DSSpilledFirstPassCrossTabManager refused(m_context);
    EXPECT_EQ(refused.readGrids(stream, beyond), DSSpilledValueGridManager::LoadFailed);
    EXPECT_EQ(refused.getEntryCount(), 0u);
}

} // namespace

namespace {

// Little-endian pieces of a hand-made grid record.
void putWord(std::vector<uint8_t>& out, uint32_t value)
{
    // Writes the low 16 bits only; anything above them is dropped.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
void putBytes(std::vector<uint8_t>& out, const void* bytes, size_t size)
{
    // Copies the value as it lies in memory, which is least significant byte first on the
    // platforms Windows runs on.
    const auto* from = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), from, from + size);
}
// A group: level, a first value naming field `index` (none for -1), no
// second value, no flags.
void putGroup(std::vector<uint8_t>& out, uint16_t level, int index, const std::vector<uint8_t>& value)
{
    putWord(out, level);
    // Without a value there is a zero length and no field reference after it.
    if (index < 0) {
        putWord(out, 0);
    } else {
        putWord(out, uint32_t(value.size()));
        putBytes(out, value.data(), value.size());
        // The value is followed by its field's reference: a byte 1, then kind 3 and the index, the
        // pair that TestStreamContext resolves.
        out.push_back(1);
        putWord(out, 3);
        putWord(out, uint32_t(index));
    }
    putWord(out, 0);
    putWord(out, 0);
}

// One cell in the older form: its column, the block length, the block.
struct OlderCell {
    uint16_t column;
    // An empty block is written with length 0 and stands for a crossing without records.
    std::vector<uint8_t> block;
};

// A 2 x 2 grid of grid number 7 (columns 2021 and the total, rows France
// and the total) whose cells are `cells[row]`, in the current grid format.
std::vector<uint8_t> olderGridRecord(const std::vector<std::vector<OlderCell>>& cells)
{
    std::vector<uint8_t> out;
    // Grid number, then rows, then columns, the order in which the record is read back.
    putWord(out, 7);
    putWord(out, 2);
    putWord(out, 2);
    const int32_t year = 2021;
    std::vector<uint8_t> yearBytes(4);
    std::memcpy(yearBytes.data(), &year, 4);
    // Index 1 names the year in the context's field list; the total column after it has no value.
    putGroup(out, 2, 1, yearBytes);
    putGroup(out, 0, -1, {});
    std::vector<uint8_t> france;
    for (char16_t unit : std::u16string(u"France"))
        putWord(france, unit);
    // The text carries its terminating zero, which counts in its length: 14 bytes for six letters.
    putWord(france, 0);
    for (uint16_t r = 0; r < 2; ++r) {
        // For the total row the index is -1, so the text passed along is ignored.
        putGroup(out, r == 0 ? 1 : 0, r == 0 ? 0 : -1, france);
        putWord(out, uint32_t(cells[r].size()));
        for (const OlderCell& cell : cells[r]) {
            putWord(out, cell.column);
            putWord(out, uint32_t(cell.block.size()));
            putBytes(out, cell.block.data(), cell.block.size());
        }
    }
    // The rows' and columns' zero words and their empty extra values.
    out.insert(out.end(), 16, 0);
    return out;
}

// A fixed block of the sum (a number: 8 bytes, or a 4-byte float when
// short) and the count (a 32-bit integer: 4 bytes; written in 2 for a
// short code, which it has not): the two-bit codes (0 full, 1 no value, 2
// zero, 3 short) and the values, padded to 13 bytes.
std::vector<uint8_t> olderBlock(uint8_t sumCode, double sum, uint8_t countCode, uint32_t count, size_t length = 13)
{
    // The first byte holds the sum's code in bits 0 and 1 and the count's in bits 2 and 3. Codes 1
    // and 2 add no bytes of their own.
    std::vector<uint8_t> block{uint8_t(sumCode | countCode << 2)};
    if (sumCode == 0)
        putBytes(block, &sum, 8);
    if (sumCode == 3) {
        const auto narrow = float(sum);
        putBytes(block, &narrow, 4);
    }
    if (countCode == 0)
        putBytes(block, &count, 4);
    if (countCode == 3)
        putWord(block, count);
    // A full sum and count take 1 + 8 + 4 = 13 bytes; a short sum needs 9 and gets 4 of padding. A
    // smaller length cuts the block, which the damage cases use.
    block.resize(length, 0);
    return block;
}

} // namespace

TEST_F(CrossTabGridStreamTest, CellsOfOlderSpilledTotallersAreReadInTheirFixedBlocks)
{
    // Per row, its cells: a full sum and count, a short sum in a block
    // that keeps its padding, a zero sum without a count, and a crossing
    // without records (length 0).
    const std::vector<std::vector<OlderCell>> cells = {
        {{0, olderBlock(0, 123456.0, 0, 70000)}, {1, olderBlock(3, 2500.0, 0, 3)}},
        {{0, olderBlock(2, 0, 1, 0)}, {1, {}}},
    };
    const std::vector<uint8_t> record = olderGridRecord(cells);
    struct Expected {
        int row;
        int column;
        bool records;
        const char* sum;
        const char* count;
    };
    const Expected expected[] = {
        {0, 0, true, "123456", "70000"},
        {0, 1, true, "2500", "3"},
        {1, 0, true, "0", "null"},
        {1, 1, false, "", ""},
    };
    DSSpilledFirstPassCrossTabManager older(m_context);
    // The form has to be set before reading, since nothing in the record itself tells which one
    // its cells use.
    older.setSummaryForm(DSSpilledSummaryForm::FixedBlockUnicode);
    DSValueGrid* read = nullptr;
    ASSERT_EQ(older.readGrid(record, 0, uint32_t(record.size()), read), Status::Ok);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getRowCount(), 2);
    ASSERT_EQ(read->getColumnCount(), 2);
    for (const Expected& e : expected) {
        auto* cell = dynamic_cast<DSCrossTabGridCell*>(read->getRows().rowAt(e.row)->findCell(e.column));
        ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
        ASSERT_EQ(cell->getColumnIndex(), e.column);
        // A block of length 0 still makes a cell, but one whose summaries are empty.
        EXPECT_EQ(cell->getSummaryUnion().getState() != DSSummaryUnion::Empty, e.records) << e.row << "," << e.column;
        if (!e.records)
            continue;
        const void* sum = nullptr;
        const void* count = nullptr;
        EXPECT_EQ(cell->getValue(m_sum.get(), sum), Status::Ok);
        EXPECT_EQ(cell->getValue(m_count.get(), count), Status::Ok);
        // The block holds 123456 and 2500 as they are and nothing is divided here, unlike in
        // describe.
        EXPECT_EQ(sum ? std::to_string(int64_t(readDouble(sum))) : std::string("null"), e.sum) << e.row << "," << e.column;
        EXPECT_EQ(count ? std::to_string(readU32(count)) : std::string("null"), e.count) << e.row << "," << e.column;
    }
    // A grid read directly belongs to the caller and is not kept by the manager.
    read->release();

    // The same bytes are no grid of the current form; damaged blocks are
    // refused with a status.
    DSSpilledFirstPassCrossTabManager current(m_context);
    DSValueGrid* none = nullptr;
    EXPECT_NE(current.readGrid(record, 0, uint32_t(record.size()), none), Status::Ok);
    EXPECT_EQ(none, nullptr);
    struct Damage {
        const char* what;
        std::vector<std::vector<OlderCell>> cells;
        size_t cut;
    };
    // In the first case 6 bytes leave only 5 of the sum's 8. In the second, the 16 closing bytes
    // and the 10 of the empty total row lie behind the block, so cutting 30 takes 4 from the block
    // itself. The last uses code 3 for a count, which has no short form.
    const Damage damages[] = {
        {"a block shorter than its values", {{{0, olderBlock(0, 1.0, 0, 1, 6)}}, {}}, 0},
        {"a block past the record", {{{0, olderBlock(0, 1.0, 0, 1)}}, {}}, 30},
        {"a block that ends before its short sum", {{{0, {0x03}}}, {}}, 0},
        {"a short form for the count", {{{0, olderBlock(0, 1.0, 3, 1)}}, {}}, 0},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = olderGridRecord(d.cells);
        if (d.cut)
            bytes.resize(bytes.size() - d.cut);
        DSValueGrid* damaged = nullptr;
        EXPECT_NE(older.readGrid(bytes, 0, uint32_t(bytes.size()), damaged), Status::Ok) << d.what;
        // A refused record hands out no partly filled grid.
        EXPECT_EQ(damaged, nullptr) << d.what;
    }
}

namespace {

// Low byte first: 0x0600 becomes 00 06.
void appendWord(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

// Low word first, so the four bytes run from least to most significant.
void appendDword(std::vector<uint8_t>& out, uint32_t value)
{
    appendWord(out, uint16_t(value & 0xFFFF));
    appendWord(out, uint16_t(value >> 16));
}

// The bytes of a text: 8-bit (code page 1252) or UTF-16, each unit least
// significant byte first.
std::vector<uint8_t> textUnits(const std::u16string& text, bool wide, bool terminated)
{
    // The 8-bit form keeps the low byte of each unit. That is right for letters such as U+00F6,
    // whose code is the same in code page 1252; U+0141 would turn into 0x41, so such texts are
    // only written wide.
    std::vector<uint8_t> out;
    for (const char16_t unit : text) {
        if (wide)
            appendWord(out, uint16_t(unit));
        else
            out.push_back(uint8_t(unit));
    }
    // The closing zero is as wide as a unit: one byte or two.
    if (terminated) {
        out.push_back(0);
        if (wide)
            out.push_back(0);
    }
    return out;
}

// A grid stream image written by hand: one grid of key 7 with a column
// (the grand total) and two rows, the first headed by the country
// `country` (field 0 of the context), under the key `key`; its texts as
// 8-bit or UTF-16, the stream's format word `format`.
std::vector<uint8_t> handWrittenGridImage(uint16_t format, bool wide, const std::u16string& country,
    const std::u16string& key)
{
    std::vector<uint8_t> grid;
    // Grid number 7, two rows, one column.
    appendWord(grid, 7);
    appendWord(grid, 2);
    appendWord(grid, 1);
    // The column: level 0, no values, no flags.
    for (const uint16_t word : {0, 0, 0, 0})
        appendWord(grid, word);
    // The country's row: its value with its field's reference, no second
    // value, no flags, no cells.
    appendWord(grid, 1);
    // The group value includes its terminating zero in the length, unlike the key further down:
    // "Köln" takes 5 bytes in 8-bit form and 10 in UTF-16.
    const std::vector<uint8_t> value = textUnits(country, wide, true);
    appendWord(grid, uint16_t(value.size()));
    grid.insert(grid.end(), value.begin(), value.end());
    grid.push_back(1);
    appendWord(grid, 3);
    appendWord(grid, 0);
    for (const uint16_t word : {0, 0, 0})
        appendWord(grid, word);
    // The grand-total row.
    for (const uint16_t word : {0, 0, 0, 0, 0})
        appendWord(grid, word);
    // A word per row and column, from format 0x0700 on.
    if (format >= 0x0700)
        for (int i = 0; i < 3; ++i)
            appendWord(grid, 0);
    // No extra values, from format 0x0800 on.
    if (format >= 0x0800)
        for (int i = 0; i < 3; ++i)
            appendWord(grid, 0);

    std::vector<uint8_t> table;
    appendWord(table, 7);
    appendDword(table, 0);
    // The key is not terminated; its length in bytes stands before it.
    const std::vector<uint8_t> keyBytes = textUnits(key, wide, false);
    appendWord(table, uint16_t(keyBytes.size()));
    table.insert(table.end(), keyBytes.begin(), keyBytes.end());

    std::vector<uint8_t> image;
    // The header is written in its fixed order and must come to 28 bytes, because the positions in
    // it count from the start of the image and the grid data follow directly.
    appendWord(image, 0x0600);
    appendWord(image, 28);
    appendDword(image, 1);
    appendWord(image, 0x0600);
    // The table comes right after the grid data, so its position is the header's 28 bytes plus the
    // size of the grid.
    appendDword(image, uint32_t(28 + grid.size()));
    appendDword(image, uint32_t(table.size()));
    appendDword(image, 28);
    appendDword(image, uint32_t(grid.size()));
    appendWord(image, format);
    image.insert(image.end(), grid.begin(), grid.end());
    image.insert(image.end(), table.begin(), table.end());
    return image;
}

} // namespace

// Loads hand-written images of several format words and checks that key and group value arrive as
// the same Unicode texts, whichever width they were stored in.
TEST_F(CrossTabGridStreamTest, OlderStreamsKeepTheirKeysAndGroupTextsIn8Bits)
{
    // "Köln", "Zürich" and "Łódź" carry characters above 0x7F; the first
    // two take one byte each in the older form.
    struct Case {
        const char* what;
        uint16_t format;
        bool wide;
        const char16_t* country;
        const char16_t* key;
        uint32_t status;
    };
    // Formats 0x0700 and 0x0800 read texts as 8-bit, 0x0900 and 0x0B00 as UTF-16. "Kiel;" in 8-bit
    // form has 5 bytes, hence the refusal in the last case.
    const Case cases[] = {
        {"8-bit texts of format 0x0700", 0x0700, false, u"K\u00F6ln", u"K\u00F6ln;", Status::Ok},
        {"8-bit texts of format 0x0800", 0x0800, false, u"Z\u00FCrich", u"Z\u00FCrich;3;", Status::Ok},
        {"UTF-16 texts of format 0x0B00", 0x0B00, true, u"K\u00F6ln", u"K\u00F6ln;", Status::Ok},
        {"UTF-16 texts of format 0x0900", 0x0900, true, u"\u0141\u00F3d\u017A", u"\u0141\u00F3d\u017A;", Status::Ok},
        // A key of an odd byte count is no UTF-16 text.
        {"8-bit texts under format 0x0B00", 0x0B00, false, u"Kiel", u"Kiel;",
            DSSpilledValueGridManager::KeyTableReadFailed},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> image = handWrittenGridImage(c.format, c.wide, c.country, c.key);
        DSSpilledSecondPassCrossTabManager loaded(m_context);
        ASSERT_EQ(loaded.loadImage(image, 0), c.status) << c.what;
        (void)ClearCurrentError();
        if (c.status != Status::Ok) {
            EXPECT_EQ(loaded.getGridCount(), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(loaded.getFormatWord(), c.format) << c.what;
        const auto entries = loaded.listEntries();
        ASSERT_EQ(entries.size(), 1u) << c.what;
        // The listed key is compared as Unicode text, so an 8-bit key has to be converted while
        // loading.
        EXPECT_EQ(entries[0].second, CString(c.key)) << c.what;
        DSValueGrid* read = nullptr;
        ASSERT_EQ(loaded.getInstanceGrid(7, c.key, read), Status::Ok) << c.what;
        ASSERT_NE(read, nullptr) << c.what;
        ASSERT_EQ(read->getRowCount(), 2) << c.what;
        DSDataValue* value = read->getRows().rowAt(0)->getValue(1);
        const void* bytes = nullptr;
        ASSERT_NE(value, nullptr) << c.what;
        ASSERT_EQ(value->getValuePointer(bytes), Status::Ok) << c.what;
        EXPECT_EQ(CString(static_cast<const char16_t*>(bytes)), CString(c.country)) << c.what;
        // The second row is the grand total, which has no group value.
        EXPECT_EQ(read->getRows().rowAt(1)->getValue(1), nullptr) << c.what;
    }
    // A UTF-16 group value in a stream of 8-bit texts ends at its first
    // zero byte: "K" alone.
    std::vector<uint8_t> mixed = handWrittenGridImage(0x0700, true, u"Kiel", u"Kiel;");
    DSSpilledSecondPassCrossTabManager loaded(m_context);
    ASSERT_EQ(loaded.loadImage(mixed, 0), Status::Ok);
    const auto entries = loaded.listEntries();
    ASSERT_EQ(entries.size(), 1u);
    DSValueGrid* read = nullptr;
    // The wide key was read as 8-bit as well and is no longer "Kiel;", so the lookup uses the key
    // as the store lists it.
    ASSERT_EQ(loaded.getInstanceGrid(7, entries[0].second, read), Status::Ok);
    ASSERT_NE(read, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(read->getRows().rowAt(0)->getValue(1)->getValuePointer(bytes), Status::Ok);
    EXPECT_EQ(CString(static_cast<const char16_t*>(bytes)), CString(u"K"));
}

namespace {

// An OLAP grid object of grid number 7, with or without a column
// dimension, on a cube that names members in brackets or not.
class OlapKeyView : public DSGridObjectView {
public:
    // The two flags are what the key test varies: whether there is a column dimension, and how the
    // cube writes its members.
    OlapKeyView(bool columns, bool brackets) : m_columns(columns), m_brackets(brackets) {}
    bool isOlapGridObject() const override { return true; }
    bool rowTotalsFirst() const override { return false; }
    bool columnTotalsFirst() const override { return false; }
    int32_t getRowCount() const override { return 1; }
    // Kept in step with hasColumnDimension, so both answers describe the same grid.
    int32_t getColumnCount() const override { return m_columns ? 1 : 0; }
    bool hasColumnDimension() const override { return m_columns; }
    bool namesMembersInBrackets() const override { return m_brackets; }
    CString getGroupName(bool, int32_t) const override { return CString(); }

private:
    bool m_columns;
    bool m_brackets;
};

class OlapKeyContext : public TestStreamContext {
public:
    // Adds the grid object that the base context denies; as there, only number 7 is known.
    const DSGridObjectView* gridObjectOf(uint16_t gridNumber) const override
    {
        return gridNumber == 7 ? view : nullptr;
    }
    // Borrowed: the test keeps the view alive while the context is in use.
    const DSGridObjectView* view = nullptr;
};

} // namespace

// Only the keys are examined. No grid is asked for, so the context can do without fields and
// summaries.
TEST_F(CrossTabGridStreamTest, OlderOlapKeysBecomeMemberNamesOfTheirCube)
{
    // The stored text is \\1997\\Q1;;Europe; where each doubled backslash is one escaped backslash
    // in front of a member name.
    const std::u16string stored = u"\\\\1997\\\\Q1;;Europe;";
    struct Case {
        const char* what;
        uint16_t format;
        bool columns;
        bool brackets;
        const char16_t* key;
    };
    // With a column dimension, an older key is rewritten: \\1997\\Q1 becomes [1997].[Q1] on a cube
    // with brackets and @1997@Q1 on one without. The empty part between the two semicolons stays
    // empty. A grid without column dimension or a stream of the current format keeps its key.
    const Case cases[] = {
        {"bracketed members of format 0x0900", 0x0900, true, true, u"[1997].[Q1];;[Europe];"},
        {"other members of format 0x0900", 0x0900, true, false, u"@1997@Q1;;Europe;"},
        {"8-bit bracketed members of format 0x0800", 0x0800, true, true, u"[1997].[Q1];;[Europe];"},
        {"a grid without column dimension", 0x0900, false, true, u"\\\\1997\\\\Q1;;Europe;"},
        {"the current format", 0x0B00, true, true, u"\\\\1997\\\\Q1;;Europe;"},
    };
    for (const Case& c : cases) {
        OlapKeyView view(c.columns, c.brackets);
        OlapKeyContext context;
        context.view = &view;
        // Formats up to 0x0800 get 8-bit texts and later ones UTF-16, in line with how their
        // format word makes them be read.
        const std::vector<uint8_t> image = handWrittenGridImage(c.format, c.format > 0x0800, u"x", stored);
        DSSpilledOLAPGridManager loaded(context);
        ASSERT_EQ(loaded.loadImage(image, 0), Status::Ok) << c.what;
        const auto entries = loaded.listEntries();
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].first, 7) << c.what;
        EXPECT_EQ(entries[0].second, CString(c.key)) << c.what;
    }
    // A cross-tab store keeps its keys as they are.
    OlapKeyView view(true, true);
    OlapKeyContext context;
    context.view = &view;
    DSSpilledSecondPassCrossTabManager crossTabs(context);
    // The same key, view and format as in the first case, so only the kind of store makes the
    // difference.
    ASSERT_EQ(crossTabs.loadImage(handWrittenGridImage(0x0900, true, u"x", stored), 0), Status::Ok);
    ASSERT_EQ(crossTabs.listEntries().size(), 1u);
    EXPECT_EQ(crossTabs.listEntries()[0].second, CString(std::u16string_view(stored)));
}
