// The records of the saved records: both parts close together, record
// numbers map to batches by division or by the summed counts, records kept
// in sort order as a batch fills with the duplicate flag on later ties, the
// sort of one closed batch, and records not yet read.
#include "data/saved/SRRecordStore.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/values/DataValueTypes.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using namespace savedtest;

namespace {

// Every store in a test takes its batch files from the one m_files. The members are declared in
// the order they depend on each other: m_streams is given the address of m_documentStreams, and
// m_files that of m_streams. Members are destroyed in reverse, so none outlives what it points to.
class SRRecordStoreTest : public ::testing::Test {
protected:
    // The current error outlives a single call, so it is cleared here. The root causes read later
    // with GetCurrentError then come from the test's own failing call.
    void SetUp() override { ClearCurrentError(); }

    TestModule m_module;
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_streams{&m_documentStreams};
    SRBatchFileManager m_files{&m_streams};
};

// A part whose last byte keeps the flag bit clear.
Bytes storePart(uint32_t number, uint32_t size)
{
    Bytes part = itemBytes(number, size);
    // The store keeps the duplicate flag in bit 0x80 of a record's last byte. With that bit clear
    // beforehand, bytes read back can be compared whole with the bytes put in. The size must be at
    // least 1.
    part[size - 1] &= 0x7F;
    return part;
}

// An empty Bytes stands for a part the record lacks and is passed as a null pointer. The parts
// point straight into the caller's bytes, which need to live only for this call. A failed
// assertion here leaves just this helper, and the calling test carries on.
void addBoth(SRRecordStore& store, const Bytes& database, const Bytes& formula, bool checkOrder = false)
{
    SRRecordParts parts;
    parts.database = database.empty() ? nullptr : database.data();
    parts.formula = formula.empty() ? nullptr : formula.data();
    ASSERT_EQ(store.addRecord(parts, checkOrder), Status::Ok);
}

// One store layout and what it should give. A length of 0 means the store has no such part;
// perBatch is the number of records at which a batch closes, and uneven says whether that differs
// from the usual 1000.
struct MappingCase {
    uint32_t recordLength;
    uint32_t formulaLength;
    uint32_t perBatch;
    bool uneven;
};

// The 524 comes from the byte limit of 0x80000: 524288 / 1000 is 524 whole records of 1000 bytes,
// whichever part has that length. With 40 and 24 bytes the limit of 1000 records is reached long
// before the bytes run out.
TEST_F(SRRecordStoreTest, RecordNumbersMapByDivisionOrByTheSummedCounts)
{
    // A batch closes when either part is full, so both always line up.
    const MappingCase cases[] = {{1000, 16, 524, true}, {8, 1000, 524, true}, {1000, 0, 524, true},
        {0, 1000, 524, true}, {40, 24, 1000, false}};
    for (const MappingCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.recordLength << " + " << test.formulaLength);
        SRRecordStore store(nullptr, &m_files, test.recordLength, test.formulaLength);
        // Three full batches and a last one of 100, so 1672 records at 524 a batch and 3100 at
        // 1000 a batch.
        const uint32_t total = test.perBatch * 3 + 100;
        for (uint32_t number = 0; number < total; ++number) {
            // The formula part is made from a number 50000 higher than the database part's, so
            // that the two parts of a record are built from different numbers and a mix-up between
            // records or parts can show.
            addBoth(store, test.recordLength ? storePart(number, test.recordLength) : Bytes(),
                test.formulaLength ? storePart(number + 50000, test.formulaLength) : Bytes());
        }
        // Ending the pass closes the batch still being filled, which is why the 100 leftover
        // records count as a fourth batch below.
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        EXPECT_EQ(store.getRecordCount(), total);
        ASSERT_EQ(store.getBatchCount(), 4u);
        for (uint32_t batch = 0; batch < 3; ++batch)
            EXPECT_EQ(store.getBatchRecordCount(batch), test.perBatch);
        EXPECT_EQ(store.getBatchRecordCount(3), 100u);
        // In the layouts with a single part one manager may be null, so the batch counts are
        // compared just where both exist.
        if (store.getDatabaseManager() && store.getFormulaManager()) {
            EXPECT_EQ(store.getFormulaManager()->getBatchCount(), 4);
        }
        EXPECT_EQ(store.hasUnevenBatches(), test.uneven);
        EXPECT_EQ(store.getMaxBatchRecords(), test.perBatch);

        // The first record, both sides of the first batch boundary, a place inside the third batch
        // and the last record. Record 1000 tells the two ways of mapping apart: with batches of
        // 524 it is batch 1, position 476, while dividing by 1000 would give batch 1, position 0.
        const uint32_t probes[] = {0, test.perBatch - 1, test.perBatch, 1000, 2 * test.perBatch + 5, total - 1};
        for (const uint32_t number : probes) {
            uint32_t batch = 0;
            uint32_t position = 0;
            ASSERT_EQ(store.mapRecordNumber(number, batch, position), Status::Ok) << number;
            EXPECT_EQ(batch, number / test.perBatch) << number;
            EXPECT_EQ(position, number % test.perBatch) << number;
            Bytes database;
            Bytes formula;
            bool available = false;
            ASSERT_EQ(store.readRecordParts(number, database, formula, available), Status::Ok);
            EXPECT_TRUE(available);
            if (test.recordLength) {
                EXPECT_EQ(database, storePart(number, test.recordLength)) << number;
            }
            if (test.formulaLength) {
                EXPECT_EQ(formula, storePart(number + 50000, test.formulaLength)) << number;
            }
        }
        // Numbers count from 0, so total is the first number past the end. The call returns the
        // general status, and the precise reason is the root cause of the current error.
        uint32_t batch = 0;
        uint32_t position = 0;
        EXPECT_EQ(store.mapRecordNumber(total, batch, position), SRDataStatus::PositionFailed);
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
    }
}

TEST_F(SRRecordStoreTest, ARecordNotYetReadIsNotAvailableUntilThePassEnds)
{
    // With 16 and 8 bytes a batch closes at 1000 records, so 1001 records leave batch 0 closed and
    // one record, number 1000, in the open batch.
    SRRecordStore store(nullptr, &m_files, 16, 8);
    for (uint32_t number = 0; number < 1001; ++number)
        addBoth(store, storePart(number, 16), storePart(number, 8));
    Bytes database;
    Bytes formula;
    // Starts as true so that the false expected below must have been set by the call.
    bool available = true;
    // While the first pass runs, a number past the last record may still arrive. That is no
    // failure: the status is Ok and available alone says that there is nothing to read yet.
    ASSERT_EQ(store.readRecordParts(1001, database, formula, available), Status::Ok);
    EXPECT_FALSE(available);
    ASSERT_EQ(store.readRecordParts(1000, database, formula, available), Status::Ok);
    EXPECT_TRUE(available) << "the open batch's records are there";
    EXPECT_EQ(database, storePart(1000, 16));
    uint32_t batch = 0;
    uint32_t position = 0;
    ASSERT_EQ(store.mapRecordNumber(1000, batch, position), Status::Ok);
    EXPECT_EQ(batch, 1u);
    EXPECT_EQ(position, 0u);
    // Each record holds 16 + 8 = 24 bytes, so 1001 records need at least 24024; the store's own
    // overhead may come on top.
    EXPECT_GE(store.getTotalMemoryUse(), 1001u * 24);
    ASSERT_EQ(store.finishFirstPass(), Status::Ok);
    // Once the pass has ended the record count is final, and the same number that was merely not
    // available before is now an error. The flag was left true by the read of record 1000, so the
    // failed call has to clear it.
    EXPECT_EQ(store.readRecordParts(1001, database, formula, available), SRDataStatus::PositionFailed);
    EXPECT_FALSE(available);
}

TEST_F(SRRecordStoreTest, ARecordWhoseFormulaPartFailsIsNotStored)
{
    SRRecordStore store(nullptr, &m_files, 16, 8);
    addBoth(store, storePart(1, 16), storePart(1, 8));
    const Bytes database = storePart(2, 16);
    // Only the database part is set. The store was made with a formula length of 8, so a record
    // without a formula part must be refused as a whole.
    SRRecordParts parts;
    parts.database = database.data();
    EXPECT_EQ(store.addRecord(parts, false), SRDataStatus::AddFormulaPartFailed);
    EXPECT_EQ(store.getRecordCount(), 1u);
    EXPECT_EQ(store.getDatabaseManager()->getItemsInFillBuffer(), 1u) << "the parts stay in step";
    // The next good record takes number 1, the number the refused record would have had. Were the
    // refused database part left behind, the database bytes of record 2 would be paired here with
    // the formula bytes of record 3.
    addBoth(store, storePart(3, 16), storePart(3, 8));
    Bytes readDatabase;
    Bytes readFormula;
    bool available = false;
    ASSERT_EQ(store.readRecordParts(1, readDatabase, readFormula, available), Status::Ok);
    EXPECT_EQ(readDatabase, storePart(3, 16));
    EXPECT_EQ(readFormula, storePart(3, 8));
}

// Sort records: a presence byte, a 32-bit key at 4, the reading number at
// 8, a string place of 600 bytes at 12 and a last byte for the flag.
constexpr uint32_t kSortLength = 12 + 600 + 4;
constexpr uint32_t kKeyOffset = 4;
constexpr uint32_t kTextOffset = 12;

// Builds one database part in the layout above. The element made from the text has to fit in the
// bytes from offset 12 to the end of the part.
Bytes sortRecord(int32_t key, uint32_t number, bool present = true, const char* text = "")
{
    Bytes part(kSortLength, 0);
    // Bit 0 is the key's presence bit and bit 1 is set either way, so the byte is not zero for an
    // absent key. The key's bytes are written even when it is absent; a comparison that overlooked
    // the presence bit would then give a different order.
    part[0] = present ? 0x03 : 0x02;
    std::memcpy(part.data() + kKeyOffset, &key, 4);
    std::memcpy(part.data() + 8, &number, 4);
    const Bytes element = stringElement(text, 600);
    std::copy(element.begin(), element.end(), part.begin() + kTextOffset);
    return part;
}

// Reads back the reading number that sortRecord put at offset 8, which tells where a record ended
// up after sorting.
uint32_t numberOf(const Bytes& part)
{
    uint32_t number = 0;
    std::memcpy(&number, part.data() + 8, 4);
    return number;
}

// A formula part holding one number (type 6) at 0.
Bytes formulaNumber(double value)
{
    // The double fills the whole part, its sign bit being the 0x80 bit of the last byte. Where a
    // store has both parts, the tests find the duplicate flag in the database part, so the number
    // can be compared unchanged.
    Bytes part(8, 0);
    std::memcpy(part.data(), &value, 8);
    return part;
}

// The 32-bit integer key of sortRecord, with its presence in bit 0 of the record's first byte.
SRSortField keyField(bool descending = false)
{
    SRSortField field;
    field.offset = kKeyOffset;
    field.size = 4;
    field.valueType = 4;
    field.presenceBit = 0;
    field.descending = descending;
    return field;
}

// Sorts by the number in the formula part. The presence bit is left at its default, so the value
// counts as present in every record.
SRSortField formulaField(bool descending = false)
{
    SRSortField field;
    field.part = SRSortField::FormulaPart;
    field.offset = 0;
    field.size = 8;
    field.valueType = 6;
    field.descending = descending;
    return field;
}

// Input records and the order they should take, shared by the test that sorts while filling and
// the one that sorts a closed batch. keys and formulas are indexed by reading number, order and
// ties by place in the sorted batch.
struct OrderCase {
    const char* name;
    std::vector<int32_t> keys;
    std::vector<double> formulas;
    std::vector<SRSortField> fields;
    // The reading numbers in the batch's order, and which places are ties.
    std::vector<uint32_t> order;
    std::vector<bool> ties;
};

// A tie is marked at the later place. In the first case the keys 5, 3, 5, 1, 3, 5 sort to 1, 3, 3,
// 5, 5, 5, so places 2, 4 and 5 are ties. Descending turns the keys round but not the records with
// equal keys: records 0, 2 and 5 stay in reading order. In the case with two keys, a tie needs
// both the key and the formula number to be equal.
const OrderCase kOrderCases[] = {
    {"ties keep reading order", {5, 3, 5, 1, 3, 5}, {0, 0, 0, 0, 0, 0}, {keyField()}, {3, 1, 4, 0, 2, 5},
        {false, false, true, false, true, true}},
    {"descending", {5, 3, 5, 1, 3, 5}, {0, 0, 0, 0, 0, 0}, {keyField(true)}, {0, 2, 5, 1, 4, 3},
        {false, true, true, false, true, false}},
    {"a second key in the formula part", {2, 2, 1, 2, 1}, {9, 4, 7, 4, 7}, {keyField(), formulaField(true)},
        {2, 4, 0, 1, 3}, {false, true, false, false, true}},
    {"already in order", {1, 2, 3, 4}, {0, 0, 0, 0}, {keyField()}, {0, 1, 2, 3}, {false, false, false, false}},
    {"each before all others", {4, 3, 2, 1}, {0, 0, 0, 0}, {keyField()}, {3, 2, 1, 0}, {false, false, false, false}},
    {"all equal", {7, 7, 7}, {0, 0, 0}, {keyField()}, {0, 1, 2}, {false, true, true}},
};

TEST_F(SRRecordStoreTest, ABatchFillsInSortOrderAndFlagsTheLaterTies)
{
    for (const OrderCase& test : kOrderCases) {
        SCOPED_TRACE(test.name);
        SRRecordStore store(nullptr, &m_files, kSortLength, 8);
        // Both settings come before the first record, because each record is put in its sorted
        // place as it is added.
        store.setInReadingOrder(false);
        store.setSortFields(test.fields);
        for (uint32_t number = 0; number < test.keys.size(); ++number)
            addBoth(store, sortRecord(test.keys[number], number), formulaNumber(test.formulas[number]), true);
        SRDatabaseRecordBatchManager& database = *store.getDatabaseManager();
        SRFormulaRecordBatchManager& formula = *store.getFormulaManager();
        // The batch is still open here, so the places are checked in the fill buffers of both
        // managers before anything is closed. The reading number at offset 8 identifies the
        // record, and the number in the formula part must have followed it to the same place.
        for (uint32_t place = 0; place < test.order.size(); ++place) {
            const uint8_t* record = database.openRecord(place);
            ASSERT_NE(record, nullptr);
            uint32_t number = 0;
            std::memcpy(&number, record + 8, 4);
            EXPECT_EQ(number, test.order[place]) << place;
            // The flag is bit 0x80 of the database part's last byte. Place 0 has nothing before it
            // and so is not flagged in any case.
            EXPECT_EQ((record[kSortLength - 1] & 0x80) != 0, test.ties[place]) << place;
            double value = 0;
            std::memcpy(&value, formula.openRecord(place), 8);
            EXPECT_EQ(value, test.formulas[test.order[place]]) << "the formula part moved with it";
        }
        // Closing the batch must keep the flags, which are now asked for by batch and position.
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        for (uint32_t place = 0; place < test.order.size(); ++place)
            EXPECT_EQ(store.isRecordFlagged(0, place), test.ties[place]) << place;
    }
}

// The same cases, but the records stay in reading order and the sort just reports where each
// belongs. The stored batch is not rearranged, so order holds positions within it.
TEST_F(SRRecordStoreTest, SortingABatchGivesPositionsAndEqualBits)
{
    for (const OrderCase& test : kOrderCases) {
        SCOPED_TRACE(test.name);
        SRRecordStore store(nullptr, &m_files, kSortLength, 8);
        for (uint32_t number = 0; number < test.keys.size(); ++number)
            addBoth(store, sortRecord(test.keys[number], number), formulaNumber(test.formulas[number]));
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        std::vector<uint16_t> order;
        std::vector<uint8_t> equal;
        ASSERT_EQ(store.sortBatch(0, test.fields, order, equal), Status::Ok);
        ASSERT_EQ(order.size(), test.order.size());
        // One bit for each record, rounded up to whole bytes: six records need (6 + 7) / 8 = 1
        // byte.
        ASSERT_EQ(equal.size(), (test.order.size() + 7) / 8);
        for (uint32_t place = 0; place < order.size(); ++place) {
            EXPECT_EQ(order[place], test.order[place]) << place;
            // Bits are numbered from the lowest: place p is bit p % 8 of byte p / 8. Ties at
            // places 2, 4 and 5 give 0x04 + 0x10 + 0x20 = 0x34.
            EXPECT_EQ((equal[place / 8] >> (place % 8) & 1) != 0, test.ties[place]) << place;
        }
    }
    // A store without records has no batch 0, so sorting it fails, with the batch number out of
    // range as the root cause.
    SRRecordStore store(nullptr, &m_files, kSortLength, 0);
    std::vector<uint16_t> order;
    std::vector<uint8_t> equal;
    EXPECT_EQ(store.sortBatch(0, {keyField()}, order, equal), SRDataStatus::SortBatchFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
}

// The record's number, always present, as a second integer key.
SRSortField numberField(bool descending = false)
{
    SRSortField field;
    field.offset = 8;
    field.size = 4;
    field.valueType = 4;
    // Reading numbers differ in every record, so a sort that includes this field has no ties, and
    // the direction given here decides among records whose other keys are equal.
    field.descending = descending;
    return field;
}

// Checks two ways of comparing against each other: compareRecordParts works on the raw record
// bytes, while extractSortValues first takes out what the sort needs and compareSortValues then
// compares just that. A sort may use either, so they must agree for each pair.
TEST_F(SRRecordStoreTest, TakenOutValuesOrderRecordsAsTheRecordsCompare)
{
    // Integer keys at their extremes, around zero, absent, and ties.
    const struct {
        // The two absent records carry different key bytes, 7 and 5, that must not count: they are
        // equal to each other as nulls. When nulls are converted they also tie with the two
        // records that hold 0.
        int32_t key;
        bool present;
    } records[] = {{INT32_MIN, true}, {-1, true}, {0, true}, {1, true}, {INT32_MAX, true}, {7, false}, {0, true},
        {-1, true}, {5, false}};
    struct Case {
        const char* name;
        std::vector<SRSortField> fields;
        // Whether the values make one fixed-width key.
        bool keyed;
    };
    // A key is made for up to three 32-bit integers, or for one 8-byte number together with an
    // integer. With four integers or two numbers no key is made, and the values are compared field
    // by field instead.
    const Case cases[] = {
        {"one key", {keyField()}, true},
        {"descending", {keyField(true)}, true},
        {"two keys", {keyField(), numberField(true)}, true},
        {"descending then ascending", {keyField(true), numberField()}, true},
        {"three keys", {keyField(), numberField(), keyField(true)}, true},
        {"four keys: the values one by one", {keyField(), numberField(), keyField(true), numberField(true)}, false},
        {"a number among them", {keyField(), formulaField()}, true},
        {"two numbers: the values one by one", {formulaField(), formulaField(true)}, false},
    };
    // Converting nulls changes where absent values sort, so each way gets a store of its own, set
    // before records are added.
    for (const bool convertNulls : {false, true}) {
        SRRecordStore store(nullptr, &m_files, kSortLength, 8);
        store.setConvertNulls(convertNulls);
        std::vector<Bytes> parts;
        for (uint32_t number = 0; number < std::size(records); ++number) {
            parts.push_back(sortRecord(records[number].key, number, records[number].present));
            addBoth(store, parts.back(), formulaNumber(number * 0.5));
        }
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (convertNulls ? ", nulls as zero" : ""));
            std::vector<SRSortValues> values(parts.size());
            std::vector<Bytes> formulas;
            for (size_t number = 0; number < parts.size(); ++number)
                formulas.push_back(formulaNumber(static_cast<double>(number) * 0.5));
            for (size_t number = 0; number < parts.size(); ++number) {
                ASSERT_EQ(store.extractSortValues(parts[number].data(), formulas[number].data(), 0, test.fields,
                              values[number]),
                    Status::Ok);
                // A key length of 0 is how the values say that no fixed-width key was made.
                EXPECT_EQ(values[number].keyLength != 0, test.keyed);
            }
            // Every ordered pair is tried, including a record with itself, so both signs and
            // equality are covered. The results must be the same number, not merely have the same
            // sign.
            for (size_t left = 0; left < parts.size(); ++left) {
                for (size_t right = 0; right < parts.size(); ++right) {
                    // The return value carries the order, so a failure is reported through this
                    // separate argument.
                    uint32_t failure = Status::Ok;
                    const int32_t expected = store.compareRecordParts(parts[left].data(), formulas[left].data(), 0,
                        parts[right].data(), formulas[right].data(), 0, test.fields, failure);
                    ASSERT_EQ(failure, Status::Ok);
                    EXPECT_EQ(SRRecordStore::compareSortValues(values[left], values[right], test.fields), expected)
                        << left << " against " << right;
                }
            }
        }
    }
}

// One field of every type that can make a key, each at its own offset with
// its own presence bit (bytes 0 and 1), and a string that cannot.
struct TypedField {
    // A field's value type and its offset in the record. The place in the table below serves as
    // the presence bit number as well.
    int32_t type;
    uint32_t offset;
};
// The cases further down pick fields by their index here, for example 7 for type 15 and 11 for
// type 4, so the order is fixed. The string has to stay last because the loop over keyable types
// stops one entry early.
constexpr TypedField kTypedFields[] = {{0, 4}, {1, 5}, {2, 6}, {3, 8}, {5, 12}, {9, 16}, {10, 20}, {15, 24}, {6, 32},
    {7, 40}, {8, 48}, {4, 52}, {11, 56}};
// The string is the last field, at offset 56, and takes 16 bytes, which gives records of 72 bytes.
constexpr uint32_t kTypedLength = 56 + 16;

SRSortField typedField(size_t index, int32_t condition = 0, bool descending = false)
{
    SRSortField field;
    field.offset = kTypedFields[index].offset;
    // A string has no size fixed by its type, so the length of its place is given; the other types
    // take the size that belongs to the type.
    field.size = kTypedFields[index].type == 11 ? 16 : FixedValueSize(kTypedFields[index].type);
    field.valueType = kTypedFields[index].type;
    // Bit index % 8 of byte index / 8, matching what typedRecord sets. The 13 fields use bits 0 to
    // 12, which end well before the first value at offset 4.
    field.presenceBit = static_cast<int32_t>(index);
    field.condition = condition;
    field.descending = descending;
    return field;
}

// The values each field takes: the extremes, both sides of zero, ties, and
// for numbers minus zero, the infinities and not-a-number.
Bytes typedRecord(uint32_t seed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // This and the three lists after it have 11 entries each, because one choice indexes whichever
    // list suits the field's type. A list that is made longer or shorter must be changed together
    // with the others.
    const std::vector<double> numbers = {-infinity, -1e300, -2.5, -0.0, 0.0, 1e-300, 2.5, 1e300, infinity, nan, 2.5};
    const std::vector<int64_t> integers = {INT32_MIN, -65536, -129, -1, 0, 1, 127, 255, 65535, INT32_MAX, 1};
    // Days around 1 January 2000 (day 730120 counts from 1 January of year
    // 1), across week, month, quarter and year ends; times across noon.
    const std::vector<int32_t> days = {-1, 0, 730119, 730120, 730126, 730135, 730150, 730210, 730300, 730485, 1};
    const std::vector<int32_t> seconds = {-1, 0, 59, 60, 3599, 3600, 43199, 43200, 86399, 86400, 60};
    Bytes part(kTypedLength, 0);
    // A small generator with its own state, so a seed gives the same record each time it is asked
    // for. The unsigned arithmetic wraps by design, and the shift by 8 drops the low bits, which
    // repeat quickly in a generator of this kind.
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state](size_t count) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % count;
    };
    for (size_t index = 0; index < std::size(kTypedFields); ++index) {
        const TypedField& field = kTypedFields[index];
        // There is one choice more than there are values. The extra one leaves the field absent,
        // with its presence bit clear and its bytes zero.
        const size_t choice = next(integers.size() + 1);
        if (choice == integers.size())
            continue;
        part[index / 8] = static_cast<uint8_t>(part[index / 8] | (1u << (index % 8)));
        uint8_t* place = part.data() + field.offset;
        // Writes as many bytes as the argument's type has, so the cast at each call sets the
        // width. An uncast 64-bit integer would run over the fields that follow.
        auto store = [place](auto value) { std::memcpy(place, &value, sizeof value); };
        const int64_t integer = integers[choice];
        switch (field.type) {
        // The casts also produce further ties and edges. As a signed byte, 255 becomes -1 and -129
        // becomes 127.
        case 0: store(static_cast<int8_t>(integer)); break;
        case 1: store(static_cast<uint8_t>(integer)); break;
        case 2: store(static_cast<int16_t>(integer)); break;
        case 3: store(static_cast<uint16_t>(integer)); break;
        case 4: store(static_cast<int32_t>(integer)); break;
        case 5: store(static_cast<uint32_t>(integer)); break;
        case 6:
        case 7: store(numbers[choice]); break;
        // Takes 0, 1 and 2, so that two different non-zero values occur.
        case 8: store(static_cast<int16_t>(choice % 3)); break;
        case 9: store(days[choice]); break;
        case 10: store(seconds[choice]); break;
        case 15:
            // The date fills the first four bytes and the time the next four. The time is drawn
            // separately, so equal dates occur with different times.
            store(days[choice]);
            std::memcpy(place + 4, &seconds[next(seconds.size())], 4);
            break;
        default: {
            const Bytes element = stringElement(choice % 2 ? "b" : "a", 16);
            std::copy(element.begin(), element.end(), place);
        }
        }
    }
    return part;
}

// A list of sort fields, with the name shown when it fails and whether the fields should make a
// fixed-width key.
struct StoreKeyCase {
    std::string name;
    std::vector<SRSortField> fields;
    bool keyed;
};

// Every keyable type with every condition, both ways, and mixes of fields,
// with some that make no key.
std::vector<StoreKeyCase> storeKeyCases()
{
    std::vector<StoreKeyCase> cases;
    // Stops before the last entry, the string, which makes no key and appears just in a mixed case
    // below.
    for (size_t index = 0; index + 1 < std::size(kTypedFields); ++index) {
        const int32_t type = kTypedFields[index].type;
        // Every condition of the type and one past its range.
        const int32_t conditions = type == 9 ? 9 : type == 10 ? 5 : type == 15 ? 13 : type == 8 ? 8 : 1;
        for (int32_t condition = 0; condition < conditions; ++condition) {
            // Type 8 with conditions 1 to 6 is expected to make no key; condition 0 and the one
            // past the range, 7, do make one. The records must still compare alike by their
            // separate values.
            const bool changeTest = type == 8 && condition >= 1 && condition <= 6;
            for (const bool descending : {false, true})
                cases.push_back({"type " + std::to_string(type) + " condition " + std::to_string(condition)
                                     + (descending ? " descending" : ""),
                    {typedField(index, condition, descending)}, !changeTest});
        }
    }
    // The mixes check that the fields of a key keep their order and each its own direction, and
    // that one field unable to join a key leaves the whole list without one.
    cases.push_back({"a number, then an integer descending", {typedField(8), typedField(11, 0, true)}, true});
    cases.push_back({"a date-time to the second, then a date by month", {typedField(7, 8), typedField(5, 4)}, true});
    cases.push_back({"three small integers", {typedField(0), typedField(3, 0, true), typedField(4)}, true});
    cases.push_back({"two numbers: the values one by one", {typedField(8), typedField(9)}, false});
    cases.push_back({"an integer, then a string", {typedField(11), typedField(12)}, false});
    cases.push_back({"a boolean change test", {typedField(10, 3)}, false});
    return cases;
}

// Runs the same comparison as the test with integer keys over all the types and conditions. The 48
// records give 48 * 48 = 2304 pairs for each case.
TEST_F(SRRecordStoreTest, KeysOfEveryNumericTypeOrderRecordsAsTheRecordsCompare)
{
    const std::vector<StoreKeyCase> cases = storeKeyCases();
    constexpr uint32_t kRecords = 48;
    for (const bool convertNulls : {false, true}) {
        SRRecordStore store(nullptr, &m_files, kTypedLength, 0);
        store.setConvertNulls(convertNulls);
        std::vector<Bytes> parts;
        for (uint32_t number = 0; number < kRecords; ++number) {
            parts.push_back(typedRecord(number));
            // There is no formula part in this store, so null is passed for it in the calls below.
            addBoth(store, parts.back(), {});
        }
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        for (const StoreKeyCase& test : cases) {
            SCOPED_TRACE(test.name + (convertNulls ? ", nulls as defaults" : ""));
            std::vector<SRSortValues> values(parts.size());
            for (size_t number = 0; number < parts.size(); ++number) {
                ASSERT_EQ(store.extractSortValues(parts[number].data(), nullptr, 0, test.fields, values[number]),
                    Status::Ok);
                ASSERT_EQ(values[number].keyLength != 0, test.keyed);
            }
            for (size_t left = 0; left < parts.size(); ++left) {
                for (size_t right = 0; right < parts.size(); ++right) {
                    uint32_t failure = Status::Ok;
                    const int32_t expected = store.compareRecordParts(
                        parts[left].data(), nullptr, 0, parts[right].data(), nullptr, 0, test.fields, failure);
                    ASSERT_EQ(failure, Status::Ok);
                    // Stops at the first pair that differs, as one wrong key could otherwise
                    // report thousands.
                    ASSERT_EQ(SRRecordStore::compareSortValues(values[left], values[right], test.fields), expected)
                        << left << " against " << right;
                }
            }
        }
    }
}

TEST_F(SRRecordStoreTest, KeysMadeForManyRecordsAtOnceAreEachRecordsOwnAndSortTheBatch)
{
    // Both parts, of different lengths, so that each field's records are
    // stepped through at its own part's length.
    constexpr uint32_t kRecords = 48;
    // Gives 80 bytes against the 72 of the database part. Stepping through a run at the other
    // part's length would read wrong bytes from the second record on.
    constexpr uint32_t kFormulaLength = kTypedLength + 8;
    std::vector<StoreKeyCase> cases;
    // Taken by value because the case is changed after its first copy has been stored. Each keyed
    // case is therefore tested twice, as it stands and with its first field read from the formula
    // part; a case with several fields then draws on both parts at once.
    for (StoreKeyCase test : storeKeyCases()) {
        if (!test.keyed)
            continue;
        cases.push_back(test);
        test.name += ", the first field in the formula part";
        test.fields[0].part = SRSortField::FormulaPart;
        cases.push_back(test);
    }
    for (const bool convertNulls : {false, true}) {
        SRRecordStore store(nullptr, &m_files, kTypedLength, kFormulaLength);
        store.setConvertNulls(convertNulls);
        // The records of each part laid end to end, the form in which makeSortKeys reads them.
        // Record n begins at n times the length of its part.
        Bytes databaseRun;
        Bytes formulaRun;
        for (uint32_t number = 0; number < kRecords; ++number) {
            const Bytes database = typedRecord(number);
            // A seed far from the database part's, so the two parts hold different values and a
            // field read from the wrong part is noticed. The resize then fills the record up to 80
            // bytes with zeros.
            Bytes formula = typedRecord(number + 7919);
            formula.resize(kFormulaLength, 0);
            databaseRun.insert(databaseRun.end(), database.begin(), database.end());
            formulaRun.insert(formulaRun.end(), formula.begin(), formula.end());
            addBoth(store, database, formula);
        }
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        for (const StoreKeyCase& test : cases) {
            SCOPED_TRACE(test.name + (convertNulls ? ", nulls as defaults" : ""));
            // Keys can be made for a run only if the fields have a key length, so this is checked
            // before makeSortKeys is called.
            ASSERT_NE(SRRecordStore::sortKeyLength(test.fields), 0u);
            // The caller provides the room: one key for each record of the run, in the order of
            // the records.
            std::vector<SRSortKey> keys(kRecords);
            store.makeSortKeys(databaseRun.data(), formulaRun.data(), kRecords, test.fields, keys.data());
            // Keys made in one go must equal those made record by record, in both halves.
            for (uint32_t number = 0; number < kRecords; ++number) {
                SRSortValues values;
                ASSERT_EQ(store.extractSortValues(databaseRun.data() + number * kTypedLength,
                              formulaRun.data() + number * kFormulaLength, 0, test.fields, values),
                    Status::Ok);
                EXPECT_EQ(values.keyHigh, keys[number].high) << number;
                EXPECT_EQ(values.keyLow, keys[number].low) << number;
            }
            std::vector<uint16_t> order;
            std::vector<uint8_t> equal;
            std::vector<SRSortKey> sortedKeys;
            ASSERT_EQ(store.sortBatch(0, test.fields, order, equal, &sortedKeys), Status::Ok);
            // Despite the name, the keys come back by record position and not in sorted order:
            // entry n belongs to record n, as in keys. A caller that wants the key at a place goes
            // through order first.
            ASSERT_EQ(sortedKeys.size(), size_t{kRecords});
            for (uint32_t number = 0; number < kRecords; ++number)
                EXPECT_TRUE(sortedKeys[number].high == keys[number].high && sortedKeys[number].low == keys[number].low)
                    << number;
            // The batch's order is a stable sort by the keys, ties flagged.
            auto keyBefore = [&keys](uint16_t left, uint16_t right) {
                // The high half decides and the low half counts only when the high halves are
                // equal. Directions and nulls are already built into the key, so a plain unsigned
                // comparison is enough here.
                return keys[left].high != keys[right].high ? keys[left].high < keys[right].high
                                                           : keys[left].low < keys[right].low;
            };
            std::vector<uint16_t> expected(kRecords);
            for (uint32_t number = 0; number < kRecords; ++number)
                expected[number] = static_cast<uint16_t>(number);
            // A stable sort keeps records with equal keys in reading order, as the batch sort
            // must.
            std::stable_sort(expected.begin(), expected.end(), keyBefore);
            EXPECT_EQ(order, expected);
            for (uint32_t place = 1; place < order.size() && place < expected.size(); ++place) {
                // The list is sorted, so a place is never before its predecessor. If the
                // predecessor is not before it either, the two keys are equal.
                const bool tie = !keyBefore(expected[place - 1], expected[place]);
                EXPECT_EQ((equal[place / 8] >> (place % 8) & 1) != 0, tie) << place;
            }
        }
    }
}

// The absent records store a 9, which would sort them last if it were read. As nulls they come
// first and tie with each other; as zeros, records 0, 1 and 3 form one group between -1 and 2, in
// reading order.
TEST_F(SRRecordStoreTest, AnAbsentValueIsNullOrItsTypesDefault)
{
    // Keys: absent, 0, -1, absent, 2.
    const struct {
        int32_t key;
        bool present;
    } records[] = {{9, false}, {0, true}, {-1, true}, {9, false}, {2, true}};
    struct Case {
        bool convertNulls;
        std::vector<uint16_t> order;
        std::vector<bool> ties;
    };
    const Case cases[] = {
        {false, {0, 3, 2, 1, 4}, {false, true, false, false, false}},
        // As zero: after -1 and level with the stored 0.
        {true, {2, 0, 1, 3, 4}, {false, false, true, true, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.convertNulls);
        SRRecordStore store(nullptr, &m_files, kSortLength, 0);
        store.setConvertNulls(test.convertNulls);
        for (uint32_t number = 0; number < 5; ++number)
            addBoth(store, sortRecord(records[number].key, number, records[number].present), Bytes());
        ASSERT_EQ(store.finishFirstPass(), Status::Ok);
        std::vector<uint16_t> order;
        std::vector<uint8_t> equal;
        ASSERT_EQ(store.sortBatch(0, {keyField()}, order, equal), Status::Ok);
        EXPECT_EQ(order, test.order);
        // Five places fit in the one byte equal[0], with place 0 as the lowest bit.
        for (uint32_t place = 0; place < 5; ++place)
            EXPECT_EQ((equal[0] >> place & 1) != 0, test.ties[place]) << place;
    }
}

// Most defaults are zero bytes, but types 9 and 10 use -1 and type 15 has -1 in both halves, so
// for these an absent value differs from a stored 0. Types 14 and 16 have no default, and their
// absent values stay null even when conversion is on.
TEST_F(SRRecordStoreTest, EachTypeHasItsOwnDefaultForAnAbsentValue)
{
    struct Case {
        int32_t type;
        // The stored bytes equal to the type's default; none: no default.
        Bytes defaultBytes;
    };
    const Bytes ones4(4, 0xFF);
    const Bytes ones8(8, 0xFF);
    const Case cases[] = {{0, Bytes(1, 0)}, {1, Bytes(1, 0)}, {2, Bytes(2, 0)}, {3, Bytes(2, 0)}, {4, Bytes(4, 0)},
        {5, Bytes(4, 0)}, {6, Bytes(8, 0)}, {7, Bytes(8, 0)}, {8, Bytes(2, 0)}, {9, ones4}, {10, ones4},
        {11, Bytes(2, 0)}, {13, Bytes(2, 0)}, {15, ones8}, {14, {}}, {16, {}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        SRSortField field;
        field.offset = 8;
        field.size = 16;
        field.valueType = test.type;
        field.presenceBit = 0;
        // Record 0 holds the default's bytes (or some value), record 1
        // nothing.
        Bytes present(32, 0);
        present[0] = 1;
        // Without a default there is nothing to be level with, so some non-zero value is stored in
        // its place.
        if (test.defaultBytes.empty())
            present[8] = 0x41;
        std::copy(test.defaultBytes.begin(), test.defaultBytes.end(), present.begin() + 8);
        Bytes absent(32, 0);
        for (const bool convert : {false, true}) {
            SCOPED_TRACE(convert);
            SRRecordStore store(nullptr, &m_files, 32, 0);
            store.setConvertNulls(convert);
            // The record with the value is added first on purpose. If the two are level the stable
            // sort leaves them as 0, 1, and if the absent one is a null it moves ahead to give 1,
            // 0, so the order alone tells the outcomes apart.
            addBoth(store, present, Bytes());
            addBoth(store, absent, Bytes());
            ASSERT_EQ(store.finishFirstPass(), Status::Ok);
            std::vector<uint16_t> order;
            std::vector<uint8_t> equal;
            ASSERT_EQ(store.sortBatch(0, {field}, order, equal), Status::Ok);
            const bool level = convert && !test.defaultBytes.empty();
            if (level) {
                EXPECT_EQ(order, (std::vector<uint16_t>{0, 1}));
                // Bit 1: place 1 is equal to the place before it.
                EXPECT_EQ(equal[0], 0x02) << "level with the stored default";
            } else {
                EXPECT_EQ(order, (std::vector<uint16_t>{1, 0})) << "a null sorts first";
                EXPECT_EQ(equal[0], 0x00);
            }
        }
    }
}

// The record holds just a place of 600 bytes for the text, and a longer value is handed over
// beside it. Sorting must use that value, both while the batch is being filled and after it has
// been closed.
TEST_F(SRRecordStoreTest, SpilledStringsAreComparedByTheirWholeValue)
{
    SRRecordStore store(nullptr, &m_files, kSortLength, 0);
    store.setInReadingOrder(false);
    SRSortField text;
    text.offset = kTextOffset;
    text.size = 600;
    text.valueType = 11;
    store.setSortFields({text});
    // Long values that differ only past the place's length.
    auto longValue = [](char last) {
        // 1000 units of two bytes, low byte first, make 2000 bytes. The place of 600 bytes covers
        // at most 300 units, and these values differ only in unit 1000.
        Bytes value;
        for (uint32_t unit = 0; unit < 999; ++unit) {
            value.push_back(static_cast<uint8_t>('m'));
            value.push_back(0);
        }
        value.push_back(static_cast<uint8_t>(last));
        value.push_back(0);
        return value;
    };
    const Bytes high = longValue('z');
    const Bytes low = longValue('b');
    // A null means that the record's text fits in its place and comes from plain. The spilled
    // records have an empty text there, so comparing the places alone would wrongly sort them
    // before "a" and call all three equal.
    const std::vector<const Bytes*> spilled = {&high, nullptr, &low, nullptr, &high};
    const char* const plain[] = {"", "n", "", "a", ""};
    for (uint32_t number = 0; number < spilled.size(); ++number) {
        const Bytes part = sortRecord(0, number, true, plain[number]);
        SRRecordParts parts;
        parts.database = part.data();
        // Each spilled value names the place it belongs to by offset and length, followed by its
        // own bytes and their count.
        if (spilled[number])
            parts.databaseSpilled.push_back(
                {kTextOffset, 600, spilled[number]->data(), static_cast<uint32_t>(spilled[number]->size())});
        ASSERT_EQ(store.addRecord(parts, true), Status::Ok);
    }
    // "a" < "m…mb" < "m…mz" = "m…mz" < "n".
    const std::vector<uint32_t> expected = {3, 2, 0, 4, 1};
    for (uint32_t place = 0; place < expected.size(); ++place) {
        EXPECT_EQ(numberOf(Bytes(store.getDatabaseManager()->openRecord(place),
                      store.getDatabaseManager()->openRecord(place) + kSortLength)),
            expected[place])
            << place;
    }
    ASSERT_EQ(store.finishFirstPass(), Status::Ok);
    // Place 3 holds record 4, whose long value equals that of record 0 at place 2.
    EXPECT_TRUE(store.isRecordFlagged(0, 3));
    std::vector<uint16_t> order;
    std::vector<uint8_t> equal;
    // Sorting the closed batch again needs the spilled values once more, so they must have been
    // kept with the batch and have moved along with their records.
    ASSERT_EQ(store.sortBatch(0, {text}, order, equal), Status::Ok);
    EXPECT_EQ(order, (std::vector<uint16_t>{0, 1, 2, 3, 4})) << "the batch is stored in sort order";
    EXPECT_EQ(equal[0], 1u << 3);

    // Record numbers now go through the stored order.
    SRIndex* index = store.getIndex();
    ASSERT_NE(index, nullptr);
    // Each append gives the position in batch 0 for the next record number, so record 0 is at
    // position 2, record 1 at position 4 and so on. The position is that of the sorted batch, not
    // the reading number.
    for (const uint32_t position : {2u, 4u, 0u, 1u, 3u})
        ASSERT_EQ(index->appendEntry(0, static_cast<uint16_t>(position)), Status::Ok);
    Bytes value;
    ASSERT_EQ(store.readSpilledValue(0, 0, kTextOffset, 600, value), Status::Ok);
    EXPECT_EQ(value, high) << "record 0 lies at position 2";
    ASSERT_EQ(store.readSpilledValue(3, 0, kTextOffset, 600, value), Status::Ok);
    EXPECT_EQ(value, low) << "record 3 lies at position 1";
    EXPECT_EQ(store.readSpilledValue(2, 0, kTextOffset, 600, value), SRDataStatus::PositionFailed)
        << "record 2 at position 0 spilled nothing";
    // The index has five entries, for records 0 to 4, so number 5 has no position.
    EXPECT_EQ(store.readSpilledValue(5, 0, kTextOffset, 600, value), SRDataStatus::PositionFailed);
}

// 1200 records of 1000 bytes make batches of 524, 524 and 152. Record numbers are mapped to a
// batch and position once for both parts, so a rebuilt formula part has to break at the same
// records.
TEST_F(SRRecordStoreTest, RebuiltFormulaBatchesLineUpWithTheDatabaseBatches)
{
    SRRecordStore store(nullptr, &m_files, 1000, 4);
    for (uint32_t number = 0; number < 1200; ++number)
        addBoth(store, storePart(number, 1000), storePart(number, 4));
    ASSERT_EQ(store.finishFirstPass(), Status::Ok);
    ASSERT_TRUE(store.hasUnevenBatches());
    ASSERT_EQ(store.getBatchCount(), 3u);

    // Small formula parts that alone would fill batches of 1000.
    ASSERT_EQ(store.resetFormulaRecords(8), Status::Ok);
    // The manager is asked for after the reset, which sets a new item size and leaves no batches;
    // the records of the first pass are replaced.
    SRFormulaRecordBatchManager* formulas = store.getFormulaManager();
    ASSERT_NE(formulas, nullptr);
    EXPECT_EQ(formulas->getItemSize(), 8u);
    EXPECT_EQ(formulas->getBatchCount(), 0);
    EXPECT_EQ(formulas->getByteLimit(), 0x80000u);
    // The records are added in number order from 0. The 7 added to each number makes the new bytes
    // differ in origin from the first pass, when the part was made from the number itself.
    for (uint32_t number = 0; number < 1200; ++number)
        ASSERT_EQ(store.addFormulaRecord(storePart(number + 7, 8).data(), {}, number), Status::Ok);
    // The last 152 records are still in an open batch until this call; the count of 3 holds only
    // afterwards.
    ASSERT_EQ(store.finishFormulaRecords(), Status::Ok);
    ASSERT_EQ(formulas->getBatchCount(), 3);
    for (uint32_t batch = 0; batch < 3; ++batch)
        EXPECT_EQ(formulas->getBatch(batch)->getCount(), store.getBatchRecordCount(batch)) << batch;
    // Both sides of each batch boundary, 523 and 524, then 1047 and 1048, with the first and the
    // last record. A formula batch closed one record early or late would show here.
    for (const uint32_t number : {0u, 523u, 524u, 1047u, 1048u, 1199u}) {
        Bytes database;
        Bytes formula;
        bool available = false;
        ASSERT_EQ(store.readRecordParts(number, database, formula, available), Status::Ok);
        EXPECT_EQ(database, storePart(number, 1000)) << number;
        EXPECT_EQ(formula, storePart(number + 7, 8)) << number;
    }

    // Formula parts longer than the byte limit allows for the database
    // batches' records: the limit grows to hold them.
    ASSERT_EQ(store.resetFormulaRecords(1200), Status::Ok);
    // 524 records of 1200 bytes need 628800 bytes, while the usual 0x80000 would hold just 436 of
    // them.
    EXPECT_EQ(store.getFormulaManager()->getByteLimit(), 524u * 1200);
    // A store made with a formula length of 0, and not reset to another, has nowhere to put a
    // rebuilt formula record, so adding one fails.
    SRRecordStore nothing(nullptr, &m_files, 1000, 0);
    EXPECT_EQ(nothing.addFormulaRecord(storePart(1, 8).data(), {}, 0), SRDataStatus::AddRebuiltFormulaFailed);
}

} // namespace
