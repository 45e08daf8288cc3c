// Field bursting indexes: per-batch entries as ranges and bitmaps, the
// distinct values in order (null first, strings without trailing blanks),
// the memory budgets and what spills at them, the runs and their merge,
// the run search and its insertion point, and records 112 to 114.
#include "data/bursting/SRFieldBurstingIndex.h"

#include "data/bursting/SRBurstingIndexManager.h"
#include "foundation/files/CSFileBuffer.h"
#include "tests/data/bursting/BurstingTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace burstingtest;
using namespace reporttest;

namespace {

// Stores the number a hundredfold as the eight raw bytes of a double, so 5 becomes 500.0. Stored
// values and probes go through the same scaling, which keeps their numeric order and lets tests
// compare the bytes for equality.
SRBurstingValue indexNumber(double value)
{
    SRBurstingValue made;
    // A default-made value is null, and that is how the tests pass a null to the index, so a value
    // with bytes has to clear the mark.
    made.isNull = false;
    const double raw = value * 100.0;
    made.bytes.resize(8);
    std::memcpy(made.bytes.data(), &raw, 8);
    return made;
}

// Lays the text out as two bytes per UTF-16 unit with a two-byte zero after it: u"north" gives 5 *
// 2 + 2 = 12 bytes.
SRBurstingValue indexText(const std::u16string& text)
{
    SRBurstingValue made;
    made.isNull = false;
    // Filling with zeros first puts the terminator in place, because the copy below writes the
    // text's own bytes and nothing after them.
    made.bytes.assign(text.size() * 2 + 2, 0);
    std::memcpy(made.bytes.data(), text.data(), text.size() * 2);
    return made;
}

// Turns an entry into the set of its record numbers by way of orInto, which works for a range and
// a bitmap alike, so entries can be compared whatever their form.
std::set<uint32_t> indexBitsOf(const SRBatchBurstingIndex& entry)
{
    // 125 bytes hold 1000 bits, one for each record number of a batch. They start at zero because
    // every set bit is read back below as a record.
    uint8_t bits[125] = {};
    entry.orInto(bits);
    std::set<uint32_t> records;
    // Record r is bit r % 8, counted from the lowest, of byte r / 8: record 9 is bit 1 of byte 1.
    for (uint32_t r = 0; r < 1000; ++r)
        if (bits[r / 8] & (1u << (r % 8)))
            records.insert(r);
    return records;
}

class BurstingIndexTest : public ReportTest {
protected:
    // Registers the field with the source and binds a new index to it. The fixture owns the index,
    // so the returned reference holds until the test ends or makeIndex runs again.
    SRFieldBurstingIndex& makeIndex(int32_t type, uint32_t fieldCount = 1)
    {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Value", type);
        for (uint32_t i = 0; i < fieldCount; ++i)
            m_source.addBurstingField(field, 0);
        m_index = std::make_unique<SRDatabaseFieldBurstingIndex>(m_manager);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and so don't compile in a function that returns a reference.
        EXPECT_TRUE(m_index->setField(field));
        return *m_index;
    }

    // The order of these members matters. The manager is built from the source and must follow it,
    // and destruction runs backwards, so the index goes before the manager it was given.
    TestReport m_report;
    TestBurstingSource m_source;
    SRBurstingIndexManager m_manager{m_source};
    std::unique_ptr<SRFieldBurstingIndex> m_index;
};

// An entry costs 24 bytes while its records follow each other. The first gap adds a 125-byte
// bitmap, 24 + 125 = 149, and from then on the number of records makes no difference: {0, 999}
// costs as much as {5, 6, 7, 9}.
TEST_F(BurstingIndexTest, ConsecutiveRecordsFormARangeAndAGapMakesABitmap)
{
    struct Case {
        std::vector<uint16_t> records;
        bool range;
        uint32_t memory;
    };
    const Case cases[] = {
        {{5}, true, 24},
        {{5, 6, 7}, true, 24},
        {{5, 6, 7, 9}, false, 149},
        {{0, 999}, false, 149},
        {{998, 999}, true, 24},
    };
    for (const Case& c : cases) {
        SRBatchBurstingIndex entry(3);
        for (uint16_t r : c.records)
            ASSERT_EQ(entry.addRecord(r), Status::Ok);
        EXPECT_EQ(entry.isRange(), c.range);
        EXPECT_EQ(entry.getMemorySize(), c.memory);
        EXPECT_EQ(indexBitsOf(entry), std::set<uint32_t>(c.records.begin(), c.records.end()));
        // First and last are checked for ranges; the records of a bitmap are covered by the bit
        // comparison above.
        if (c.range) {
            EXPECT_EQ(entry.getFirst(), c.records.front());
            EXPECT_EQ(entry.getLast(), c.records.back());
        }
    }
    // Records are numbered 0 to 999 within a batch, so 1000 is the first number refused.
    SRBatchBurstingIndex entry(0);
    EXPECT_EQ(entry.addRecord(1000), Status::NotSupported);
}

// Writes one entry of each form, checks the bytes, then reads both back from the same stream in
// the order they were written. Entries carry no length of their own, so the reader has to tell
// from the flag how far to go.
TEST_F(BurstingIndexTest, EntriesRoundTripThroughTheirStreamFormat)
{
    SRBatchBurstingIndex range(7);
    for (uint16_t r : {5, 6, 7})
        ASSERT_EQ(range.addRecord(r), Status::Ok);
    // 65535 is the largest 16-bit batch number and shows that the number survives unsigned; its
    // low byte is the 0xFF expected at offset 8.
    SRBatchBurstingIndex bitmap(65535);
    for (uint16_t r : {5, 6, 7, 9, 999})
        ASSERT_EQ(bitmap.addRecord(r), Status::Ok);
    CSMemFile file;
    CSFileBuffer buffer(&file);
    ASSERT_EQ(range.write(buffer), Status::Ok);
    ASSERT_EQ(bitmap.write(buffer), Status::Ok);
    // The buffer may still hold written bytes, so it is flushed before the file's length and data
    // are looked at.
    ASSERT_EQ(buffer.flush(), Status::Ok);
    // A range takes four 16-bit numbers, 8 bytes. A bitmap takes batch number, flag and 125 bytes
    // of bits: 2 + 2 + 125 = 129.
    EXPECT_EQ(file.getLength(), 8u + 129u);
    // Low byte first: batch 7, range flag 1, first record 5, last record 7.
    const uint8_t expectedRange[8] = {7, 0, 1, 0, 5, 0, 7, 0};
    EXPECT_EQ(std::memcmp(file.data(), expectedRange, 8), 0);
    EXPECT_EQ(file.data()[8], 0xFF);
    EXPECT_EQ(file.data()[10], 0); // bitmap flag

    ASSERT_EQ(buffer.seekToBegin(), Status::Ok);
    std::unique_ptr<SRBatchBurstingIndex> read;
    ASSERT_EQ(SRBatchBurstingIndex::read(buffer, read), Status::Ok);
    EXPECT_TRUE(read->isRange());
    EXPECT_TRUE(read->fromStream());
    EXPECT_EQ(indexBitsOf(*read), indexBitsOf(range));
    ASSERT_EQ(SRBatchBurstingIndex::read(buffer, read), Status::Ok);
    EXPECT_FALSE(read->isRange());
    EXPECT_EQ(read->getBatchNumber(), 65535);
    EXPECT_EQ(indexBitsOf(*read), indexBitsOf(bitmap));
    // Nothing more: a short entry is damage.
    EXPECT_EQ(SRBatchBurstingIndex::read(buffer, read), Status::InvalidTlvRecord);

    // A range flag of 2 and a backwards range are damage.
    struct Damage {
        std::vector<uint8_t> bytes;
    };
    // The third row has a last record of 0xE8, 0x03, which is 1000 and one past the end of a
    // batch.
    const Damage damages[] = {
        {{0, 0, 2, 0, 1, 0, 2, 0}},
        {{0, 0, 1, 0, 9, 0, 2, 0}},
        {{0, 0, 1, 0, 1, 0, 0xE8, 0x03}},
    };
    for (const Damage& d : damages) {
        CSMemFile damaged;
        ASSERT_EQ(damaged.write(d.bytes.data(), static_cast<uint32_t>(d.bytes.size())), Status::Ok);
        // Writing leaves the file positioned at its end, so without the seek the reader would meet
        // an empty rest instead of the damaged entry.
        ASSERT_EQ(damaged.seekToBegin(), Status::Ok);
        CSFileBuffer reader(&damaged);
        EXPECT_EQ(SRBatchBurstingIndex::read(reader, read), Status::InvalidTlvRecord);
    }
}

// Value 5 and null each occur in two batches and get two entries, while -1 and -7 get one: four
// values, six entries. Values are added out of order to show that the list sorts them by number,
// not by raw bytes or arrival.
TEST_F(BurstingIndexTest, AValueHasOneEntryPerBatchAndNullComesFirst)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    ASSERT_EQ(index.addValue(indexNumber(5), 0, 1), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(5), 2, 3), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(-1), 2, 4), Status::Ok);
    ASSERT_EQ(index.addValue(SRBurstingValue(), 2, 5), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(-7), 2, 6), Status::Ok);
    ASSERT_EQ(index.addValue(SRBurstingValue(), 3, 0), Status::Ok);
    EXPECT_TRUE(index.hasNull());
    const SRDistinctBurstingValueList& values = index.getDistinctValues();
    ASSERT_EQ(values.size(), 4u);
    EXPECT_TRUE(values[0]->getValue().isNull);
    EXPECT_EQ(values[1]->getValue().bytes, indexNumber(-7).bytes);
    EXPECT_EQ(values[2]->getValue().bytes, indexNumber(-1).bytes);
    EXPECT_EQ(values[3]->getValue().bytes, indexNumber(5).bytes);
    ASSERT_EQ(values[3]->getEntries().size(), 2u);
    EXPECT_EQ(values[3]->getEntries()[0]->getBatchNumber(), 0);
    EXPECT_EQ(values[3]->getEntries()[1]->getBatchNumber(), 2);
    ASSERT_EQ(values[0]->getEntries().size(), 2u);
    // 4 values × 60, 6 entries × 24.
    EXPECT_EQ(index.getMemorySize(), 4u * 60 + 6u * 24);

    // Both start with wrong answers, so the checks fail if findValue leaves them untouched.
    uint32_t position = 99;
    bool found = true;
    // Zero isn't held. Null, -7 and -1 sort before it, so its insertion point is 3, in front of
    // the 5.
    ASSERT_EQ(index.findValue(indexNumber(0), position, found), Status::Ok);
    EXPECT_FALSE(found);
    EXPECT_EQ(position, 3u);
    ASSERT_EQ(index.findValue(SRBurstingValue(), position, found), Status::Ok);
    EXPECT_TRUE(found);
    EXPECT_EQ(position, 0u);
}

// Trailing blanks don't count in the comparison but leading ones do, so four texts make three
// values: "north", "east" and " north". A probe with a different number of trailing blanks still
// finds the value.
TEST_F(BurstingIndexTest, StringsThatDifferByTrailingBlanksAreOneValue)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::StringType);
    ASSERT_EQ(index.addValue(indexText(u"north"), 0, 0), Status::Ok);
    ASSERT_EQ(index.addValue(indexText(u"north   "), 0, 1), Status::Ok);
    ASSERT_EQ(index.addValue(indexText(u"east"), 0, 2), Status::Ok);
    ASSERT_EQ(index.addValue(indexText(u" north"), 0, 3), Status::Ok);
    ASSERT_EQ(index.getDistinctValues().size(), 3u);
    uint32_t position = 0;
    bool found = false;
    ASSERT_EQ(index.findValue(indexText(u"north "), position, found), Status::Ok);
    ASSERT_TRUE(found);
    const SRBatchBurstingIndex& entry = *index.getDistinctValues()[position]->getEntries()[0];
    // Records 0 and 1 came in under two spellings and still share one entry of batch 0.
    EXPECT_EQ(indexBitsOf(entry), (std::set<uint32_t>{0, 1}));
}

TEST_F(BurstingIndexTest, TheIndexBudgetFollowsTheNumberOfBurstingFields)
{
    struct Case {
        uint32_t fields;
        uint32_t budget;
    };
    // The budget is 524288 divided by the number of fields, but no less than 65536: four fields
    // give 131072, eight give exactly 65536, and sixteen would give 32768 and are raised to 65536.
    const Case cases[] = {{1, 524288}, {4, 131072}, {8, 65536}, {16, 65536}};
    for (const Case& c : cases) {
        // Each case needs its own source and manager, as the number of registered fields is what
        // varies.
        TestReport report;
        TestBurstingSource source;
        RDDatabaseFieldDefinition* field = report.addDatabaseField(u"Orders", u"Value", RDFieldDefinition::NumberType);
        for (uint32_t i = 0; i < c.fields; ++i)
            source.addBurstingField(field, 0);
        SRBurstingIndexManager manager(source);
        SRDatabaseFieldBurstingIndex index(manager);
        ASSERT_TRUE(index.setField(field));
        // Values of one record each: 84 bytes a value.
        uint32_t value = 0;
        // Stops at the last value that still fits. For a budget of 524288 that is 6241 values or
        // 524244 bytes; the next one makes 524328 and crosses the limit.
        while (index.getMemorySize() + 84 < c.budget) {
            // A batch has 1000 records, so the running number splits into batch and record: value
            // 6241 goes to batch 6, record 241.
            ASSERT_EQ(index.addValue(indexNumber(value), static_cast<uint16_t>(value / 1000),
                          static_cast<uint16_t>(value % 1000)),
                Status::Ok);
            ++value;
        }
        ASSERT_EQ(index.checkMemory(), Status::Ok);
        EXPECT_TRUE(index.getRuns().empty()) << c.fields << " fields: below the budget";
        ASSERT_EQ(index.addValue(indexNumber(value), static_cast<uint16_t>(value / 1000),
                      static_cast<uint16_t>(value % 1000)),
            Status::Ok);
        ASSERT_GE(index.getMemorySize(), c.budget);
        // Adding a value doesn't spill by itself: the size has just been seen at or above the
        // budget. checkMemory does the spill, which writes the values as one run and leaves the
        // index empty in memory.
        ASSERT_EQ(index.checkMemory(), Status::Ok);
        EXPECT_EQ(index.getRuns().size(), 1u) << c.fields << " fields";
        EXPECT_TRUE(index.getDistinctValues().empty());
        EXPECT_EQ(index.getMemorySize(), 0u);
        EXPECT_TRUE(manager.hasSpilledEntries(SRBursting::DatabaseGroup));
    }
}

TEST_F(BurstingIndexTest, AValueWhoseEntriesOutgrowTheirBudgetSpillsThem)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    // With 100 as the last two budgets, a value holding one range of 24 bytes stays in memory,
    // while a value with a single 149-byte bitmap is over the limit.
    m_manager.setBudgets({524288, 65536, 100, 100});
    // Every other record: a bitmap (149 bytes) per batch.
    ASSERT_EQ(index.addValue(indexNumber(1), 0, 0), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(2), 0, 1), Status::Ok);
    ASSERT_EQ(index.checkMemory(), Status::Ok);
    EXPECT_FALSE(m_manager.hasSpilledEntries(SRBursting::DatabaseGroup));
    // Record 2 after record 0 leaves a gap, so the entry of value 1 turns into a bitmap and
    // outgrows the budget.
    ASSERT_EQ(index.addValue(indexNumber(1), 0, 2), Status::Ok);
    ASSERT_EQ(index.checkMemory(), Status::Ok);
    EXPECT_TRUE(m_manager.hasSpilledEntries(SRBursting::DatabaseGroup));
    const SRDistinctBurstingValue& one = *index.getDistinctValues()[0];
    EXPECT_TRUE(one.getEntries().empty());
    // In place of the entry the value keeps the offset where it was written, 0 for the first entry
    // in the stream.
    ASSERT_EQ(one.getEntryOffsets().size(), 1u);
    EXPECT_EQ(one.getEntryOffsets()[0], 0u);
    EXPECT_EQ(index.getDistinctValues()[1]->getEntries().size(), 1u) << "a range stays";
    EXPECT_EQ(m_manager.getRegionLength(8), 129u);
    // Spilled entries no longer count: two values at 60 bytes and the one range left give 144.
    EXPECT_EQ(index.getMemorySize(), 2u * 60 + 24);
}

// Value 3 lies in both runs, with record 10 of batch 0 in the first and records 1 and 5 of batch 1
// in the second. The merge has to join them into one value, its entries in batch order.
TEST_F(BurstingIndexTest, TwoRunsOfOneValueMergeIntoOneValueWithBothEntries)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    ASSERT_EQ(index.addValue(indexNumber(3), 0, 10), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(1), 0, 11), Status::Ok);
    ASSERT_EQ(index.spillValues(), Status::Ok);
    // The test spills by hand here, so it also sets the group's spilled mark, which checkMemory
    // leaves set when it spills.
    m_manager.setSpilledEntries(SRBursting::DatabaseGroup);
    ASSERT_EQ(index.addValue(indexNumber(2), 1, 0), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(3), 1, 1), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(3), 1, 5), Status::Ok);
    ASSERT_EQ(index.spillValues(), Status::Ok);
    // This null is still in memory when complete is called, so complete must bring in what was not
    // spilled as well as the two runs.
    ASSERT_EQ(index.addValue(SRBurstingValue(), 2, 7), Status::Ok);
    ASSERT_EQ(index.getRuns().size(), 2u);
    ASSERT_EQ(index.complete(), Status::Ok);
    ASSERT_TRUE(index.isUsable());
    ASSERT_EQ(index.getDistinctValueCount(), 4u);

    struct Expected {
        std::vector<uint16_t> batches;
    };
    // In value order: null in batch 2, 1 in batch 0, 2 in batch 1, and 3 in batches 0 and 1.
    const Expected expected[] = {{{2}}, {{0}}, {{1}}, {{0, 1}}};
    for (uint32_t v = 0; v < 4; ++v) {
        const SRBatchBurstingIndexList* entries = nullptr;
        ASSERT_EQ(index.getEntries(v, entries), Status::Ok);
        ASSERT_NE(entries, nullptr);
        std::vector<uint16_t> batches;
        for (const auto& entry : *entries)
            batches.push_back(entry->getBatchNumber());
        EXPECT_EQ(batches, expected[v].batches) << v;
    }
    const SRBatchBurstingIndexList* three = nullptr;
    ASSERT_EQ(index.getEntries(3, three), Status::Ok);
    EXPECT_EQ(indexBitsOf(*(*three)[0]), (std::set<uint32_t>{10}));
    EXPECT_EQ(indexBitsOf(*(*three)[1]), (std::set<uint32_t>{1, 5}));
    // The merged entries lie in value order in the merged entry stream.
    ASSERT_EQ(m_manager.flushFiles(), Status::Ok);
    // Null, 1, 2 and the batch 0 entry of 3 are ranges of 8 bytes; records 1 and 5 of batch 1
    // leave a gap and need a bitmap. That makes 32 + 129 = 161.
    EXPECT_EQ(m_source.stream(9)->getLength(), 8u * 4 + 129u);
}

TEST_F(BurstingIndexTest, AnIndexThatNeverSpilledKeepsItsEntriesWhereTheyWere)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    // Each of the values 0, 1 and 2 gets two records three apart, such as 0 and 3, so every entry
    // is a bitmap of 129 bytes.
    for (uint16_t r = 0; r < 6; ++r)
        ASSERT_EQ(index.addValue(indexNumber(r % 3), 0, r), Status::Ok);
    ASSERT_EQ(index.complete(), Status::Ok);
    ASSERT_EQ(m_manager.flushFiles(), Status::Ok);
    EXPECT_EQ(m_source.stream(9), nullptr) << "no merged entries";
    EXPECT_EQ(m_source.stream(8)->getLength(), 3u * 129);
    ASSERT_EQ(index.getRuns().size(), 1u);
    EXPECT_EQ(index.getDistinctValueCount(), 3u);
    for (uint32_t v = 0; v < 3; ++v) {
        const SRBatchBurstingIndexList* entries = nullptr;
        ASSERT_EQ(index.getEntries(v, entries), Status::Ok);
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ(indexBitsOf(*(*entries)[0]), (std::set<uint32_t>{v, v + 3}));
    }
    // The value stream holds, for each value, the offset the single spill
    // wrote.
    CSMemFile* values = m_source.stream(10);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->getLength(), 3u * (4 + 8 + 2 + 4));
    uint32_t secondOffset = 0;
    // A value takes 18 bytes here, with the entry offset in the last four. The second value's
    // offset is therefore at 18 + 14 = 32, and it points just past the first bitmap.
    std::memcpy(&secondOffset, values->data() + 18 + 14, 4);
    EXPECT_EQ(secondOffset, 129u);
}

// Once complete has written the run, a search gives the number of smaller values as its position,
// found or not: 15 gives 1, and 45 gives 4, one past the end.
TEST_F(BurstingIndexTest, TheRunSearchGivesThePositionAfterSmallerValues)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    for (double v : {10.0, 20.0, 30.0, 40.0})
        ASSERT_EQ(index.addValue(indexNumber(v), 0, static_cast<uint16_t>(v)), Status::Ok);
    ASSERT_EQ(index.complete(), Status::Ok);
    struct Case {
        double value;
        uint32_t position;
        bool found;
    };
    // Probes in every order, so that the first probe (where the run stands)
    // lies before, at and after the answer.
    const Case cases[] = {
        {5, 0, false}, {10, 0, true}, {15, 1, false}, {40, 3, true}, {45, 4, false},
        {35, 3, false}, {20, 1, true}, {25, 2, false}, {30, 2, true}, {9.99, 0, false},
    };
    for (const Case& c : cases) {
        uint32_t position = 99;
        // Starts as the opposite of the expected answer, so a search that doesn't set it fails the
        // case.
        bool found = !c.found;
        ASSERT_EQ(index.findValue(indexNumber(c.value), position, found), Status::Ok);
        EXPECT_EQ(position, c.position) << c.value;
        EXPECT_EQ(found, c.found) << c.value;
    }
    uint32_t position = 99;
    bool found = true;
    // The run holds no null, and null sorts before every number, so the insertion point is 0.
    ASSERT_EQ(index.findValue(SRBurstingValue(), position, found), Status::Ok);
    EXPECT_FALSE(found);
    EXPECT_EQ(position, 0u);
}

// Position 0 is right whether the single value is null or 8, as nothing sorts before null. The
// caller can tell the two cases apart only by the found flag.
TEST_F(BurstingIndexTest, ARunOfOneValueAnswersTheNullSearchAtPositionZero)
{
    for (bool null : {false, true}) {
        TestReport report;
        TestBurstingSource source;
        RDDatabaseFieldDefinition* field = report.addDatabaseField(u"Orders", u"Value", RDFieldDefinition::NumberType);
        source.addBurstingField(field, 0);
        SRBurstingIndexManager manager(source);
        SRDatabaseFieldBurstingIndex index(manager);
        ASSERT_TRUE(index.setField(field));
        ASSERT_EQ(index.addValue(null ? SRBurstingValue() : indexNumber(8), 0, 0), Status::Ok);
        ASSERT_EQ(index.complete(), Status::Ok);
        uint32_t position = 99;
        bool found = !null;
        ASSERT_EQ(index.findValue(SRBurstingValue(), position, found), Status::Ok);
        EXPECT_EQ(position, 0u);
        EXPECT_EQ(found, null);
    }
}

// Stores the index twice, with two runs and again after complete has merged them. Field, option
// and null mark come back both times, but run offsets only from the merged index; the other one
// loads with no runs.
TEST_F(BurstingIndexTest, IndexRecordsRoundTripAndSeveralRunsStoreNoRunRecord)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    index.setOption(8);
    ASSERT_EQ(index.addValue(indexNumber(1), 0, 0), Status::Ok);
    ASSERT_EQ(index.addValue(SRBurstingValue(), 0, 1), Status::Ok);
    ASSERT_EQ(index.spillValues(), Status::Ok);
    ASSERT_EQ(index.addValue(indexNumber(2), 0, 2), Status::Ok);
    ASSERT_EQ(index.spillValues(), Status::Ok);
    const Bytes twoRuns = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return index.store(a); });
    ASSERT_EQ(index.complete(), Status::Ok);
    const Bytes single = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& a) { return index.store(a); });
    // The merged run holds null, 1 and 2, and a four-byte offset for each already makes 12 bytes
    // more.
    EXPECT_GT(single.size(), twoRuns.size() + 4 * 3);

    for (const Bytes* bytes : {&twoRuns, &single}) {
        auto reader = readerOf(ArchiveKind::plain, &m_report, *bytes);
        SRDatabaseFieldBurstingIndex loaded(m_manager);
        ASSERT_EQ(loaded.load(*reader), Status::Ok);
        EXPECT_EQ(loaded.getField(), index.getField());
        EXPECT_EQ(loaded.getOption(), 8u);
        EXPECT_TRUE(loaded.hasNull());
        EXPECT_TRUE(loaded.isComplete());
        const bool isSingle = bytes == &single;
        ASSERT_EQ(loaded.getRuns().size(), isSingle ? 1u : 0u);
        if (isSingle) {
            EXPECT_EQ(loaded.getRuns()[0]->getOffsets(), index.getRuns()[0]->getOffsets());
        }
    }
    // Cut anywhere, the records answer with a status.
    for (size_t cut = 0; cut < single.size(); ++cut) {
        auto reader = readerOf(ArchiveKind::plain, &m_report, Bytes(single.begin(), single.begin() + cut));
        SRDatabaseFieldBurstingIndex loaded(m_manager);
        EXPECT_NE(loaded.load(*reader), Status::Ok) << cut;
    }
}

// A number must have eight bytes. One bad value marks the index failed, and later values are
// refused even when they are well formed. After complete the index counts as complete but not
// usable, so a caller has to ask isUsable before searching it.
TEST_F(BurstingIndexTest, AFailedValueMarksTheIndexFailedForGood)
{
    SRFieldBurstingIndex& index = makeIndex(RDFieldDefinition::NumberType);
    ASSERT_EQ(index.addValue(indexNumber(1), 0, 0), Status::Ok);
    SRBurstingValue wrongSize = indexNumber(2);
    wrongSize.bytes.resize(4);
    EXPECT_EQ(index.addValue(wrongSize, 0, 1), Status::NotSupported);
    EXPECT_TRUE(index.hasFailed());
    EXPECT_NE(index.addValue(indexNumber(3), 0, 2), Status::Ok);
    EXPECT_NE(index.complete(), Status::Ok);
    EXPECT_TRUE(index.isComplete());
    EXPECT_FALSE(index.isUsable());
    EXPECT_TRUE(index.getRuns().empty());
}

} // namespace
