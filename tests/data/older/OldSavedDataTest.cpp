// Saved data of a much older format read record by record: the constant
// parts, records converted through the report state's plan (8-bit text as
// code page 1252 gives it), records found through the index, memo and BLOB
// values, and damaged streams refused.
#include "data/older/DSOldSavedData.h"

#include "data/records/DSMemoValue.h"
#include "data/records/DSRecurringRecord.h"
#include "foundation/files/CSMemFile.h"
#include "tests/data/state/ReportStateTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <fstream>

using namespace statetest;

namespace {

// Builds records, constant bytes and memo streams in memory, hands them to DSOldSavedData and
// checks what comes back. The calls follow a fixed order: fields are added with their old offsets,
// the streams are set, computeLayout works out the layout, and the report state makes its
// conversion plan before readNextRecord can convert a row. Memo values are read for the record
// read last, so readNextRecord comes before readMemoValue. Damage has to show as a status, not as
// a value.
constexpr int32_t kOldString = RDFieldDefinition::StringType;
constexpr int32_t kOldNumber = RDFieldDefinition::NumberType;

// Old records of two database values, an 8-bit name of 5 bytes at 4 (after
// a presence byte and padding; 10 bytes of UTF-16 in the new layout) and a
// number at 9, and the row's 4-byte tag.
constexpr uint16_t kRecordLength = 21;
// The stream starts with this many bytes that belong to no record; the first record follows
// directly after them.
constexpr uint16_t kConstantLength = 6;

std::unique_ptr<CSMemFile> memoryFile(const Bytes& bytes)
{
    auto file = std::make_unique<CSMemFile>();
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Writing leaves the position at the end, so the file is rewound for its reader to start at
    // byte 0.
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return file;
}

Bytes oldRecord(const char* name, double number, uint32_t tag)
{
    Bytes record(kRecordLength, 0);
    // The two lowest bits of the presence byte are set, and the record holds two database values.
    record[0] = 0x03;
    // At most 4 characters are copied into the 5 bytes, so the last byte stays 0 and ends the
    // name. "Caf\xe9" fills the place exactly.
    std::memcpy(record.data() + 4, name, std::min<size_t>(std::strlen(name), 4));
    // The number starts where the name ends, 4 + 5 = 9, and the tag at 9 + 8 = 17; 17 + 4 gives
    // the 21 bytes of the record. Copying bytes avoids an unaligned access at 9.
    std::memcpy(record.data() + 9, &number, 8);
    std::memcpy(record.data() + 17, &tag, 4);
    return record;
}

std::u16string textAt(const Bytes& buffer, uint32_t offset)
{
    std::u16string text;
    // Stops at a zero unit or at the end of the buffer. The bound is on at + 1, so a single byte
    // left at the end is not read as half a unit.
    for (uint32_t at = offset; at + 1 < buffer.size(); at += 2) {
        // The low byte comes first: 0xE9 0x00 gives U+00E9.
        const auto unit = static_cast<char16_t>(buffer[at] | (buffer[at + 1] << 8));
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

double numberAt(const Bytes& buffer, uint32_t offset)
{
    double value = 0;
    // There is no range check here, so the caller must make sure that 8 bytes follow the offset.
    std::memcpy(&value, buffer.data() + offset, 8);
    return value;
}

class OldSavedDataTest : public ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        m_name = m_report.addDatabaseField(u"Orders", u"Name", kOldString);
        // Ten bytes are the 5 characters of the old name as UTF-16, the length the name has after
        // conversion.
        m_name->setValueLength(10);
        m_total = m_report.addDatabaseField(u"Orders", u"Total", kOldNumber);
        m_total->setValueLength(8);
        m_data = std::make_unique<DSOldSavedData>(kConstantLength, kRecordLength);
        // The second length is 0: there is no constant part for formulas, which
        // readFormulaConstantPart later reports through its flag.
        m_data->setConstantLengths(kConstantLength, 0);
        // The last argument is the value's offset in the old record, the one getRecordOffset gives
        // back.
        ASSERT_EQ(m_data->addDatabaseField(m_name, 0, 4), Status::Ok);
        ASSERT_EQ(m_data->addDatabaseField(m_total, 1, 9), Status::Ok);
    }

    void TearDown() override
    {
        // The old data goes first, while the report whose fields it was given is still set up.
        m_data.reset();
        ReportStateTest::TearDown();
    }

    // The state takes over the old items and lengths, and its plan moves
    // them.
    void takeOverAndPlan()
    {
        // The state starts from the old record length and the old items; the plan made below leads
        // from these to the new layout. Setting them after the plan was made would leave it
        // nothing to start from.
        m_state->lengths().databaseRecord = kRecordLength;
        // The items leave m_data here and belong to the state once added.
        for (DSDataFieldOffsetItem* item : m_data->takeDatabaseItems())
            ASSERT_TRUE(m_state->getDatabaseFields().add(item));
        m_state->setUpToDate(true);
        // The plan is only checked for being there. readNextRecord is given the state and works
        // with the plan held by it.
        DSLayoutChangeSet* plan = nullptr;
        ASSERT_EQ(m_state->getConversionPlan(plan, true, DSReportState::KeepDatabaseRecords), Status::Ok);
        ASSERT_NE(plan, nullptr);
    }

    void giveRecords(const std::vector<Bytes>& records, const Bytes& memos = Bytes())
    {
        // The constant part is filled with 0x11, so its bytes can be told from the zeros of the
        // records.
        Bytes stream(kConstantLength, 0x11);
        for (const Bytes& record : records)
            stream.insert(stream.end(), record.begin(), record.end());
        m_data->setStreams(memoryFile(stream), nullptr, memoryFile(memos));
        // No record count is passed in; it follows from the stream. Three records make 6 + 3 * 21
        // = 69 bytes, and (69 - 6) / 21 gives 3 again.
        ASSERT_EQ(m_data->computeLayout(m_report.definition, {}), Status::Ok);
    }

    RDDatabaseFieldDefinition* m_name = nullptr;
    RDDatabaseFieldDefinition* m_total = nullptr;
    std::unique_ptr<DSOldSavedData> m_data;
};

TEST_F(OldSavedDataTest, RecordsAreReadInOrderAndConvertedToTheNewLayout)
{
    // In code page 1252 the byte 0xE9 is é and 0xDF is ß. A \x escape takes in every hex digit
    // after it, so it is kept at the end of the literal. The empty name checks that a row without
    // text still converts.
    giveRecords({oldRecord("Caf\xe9", 1.5, 7), oldRecord("Ma\xdf", -2, 8), oldRecord("", 0, 9)});
    EXPECT_EQ(m_data->getRecordCount(), 3u);
    takeOverAndPlan();
    const std::vector<std::pair<std::u16string, double>> expected{{u"Caf\u00e9", 1.5}, {u"Ma\u00df", -2}, {u"", 0}};
    uint32_t tag = 7;
    for (const auto& [name, number] : expected) {
        Bytes row;
        bool got = false;
        // The last argument is false, so records come in the order they are stored, without an
        // index.
        ASSERT_EQ(m_data->readNextRecord(*m_state, row, nullptr, got, false), Status::Ok);
        ASSERT_TRUE(got);
        ASSERT_EQ(row.size(), m_state->getLengths().databaseRecord);
        // The name keeps its place at 4 but now takes 10 bytes, so the number moves from 9 to 14.
        EXPECT_EQ(textAt(row, 4), name);
        EXPECT_EQ(numberAt(row, 14), number);
        uint32_t rowTag = 0;
        // The tag is found from the row's end, since its offset changes with the layout; it is
        // carried over unchanged, 7, 8 and 9.
        std::memcpy(&rowTag, row.data() + row.size() - 4, 4);
        EXPECT_EQ(rowTag, tag++);
    }
    Bytes row;
    // The flag starts as true so that the test sees the call clear it. Reading past the last
    // record is no error: the status is Ok and only the flag tells the end.
    bool got = true;
    EXPECT_EQ(m_data->readNextRecord(*m_state, row, nullptr, got, false), Status::Ok);
    EXPECT_FALSE(got);
}

TEST_F(OldSavedDataTest, TheIndexTellsWhereEachRecordLies)
{
    // Stored order: batch 0 holds records 2, 0, 1 at positions 0..2.
    giveRecords({oldRecord("two", 2, 0), oldRecord("zero", 0, 0), oldRecord("one", 1, 0)});
    TemporaryFolder folder;
    const auto indexPath = folder.path() / "SavedRecordsIndex";
    {
        std::ofstream out(indexPath, std::ios::binary);
        // Each entry is 4 bytes, batch and then position, low byte first. Record 0 lies at
        // position 1 ("zero"), record 1 at position 2 ("one") and record 2 at position 0 ("two").
        // The block around the stream closes the file before it is read.
        const uint8_t entries[] = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(entries), sizeof entries);
    }
    ASSERT_EQ(m_data->buildIndex(CString::FromUtf8(indexPath.string().c_str()), 3), Status::Ok);
    takeOverAndPlan();
    // With the index in use the numbers come as 0, 1, 2; the stored order would give 2, 0, 1.
    for (double number : {0.0, 1.0, 2.0}) {
        Bytes row;
        bool got = false;
        ASSERT_EQ(m_data->readNextRecord(*m_state, row, nullptr, got, true), Status::Ok);
        ASSERT_TRUE(got);
        EXPECT_EQ(numberAt(row, 14), number);
    }
}

TEST_F(OldSavedDataTest, ABufferHoldsAtLeastOneRecord)
{
    // There is no constant part, so two records of 64512 bytes make up the whole stream.
    auto wide = std::make_unique<DSOldSavedData>(0, 64512);
    wide->setStreams(memoryFile(Bytes(64512 * 2, 0)), nullptr, nullptr);
    ASSERT_EQ(wide->computeLayout(m_report.definition, {}), Status::Ok);
    EXPECT_EQ(wide->getRecordCount(), 2u);
    Bytes row;
    bool got = false;
    // Without a plan the record cannot be converted, but the buffer is made.
    EXPECT_EQ(wide->readNextRecord(*m_state, row, nullptr, got, false), DSOldSavedData::ReadRecordsFailed);
    // Even at this record length the buffer's count is 1 and not 0, so reading can advance.
    EXPECT_EQ(wide->getRecordsPerBuffer(), 1u);
}

TEST_F(OldSavedDataTest, TheConstantPartIsReadFromTheStreamsStart)
{
    giveRecords({oldRecord("a", 1, 0)});
    Bytes constant;
    bool ok = false;
    ASSERT_EQ(m_data->readConstantPart(constant, ok), Status::Ok);
    EXPECT_TRUE(ok);
    // Exactly the 6 leading bytes come back and nothing of the record after them.
    EXPECT_EQ(constant, Bytes(kConstantLength, 0x11));
    Bytes formulas;
    ASSERT_EQ(m_data->readFormulaConstantPart(formulas, ok), Status::Ok);
    // The flag is still true from the read before, so this shows that the call clears it. An
    // absent formula part is reported this way, while the status stays Ok.
    EXPECT_FALSE(ok);
}

TEST_F(OldSavedDataTest, MemoValuesAreReadAsTheirCodePageGives)
{
    RDDatabaseFieldDefinition* notes = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    // The memo's slot is the 4 bytes of the name's place: its position in
    // the memo stream.
    auto data = std::make_unique<DSOldSavedData>(0, kRecordLength);
    ASSERT_EQ(data->addDatabaseField(notes, 0, 4), Status::Ok);
    struct Case {
        Bytes stored;
        std::u16string text;
    };
    // A memo that holds only its closing zero gives an empty text. In the second, 0xFC and 0xDF
    // become ü and ß, and its length of 6 counts the zero too.
    const std::vector<Case> cases{{{'\0'}, u""}, {{'G', 'r', 0xFC, 0xDF, 'e', '\0'}, u"Gr\u00fc\u00dfe"}};
    Bytes memos;
    Bytes records;
    for (const Case& c : cases) {
        Bytes record(kRecordLength, 0);
        // The position is the size of the stream before this memo is added: 0 for the first, and 4
        // + 1 = 5 for the second, after a length of 4 bytes and one byte of text.
        const auto position = static_cast<uint32_t>(memos.size());
        std::memcpy(record.data() + 4, &position, 4);
        records.insert(records.end(), record.begin(), record.end());
        const auto length = static_cast<uint32_t>(c.stored.size());
        memos.insert(memos.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
        memos.insert(memos.end(), c.stored.begin(), c.stored.end());
    }
    data->setStreams(memoryFile(records), nullptr, memoryFile(memos));
    ASSERT_EQ(data->computeLayout(m_report.definition, {}), Status::Ok);
    m_state->lengths().databaseRecord = kRecordLength;
    m_state->setUpToDate(true);
    DSLayoutChangeSet* plan = nullptr;
    ASSERT_EQ(m_state->getConversionPlan(plan, true, DSReportState::KeepDatabaseRecords), Status::Ok);
    for (const Case& c : cases) {
        Bytes row;
        bool got = false;
        // This makes the record current. readMemoValue takes no record number, so each memo has to
        // be read before the next record is.
        ASSERT_EQ(data->readNextRecord(*m_state, row, nullptr, got, false), Status::Ok);
        // A new record for each case keeps the memo list at one entry.
        DSRecurringRecord record;
        ASSERT_EQ(data->readMemoValue(notes, record), Status::Ok);
        ASSERT_EQ(record.getMemoList().getSize(), 1);
        void* value = nullptr;
        static_cast<DSMemoValue*>(record.getMemoList().getAt(0))->getValue(value);
        ASSERT_NE(value, nullptr);
        // The pointer leads into the value held by the record's memo list, so it is compared while
        // that record still exists.
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), c.text);
    }
}

TEST_F(OldSavedDataTest, ADamagedMemoLengthIsRefused)
{
    RDDatabaseFieldDefinition* notes = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    auto data = std::make_unique<DSOldSavedData>(0, kRecordLength);
    ASSERT_EQ(data->addDatabaseField(notes, 0, 4), Status::Ok);
    Bytes record(kRecordLength, 0);
    // The length reads as 0x7FFFFFFF, 2147483647 bytes, while a single byte follows it.
    const Bytes memos{0xFF, 0xFF, 0xFF, 0x7F, 'x'};
    data->setStreams(memoryFile(record), nullptr, memoryFile(memos));
    ASSERT_EQ(data->computeLayout(m_report.definition, {}), Status::Ok);
    m_state->lengths().databaseRecord = kRecordLength;
    m_state->setUpToDate(true);
    DSLayoutChangeSet* plan = nullptr;
    ASSERT_EQ(m_state->getConversionPlan(plan, true, DSReportState::KeepDatabaseRecords), Status::Ok);
    Bytes row;
    bool got = false;
    // Reading the record succeeds, because the damage lies in the memo stream and comes to light
    // only when the value is asked for.
    ASSERT_EQ(data->readNextRecord(*m_state, row, nullptr, got, false), Status::Ok);
    DSRecurringRecord out;
    EXPECT_EQ(data->readMemoValue(notes, out), DSOldSavedData::ReadMemoFailed);
    // A refused memo leaves no half-made entry in the list.
    EXPECT_EQ(out.getMemoList().getSize(), 0);
}

TEST_F(OldSavedDataTest, ItemsAreTakenOnceAndFormulasMissingWidthsAreRefused)
{
    EXPECT_EQ(m_data->countRecurringDatabaseFields() + m_data->countConstantDatabaseFields(), 2);
    // Adding a field a second time is accepted but changes nothing: there are still 2 items, and
    // the name keeps offset 4 instead of taking 99.
    ASSERT_EQ(m_data->addDatabaseField(m_name, 5, 99), Status::Ok);
    EXPECT_EQ(m_data->getDatabaseItems().getSize(), 2);
    DSDataFieldOffsetItem* taken = m_data->takeDatabaseFieldItem(m_name);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getRecordOffset(), 4u);
    // An item that was taken belongs to the caller. Asking for the same field again gives null.
    delete taken;
    EXPECT_EQ(m_data->takeDatabaseFieldItem(m_name), nullptr);

    RDFormulaFieldDefinition* f = formula(u"f", 1, kOldNumber, 8);
    ASSERT_EQ(m_data->addFormulaField(f, 0, 18), Status::Ok);
    // The width of a formula's value has to be given by the caller. Without one for f the layout
    // is refused instead of being computed too short.
    EXPECT_EQ(m_data->computeLayout(m_report.definition, {}), Status::NotSupported);
    ASSERT_EQ(m_data->computeLayout(m_report.definition, {{f, 8}}), Status::Ok);
    // The record grows by the formula's width and one more byte: 21 + 8 + 1 = 30.
    EXPECT_EQ(m_data->getRecordLength(), kRecordLength + 8u + 1u);
    m_data->setFormulaPartAbsent(true);
    // Marking the formula part as absent also drops the items already added for it.
    EXPECT_EQ(m_data->getFormulaItems().getSize(), 0);
}

} // namespace

TEST_F(OldSavedDataTest, EveryRecordsMemoPlaceIsCheckedAgainstTheMemoStream)
{
    RDDatabaseFieldDefinition* notes = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    // Two records naming memo places; the memo stream holds "ab" at 0 and
    // a memo of `secondLength` bytes at 6.
    struct Case {
        const char* what;
        uint32_t secondPlace;
        uint32_t secondLength;
        uint32_t status;
    };
    // The memo stream is 13 bytes long: 4 + 2 for the first memo, then 4 + 3. A second memo of
    // length 3 ends at 6 + 4 + 3 = 13 and just fits, while length 4 would end at 14. Place 40 lies
    // outside, and from place 12 only one byte of the 4-byte length is left.
    const Case cases[] = {
        {"both inside", 6, 3, Status::Ok},
        {"a length past the stream", 6, 4, DSOldSavedData::ReadMemoFailed},
        {"a place past the stream", 40, 0, DSOldSavedData::ReadMemoFailed},
        {"a place whose length is cut", 12, 0, DSOldSavedData::ReadMemoFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = std::make_unique<DSOldSavedData>(0, kRecordLength);
        ASSERT_EQ(data->addDatabaseField(notes, 0, 4), Status::Ok);
        Bytes records;
        // The first record always names the good place 0, so a failure shows that the check goes
        // on to the second record.
        for (const uint32_t place : {0u, c.secondPlace}) {
            Bytes record(kRecordLength, 0);
            std::memcpy(record.data() + 4, &place, 4);
            records.insert(records.end(), record.begin(), record.end());
        }
        Bytes memos{2, 0, 0, 0, 'a', 'b'};
        memos.insert(memos.end(), reinterpret_cast<const uint8_t*>(&c.secondLength),
            reinterpret_cast<const uint8_t*>(&c.secondLength) + 4);
        memos.insert(memos.end(), {'x', 'y', 'z'});
        data->setStreams(memoryFile(records), nullptr, memoryFile(memos));
        ASSERT_EQ(data->computeLayout(m_report.definition, {}), Status::Ok);
        ASSERT_EQ(data->getRecordCount(), 2u);
        // The check needs neither a conversion plan nor a record read beforehand; it goes through
        // the stored records itself.
        EXPECT_EQ(data->checkMemoPlaces(), c.status);
    }
}

TEST_F(OldSavedDataTest, MemoValuesAreReadFromTheirPlacesOnceTheStateHoldsTheItems)
{
    RDDatabaseFieldDefinition* notes = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    auto data = std::make_unique<DSOldSavedData>(0, kRecordLength);
    ASSERT_EQ(data->addDatabaseField(notes, 0, 4), Status::Ok);
    Bytes record(kRecordLength, 0);
    // The memo starts behind three filler bytes, so a place wrongly taken as 0 would not give the
    // right text.
    const uint32_t place = 3;
    std::memcpy(record.data() + 4, &place, 4);
    const Bytes memos{'-', '-', '-', 3, 0, 0, 0, 'o', 'k', '\0'};
    data->setStreams(memoryFile(record), nullptr, memoryFile(memos));
    ASSERT_EQ(data->computeLayout(m_report.definition, {}), Status::Ok);
    m_state->lengths().databaseRecord = kRecordLength;
    for (DSDataFieldOffsetItem* item : data->takeDatabaseItems())
        ASSERT_TRUE(m_state->getDatabaseFields().add(item));
    // The state moves the item to the current layout's place.
    m_state->getDatabaseFields().findItem(notes)->setRecordOffset(12);
    m_state->setUpToDate(true);
    DSLayoutChangeSet* plan = nullptr;
    ASSERT_EQ(m_state->getConversionPlan(plan, true, DSReportState::KeepDatabaseRecords), Status::Ok);
    Bytes row;
    bool got = false;
    ASSERT_EQ(data->readNextRecord(*m_state, row, nullptr, got, false), Status::Ok);
    ASSERT_TRUE(got);
    DSRecurringRecord out;
    ASSERT_EQ(data->readMemoValue(notes, out), Status::Ok);
    ASSERT_EQ(out.getMemoList().getSize(), 1);
    void* value = nullptr;
    static_cast<DSMemoValue*>(out.getMemoList().getAt(0))->getValue(value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"ok");
}
