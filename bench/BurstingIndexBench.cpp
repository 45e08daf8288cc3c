// Bursting selections over a million saved records: the records of one
// customer picked from the bursting index of the customer field (a range
// tree trimmed to the index and evaluated into a record bitmap) against
// SQLite answering the same selection from an indexed table, the sides in
// turn (SideBySide.h). One round answers a run of selections, as a
// subreport run once per customer of the main report asks them; each side
// folds the record numbers it selects into a count and a sum, so a side
// that selects anything else ends the run.
//
// The index is built beforehand, batch by batch as the first pass would
// (its time is printed, untimed in the comparison), and so is the table
// and its index.
//
// bursting_index_bench [ROUNDS [RECORDS [SELECTIONS]]]: 5 rounds, 1,000,000
// records, 200 selections by default.
#include "SideBySide.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDBurstingField.h"
#include "tests/foundation/module/TestModule.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

// With this count and the step 7919 of customerOf, which shares no factor with 20000, every
// customer gets exactly one run of four records in each 80,000. A million records hold 12.5 such
// cycles, so a customer has 48 or 52 of them.
constexpr uint32_t kCustomers = 20000;

// The customer of record `i`: orders of one customer come in small runs
// spread over the whole pass.
uint32_t customerOf(uint32_t i)
{
    // Record 4 is in run 1 and belongs to customer 7919, record 8 to 15838, record 12 to 3757.
    // Past about 2.1 million records the unsigned product wraps, which changes the spread but not
    // the comparison, since both sides are filled from this function.
    return ((i / 4) * 7919u) % kCustomers;
}

class BenchSource : public SRBurstingDataSource {
public:
    explicit BenchSource(RDFieldDefinitionInterface* field) { m_fields.add(new RDBurstingField(field)); }
    ~BenchSource() override { m_fields.deleteAll(); }
    const RDBurstingFieldList* getBurstingFields() override { return &m_fields; }
    // The place must agree with the nine-byte records BenchBatch lays out: the presence byte at 0,
    // then the double in the eight bytes from offset 1.
    uint32_t locateField(SRBursting::Group, RDFieldDefinitionInterface*, SRBurstingFieldPlace& place) override
    {
        place = {1, 0, 8};
        return Status::Ok;
    }
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) override
    {
        // There is one memory stream per kind, made at the first request and shared by later ones.
        // The region starts at the current length, so a new region follows what was already
        // written instead of overwriting it.
        auto& stream = m_streams[kind];
        if (!stream)
            stream = std::make_unique<CSMemFile>(1 << 16);
        regionStart = stream->getLength();
        return stream.get();
    }
    // Nothing is freed here: the map keeps each stream until the source is destroyed, so a later
    // request for the same kind finds the earlier regions still in place.
    void releaseTempStream(uint32_t, CSFileBase*) override {}

private:
    RDBurstingFieldList m_fields;
    std::map<uint32_t, std::unique_ptr<CSMemFile>> m_streams;
};

// A batch of records of one presence byte and the customer number (in
// hundredths, as the engine holds numbers).
class BenchBatch : public SRBurstingBatch {
public:
    BenchBatch(uint16_t number, uint32_t first, uint32_t count) : m_number(number), m_bytes(size_t{count} * 9, 0)
    {
        for (uint32_t r = 0; r < count; ++r) {
            m_bytes[r * 9] = 1;
            const double raw = customerOf(first + r) * 100.0;
            // Copied bytewise because the value is not aligned for a double: in record 1 it starts
            // at byte 10.
            std::memcpy(&m_bytes[r * 9 + 1], &raw, 8);
        }
    }
    uint16_t getBatchNumber() const override { return m_number; }
    uint32_t getRecordCount() const override { return static_cast<uint32_t>(m_bytes.size() / 9); }
    uint32_t getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size) override
    {
        // The pointer leads into the batch's own bytes, so it is good only while the batch lives,
        // and `record` must be below getRecordCount().
        bytes = &m_bytes[size_t{record} * 9];
        size = 9;
        return Status::Ok;
    }

private:
    uint16_t m_number;
    std::vector<uint8_t> m_bytes;
};

// Neither total depends on the order in which records are visited, so the two sides may find them
// in different orders and still compare equal.
struct Selected {
    uint64_t count = 0;
    uint64_t sum = 0;
    bool operator==(const Selected&) const = default;
};

class BenchTable {
public:
    explicit BenchTable(uint32_t records)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            return;
        exec("CREATE TABLE orders(id INTEGER PRIMARY KEY, customer REAL)");
        // One transaction around all the inserts spares a commit per row.
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO orders VALUES(?, ?)", -1, &insert, nullptr);
        for (uint32_t i = 0; i < records && insert; ++i) {
            // The id is the record number counted from 0, the same number the bitmap side works
            // out from a bit's position; the sums could not match otherwise.
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_double(insert, 2, customerOf(i));
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
        // Made after the rows are in, so it is built once rather than updated at every insert. Its
        // entries also carry the id, an alias of the rowid, so the select needs the index alone.
        exec("CREATE INDEX orders_customer ON orders(customer)");
        m_ready = sqlite3_prepare_v2(m_db, "SELECT id FROM orders WHERE customer = ?", -1, &m_select, nullptr) == SQLITE_OK;
    }
    ~BenchTable()
    {
        // The statement goes first, as sqlite3_close refuses a connection with statements left.
        // Both calls accept null, which covers a constructor that returned early.
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }
    bool ready() const { return m_ready; }
    // Adds to what `selected` already holds, so a caller can total a whole run of customers.
    void select(uint32_t customer, Selected& selected)
    {
        sqlite3_bind_double(m_select, 1, customer);
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            ++selected.count;
            selected.sum += static_cast<uint64_t>(sqlite3_column_int64(m_select, 0));
        }
        sqlite3_reset(m_select);
    }

private:
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_select = nullptr;
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const uint32_t records = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 1000000;
    const uint32_t selections = argc > 3 ? static_cast<uint32_t>(std::atol(argv[3])) : 200;
    // Batches hold 1000 records and their numbers and count are passed as 16 bits: 65,535,000
    // records make 65,535 batches, the largest count that fits.
    if (records == 0 || records > 65535u * 1000u) {
        std::fprintf(stderr, "bursting_index_bench: 1 to 65,535,000 records\n");
        return 1;
    }
    TestModule module(u"Lumora Bench");
    auto* document = new RDReportDocument;
    auto* definition = new RDReportDefinition(document);
    document->setReportDefinition(definition);
    auto* fields = new RDFieldManager(definition);
    definition->setFieldManager(fields);
    auto* customer = new RDDatabaseFieldDefinition(fields, u"Orders", u"Customer", RDFieldDefinition::NumberType);
    fields->addField(customer);
    customer->addHold();

    std::vector<uint32_t> counts;
    const auto built = std::chrono::steady_clock::now();
    auto source = std::make_unique<BenchSource>(customer);
    auto manager = std::make_unique<SRBurstingIndexManager>(*source);
    for (uint32_t first = 0; first < records; first += 1000) {
        // Only the last batch may be short: 2500 records give 1000, 1000 and 500. The bit
        // arithmetic in `ours` relies on this.
        const uint32_t count = std::min(1000u, records - first);
        BenchBatch batch(static_cast<uint16_t>(first / 1000), first, count);
        if (manager->indexBatch(SRBursting::DatabaseGroup, batch) != Status::Ok) {
            std::fprintf(stderr, "bursting_index_bench: a batch could not be indexed\n");
            return 1;
        }
        counts.push_back(count);
    }
    if (manager->completeAll() != Status::Ok) {
        std::fprintf(stderr, "bursting_index_bench: the index could not be completed\n");
        return 1;
    }
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
    const auto tableStart = std::chrono::steady_clock::now();
    BenchTable table(records);
    if (!table.ready()) {
        std::fprintf(stderr, "bursting_index_bench: the SQLite table could not be made\n");
        return 1;
    }
    const double tableSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tableStart).count();

    std::vector<uint32_t> customers;
    // The step shares no factor with 20000, so the first 20,000 selections are all different: 0,
    // 4729, 9458 and so on.
    for (uint32_t i = 0; i < selections; ++i)
        customers.push_back((i * 104729u) % kCustomers);

    const auto ours = [&](sidebyside::Stopwatch& watch) {
        Selected selected;
        for (uint32_t wanted : customers) {
            BurstingFieldRangeTree tree(manager.get(), static_cast<uint16_t>(counts.size()), false, records);
            auto leaf = std::make_unique<FieldRangeNode>();
            leaf->kind = FieldRangeNodeKind::Range;
            leaf->range = std::make_unique<FieldRange>(customer, FieldRangeOperator::EqualTo,
                std::vector<FieldRangeValue>{FieldRangeValue::ofNumber(wanted)});
            tree.setRoot(std::move(leaf));
            const uint8_t* bitmap = nullptr;
            // The order matters: the tree is trimmed to the index first, and only then evaluated
            // into the bitmap. A failure returns zero totals, which differ from SQLite's whenever
            // that side selects anything.
            if (tree.updateFilterFromBurstingIndex() != Status::Ok || tree.getFilterState() != 0
                || tree.evaluate(bitmap, counts) != Status::Ok)
                return Selected{};
            // Eight bytes at a time: most of a bitmap is empty.
            const uint32_t size = tree.getBitmapSize();
            auto take = [&](uint32_t at, uint64_t word) {
                // Clears the lowest set bit each time, so the loop runs once per selected record.
                // Counting bytes from the low end relies on a little-endian load.
                for (; word != 0; word &= word - 1) {
                    const uint32_t byte = at + static_cast<uint32_t>(std::countr_zero(word)) / 8;
                    const uint32_t bit = static_cast<uint32_t>(std::countr_zero(word)) % 8;
                    ++selected.count;
                    // A full batch takes 125 bytes of the bitmap. Byte 130, bit 3 is in batch 1:
                    // 1000 + 5 * 8 + 3 = record 1043.
                    selected.sum += (byte / 125) * 1000 + (byte % 125) * 8 + bit;
                }
            };
            uint32_t at = 0;
            // Whole words only, so nothing is read past the end; of 125 bytes, 15 words cover 120
            // and the loop below takes the last five singly.
            for (; at + 8 <= size; at += 8) {
                uint64_t word;
                std::memcpy(&word, bitmap + at, 8);
                if (word != 0)
                    take(at, word);
            }
            for (; at < size; ++at)
                take(at, bitmap[at]);
        }
        // Each tree is made and destroyed inside the loop, so its set-up and teardown are part of
        // the measured time.
        watch.stop();
        return selected;
    };
    const auto peer = [&](sidebyside::Stopwatch& watch) {
        Selected selected;
        for (uint32_t wanted : customers)
            table.select(wanted, selected);
        watch.stop();
        return selected;
    };

    sidebyside::Comparison comparison(std::to_string(selections) + " bursting selections over " + std::to_string(records)
            + " saved records",
        "bursting index", "SQLite indexed table");
    comparison.run(sidebyside::Case{"one customer each", rounds, static_cast<double>(selections)}, ours, peer);
    comparison.print();
    // Selects once more outside the timed rounds, just to have the count to print.
    Selected check;
    for (uint32_t wanted : customers)
        table.select(wanted, check);
    std::printf("records selected per round: %llu; index built in %.2f s, table and its index in %.2f s\n",
        static_cast<unsigned long long>(check.count), buildSeconds, tableSeconds);
    // The manager was built on the source, so it goes first; the field's hold is given back before
    // the document is deleted.
    manager.reset();
    source.reset();
    customer->releaseHold();
    delete document;
    return 0;
}
