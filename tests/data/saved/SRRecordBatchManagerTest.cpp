// The record managers: batches closed at 1000 records or at the byte
// limit, long strings spilled and read back through their slot (open,
// closed and saved batches), a smaller fill buffer that still finds every
// record and still inflates once saved, and the stored record order.
#include "data/saved/SRRecordBatchManager.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRIndex.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace savedtest;

namespace {

// Gives the managers temporary streams to page out and spill into. Tests that read saved batches
// build a second set of streams, so that nothing can come from the first manager's files.
class SRRecordBatchManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    // A test may force the answer about low memory. Setting it back here keeps that from reaching
    // the next test.
    void TearDown() override { SetVirtualMemoryLowForTesting(-1); }

    // Each member below takes the address of the one before it from the second stream manager on,
    // so the order of declaration must stay.
    TestModule m_module;
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_streams{&m_documentStreams};
    SRBatchFileManager m_files{&m_streams};
};

// Gives the same bytes on each call, because the batches saved under this key must be read with an
// equal one.
DocumentKeyBytes recordKey()
{
    DocumentKeyBytes key{};
    for (size_t at = 0; at < key.size(); ++at)
        key[at] = static_cast<uint8_t>(0x5A ^ (at * 13));
    return key;
}

CSRecordArchiveDocument recordDocument()
{
    CSRecordArchiveDocument document;
    document.hasDocumentKey = true;
    document.documentKey = recordKey();
    return document;
}

// A record part whose last byte leaves the manager's flag bit clear.
Bytes recordPart(uint32_t number, uint32_t size)
{
    Bytes part = itemBytes(number, size);
    // The top bit of the last byte is the flag that the database manager moves out of the record.
    // Left set by chance, it would make a record read back differ from the one added. `size` must
    // be at least 1.
    part[size - 1] &= 0x7F;
    return part;
}

void addPart(SRRecordBatchManager& manager, const Bytes& part, const std::vector<SRSpilledValue>& spilled = {})
{
    // A part without spilled values passes an empty list. A failed ASSERT leaves this helper only,
    // not the test.
    ASSERT_EQ(manager.addRecordPart(part.data(), spilled), Status::Ok);
}

Bytes readPart(SRRecordBatchManager& manager, uint32_t number)
{
    return readItem(manager, number);
}

// A UTF-16 text of `length` bytes that differs at every unit.
Bytes longText(uint32_t length, uint32_t seed)
{
    Bytes text(length);
    // Written as at + 1 < length so that a length of 0 gives no turns, where length - 1 would wrap
    // around. An odd length leaves its last byte 0.
    for (uint32_t at = 0; at + 1 < length; at += 2) {
        text[at] = static_cast<uint8_t>('A' + (at / 2 + seed) % 26);
        text[at + 1] = static_cast<uint8_t>((at / 2) >> 4 & 0x3F);
    }
    return text;
}

// The headers and compressed images of every batch of `manager`, its
// spilled values compressed beside them, as saved data holds them.
SRBatchHeaderCollection saveBatches(SRRecordBatchManager& manager, CSMemFile& saved)
{
    // Goes through closed batches only, so the caller has to call closeOpenBatch first or the open
    // records are missing from the result.
    SRBatchHeaderCollection headers;
    const DocumentKeyBytes key = recordKey();
    SRZCompressor compressor;
    for (uint32_t number = 0; number < manager.getBatchCount(); ++number) {
        // The cast reaches the squeeze list and the spilled data of a record batch. ASSERT cannot
        // be used in a function that returns a value, so a wrong type is reported and an empty
        // collection returned.
        auto* batch = dynamic_cast<SRRecordBatch*>(manager.getBatch(number));
        EXPECT_NE(batch, nullptr);
        if (!batch)
            return {};
        auto header = std::make_unique<SRBatchHeader>();
        header->count = batch->getCount();
        // Taken before compressing, since the image is appended at the current end of `saved`.
        header->compressedOffset = saved.getLength();
        EXPECT_EQ(compressor.compressBatch(batch, &saved, header->compressedLength, key.data()), Status::Ok);
        // What a reader needs to rebuild the items: the size they were stored with, which can be
        // below the record length once strings are squeezed, and the list that describes the
        // squeezing.
        header->storedItemSize = batch->getStoredItemSize();
        header->squeezeList = batch->getSqueezeList();
        // The header keeps only a pointer, so `saved` has to outlive the headers and whatever
        // reads through them.
        header->compressedStream = &saved;
        if (batch->hasSpilledFields()) {
            uint8_t vector[16];
            // The spilled data is compressed under a vector derived from its batch, so the image
            // of the records and that of their spilled values belong together.
            SRZCompressor::batchInitialVector(*batch, vector);
            header->spillPresent = 1;
            // The spilled image follows directly after the image of its batch. Its offset is
            // therefore read after compressBatch has finished.
            header->spillOffset = saved.getLength();
            uint32_t end = 0;
            EXPECT_EQ(saved.seekToEnd(end), Status::Ok);
            EXPECT_EQ(compressor.compressStream(batch->getSpillStream(), batch->getSpillPosition(),
                          batch->getSpillLength(), &saved, header->spillLength, key.data(), vector, true),
                Status::Ok);
            header->compressedSpillStream = &saved;
        }
        // Leaves the position at the end, so the next batch is written where its compressedOffset
        // says it starts.
        uint32_t end = 0;
        EXPECT_EQ(saved.seekToEnd(end), Status::Ok);
        headers.push_back(std::move(header));
    }
    return headers;
}

// Fills two batches and part of a third for each pair of record length and limit, then checks the
// counts and the records on both sides of the batch borders.
TEST_F(SRRecordBatchManagerTest, BatchesCloseAtAThousandRecordsOrAtTheByteLimit)
{
    struct Case {
        uint32_t recordLength;
        uint32_t byteLimit;
        uint32_t perBatch;
    };
    // (n + 1) × length > limit closes the batch at n records.
    const Case cases[] = {{1000, 0, 524}, {1000, 0x80000, 524}, {8, 0, 1000}, {524, 0, 1000}, {525, 0, 998},
        {100, 1000, 10}, {100, 1099, 10}, {100, 1100, 11}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.recordLength << " bytes, limit " << test.byteLimit);
        SRDatabaseRecordBatchManager manager(test.recordLength, test.byteLimit);
        // A limit of 0 stands for the default of 0x80000 = 524288 bytes. With 1000-byte records
        // 525 would take 525000, so the batch closes at 524. With 525-byte records 999 would take
        // 524475, so it closes at 998.
        EXPECT_EQ(manager.getByteLimit(), test.byteLimit ? test.byteLimit : 0x80000u);
        // The 7 extra records make the second batch close and stay in the fill buffer themselves.
        const uint32_t total = test.perBatch * 2 + 7;
        for (uint32_t number = 0; number < total; ++number)
            addPart(manager, recordPart(number, test.recordLength));
        // The open batch is not counted, but its records can be read by number all the same.
        ASSERT_EQ(manager.getBatchCount(), 2);
        EXPECT_EQ(manager.getBatch(0)->getCount(), test.perBatch);
        EXPECT_EQ(manager.getBatch(1)->getCount(), test.perBatch);
        EXPECT_EQ(manager.getItemsInFillBuffer(), 7u);
        for (const uint32_t number : {0u, test.perBatch - 1, test.perBatch, 2 * test.perBatch, total - 1})
            EXPECT_EQ(readPart(manager, number), recordPart(number, test.recordLength)) << number;
    }
}

// The two managers have different kinds for their batches and for their spilled data. The record
// length can be changed only while no record is held.
TEST_F(SRRecordBatchManagerTest, TheDatabaseAndFormulaManagersDifferInKindAndSpillKind)
{
    SRDatabaseRecordBatchManager database(40);
    SRFormulaRecordBatchManager formula(24);
    EXPECT_EQ(database.getKind(), 2u);
    EXPECT_EQ(database.getSpillKind(), 9u);
    EXPECT_EQ(formula.getKind(), 5u);
    EXPECT_EQ(formula.getSpillKind(), 10u);
    EXPECT_EQ(database.getCapacity(), 1000u);
    EXPECT_FALSE(database.isOverMemoryLimit());
    EXPECT_TRUE(database.setRecordLength(48));
    EXPECT_EQ(database.getItemSize(), 48u);
    addPart(database, recordPart(1, 48));
    // A refused change leaves the length at 48, since the records already held were laid out with
    // it.
    EXPECT_FALSE(database.setRecordLength(40)) << "records are held";
    EXPECT_EQ(database.getRecordLength(), 48u);
}

// Every third record has a text of 2000 bytes for a place of 600. The text goes to the spilled
// data, and the place keeps a slot with its offset and length. The slots are followed through the
// open batch, a closed batch and saved data.
TEST_F(SRRecordBatchManagerTest, ALongStringSpillsAndReadsBackThroughItsSlot)
{
    // A record of a key, a string place of 600 bytes and a trailing word.
    constexpr uint32_t length = 4 + 600 + 4;
    constexpr uint32_t place = 4;
    // A limit that leaves the batch at 1000 records.
    SRDatabaseRecordBatchManager manager(length, 0x100000);
    // Spilling needs a stream, which the manager gets through the batch files.
    manager.setBatchFileManager(&m_files);
    CSRecordArchiveDocument document = recordDocument();
    manager.setProtectionDocument(&document);
    // Each item gives a type, an offset and a size: the key at 0, the string at 4 and the last
    // word at 604. With it the strings can be squeezed when the batch is saved.
    manager.setLayout(SRItemLayout{{{4, 0, 4}, {11, place, 600}, {4, place + 600, 4}}});
    std::vector<Bytes> texts;
    constexpr uint32_t total = 1200;
    // Builds the record as it is before spilling. The checks below call it again to work out the
    // expected bytes.
    auto stringRecord = [&](uint32_t number) {
        Bytes part = recordPart(number, length);
        const Bytes text = stringElement(number % 2 ? "short" : "tiny", 600);
        std::copy(text.begin(), text.end(), part.begin() + place);
        return part;
    };
    for (uint32_t number = 0; number < total; ++number) {
        Bytes part = stringRecord(number);
        std::vector<SRSpilledValue> spilled;
        // An empty text is added for records without a long string, so that texts[number] matches
        // the record number.
        texts.push_back(longText(number % 3 == 0 ? 2000 : 0, number));
        if (number % 3 == 0)
            spilled.push_back({place, 600, texts.back().data(), 2000});
        addPart(manager, part, spilled);
    }
    ASSERT_EQ(manager.getBatchCount(), 1);
    // The multiples of 3 from 0 to 999 are 334 records. The open batch has 66 of them, from 1002
    // to 1197.
    EXPECT_EQ(manager.getFirstSpilledFieldCount(), 334u);
    auto* first = dynamic_cast<SRRecordBatch*>(manager.getBatch(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasSpilledFields());
    EXPECT_EQ(first->getSpillLength(), 334u * 2000);
    EXPECT_EQ(manager.getSpilledBytes(), 66u * 2000) << "the open batch's spilled values only";

    // Spilled and plain records from the closed batch and from the open one, including the last of
    // each.
    for (const uint32_t number : {0u, 1u, 999u, 1002u, 1199u}) {
        SCOPED_TRACE(number);
        const Bytes record = readPart(manager, number);
        ASSERT_EQ(record.size(), length);
        const uint32_t batch = number < 1000 ? 0 : 1;
        const bool slot = SRRecordBatchManager::holdsSpillSlot(record.data(), length, place, 600);
        ASSERT_EQ(slot, number % 3 == 0);
        Bytes expected = stringRecord(number);
        if (slot) {
            uint32_t offset = 0;
            uint32_t valueLength = 0;
            // The slot lies in the string's place: four bytes of 0xFF at 2, the offset at 6 and
            // the length at 10. The rest of the place is 0.
            std::memcpy(&offset, record.data() + place + 6, 4);
            std::memcpy(&valueLength, record.data() + place + 10, 4);
            EXPECT_EQ(valueLength, 2000u);
            // Record 999 is spilled value 333 of its batch and lies at 666000. Record 1002 is the
            // first of the next batch and starts at 0 again.
            EXPECT_EQ(offset, (number % 1000) / 3 * 2000u) << "from the start of its batch's spilled data";
            Bytes value;
            ASSERT_EQ(manager.readSpilledValue(batch, record.data(), place, 600, value), Status::Ok);
            EXPECT_EQ(value, texts[number]);
            std::fill(expected.begin() + place, expected.begin() + place + 600, 0);
            std::memcpy(expected.data() + place + 2, "\xFF\xFF\xFF\xFF", 4);
            std::memcpy(expected.data() + place + 6, &offset, 4);
            std::memcpy(expected.data() + place + 10, &valueLength, 4);
        } else {
            Bytes value;
            // A place that holds an ordinary string is refused, not read as an offset and a
            // length.
            EXPECT_EQ(manager.readSpilledValue(batch, record.data(), place, 600, value), SRStatus::SpilledValueFailed);
            EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
        }
        // The whole record is compared, so a slot written outside its place would also fail here.
        EXPECT_EQ(record, expected);
    }

    // Saved and read by another manager: the spilled values come back
    // from the saved data through the same slots.
    ASSERT_EQ(manager.closeOpenBatch(), Status::Ok);
    auto saved = memoryFile();
    SRBatchHeaderCollection headers = saveBatches(manager, *saved);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_LT(headers[1]->storedItemSize, length) << "the plain strings were squeezed, the slots kept";
    RDTempStreamMgr otherDocument(nullptr);
    DSTempStreamMgr otherStreams(&otherDocument);
    SRBatchFileManager otherFiles(&otherStreams);
    // The reader has its own streams and knows the batches only from the headers and the saved
    // images.
    SRDatabaseRecordBatchManager reader(length);
    reader.setBatchFileManager(&otherFiles);
    reader.setProtectionDocument(&document);
    ASSERT_EQ(reader.loadFromHeaders(headers), Status::Ok);
    // The numbers jump between the two batches, so a batch has to be found by number and not just
    // by reading on.
    for (const uint32_t number : {1199u, 0u, 3u, 1002u, 1001u}) {
        SCOPED_TRACE(number);
        const Bytes record = readPart(reader, number);
        ASSERT_EQ(record, readPart(manager, number));
        Bytes value;
        // Dividing by 1000 gives the batch only because the first batch was closed at exactly 1000
        // records.
        const uint32_t status = reader.readSpilledValue(number / 1000, record.data(), place, 600, value);
        if (number % 3 == 0) {
            ASSERT_EQ(status, Status::Ok);
            EXPECT_EQ(value, texts[number]);
        } else {
            EXPECT_EQ(status, SRStatus::SpilledValueFailed);
        }
    }

    // Saved spilled values need a spill stream to be inflated into.
    SRDatabaseRecordBatchManager homeless(length);
    auto images = memoryFile();
    // A stream for the records alone does not help: spilled values go to a stream that comes from
    // the batch files, and this manager has none.
    homeless.setStream(images.get());
    homeless.setProtectionDocument(&document);
    EXPECT_EQ(homeless.loadFromHeaders(headers), SRStatus::FlushFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoFileManager);
}

// Covers the conditions for spilling: a place of at least 512 bytes, inside the record, and a
// stream to spill into. A second part checks the smallest places and a slot with a false length.
TEST_F(SRRecordBatchManagerTest, SpillingNeedsALongPlaceAndASpillStream)
{
    constexpr uint32_t length = 520;
    const Bytes text = longText(700, 1);
    struct Case {
        uint32_t fieldOffset;
        uint32_t fieldSize;
        bool files;
        uint32_t cause;
    };
    // In the second case 8 + 513 = 521 is one byte past the 520 of the record.
    const Case cases[] = {
        {0, 511, true, SRStatus::OutOfRange},      // a place under 512 bytes keeps its string
        {8, 513, true, SRStatus::OutOfRange},      // past the record's end
        {0, 513, false, SRStatus::NoFileManager},  // nowhere to spill
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.fieldOffset << "+" << test.fieldSize);
        SRFormulaRecordBatchManager manager(length);
        if (test.files)
            manager.setBatchFileManager(&m_files);
        const Bytes part = recordPart(4, length);
        const std::vector<SRSpilledValue> spilled = {{test.fieldOffset, test.fieldSize, text.data(), 700}};
        EXPECT_EQ(manager.addRecordPart(part.data(), spilled), SRStatus::RecordPartFailed);
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), test.cause);
        EXPECT_EQ(manager.getTotalItems(), 0u) << "a record that fails is not kept";
    }
    // Here the batch files exist but cannot give a stream, which has its own root cause.
    SRFormulaRecordBatchManager none(length);
    SRBatchFileManager noStreams(nullptr);
    none.setBatchFileManager(&noStreams);
    const Bytes part = recordPart(4, length);
    EXPECT_EQ(none.addRecordPart(part.data(), {{0, 513, text.data(), 700}}), SRStatus::RecordPartFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoStreamGiven);

    // An odd length is rounded down; a place under 512 bytes with a slot's
    // bytes in it is never taken for a slot. The 512 bytes a record keeps
    // of a longer string hold a slot as well.
    SRFormulaRecordBatchManager manager(length);
    manager.setBatchFileManager(&m_files);
    // 701 bytes are stored as 700, because a UTF-16 text has only whole units of two bytes.
    addPart(manager, part, {{2, 513, text.data(), 701}});
    addPart(manager, part, {{4, 512, text.data() + 2, 600}});
    const Bytes record = readPart(manager, 0);
    uint32_t valueLength = 0;
    std::memcpy(&valueLength, record.data() + 2 + 10, 4);
    EXPECT_EQ(valueLength, 700u);
    EXPECT_TRUE(SRRecordBatchManager::holdsSpillSlot(record.data(), length, 2, 513));
    // The same slot bytes are looked at, moved to offset 0, but with a size of 511. The size alone
    // rules them out, so a short string that happens to hold such bytes is read as a string.
    EXPECT_FALSE(SRRecordBatchManager::holdsSpillSlot(record.data() + 2, length - 2, 0, 511));
    Bytes value;
    EXPECT_EQ(manager.readSpilledValue(0, record.data() + 2, 0, 511, value), SRStatus::SpilledValueFailed);
    EXPECT_EQ(manager.readSpilledValue(0, record.data(), 2, 513, value), Status::Ok);
    EXPECT_EQ(value, Bytes(text.begin(), text.begin() + 700));
    const Bytes second = readPart(manager, 1);
    EXPECT_TRUE(SRRecordBatchManager::holdsSpillSlot(second.data(), length, 4, 512));
    EXPECT_EQ(manager.readSpilledValue(0, second.data(), 4, 512, value), Status::Ok);
    // The second text was taken from byte 2 of the source, so its 600 bytes end at 602.
    EXPECT_EQ(value, Bytes(text.begin() + 2, text.begin() + 602));

    // A slot that claims more than its batch spilled is refused.
    Bytes forged = record;
    // 700 + 600 = 1300 bytes have been spilled, so the slot now claims 1302 from offset 0. The
    // length has to be checked against the spilled data before reading.
    const uint32_t tooLong = manager.getSpilledBytes() + 2;
    std::memcpy(forged.data() + 2 + 10, &tooLong, 4);
    EXPECT_EQ(manager.readSpilledValue(0, forged.data(), 2, 513, value), SRStatus::SpilledValueFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
}

// Lowers the capacity while 500 records are open. Later batches become smaller than the first, so
// the place of a record can no longer be found by dividing its number.
TEST_F(SRRecordBatchManagerTest, ALoweredCapacityStillLocatesEveryRecordAndStillInflates)
{
    constexpr uint32_t length = 24;
    SRDatabaseRecordBatchManager manager(length);
    CSRecordArchiveDocument document = recordDocument();
    manager.setProtectionDocument(&document);
    for (uint32_t number = 0; number < 1500; ++number)
        addPart(manager, recordPart(number, length));
    // As when memory was short for the next fill buffer.
    manager.setCapacity(900);
    for (uint32_t number = 1500; number < 3300; ++number)
        addPart(manager, recordPart(number, length));
    ASSERT_EQ(manager.closeOpenBatch(), Status::Ok);
    ASSERT_EQ(manager.getBatchCount(), 4);
    // The 500 open records were joined by 400 more before batch 1 closed at the new capacity. The
    // last 500 were closed by hand.
    EXPECT_EQ(manager.getBatch(0)->getCount(), 1000u);
    EXPECT_EQ(manager.getBatch(1)->getCount(), 900u);
    EXPECT_EQ(manager.getBatch(2)->getCount(), 900u);
    EXPECT_EQ(manager.getBatch(3)->getCount(), 500u);
    uint32_t batch = 0;
    uint32_t item = 0;
    // The first three batches hold 1000 + 900 + 900 = 2800 records, so record 2850 is item 50 of
    // batch 3.
    manager.locateItem(2850, batch, item);
    EXPECT_EQ(batch, 3u);
    EXPECT_EQ(item, 50u) << "2850 / 900 would take item 150 of batch 3";
    for (uint32_t number = 0; number < 3300; ++number)
        ASSERT_EQ(readPart(manager, number), recordPart(number, length)) << number;
    // The batches go on reporting 1000, not 900. A reader starts from that number and has no way
    // to learn of the smaller fill buffer.
    for (uint32_t number = 0; number < 4; ++number)
        EXPECT_EQ(manager.getBatch(number)->getCapacity(), 1000u) << "the capacity a reader knows";

    // A reader knows nothing of the smaller fill buffer, yet inflates every
    // batch.
    auto saved = memoryFile();
    SRBatchHeaderCollection headers = saveBatches(manager, *saved);
    RDTempStreamMgr otherDocument(nullptr);
    DSTempStreamMgr otherStreams(&otherDocument);
    SRBatchFileManager otherFiles(&otherStreams);
    SRDatabaseRecordBatchManager reader(length);
    reader.setBatchFileManager(&otherFiles);
    reader.setProtectionDocument(&document);
    ASSERT_EQ(reader.loadFromHeaders(headers), Status::Ok);
    // Reads from the last record to the first, so that batches are inflated in reverse order. The
    // test before the decrement ends the loop after record 0 without wrapping.
    for (uint32_t number = 3300; number-- > 0;)
        ASSERT_EQ(readPart(reader, number), recordPart(number, length)) << number;
}

// Records 1, 5 and 9 carry the flag. The database manager moves it into a bitmap when the batch
// closes, while the formula manager leaves the byte as it is.
TEST_F(SRRecordBatchManagerTest, TheFlagOfARecordMovesToItsBatchsBitmap)
{
    constexpr uint32_t length = 12;
    SRDatabaseRecordBatchManager database(length);
    SRFormulaRecordBatchManager formula(length);
    for (uint32_t number = 0; number < 10; ++number) {
        Bytes part = recordPart(number, length);
        if (number % 4 == 1)
            part[length - 1] |= SRRecordBatchManager::DuplicateFlag;
        addPart(database, part);
        addPart(formula, part);
    }
    EXPECT_EQ(readPart(database, 1)[length - 1] & 0x80, 0x80) << "the open record keeps its flag";
    ASSERT_EQ(database.closeOpenBatch(), Status::Ok);
    ASSERT_EQ(formula.closeOpenBatch(), Status::Ok);
    auto* records = dynamic_cast<SRRecordBatch*>(database.getBatch(0));
    ASSERT_NE(records, nullptr);
    for (uint32_t number = 0; number < 10; ++number) {
        EXPECT_EQ(records->isRecordFlagged(number), number % 4 == 1) << number;
        // Compared with a part whose flag is clear: after closing, the record reads without the
        // bit and only isRecordFlagged still tells of it.
        EXPECT_EQ(readPart(database, number), recordPart(number, length)) << number;
    }
    auto* formulas = dynamic_cast<SRRecordBatch*>(formula.getBatch(0));
    ASSERT_NE(formulas, nullptr);
    EXPECT_FALSE(formulas->isRecordFlagged(1)) << "formula parts keep their bytes";
    // For a formula part the top bit belongs to the data, so clearing it would damage the value.
    EXPECT_EQ(readPart(formula, 1)[length - 1] & 0x80, 0x80);
}

// Three batches come from 2500 records: two close while adding and the third by hand. The queue
// refuses the third, to show what a failure leaves behind.
TEST_F(SRRecordBatchManagerTest, ClosingQueuesTheBatchUnderTheManagersIndex)
{
    SRFormulaRecordBatchManager manager(8);
    manager.setManagerIndex(1);
    std::vector<std::pair<uint32_t, uint32_t>> queued;
    manager.setCompressionQueue([&](uint32_t index, uint32_t batch) {
        // Noted before the answer, so the refused batch appears in the list too.
        queued.emplace_back(index, batch);
        return batch == 2 ? ReportError(Status::MemoryFull) : Status::Ok;
    });
    for (uint32_t number = 0; number < 2500; ++number)
        addPart(manager, recordPart(number, 8));
    ASSERT_EQ(manager.closeOpenBatch(), SRStatus::CloseFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::MemoryFull);
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(queued, expected);
    // The batch was closed although queueing it failed, so a second call finds no open batch and
    // does not queue it again.
    EXPECT_EQ(manager.closeOpenBatch(), Status::Ok) << "nothing left open";
    EXPECT_EQ(queued.size(), 3u);
}

// One thread pages batches out while another reads records and spilled values from them. A record
// must read the same before, during and after its batch leaves memory.
TEST_F(SRRecordBatchManagerTest, AWorkerPagesOutRecordBatchesWhileTheEngineReadsThem)
{
    constexpr uint32_t length = 540;
    constexpr uint32_t total = 2500;
    SRDatabaseRecordBatchManager manager(length);
    manager.setBatchFileManager(&m_files);
    // A string place of 520 bytes is long enough to spill, and every fifth record makes use of it.
    manager.setLayout(SRItemLayout{{{11, 0, 520}, {4, 520, 4}}});
    std::vector<Bytes> texts;
    for (uint32_t number = 0; number < total; ++number) {
        Bytes part = recordPart(number, length);
        const Bytes text = stringElement("kept", 520);
        std::copy(text.begin(), text.end(), part.begin());
        texts.push_back(longText(number % 5 == 0 ? 800 : 0, number));
        std::vector<SRSpilledValue> spilled;
        if (number % 5 == 0)
            spilled.push_back({0, 520, texts.back().data(), 800});
        addPart(manager, part, spilled);
    }
    ASSERT_EQ(manager.closeOpenBatch(), Status::Ok);
    // The stream is made before the worker starts, so the two threads do not have to create it
    // between them.
    ASSERT_EQ(manager.ensureStream(), Status::Ok);
    // Read while nothing else is running. The added parts would not do for comparison, since a
    // spilled record comes back with a slot in place of its string.
    std::vector<Bytes> expected;
    for (uint32_t number = 0; number < total; ++number)
        expected.push_back(readPart(manager, number));
    const uint32_t batches = manager.getBatchCount();
    // 970 records of 540 bytes fit in 524288, so 2500 records make batches of 970, 970 and 560.
    ASSERT_GT(batches, 2u);
    // Set by the worker and read by this thread, hence atomic.
    std::atomic<bool> failed{false};
    std::thread worker([&]() {
        for (uint32_t batch = 0; batch < batches; ++batch)
            if (manager.pageOutBatch(batch, 0) != Status::Ok)
                failed = true;
    });
    uint32_t mismatches = 0;
    // Two passes give the reads more chance to overlap with the paging, and the second may find
    // batches already gone from memory.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t number = 0; number < total; ++number) {
            const Bytes record = readPart(manager, number);
            if (record != expected[number])
                ++mismatches;
            // A failed read can give a short record, and looking for a slot in it would go past
            // its end. It has already been counted as a mismatch.
            if (number % 5 != 0 || record.size() != length)
                continue;
            uint32_t batch = 0;
            uint32_t item = 0;
            // The batches hold 970 records and not 1000, so the batch of a record has to be asked
            // for.
            manager.locateItem(number, batch, item);
            Bytes value;
            if (manager.readSpilledValue(batch, record.data(), 0, 520, value) != Status::Ok || value != texts[number])
                ++mismatches;
        }
    }
    // Joining comes before the checks below, which need the paging of all batches to be finished.
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(mismatches, 0u);
    // Reading from a paged-out batch does not bring its items back into the batch.
    for (uint32_t batch = 0; batch < batches; ++batch)
        EXPECT_FALSE(manager.getBatch(batch)->hasItemsInMemory());
    for (uint32_t number = 0; number < total; ++number)
        ASSERT_EQ(readPart(manager, number), expected[number]) << number;
}

// The open records as the manager holds them, and what each must read as.
struct OpenRecordStep {
    // What a step does to the open records, `count` times over. DropLast and the moves need at
    // least one open record at that moment.
    enum Kind { Add, DropLast, MoveToEnd, MoveToFront } kind;
    uint32_t count;
};

// Runs the same steps on the manager and on a plain list, and compares the two after each single
// action.
TEST_F(SRRecordBatchManagerTest, RecordsAddedDroppedAndMovedReadAsThemselvesInEveryBatchAndAfterPagingOut)
{
    // 100-byte parts, 1000-byte limit: 10 a batch. The steps drop the last
    // record taken and records moved away from the end, so that places are
    // given back, left unused and run out within a batch.
    constexpr uint32_t length = 100;
    // The number of open records goes 4, 3, 5, 3, 6, 5, 6, 5, then through 10 to 4, 1, through 10
    // to 5, 4 and 10. That is 39 added and 9 dropped, so 30 records in three batches.
    const OpenRecordStep steps[] = {{OpenRecordStep::Add, 4}, {OpenRecordStep::DropLast, 1},
        {OpenRecordStep::Add, 2}, {OpenRecordStep::MoveToEnd, 1}, {OpenRecordStep::DropLast, 2},
        {OpenRecordStep::Add, 3}, {OpenRecordStep::MoveToFront, 1}, {OpenRecordStep::DropLast, 1},
        {OpenRecordStep::Add, 1}, {OpenRecordStep::DropLast, 1}, {OpenRecordStep::Add, 9},
        {OpenRecordStep::DropLast, 3}, {OpenRecordStep::Add, 14}, {OpenRecordStep::MoveToEnd, 2},
        {OpenRecordStep::DropLast, 1}, {OpenRecordStep::Add, 6}};
    SRDatabaseRecordBatchManager manager(length, 1000);
    manager.setBatchFileManager(&m_files);
    // `closed` and `open` are the model. `closed` lists the records by number, and `open` has
    // those that the fill buffer should hold.
    std::vector<Bytes> closed;
    std::vector<Bytes> open;
    uint32_t next = 0;
    for (const OpenRecordStep& step : steps) {
        for (uint32_t n = 0; n < step.count; ++n) {
            switch (step.kind) {
            case OpenRecordStep::Add:
                // A full batch stays open until the next record arrives, so the model empties its
                // list on the eleventh add and not on the tenth.
                if (open.size() == 10) {
                    closed.insert(closed.end(), open.begin(), open.end());
                    open.clear();
                }
                open.push_back(recordPart(next++, length));
                addPart(manager, open.back());
                break;
            case OpenRecordStep::DropLast:
                manager.dropLastOpenRecord();
                open.pop_back();
                break;
            case OpenRecordStep::MoveToEnd:
                manager.moveOpenRecord(0, static_cast<uint32_t>(open.size() - 1));
                // Turns the list left by one, which puts the first record last and moves the
                // others up, as moveOpenRecord from 0 to the end does.
                std::rotate(open.begin(), open.begin() + 1, open.end());
                break;
            case OpenRecordStep::MoveToFront:
                manager.moveOpenRecord(static_cast<uint32_t>(open.size() - 1), 0);
                // The same turn over reversed iterators brings the last record to the front.
                std::rotate(open.rbegin(), open.rbegin() + 1, open.rend());
                break;
            }
            ASSERT_EQ(manager.getItemsInFillBuffer(), open.size());
            // The records are reached through openRecord, so their order is checked even where
            // their places in memory are not in that order.
            for (uint32_t at = 0; at < open.size(); ++at)
                ASSERT_EQ(Bytes(manager.openRecord(at), manager.openRecord(at) + length), open[at]) << next << " " << at;
        }
    }
    // The last 10 records are still in the model's open list when the steps end.
    closed.insert(closed.end(), open.begin(), open.end());
    ASSERT_EQ(manager.closeOpenBatch(), Status::Ok);
    const uint32_t batches = manager.getBatchCount();
    ASSERT_EQ(batches, 3u);
    for (uint32_t number = 0; number < closed.size(); ++number)
        ASSERT_EQ(readPart(manager, number), closed[number]) << number;
    ASSERT_EQ(manager.ensureStream(), Status::Ok);
    // Pages out batches 0 and 2 only, so the reads below have to mix records from memory with
    // records from the stream.
    for (uint32_t batch = 0; batch < batches; batch += 2)
        ASSERT_EQ(manager.pageOutBatch(batch, 0), Status::Ok);
    for (uint32_t batch = 0; batch < batches; ++batch)
        EXPECT_EQ(manager.getBatch(batch)->hasItemsInMemory(), batch % 2 == 1) << batch;
    for (uint32_t number = static_cast<uint32_t>(closed.size()); number-- > 0;)
        ASSERT_EQ(readPart(manager, number), closed[number]) << number;
    // Records left open when the manager goes are freed with it.
    addPart(manager, recordPart(next, length));
    manager.dropLastOpenRecord();
    addPart(manager, recordPart(next + 1, length));
    addPart(manager, recordPart(next + 2, length));
    // 30 records are closed and the dropped one left no gap, so the two added after it have the
    // numbers 30 and 31.
    EXPECT_EQ(readPart(manager, static_cast<uint32_t>(closed.size()) + 1), recordPart(next + 2, length));
}

// Calls the check by hand to find its rhythm, then appends entries until their size makes the
// index page out, and reads entries from both sides of batch borders.
TEST_F(SRRecordBatchManagerTest, TheIndexChecksItsMemoryOnEveryTwentyFirstAppend)
{
    SRIndex index;
    index.setBatchFileManager(&m_files);
    EXPECT_EQ(index.getKind(), 1u);
    EXPECT_EQ(index.getItemSize(), 4u);
    EXPECT_FALSE(index.allowsManyReadBuffers());
    EXPECT_EQ(index.setRecordLength(12), 1000u);
    SetVirtualMemoryLowForTesting(1);
    // Memory is reported low throughout, yet the answer is yes only on calls 21 and 42. The other
    // calls only count.
    for (uint32_t call = 1; call <= 42; ++call)
        EXPECT_EQ(index.isOverMemoryLimit(), call % 21 == 0) << call;
    // With memory no longer reported low, the paging below has to come from the size of the
    // entries.
    SetVirtualMemoryLowForTesting(0);
    // 42 is a multiple of 21, so the entries appended next start a new round of the count.
    EXPECT_EQ(index.getCheckCount(), 42u);

    // 16 KB of entries: the 21st check after that pages them out.
    for (uint32_t entry = 0; entry < 4200; ++entry)
        ASSERT_EQ(index.appendEntry(static_cast<uint16_t>(entry / 1000), static_cast<uint16_t>(entry % 1000)),
            Status::Ok);
    EXPECT_GT(index.getBatchesInStream(), 0);
    // 16384 bytes are 4096 entries of 4 bytes, and the 4200 appended take 16800. Up to 21 entries
    // can arrive between two effective checks, so the index may pass the limit by 84 bytes.
    EXPECT_LE(index.memoryInUse(), 16384u + 21 * 4);
    for (const uint32_t entry : {0u, 999u, 1000u, 4199u}) {
        uint16_t batch = 0;
        uint16_t position = 0;
        ASSERT_EQ(index.getEntry(entry, batch, position), Status::Ok);
        EXPECT_EQ(batch, entry / 1000);
        EXPECT_EQ(position, entry % 1000);
    }
    uint16_t batch = 0;
    uint16_t position = 0;
    // Entries are numbered from 0, so 4200 is the first number past the end.
    EXPECT_EQ(index.getEntry(4200, batch, position), SRDataStatus::PositionFailed);
    // Checked last, when the entries have been appended and read, so the mark does not bear on the
    // checks above.
    index.setStored(true);
    EXPECT_TRUE(index.isStored());
}

} // namespace
