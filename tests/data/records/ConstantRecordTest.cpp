// The constant record: its values in lent buffers or as separate copies,
// packing the copies into a fresh buffer and unpacking a loaded one, stored
// offsets that differ from the report state's, the data date and time, and
// damaged buffers.
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace {

using recordtest::Bytes;
using recordtest::bytesOf;
using recordtest::numberOf;
using recordtest::pointerOf;
using recordtest::textBytes;
using recordtest::textOf;

// Exercises a constant record made of two parts, a row part with two database fields and a formula
// part with three formulas. SetUp lays both parts out in the fake data source, and the helpers
// build part buffers from that layout. A test then sends bytes through an unpack, reads or changes
// values by field or by number, and packs them again for comparison. A value's number within its
// part picks its presence bit in the bitmap at the buffer's start. The record belongs to m_source,
// so its state carries from step to step and the order within a test matters.
class ConstantRecordTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        m_company = databaseField(u"Company", DSValueType::String, 20);
        m_rate = databaseField(u"Rate", DSValueType::Number);
        m_title = formula(u"Title", DSValueType::String, 40);
        m_factor = formula(u"Factor", DSValueType::Number);
        m_start = formula(u"Start", DSValueType::Date);
        m_source->addItem(m_source->constantRow, m_company, 0);
        m_source->addItem(m_source->constantRow, m_rate, 1);
        // The third argument numbers the five values across both parts, 0 to 4. Within the formula
        // part numbering starts again: Title is 0, Factor 1 and Start 2. The tests use these part
        // numbers for bitmap bits, for setFormulaValue and as indexes into the offset lists.
        m_source->addItem(m_source->constantFormulas, m_title, 2, 0);
        m_source->addItem(m_source->constantFormulas, m_factor, 3, 0);
        m_source->addItem(m_source->constantFormulas, m_start, 4, 0);
        m_rowSize = m_source->constantRow.place() + 4;
        m_formulaSize = m_source->constantFormulas.place();
        m_source->layout.constantCount = 5;
    }

    DSConstantRecord& record() { return m_source->constant; }
    // Null with an Ok status is a normal answer and means the value is absent. A failed status
    // marks the test as failed but does not stop it.
    DSFieldDataValue* valueOf(RDFieldDefinition* field)
    {
        DSFieldDataValue* value = nullptr;
        EXPECT_EQ(record().getFieldValue(field, value), Status::Ok);
        return value;
    }
    Bytes rowBuffer(const std::map<uint16_t, Bytes>& present) const
    {
        return recordtest::FakeRecordDataSource::buffer(m_source->constantRow, m_rowSize, present);
    }
    Bytes formulaBuffer(const std::map<uint16_t, Bytes>& present) const
    {
        return recordtest::FakeRecordDataSource::buffer(m_source->constantFormulas, m_formulaSize, present);
    }
    // A record buffer holding `bytes`, to be taken over by an unpack.
    static uint8_t* loaded(const Bytes& bytes)
    {
        uint8_t* buffer = AllocateRecordBuffer(static_cast<uint32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer);
        return buffer;
    }
    // The pack allocates the buffer and the caller frees it, so the bytes are copied out first. A
    // part that was not unpacked gives null and size 0, which become an empty vector here.
    static Bytes packedFormulas(DSConstantRecord& record)
    {
        uint8_t* buffer = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(record.packFormulaBuffer(buffer, size), Status::Ok);
        Bytes bytes(buffer, buffer + size);
        FreeRecordBuffer(buffer);
        return bytes;
    }
    static Bytes packedRow(DSConstantRecord& record)
    {
        uint8_t* buffer = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(record.packRowBuffer(buffer, size), Status::Ok);
        Bytes bytes(buffer, buffer + size);
        FreeRecordBuffer(buffer);
        return bytes;
    }
    uint32_t offsetOf(RDFieldDefinition* field) const { return m_source->items.at(field)->getRecordOffset(); }

    RDDatabaseFieldDefinition* m_company = nullptr;
    RDDatabaseFieldDefinition* m_rate = nullptr;
    RDFormulaFieldDefinition* m_title = nullptr;
    RDFormulaFieldDefinition* m_factor = nullptr;
    RDFormulaFieldDefinition* m_start = nullptr;
};

// Factor, number 1, is left out of the formula buffer, so the round trip also covers an absent
// value: bits 0 and 2 are set, and Factor reads back as null.
TEST_F(ConstantRecordTest, PackingAndUnpackingGiveTheSameBuffers)
{
    const Bytes row = rowBuffer({{0, textBytes(u"Acme")}, {1, bytesOf(12.5)}});
    const Bytes formulas = formulaBuffer({{0, textBytes(u"Report")}, {2, bytesOf(int32_t{731000})}});
    ASSERT_EQ(record().unpackRowBuffer(loaded(row), static_cast<uint32_t>(row.size()), false), Status::Ok);
    ASSERT_EQ(record().unpackFormulaBuffer(loaded(formulas), static_cast<uint32_t>(formulas.size())), Status::Ok);
    EXPECT_TRUE(record().isRowUnpacked() && record().isFormulaUnpacked());
    EXPECT_EQ(textOf(pointerOf(valueOf(m_company))), u"Acme");
    EXPECT_EQ(numberOf(valueOf(m_rate)), 12.5);
    EXPECT_EQ(textOf(pointerOf(valueOf(m_title))), u"Report");
    EXPECT_EQ(valueOf(m_factor), nullptr);
    int32_t day = 0;
    std::memcpy(&day, pointerOf(valueOf(m_start)), sizeof day);
    EXPECT_EQ(day, 731000);

    const Bytes packedRowBytes = packedRow(record());
    const Bytes packedFormulaBytes = packedFormulas(record());
    EXPECT_EQ(packedRowBytes, row);
    EXPECT_EQ(packedFormulaBytes, formulas);
    // And once more through a second record.
    DSConstantRecord again(m_source.get());
    ASSERT_EQ(again.unpackFormulaBuffer(loaded(packedFormulaBytes), static_cast<uint32_t>(packedFormulaBytes.size())),
        Status::Ok);
    EXPECT_EQ(packedFormulas(again), formulas);
}

TEST_F(ConstantRecordTest, APackedStringTakesItsLengthAndTheRestOfTheSlotIsZero)
{
    // The slot starts as 40 bytes of 0x77, so a byte that packing leaves unwritten would show
    // behind the short text.
    ASSERT_EQ(record().unpackFormulaBuffer(loaded(formulaBuffer({{0, Bytes(40, 0x77)}})), m_formulaSize), Status::Ok);
    void* copy = nullptr;
    const Bytes ab = textBytes(u"ab");
    ASSERT_NE(AllocateValueBuffer(copy, static_cast<uint32_t>(ab.size()), ab.data()), nullptr);
    ASSERT_EQ(record().setFormulaValue(0, copy), Status::Ok);
    const Bytes packed = packedFormulas(record());
    const uint32_t offset = offsetOf(m_title);
    const Bytes slot(packed.begin() + offset, packed.begin() + offset + 40);
    Bytes expected(40, 0);
    // In little-endian UTF-16 the two letters stand at bytes 0 and 2. The other 38 bytes must be
    // zero, the terminator among them.
    expected[0] = 'a';
    expected[2] = 'b';
    EXPECT_EQ(slot, expected);
    EXPECT_EQ(packed[0] & 1, 1);
}

TEST_F(ConstantRecordTest, OnlyAnUnpackedPartIsPacked)
{
    // Both outputs start with junk, so the checks show that the pack itself writes null and 0. The
    // status is still Ok, so a caller has to look at the buffer too.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    uint32_t size = 7;
    EXPECT_EQ(record().packFormulaBuffer(buffer, size), Status::Ok);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(ConstantRecordTest, ALentBufferIsReadInPlaceUntilAValueIsSet)
{
    // The vector is lent, not handed over, so it must stay alive and unmoved until the record has
    // copied its values out.
    Bytes formulas = formulaBuffer({{1, bytesOf(2.0)}});
    record().setFormulaBuffer(formulas.data(), static_cast<uint32_t>(formulas.size()));
    DSFieldDataValue* factor = valueOf(m_factor);
    EXPECT_EQ(pointerOf(factor), formulas.data() + offsetOf(m_factor));
    EXPECT_FALSE(record().isFormulaUnpacked());
    void* copy = NewNumberCopy(3.0);
    // Number 2 is Start, not Factor. Setting one value turns the whole part into copies, which is
    // why the untouched Factor must still read 2.0, from a new address.
    ASSERT_EQ(record().setFormulaValue(2, copy), Status::Ok);
    EXPECT_TRUE(record().isFormulaUnpacked());
    EXPECT_EQ(record().getFormulaBuffer(), nullptr);
    // The lent buffer's values were copied out first.
    EXPECT_EQ(numberOf(valueOf(m_factor)), 2.0);
    // The value object handed out earlier is kept and pointed at the copy, so a caller still
    // holding it stops reading the lent bytes.
    EXPECT_EQ(valueOf(m_factor), factor);
    EXPECT_NE(pointerOf(factor), formulas.data() + offsetOf(m_factor));
}

TEST_F(ConstantRecordTest, AValueForANumberWithoutItemIsRefused)
{
    // Formula numbers run from 0 to 2 and row numbers from 0 to 1, so 9 and 7 match no item.
    // setRowNumber differs: it accepts number 5 without an item.
    EXPECT_EQ(record().setFormulaValue(9, NewNumberCopy(1.0)), Status::NotSupported);
    EXPECT_EQ(record().setRowValue(7, nullptr), Status::NotSupported);
}

TEST_F(ConstantRecordTest, StoredOffsetsPlaceFieldsWhereTheStoredBufferHasThem)
{
    // The stored buffer had the factor 8 bytes further on.
    const uint32_t stored = offsetOf(m_factor) + 8;
    // There is one entry per formula, by its number. NoOffset leaves a formula at the report
    // state's offset, so just Factor moves.
    std::vector<uint32_t> offsets(3, DSRecordSlots::NoOffset);
    offsets[1] = stored;
    record().setFormulaOffsets(offsets);
    Bytes formulas(m_formulaSize + 8, 0);
    const Bytes title = textBytes(u"T");
    std::copy(title.begin(), title.end(), formulas.begin() + offsetOf(m_title));
    const Bytes factor = bytesOf(6.25);
    std::copy(factor.begin(), factor.end(), formulas.begin() + stored);
    // Bits 0 and 1 mark Title and Factor as present; Start, bit 2, is absent.
    formulas[0] = 0x03;
    std::vector<uint32_t> sizes;
    ASSERT_EQ(record().buildFormulaOffsets(sizes, formulas.data(), static_cast<uint32_t>(formulas.size()), true),
        Status::Ok);
    EXPECT_EQ(record().getFormulaOffsets()[1], stored);
    EXPECT_EQ(record().getFormulaOffsets()[0], offsetOf(m_title));
    // The letter and its terminator take 4 bytes, a number 8 and a date 4. Start gets its size
    // although its bit is not set.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{4, 8, 4}));
    // Read in place, through the item made for the record.
    record().setFormulaBuffer(formulas.data(), static_cast<uint32_t>(formulas.size()));
    EXPECT_EQ(numberOf(valueOf(m_factor)), 6.25);
    // And unpacked, as copies.
    ASSERT_EQ(record().unpackFormulaBuffer(loaded(formulas), static_cast<uint32_t>(formulas.size())), Status::Ok);
    EXPECT_EQ(numberOf(valueOf(m_factor)), 6.25);
    EXPECT_EQ(textOf(pointerOf(valueOf(m_title))), u"T");
    // Setting new offsets forgets the item made for the record.
    record().setFormulaOffsets({});
    record().setFormulaBuffer(nullptr, 0);
    ASSERT_EQ(record().buildFormulaOffsets(sizes, nullptr, 0, false), Status::Ok);
    EXPECT_EQ(record().getFormulaOffsets()[1], offsetOf(m_factor));
}

TEST_F(ConstantRecordTest, TheRowOffsetsAreRebuiltUnlessKept)
{
    std::vector<uint32_t> offsets(2, DSRecordSlots::NoOffset);
    offsets[1] = offsetOf(m_rate) + 4;
    record().setRowOffsets(offsets);
    const Bytes row = rowBuffer({{1, bytesOf(1.5)}});
    ASSERT_EQ(record().unpackRowBuffer(loaded(row), static_cast<uint32_t>(row.size()), false), Status::Ok);
    EXPECT_EQ(record().getRowOffsets()[1], offsetOf(m_rate));
    EXPECT_EQ(numberOf(valueOf(m_rate)), 1.5);
    // The first unpack replaced the stored offset with the report state's, so the list has to be
    // set again before the keeping unpack.
    record().setRowOffsets(offsets);
    ASSERT_EQ(record().unpackRowBuffer(loaded(row), static_cast<uint32_t>(row.size()), true), Status::Ok);
    EXPECT_EQ(record().getRowOffsets()[1], offsetOf(m_rate) + 4);
}

TEST_F(ConstantRecordTest, TheDataDateAndTimeAreFourByteRowValues)
{
    ASSERT_EQ(record().setRowNumber(5, 40, 0x000B2A3C), Status::Ok);
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(record().getRowValue(5, size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0x3C, 0x2A, 0x0B, 0x00}));
    EXPECT_EQ(record().getRowOffsets()[5], 40u);
    // A known offset stays; all bits set removes the value.
    ASSERT_EQ(record().setRowNumber(5, 60, 0xFFFFFFFF), Status::Ok);
    EXPECT_EQ(record().getRowOffsets()[5], 40u);
    EXPECT_EQ(record().getRowValue(5, size), nullptr);
    ASSERT_EQ(record().setRowNumber(5, 60, 7), Status::Ok);
    const Bytes packed = packedRow(record());
    ASSERT_GE(packed.size(), 44u);
    EXPECT_EQ(Bytes(packed.begin() + 40, packed.begin() + 44), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(packed[0] & 0x20, 0x20);
}

TEST_F(ConstantRecordTest, AnAbsentValueOfAnUnpackedPartMayReadItsDefault)
{
    // Unpacking no bytes is valid: the part counts as unpacked with its values absent, so the read
    // gives null and no error.
    ASSERT_EQ(record().unpackFormulaBuffer(nullptr, 0), Status::Ok);
    EXPECT_EQ(valueOf(m_factor), nullptr);
    m_source->constant.reset();
    m_source->convertOtherNulls = true;
    DSFieldDataValue* start = valueOf(m_start);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Bytes(static_cast<const uint8_t*>(pointerOf(start)), static_cast<const uint8_t*>(pointerOf(start)) + 4),
        Bytes(4, 0xFF));
    uint32_t size = 0;
    EXPECT_NE(record().getFormulaValue(2, size), nullptr);
    EXPECT_EQ(size, 4u);
}

struct DamagedCase {
    const char* name;
    // The loaded bytes: the layout's size cut to this (-1: not cut).
    int64_t size;
    // An empty list leaves the report state's offsets in force.
    std::vector<uint32_t> offsets;
};

TEST_F(ConstantRecordTest, DamagedBuffersUnpackToWhatLiesInside)
{
    // Adding Title's 40 bytes to this in 32 bits wraps round to 24, which would look like a place
    // inside the buffer, so a bounds check has to avoid that sum.
    const uint32_t beyond = 0xFFFFFFF0;
    const uint32_t none = DSRecordSlots::NoOffset;
    const DamagedCase cases[] = {
        {"truncated before the factor", 18, {}},
        {"no bytes at all", 0, {}},
        {"offsets past the end", -1, {beyond, beyond, beyond}},
        {"offsets into the bitmap", -1, {0, 0, 1}},
        {"a text cut by the buffer's end", -1, {m_formulaSize - 6, none, none}},
        {"more stored offsets than items", -1, {1, 41, 49, 3, 9, none, 60, 2}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        DSConstantRecord damaged(m_source.get());
        // The fill holds no zero byte, so a text has no terminator to stop at, and the 0xFF below
        // marks the values as present.
        Bytes bytes(m_formulaSize, 0x41);
        bytes[0] = 0xFF;
        if (c.size >= 0)
            bytes.resize(static_cast<size_t>(c.size));
        if (!c.offsets.empty())
            damaged.setFormulaOffsets(c.offsets);
        ASSERT_EQ(damaged.unpackFormulaBuffer(loaded(bytes), static_cast<uint32_t>(bytes.size())), Status::Ok);
        for (RDFieldDefinition* field : {static_cast<RDFieldDefinition*>(m_title),
                 static_cast<RDFieldDefinition*>(m_factor), static_cast<RDFieldDefinition*>(m_start)}) {
            DSFieldDataValue* value = nullptr;
            ASSERT_EQ(damaged.getFieldValue(field, value), Status::Ok);
            if (value && field == m_title) {
                // Title's slot holds 20 UTF-16 units, so a length below 20 shows that the copy is
                // terminated within the slot.
                EXPECT_LT(textOf(pointerOf(value)).size(), 20u);
            }
        }
        // A part loaded without bytes packs up to its last slot.
        const Bytes packed = packedFormulas(damaged);
        EXPECT_EQ(packed.size(), bytes.empty() ? m_formulaSize : bytes.size());
        damaged.reset();
    }
}

} // namespace
