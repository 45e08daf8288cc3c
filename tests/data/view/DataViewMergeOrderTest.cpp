// The merge of many sorted batches gives exactly std::stable_sort's order of
// the same records by the same keys: ties kept in reading order, absent
// values first when ascending and last when descending, with the fixed-width
// key and with the value-by-value comparison it falls back to, and with a
// filter that hides records and whole batches.
#include "data/view/DSDataView.h"

#include "tests/data/view/DataViewTestSupport.h"

#include <algorithm>
#include <numeric>

using namespace dataviewtest;

namespace {

class DataViewMergeOrderTest : public DataViewFixture {};

// Keys drawn from a small range so that most records tie with others.
ViewKeys spreadKeys(uint32_t number, uint32_t seed, uint32_t firstValues, uint32_t absentEvery)
{
    // The keys depend only on the number and the seed, with unsigned arithmetic that may wrap. The
    // same call therefore gives the same keys when the records are made and again when the
    // expected order is sorted.
    uint32_t state = number * 2654435761u + seed;
    state ^= state >> 13;
    state *= 0x5bd1e995u;
    state ^= state >> 15;
    ViewKeys keys;
    // An absentEvery of 0 means that no key is absent, and testing it first also avoids a division
    // by zero. With 7, about one record in seven has no first key.
    keys.firstPresent = absentEvery == 0 || state % absentEvery != 0;
    // The range is centred on zero so that negative keys occur: 4 values give -2 to 1. A single
    // value gives 0 for every record.
    keys.first = static_cast<int32_t>((state >> 4) % firstValues) - static_cast<int32_t>(firstValues / 2);
    // The five possible keys are -2000000, -999997, 6, 1000009 and 2000012, so they differ in sign
    // and in more than their lowest byte.
    keys.second = static_cast<int32_t>((state >> 12) % 5) * 1000003 - 2000000;
    return keys;
}

// The order of two records by one field's keys: absent before present,
// everything reversed when descending.
int compareField(const ViewKeys& left, const ViewKeys& right, const SRSortField& field)
{
    int order = 0;
    // Only the first key can be absent. Two absent ones leave the order at 0, which hands the
    // decision to the next field.
    if (field.offset == kViewFirstOffset) {
        if (left.firstPresent != right.firstPresent)
            order = left.firstPresent ? 1 : -1;
        else if (left.firstPresent)
            order = left.first < right.first ? -1 : (right.first < left.first ? 1 : 0);
    } else {
        order = left.second < right.second ? -1 : (right.second < left.second ? 1 : 0);
    }
    // Turning the sign also moves absent values from the front to the end. A tie stays 0, so equal
    // records keep their reading order in either direction.
    return field.descending ? -order : order;
}

struct MergeOrderCase {
    const char* name;
    uint32_t records;
    std::vector<SRSortField> fields;
    bool sortWhileReading;
    uint32_t seed;
    uint32_t firstValues;
    uint32_t absentEvery;
    // The records the filter lets pass; null: no filter.
    bool (*passes)(uint32_t number);
};

bool everyThirdButTheSecondBatch(uint32_t number)
{
    return number % 3 != 1 && (number < 1000 || number >= 2000);
}

bool onlyTheLastBatches(uint32_t number)
{
    // Of 12000 records only those of batches 9, 10 and 11 remain, so nine of the twelve batches
    // have nothing to give to the merge.
    return number >= 9000;
}

TEST_F(DataViewMergeOrderTest, TheMergeIsTheStableSortOfTheSameKeys)
{
    // 9500 records end in a half-filled batch. Where every record is equal, the result must be the
    // plain reading order. With four keys the last two repeat the first two in the other direction
    // and can never break a tie, so they change the way of comparing but not the order.
    const MergeOrderCase cases[] = {
        {"one key, many ties and absent values", 12000, {viewFirstKey()}, false, 1, 4, 7, nullptr},
        {"one descending key", 12000, {viewFirstKey(true)}, false, 2, 4, 7, nullptr},
        {"descending with ascending second, sorted while reading", 12000, {viewFirstKey(true), viewSecondKey()}, true,
            3, 3, 5, nullptr},
        {"ascending with descending second", 9500, {viewFirstKey(), viewSecondKey(true)}, false, 4, 6, 11, nullptr},
        {"every record equal", 7000, {viewFirstKey()}, false, 5, 1, 0, nullptr},
        {"every record absent or equal, descending", 7000, {viewFirstKey(true)}, false, 6, 1, 2, nullptr},
        {"wide range, hardly a tie", 15000, {viewFirstKey(), viewSecondKey()}, false, 7, 1u << 30, 50, nullptr},
        {"four keys compared value by value", 11000,
            {viewFirstKey(), viewSecondKey(true), viewFirstKey(true), viewSecondKey()}, false, 8, 3, 4, nullptr},
        {"a filter hiding records and a batch", 12000, {viewFirstKey(true), viewSecondKey()}, false, 9, 4, 6,
            everyThirdButTheSecondBatch},
        {"a filter leaving the last batches", 12000, {viewFirstKey()}, true, 10, 2, 3, onlyTheLastBatches},
    };
    for (const MergeOrderCase& test : cases) {
        SCOPED_TRACE(test.name);
        const auto keysOf = [&test](uint32_t number) {
            return spreadKeys(number, test.seed, test.firstValues, test.absentEvery);
        };
        ViewSavedRecordsPtr records = makeRecords(test.records, keysOf, test.sortWhileReading, test.fields);
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->getRecordStore()->getBatchCount(), (test.records + 999) / 1000);
        DSDataView view(&m_temp);
        view.setSavedRecords(records.get());
        view.setSortFields(test.fields);
        // The merge needs each batch sorted in itself. That has happened either while the records
        // were read, by the fields given to makeRecords, or it happens here.
        if (!test.sortWhileReading) {
            ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
        }
        // The list is filled in ascending record number in both branches. The stable sort below
        // depends on that, since it keeps ties in the order in which it finds them.
        std::vector<uint32_t> expected;
        if (test.passes) {
            ASSERT_EQ(view.createFilter(), Status::Ok);
            for (uint32_t number = 0; number < test.records; ++number)
                if (test.passes(number)) {
                    ASSERT_EQ(view.setPass(number), Status::Ok);
                    expected.push_back(number);
                }
        } else {
            expected.resize(test.records);
            std::iota(expected.begin(), expected.end(), 0u);
        }
        // The first field that tells the two records apart decides. If none does, the answer is
        // false both ways round, which the sort requires for equal items and which keeps them in
        // reading order.
        std::stable_sort(expected.begin(), expected.end(), [&](uint32_t left, uint32_t right) {
            const ViewKeys a = keysOf(left);
            const ViewKeys b = keysOf(right);
            for (const SRSortField& field : test.fields)
                if (const int order = compareField(a, b, field))
                    return order < 0;
            return false;
        });
        ASSERT_EQ(view.getRecordCount(), expected.size());
        uint32_t mismatches = 0;
        for (uint32_t k = 0; k < expected.size(); ++k) {
            const uint32_t got = kthRecord(view, k);
            // The counter goes up only for a wrong record, because the second operand is not
            // evaluated otherwise. The first five are printed, while all are counted for the check
            // below.
            if (got != expected[k] && ++mismatches <= 5)
                ADD_FAILURE() << "record " << k << ": " << got << " in place of " << expected[k];
        }
        EXPECT_EQ(mismatches, 0u);
        ASSERT_NE(view.getSortIndex(), nullptr);
        // The index holds only the records that pass, so with a filter its size is that of the
        // filtered list and not of the whole store.
        EXPECT_EQ(view.getSortIndex()->getTotalItems(), expected.size());
        EXPECT_TRUE(view.isSortComplete());
        // Each view leaves the merge list once its batch has no more records, so after the last
        // record none may be left.
        EXPECT_TRUE(view.getMergeList().empty());
    }
}

// Read ahead a few records at a time, partly from the sort pass's keys and
// partly from later reads that start inside a batch, the merge still gives
// the stable sort's order: with keys that carry their records' stored
// positions (two fields) and with keys that leave no room for them (three).
TEST_F(DataViewMergeOrderTest, AShortReadAheadMergesAsTheWholeBatchDoes)
{
    struct ShortReadAheadCase {
        const char* name;
        std::vector<SRSortField> fields;
        bool sortWhileReading;
        uint32_t readAheadBytes;
    };
    const uint32_t records = 12000;
    const uint32_t batches = records / 1000;
    // For 12 batches the limit comes to 12 x 16 x 37 = 7104 bytes, or 592 a batch. 37 does not
    // divide 1000: 27 reads cover 999 records and one is left over, so the end of a batch is met
    // by a short read as well.
    const ShortReadAheadCase cases[] = {
        {"two keys, the least read-ahead", {viewFirstKey(), viewSecondKey(true)}, false, 0},
        {"two keys, 37 records a read", {viewFirstKey(true), viewSecondKey()}, false, batches * 16 * 37},
        {"two keys sorted while reading, 37 records a read", {viewFirstKey(), viewSecondKey()}, true,
            batches * 16 * 37},
        {"three keys, 37 records a read", {viewFirstKey(), viewSecondKey(true), viewFirstKey(true)}, false,
            batches * 16 * 37},
    };
    const auto keysOf = [](uint32_t number) { return spreadKeys(number, 12, 5, 6); };
    for (const ShortReadAheadCase& test : cases) {
        SCOPED_TRACE(test.name);
        ViewSavedRecordsPtr saved = makeRecords(records, keysOf, test.sortWhileReading, test.fields);
        ASSERT_NE(saved, nullptr);
        DSDataView view(&m_temp);
        view.setSavedRecords(saved.get());
        view.setSortFields(test.fields);
        // The limit is set before the sort, as the keys of the sort pass already supply the first
        // part of the read-ahead.
        view.setReadAheadBytes(test.readAheadBytes);
        if (!test.sortWhileReading) {
            ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
        }
        std::vector<uint32_t> expected(records);
        std::iota(expected.begin(), expected.end(), 0u);
        // The expected order uses only the keys and fields, never the read-ahead limit, because
        // that limit may change how records are fetched but not where they come out. The third
        // field of the last case repeats the first and so decides nothing.
        std::stable_sort(expected.begin(), expected.end(), [&](uint32_t left, uint32_t right) {
            const ViewKeys a = keysOf(left);
            const ViewKeys b = keysOf(right);
            for (const SRSortField& field : test.fields)
                if (const int order = compareField(a, b, field))
                    return order < 0;
            return false;
        });
        uint32_t mismatches = 0;
        for (uint32_t k = 0; k < records; ++k) {
            const uint32_t got = kthRecord(view, k);
            if (got != expected[k] && ++mismatches <= 5)
                ADD_FAILURE() << "record " << k << ": " << got << " in place of " << expected[k];
        }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_TRUE(view.isSortComplete());
    }
}

// The views still waiting are listed in merge order while the merge is half
// done: each view's next record is the stable sort's next among them.
TEST_F(DataViewMergeOrderTest, TheWaitingViewsAreListedInMergeOrder)
{
    const std::vector<SRSortField> fields = {viewFirstKey(true)};
    const auto keysOf = [](uint32_t number) { return spreadKeys(number, 11, 3, 4); };
    ViewSavedRecordsPtr records = makeRecords(8000, keysOf);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // The places only go up, so each round carries the same merge further. About a quarter of the
    // records have no first key and come last in descending order, which is why all eight batches
    // still have some left at 6100.
    for (const uint32_t k : {0u, 1u, 2500u, 6100u}) {
        SCOPED_TRACE(k);
        ASSERT_NE(kthRecord(view, k), 0xFFFFFFFFu);
        const std::vector<DSBatchView*> waiting = view.getMergeList();
        ASSERT_EQ(waiting.size(), 8u);
        for (size_t place = 1; place < waiting.size(); ++place) {
            const DSBatchView& before = *waiting[place - 1];
            const DSBatchView& after = *waiting[place];
            // The stored position is where the record lies in its batch, not its place in the
            // sorted order. Added to the batch's first record number it gives the number from
            // which the keys were made.
            const ViewKeys a = keysOf(before.firstRecord + before.storedPosition());
            const ViewKeys b = keysOf(after.firstRecord + after.storedPosition());
            const int order = compareField(a, b, fields[0]);
            // Of two views whose next records tie, the one with the lower batch number must come
            // first, since its records were read earlier. This rule is what makes the merge stable
            // across batches.
            EXPECT_TRUE(order < 0 || (order == 0 && before.batchNumber < after.batchNumber))
                << "place " << place << ": batch " << before.batchNumber << " before " << after.batchNumber;
        }
    }
}

} // namespace
