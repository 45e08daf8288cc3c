// A recurring record's values while a report reads: made lazily from the
// row and formula buffers that the data source lends on demand, null or
// the type's default when absent, long strings behind the long-value
// marker, memo and BLOB values, copies, clearing and resetting.
#include "data/values/DSSpilledDataValue.h"
#include "foundation/files/CSMemFile.h"
#include "platform/kernel/GlobalMemory.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using recordtest::Bytes;
using recordtest::bytesOf;
using recordtest::pointerOf;
using recordtest::textBytes;
using recordtest::textOf;

// Gives each test one layout: six database fields in the row, two formulas computed while reading,
// and one constant formula. A test puts bytes into m_source->row and m_source->formulas, makes a
// record on m_source and asks it for fields. The record borrows those buffers when first asked, so
// they must be filled before the first read.
class RecurringRecordTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        // Must come first: it makes the report that databaseField and formula add to, and the
        // m_source used below.
        RecordTest::SetUp();
        m_amount = databaseField(u"Amount", DSValueType::Number);
        // The declared 600 bytes are capped to a slot of 512 because m_row caps strings. That is
        // the narrowest slot in which the long-value marker is recognised.
        m_name = databaseField(u"Name", DSValueType::String, 600);
        // Twenty bytes hold ten UTF-16 units, so nine characters and a terminator; far too narrow
        // for a long-value marker.
        m_code = databaseField(u"Code", DSValueType::String, 20);
        m_date = databaseField(u"Shipped", DSValueType::Date);
        m_notes = databaseField(u"Notes", DSValueType::PersistentMemo);
        m_picture = databaseField(u"Picture", DSValueType::Blob);
        m_net = formula(u"Net", DSValueType::Number);
        m_label = formula(u"Label", DSValueType::String, 40);
        m_rate = formula(u"Rate", DSValueType::Number);
        // The order of these calls sets the field numbers, which the maps given to row() use as
        // keys: 0 Amount, 1 Name, 2 Code, 3 Shipped. It also sets the slots: six fields need a
        // bitmap of 6 / 8 + 1 = 1 byte, so Amount lies at offset 1, Name at 9 and Code at 9 + 512
        // = 521.
        m_source->addItem(m_row, m_amount, 0);
        m_source->addItem(m_row, m_name, 1);
        m_source->addItem(m_row, m_code, 2);
        m_source->addItem(m_row, m_date, 3);
        // Memo and BLOB fields take no place among the recurring values; they are numbered by a
        // memo index of their own.
        m_source->addItem(m_row, m_notes, DSFieldItem::NoValueIndex)->setMemoIndex(0);
        m_source->addItem(m_row, m_picture, DSFieldItem::NoValueIndex)->setMemoIndex(1);
        // Field numbers start again at 0 in the formula part, but value indexes run on from the
        // row's: Net is field 0 with value 4, Label field 1 with value 5.
        m_source->addItem(m_formulas, m_net, 4, 1);
        m_source->addItem(m_formulas, m_label, 5, 1);
        // A formula computed before reading, kept by the constant record.
        m_source->addItem(m_source->constantFormulas, m_rate, 0, 0);
        // layOut places just the row and formula parts, so the constant part is placed here.
        // Rate's value index 0 does not clash with Amount's, since constant values are counted
        // apart.
        m_source->constantFormulas.place();
        m_source->layout.constantCount = 1;
        m_source->layout.memoCount = 2;
        // Comes after the last addItem, because offsets and bitmap sizes follow from the number of
        // items. Six is the count of value indexes 0 to 5; a test that adds fields must call
        // layOut again with a larger count.
        layOut(6);
    }

    // Builds a row from field numbers and bytes. A field left out keeps a clear bit and a zeroed
    // slot, which makes it absent: row({{0, bytesOf(1234.0)}}) sets bit 0 of byte 0 and copies the
    // double to offset 1. Offsets are read at the time of the call, so the layout must be placed
    // before.
    Bytes row(const std::map<uint16_t, Bytes>& present) const
    {
        return recordtest::FakeRecordDataSource::buffer(m_row, m_rowSize, present);
    }
    // Does the same for the formula part, where 0 is Net and 1 is Label.
    Bytes formulas(const std::map<uint16_t, Bytes>& present) const
    {
        return recordtest::FakeRecordDataSource::buffer(m_formulas, m_formulaSize, present);
    }
    // Throws for a field that has no item, so a test cannot go on with a made-up offset.
    uint32_t offsetOf(RDFieldDefinition* field) const { return m_source->items.at(field)->getRecordOffset(); }

    // Asks for the record's own value, not a copy, and takes no reference, so the caller must not
    // release it. A null value comes back as nullptr with status Ok; tests of failing reads call
    // getFieldValue themselves because this helper expects Ok.
    DSFieldDataValue* valueOf(DSRecord& record, RDFieldDefinition* field)
    {
        DSFieldDataValue* value = nullptr;
        EXPECT_EQ(record.getFieldValue(field, value), Status::Ok);
        return value;
    }

    // These pointers are also the keys under which the data source looks up each field's item.
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDDatabaseFieldDefinition* m_name = nullptr;
    RDDatabaseFieldDefinition* m_code = nullptr;
    RDDatabaseFieldDefinition* m_date = nullptr;
    RDDatabaseFieldDefinition* m_notes = nullptr;
    RDDatabaseFieldDefinition* m_picture = nullptr;
    RDFormulaFieldDefinition* m_net = nullptr;
    RDFormulaFieldDefinition* m_label = nullptr;
    RDFormulaFieldDefinition* m_rate = nullptr;
};

TEST_F(RecurringRecordTest, ValuesAreMadeOnFirstUseAndKept)
{
    m_source->row = row({{0, bytesOf(1234.0)}});
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(record.getValueState(0), DSRecord::NotAsked);
    DSFieldDataValue* first = valueOf(record, m_amount);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(recordtest::numberOf(first), 1234.0);
    // The single use is the record's own; asking for the value added none.
    EXPECT_EQ(first->getUseCount(), 1);
    EXPECT_EQ(record.getValueState(0), DSRecord::AskedPresent);
    // Asked again, the kept value answers: the bitmap is not read again.
    m_source->row[0] = 0;
    // The bit was cleared in the very buffer the record has on loan, so reading the bitmap once
    // more would have turned the value into null.
    EXPECT_EQ(valueOf(record, m_amount), first);
    EXPECT_EQ(m_source->rowFills, 1);
}

struct AbsentCase {
    const char* name;
    // An index into the test's `fields` array, not a field number.
    int32_t field;
    bool convertNullFields;
    bool convertOtherNulls;
    // Empty: the value is null.
    Bytes expected;
};

// Checks that each setting acts on its own kind of field: convertNullFields on database fields,
// convertOtherNulls on formulas. With the wrong setting for its kind, an absent value stays null.
TEST_F(RecurringRecordTest, AbsentValuesReadNullOrTheirDefault)
{
    RDFieldDefinition* fields[] = {m_amount, m_date, m_name, m_net, m_label};
    const AbsentCase cases[] = {
        {"number, no setting", 0, false, false, {}},
        {"number, database setting", 0, true, false, Bytes(8, 0)},
        {"date, database setting", 1, true, false, Bytes(4, 0xFF)},
        {"date, other setting", 1, false, true, {}},
        {"string, database setting", 2, true, false, {0, 0}},
        {"formula, database setting", 3, true, false, {}},
        {"formula, other setting", 3, false, true, Bytes(8, 0)},
        {"string formula, other setting", 4, false, true, {0, 0}},
    };
    for (const AbsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buffers are built anew for each case, since a default written by the case before
        // would leave its presence bit set and the field would no longer be absent.
        m_source->row = row({});
        m_source->formulas = formulas({});
        m_source->convertNullFields = c.convertNullFields;
        m_source->convertOtherNulls = c.convertOtherNulls;
        DSRecurringRecord record(m_source.get());
        RDFieldDefinition* field = fields[c.field];
        DSFieldDataValue* value = valueOf(record, field);
        const DSFieldOffsetItem* item = m_source->items.at(field).get();
        // Picks the buffer the field's default was written to, so that the bit is looked up in the
        // right bitmap.
        const Bytes& buffer = field->isFormulaField() ? m_source->formulas : m_source->row;
        if (c.expected.empty()) {
            EXPECT_EQ(value, nullptr);
            // The null answer is remembered as a state of its own, distinct from a value not asked
            // for yet.
            EXPECT_EQ(record.getValueState(item->getValueIndex()), DSRecord::AskedNull);
            continue;
        }
        ASSERT_NE(value, nullptr);
        const auto* bytes = static_cast<const uint8_t*>(pointerOf(value));
        EXPECT_EQ(Bytes(bytes, bytes + c.expected.size()), c.expected);
        // The default stays in the slot: the bit is set from then on.
        EXPECT_TRUE(TestPresenceBit(buffer.data(), static_cast<uint32_t>(buffer.size()), item->getFieldNumber()));
    }
}

TEST_F(RecurringRecordTest, EachPartIsFilledOnceWhenFirstNeeded)
{
    m_source->row = row({{0, bytesOf(5.0)}});
    m_source->formulas = formulas({{0, bytesOf(7.0)}});
    DSRecurringRecord record(m_source.get());
    // Making a record asks nothing of the data source; the first read does.
    EXPECT_EQ(m_source->fills, 0);
    // The second round must be answered from what the first one loaded, so each fill count stays
    // at 1.
    for (int32_t round = 0; round < 2; ++round) {
        EXPECT_NE(valueOf(record, m_amount), nullptr);
        DSFieldDataValue* net = valueOf(record, m_net);
        ASSERT_NE(net, nullptr);
        EXPECT_EQ(recordtest::numberOf(net), 7.0);
        // No memo is supplied, so the answer is null, yet the memo part counts as loaded and is
        // not asked for again.
        EXPECT_EQ(valueOf(record, m_notes), nullptr);
    }
    EXPECT_EQ(m_source->rowFills, 1);
    EXPECT_EQ(m_source->formulaFills, 1);
    EXPECT_EQ(m_source->memoFills, 1);
    EXPECT_TRUE(record.getRowLoaded() && record.getFormulasLoaded() && record.getMemosLoaded());
}

TEST_F(RecurringRecordTest, AFailingFillIsPassedOn)
{
    // With this status set the fake returns before it lends any buffer, as a source at its end
    // would.
    m_source->fillStatus = Status::EndOfFile;
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = nullptr;
    // Asked directly, because the status is what is being tested. The value stays null and the row
    // is not marked as loaded.
    EXPECT_EQ(record.getFieldValue(m_amount, value), Status::EndOfFile);
    EXPECT_EQ(value, nullptr);
    EXPECT_FALSE(record.getRowLoaded());
}

TEST_F(RecurringRecordTest, WithoutPlatformInformationNothingIsFound)
{
    // Makes the item lookup itself answer NotSupported, so the read ends before any slot is known.
    m_source->hasPlatformInfo = false;
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = nullptr;
    EXPECT_EQ(record.getFieldValue(m_amount, value), Status::NotSupported);
}

// One read of Amount, with the state of both data sources before it and the lookups expected after
// it. Counts run on over the steps and are not reset between them.
struct PlacementStep {
    const char* name;
    // 0: the fixture's data source, 1: another one with its own items.
    int32_t source;
    // A stamp of 0 lets the record keep no item, so it has to ask on every read.
    uint64_t stamp;
    // Amount and Freight trade items, as a new placement may make them.
    bool trade;
    double expected;
    // The items asked of each data source so far.
    int32_t looks;
    int32_t otherLooks;
};

// A record may keep the item it found for a field as long as both the data source and its
// placement stamp stay the same. Each step changes one of these, or neither, and the lookup counts
// show whether the record asked again.
TEST_F(RecurringRecordTest, AFieldIsReadThroughTheItemPlacedUnderTheDataSourcesStamp)
{
    RDDatabaseFieldDefinition* freight = databaseField(u"Freight", DSValueType::Number);
    // Freight gets value index 6, the first one free, so the layout must then count seven values.
    const uint16_t freightNumber = m_source->addItem(m_row, freight, 6)->getFieldNumber();
    layOut(7);
    m_source->row = row({{0, bytesOf(1234.0)}, {freightNumber, bytesOf(99.0)}});
    recordtest::FakeRecordDataSource other(*m_report.definition);
    ASSERT_TRUE(other.layout.reset(*m_report.definition));
    other.layout.recurringCount = 7;
    recordtest::PartLayout otherRow{false, true, false, {}};
    // Amount lies elsewhere there: an item of the first data source would
    // read another value.
    other.addItem(otherRow, m_date, 1);
    const uint16_t otherAmount = other.addItem(otherRow, m_amount, 0)->getFieldNumber();
    // place() runs while the arguments are evaluated, so the offsets are set before buffer()
    // copies the values to them.
    other.row = recordtest::FakeRecordDataSource::buffer(otherRow, otherRow.place() + 4,
        {{0, bytesOf(int32_t{0})}, {otherAmount, bytesOf(5.0)}});

    // Amount's item is swapped with Freight's at each trade, so its value goes 1234, 99, 1234, 99,
    // 1234 over the four trades. The last two steps keep stamp 9 and change just the source: each
    // change costs one lookup, at the source now in use.
    const PlacementStep steps[] = {
        {"first read", 0, 7, false, 1234.0, 1, 0},
        {"the next row under the same stamp keeps the item", 0, 7, false, 1234.0, 1, 0},
        {"placed anew: the stamp moves", 0, 8, true, 99.0, 2, 0},
        {"kept again", 0, 8, false, 99.0, 2, 0},
        {"no stamp: asked on every read", 0, 0, true, 1234.0, 3, 0},
        {"no stamp again", 0, 0, true, 99.0, 4, 0},
        {"a stamp after none", 0, 9, true, 1234.0, 5, 0},
        {"another data source under the same stamp value", 1, 9, false, 5.0, 5, 1},
        {"the first data source again", 0, 9, false, 1234.0, 6, 1},
    };
    DSRecurringRecord record(m_source.get());
    for (const PlacementStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.trade)
            std::swap(m_source->items.at(m_amount), m_source->items.at(freight));
        m_source->placementStamp = step.stamp;
        other.placementStamp = step.stamp;
        // Forgets the value already made. Without this the kept value would answer and no item
        // would be needed.
        record.clear(0);
        record.setDataSource(step.source == 0 ? m_source.get() : &other);
        DSFieldDataValue* value = valueOf(record, m_amount);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(recordtest::numberOf(value), step.expected);
        EXPECT_EQ(m_source->itemLooks, step.looks);
        EXPECT_EQ(other.itemLooks, step.otherLooks);
    }
    record.reset();
    record.setDataSource(m_source.get());
}

// The item decides which buffer and slot are read, not the kind of field asked for. After the swap
// Net is read from the row at Amount's slot and Amount from the formulas at Net's slot.
TEST_F(RecurringRecordTest, AFieldReadThroughAnotherFieldsItemIsReadWhereThatItemsFieldLies)
{
    // Amount (a row value) and Net (a formula) trade items: each is read
    // in the buffer and slot of the field its item places, whatever the
    // kind kept for the field read, on every row under one stamp. Net is
    // read first: a formula's read fills both parts.
    std::swap(m_source->items.at(m_amount), m_source->items.at(m_net));
    m_source->row = row({{0, bytesOf(1234.0)}});
    m_source->placementStamp = 3;
    DSRecurringRecord record(m_source.get());
    for (int32_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Clearing the record zero-fills the formulas it was lent.
        record.clear(0);
        // Must follow the clearing: clear(0) writes zeros into the buffer still on loan, and this
        // assignment replaces that buffer's storage.
        m_source->formulas = formulas({{0, bytesOf(42.0)}});
        DSFieldDataValue* net = valueOf(record, m_net);
        ASSERT_NE(net, nullptr);
        EXPECT_EQ(recordtest::numberOf(net), 1234.0);
        DSFieldDataValue* amount = valueOf(record, m_amount);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(recordtest::numberOf(amount), 42.0);
    }
    // Two fields, two passes, two lookups: the second pass used the items kept under stamp 3.
    EXPECT_EQ(m_source->itemLooks, 2);
    // The record lets go of its buffers before the items are put back in their places.
    record.reset();
    std::swap(m_source->items.at(m_amount), m_source->items.at(m_net));
}

// Counts lookups to see when kept items are dropped. Values differ by field, 100 + n, so an item
// kept under the wrong field would show as a wrong number.
TEST_F(RecurringRecordTest, FieldsReadUnderOneStampAreAskedOnceWhileTheirItemsFitTheKeptTable)
{
    // Forty fields are kept whatever places their addresses give them:
    // none pushes another out. Sixty are more than the table keeps at
    // once: it is emptied and filled again, and every read still gives its
    // own field's value.
    std::vector<RDDatabaseFieldDefinition*> fields;
    std::map<uint16_t, Bytes> present;
    for (uint16_t n = 0; n < 60; ++n) {
        std::u16string name = u"Figure";
        for (const char digit : std::to_string(n))
            name.push_back(static_cast<char16_t>(digit));
        RDDatabaseFieldDefinition* field = databaseField(CString(name.c_str()), DSValueType::Number);
        // Value indexes 0 to 5 belong to the fixture's fields, so these take 6 to 65, which makes
        // the 66 passed to layOut.
        const uint16_t number = m_source->addItem(m_row, field, static_cast<uint16_t>(6 + n))->getFieldNumber();
        fields.push_back(field);
        present[number] = bytesOf(100.0 + n);
    }
    // Must come before row(present). With 66 items the bitmap grows from 1 byte to 66 / 8 + 1 = 9,
    // so every slot moves, and the new fields have had no offsets until now.
    layOut(66);
    m_source->row = row(present);
    m_source->placementStamp = 7;
    DSRecurringRecord record(m_source.get());
    // Reads the first `count` fields on three rows in turn. Each clear drops the values but not
    // the kept items, so a lookup happens just for a field whose item is not in the table.
    auto readRows = [&](size_t count) {
        for (int32_t pass = 0; pass < 3; ++pass) {
            record.clear(0);
            for (size_t n = 0; n < count; ++n) {
                SCOPED_TRACE(testing::Message() << "pass " << pass << " field " << n);
                DSFieldDataValue* value = valueOf(record, fields[n]);
                ASSERT_NE(value, nullptr);
                EXPECT_EQ(recordtest::numberOf(value), 100.0 + static_cast<double>(n));
            }
        }
    };
    readRows(40);
    // 120 reads cost 40 lookups, one for each field.
    EXPECT_EQ(m_source->itemLooks, 40);
    readRows(60);
    // Forty lookups were already counted. If all sixty items fitted, the twenty new fields would
    // bring the count to exactly 60; a higher count shows that items were dropped and asked for
    // again.
    EXPECT_GT(m_source->itemLooks, 60);
    record.reset();
}

// A slot of 512 bytes holding the marker sends the record to loadLongValue. The text comes from
// there, not from the slot.
TEST_F(RecurringRecordTest, ALongStringIsLoadedBehindTheMarker)
{
    Bytes marker(512, 0);
    WriteBlockMarker(marker.data());
    m_source->row = row({{1, marker}});
    // With its terminator this takes 301 x 2 = 602 bytes, more than Name's slot could hold.
    const std::u16string text(300, u'x');
    RDFieldDefinition* loadedFor = nullptr;
    m_source->loadLong = [&](DSRecord&, DSMemoValue& memo) {
        loadedFor = memo.getFieldDefinition();
        // The data source learns from the memo value which field is wanted and where its slot
        // lies.
        EXPECT_EQ(memo.getRecordOffset(), offsetOf(m_name));
        const Bytes bytes = textBytes(text);
        void* copy = nullptr;
        EXPECT_NE(AllocateValueBuffer(copy, static_cast<uint32_t>(bytes.size()), bytes.data()), nullptr);
        memo.setValueSize(static_cast<uint32_t>(bytes.size()));
        memo.setValue(copy);
        return Status::Ok;
    };
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = valueOf(record, m_name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(textOf(pointerOf(value)), text);
    EXPECT_EQ(loadedFor, m_name);
    EXPECT_EQ(record.getRowLongValues().getSize(), 1);
    // The second read gives the same object, and the load count below stays at 1.
    EXPECT_EQ(valueOf(record, m_name), value);
    EXPECT_EQ(m_source->longLoads, 1);
}

TEST_F(RecurringRecordTest, ALongStringStillInItsStreamIsFetchedWhenRead)
{
    Bytes marker(512, 0);
    WriteBlockMarker(marker.data());
    m_source->row = row({{1, marker}});
    // Declared before the record, so that it outlives the value that reads from it.
    CSMemFile stream;
    // Puts the text at position 10 instead of 0; a read that ignored the stream position would
    // return these bytes.
    const Bytes prefix(10, 0x55);
    const Bytes bytes = textBytes(std::u16string(400, u'q'));
    ASSERT_EQ(stream.write(prefix.data(), static_cast<uint32_t>(prefix.size())), Status::Ok);
    ASSERT_EQ(stream.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Gives no bytes, just the stream, the position and the size of 401 x 2 = 802 bytes, so the
    // value must fetch the text by itself.
    m_source->loadLong = [&](DSRecord&, DSMemoValue& memo) {
        memo.setSpillStream(&stream);
        memo.setStreamPosition(static_cast<uint32_t>(prefix.size()));
        memo.setValueSize(static_cast<uint32_t>(bytes.size()));
        return Status::Ok;
    };
    DSRecurringRecord record(m_source.get());
    auto* value = dynamic_cast<DSSpilledDataValue*>(valueOf(record, m_name));
    ASSERT_NE(value, nullptr);
    // Making the value reads nothing from the stream; the request for its pointer on the next line
    // does.
    EXPECT_FALSE(value->isFetched());
    EXPECT_EQ(textOf(pointerOf(value)), std::u16string(400, u'q'));
}

// A place that does not fit its stream gives a null value and status Ok, not an error.
TEST_F(RecurringRecordTest, ALongStringWhosePlaceLiesOutsideItsStreamIsNull)
{
    Bytes marker(512, 0);
    WriteBlockMarker(marker.data());
    m_source->row = row({{1, marker}});
    CSMemFile stream;
    const Bytes bytes(16, 0x41);
    ASSERT_EQ(stream.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    m_source->loadLong = [&](DSRecord&, DSMemoValue& memo) {
        memo.setSpillStream(&stream);
        memo.setStreamPosition(8);
        // The stream holds 16 bytes, so 8 are left after position 8, against the nearly 2 GB
        // claimed here.
        memo.setValueSize(0x7FFFFFF0);
        return Status::Ok;
    };
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(valueOf(record, m_name), nullptr);
    EXPECT_EQ(record.getValueState(1), DSRecord::AskedNull);
}

TEST_F(RecurringRecordTest, TheMarkerInASlotNarrowerThan512BytesIsText)
{
    // Fills Code's slot of 20 bytes. The marker starts with two zero bytes, which as text are a
    // terminator, so the slot reads as an empty string and no long value is loaded.
    Bytes marker(20, 0);
    WriteBlockMarker(marker.data());
    m_source->row = row({{2, marker}});
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = valueOf(record, m_code);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(textOf(pointerOf(value)), u"");
    EXPECT_EQ(m_source->longLoads, 0);
}

TEST_F(RecurringRecordTest, ATextWithoutTerminatorIsCutAtItsSlot)
{
    // Ten units without a terminator fill the slot. The last one is given up for the terminator,
    // which leaves nine characters.
    m_source->row = row({{2, Bytes(20, 'z')}});
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* value = valueOf(record, m_code);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(textOf(pointerOf(value)).size(), 9u);
}

TEST_F(RecurringRecordTest, ValuesOutsideTheBufferAreNull)
{
    m_source->row = row({{0, bytesOf(3.0)}, {3, bytesOf(int32_t{77})}});
    // Offsets are moved after the row has been built, because buffer() copies to these same
    // offsets. Four bytes are left here for a number of eight, so it would run four bytes past the
    // end.
    m_source->items.at(m_amount)->setRecordOffset(m_rowSize - 4);
    // Lies far past the end of the buffer, even though the date's bit is set.
    m_source->items.at(m_date)->setRecordOffset(0xFFFFFFF0);
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(valueOf(record, m_amount), nullptr);
    EXPECT_EQ(valueOf(record, m_date), nullptr);
    // A value index past the layout's count reads no value.
    m_source->items.at(m_code)->setValueIndex(900);
    EXPECT_EQ(valueOf(record, m_code), nullptr);
}

// Suppression covers the values read from the row; a constant formula such as Rate is answered by
// the constant record and still comes through.
TEST_F(RecurringRecordTest, SuppressedValuesAnswerNothingButConstantsStillDo)
{
    m_source->row = row({{0, bytesOf(1.0)}});
    void* rate = NewNumberCopy(250.0);
    // Index 0 is the value index Rate was given in SetUp.
    ASSERT_EQ(m_source->constant.setFormulaValue(0, rate), Status::Ok);
    DSRecurringRecord record(m_source.get());
    record.setValuesSuppressed(1);
    EXPECT_EQ(valueOf(record, m_amount), nullptr);
    DSFieldDataValue* constant = valueOf(record, m_rate);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(recordtest::numberOf(constant), 250.0);
    record.setValuesSuppressed(0);
    // The null answered under suppression was not kept: once it is lifted, the same record reads
    // Amount from the row.
    EXPECT_NE(valueOf(record, m_amount), nullptr);
}

TEST_F(RecurringRecordTest, ClearingKeepsTheValueObjectsForTheNextRow)
{
    m_source->row = row({{0, bytesOf(1.0)}});
    m_source->formulas = formulas({{0, bytesOf(2.0)}});
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* amount = valueOf(record, m_amount);
    // Reading a formula gets the formula buffer lent, so the clearing below has one to zero-fill.
    ASSERT_NE(valueOf(record, m_net), nullptr);
    // The next row in the same buffers.
    const Bytes next = row({{0, bytesOf(9.0)}});
    // Copies into the existing storage instead of assigning, so the address the record was lent
    // stays valid.
    std::copy(next.begin(), next.end(), m_source->row.begin());
    record.clear(0);
    EXPECT_EQ(record.getValueState(0), DSRecord::NotAsked);
    EXPECT_EQ(m_source->formulas, Bytes(m_formulaSize, 0));
    // The same object answers for the new row, now with the new bytes, so a caller that keeps the
    // pointer sees its value change.
    EXPECT_EQ(valueOf(record, m_amount), amount);
    EXPECT_EQ(recordtest::numberOf(amount), 9.0);
    // Clearing marked the row as not loaded, which is why it was asked for a second time.
    EXPECT_EQ(m_source->rowFills, 2);
}

// Lets a caller keep value pointers and compare the change count instead of asking again. An
// unchanged count must mean the same objects with the same bytes; whatever replaces or drops
// values must move it.
TEST_F(RecurringRecordTest, WhileItsChangeCountStaysAFieldAskedAgainAnswersTheSameValue)
{
    Bytes marker(512, 0);
    WriteBlockMarker(marker.data());
    m_source->loadLong = [](DSRecord&, DSMemoValue& memo) {
        const Bytes bytes = textBytes(std::u16string(300, u'n'));
        void* copy = nullptr;
        EXPECT_NE(AllocateValueBuffer(copy, static_cast<uint32_t>(bytes.size()), bytes.data()), nullptr);
        memo.setValueSize(static_cast<uint32_t>(bytes.size()));
        memo.setValue(copy);
        return Status::Ok;
    };
    // The absent memo reads its empty default.
    m_source->convertNullFields = true;
    // The formula first: its buffer lent, and the row with it, forgets
    // what was read before.
    RDFieldDefinition* const fields[] = {m_net, m_notes, m_amount, m_name, m_code};
    // Declared outside the loop, so that they outlive the records that borrow them.
    Bytes otherRow;
    Bytes otherFormulas;
    struct Operation {
        const char* what;
        std::function<void(DSRecurringRecord&)> apply;
        // Whether the operation must change the count; if not, every field must answer as before.
        bool moves;
    };
    const Operation operations[] = {
        {"the fields asked again", [](DSRecurringRecord&) {}, false},
        {"cleared keeping its parts", [](DSRecurringRecord& record) { record.clear(1); }, false},
        {"the row lent again as it is",
            [](DSRecurringRecord& record) { record.setRowBuffer(record.getRowBuffer(), record.getRowSize()); }, false},
        {"cleared for the next row", [](DSRecurringRecord& record) { record.clear(0); }, true},
        {"reset", [](DSRecurringRecord& record) { record.reset(); }, true},
        {"another row lent",
            [&otherRow](DSRecurringRecord& record) {
                // The copy has the same content at another address. That still counts as a change,
                // because values point into the buffer.
                otherRow.assign(record.getRowBuffer(), record.getRowBuffer() + record.getRowSize());
                record.setRowBuffer(otherRow.data(), record.getRowSize());
            },
            true},
        {"another formula buffer lent",
            [&otherFormulas](DSRecurringRecord& record) {
                otherFormulas.assign(record.getFormulaBuffer(), record.getFormulaBuffer() + record.getFormulaSize());
                record.setFormulaBuffer(otherFormulas.data(), record.getFormulaSize());
            },
            true},
        {"values released", [](DSRecurringRecord& record) { record.releaseValues(); }, true},
        {"long values released", [](DSRecurringRecord& record) { record.releaseLongValues(); }, true},
        {"memo values released", [](DSRecurringRecord& record) { record.releaseMemoValues(); }, true},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.what);
        // Clearing zero-fills the formula buffer: each record reads its own.
        m_source->row = row({{0, bytesOf(12.5)}, {1, marker}, {2, textBytes(u"AB-1")}});
        m_source->formulas = formulas({{0, bytesOf(3.0)}});
        DSRecurringRecord record(m_source.get());
        std::vector<DSFieldDataValue*> before;
        std::vector<const void*> bytes;
        for (RDFieldDefinition* field : fields) {
            before.push_back(valueOf(record, field));
            ASSERT_NE(before.back(), nullptr);
            bytes.push_back(pointerOf(before.back()));
        }
        // Makes sure Name, the fourth field, really was loaded as a long value, so that releasing
        // the long values has something to release.
        ASSERT_EQ(textOf(bytes[3]), std::u16string(300, u'n'));
        // Taken after the fields have been read, so the fills and loads those reads caused are not
        // mistaken for the operation's effect.
        const uint64_t count = record.getValuesChangeCount();
        operation.apply(record);
        if (operation.moves) {
            EXPECT_NE(record.getValuesChangeCount(), count);
            // After a change nothing is promised about earlier values, so the pointers in `before`
            // and `bytes` are not used again.
            continue;
        }
        EXPECT_EQ(record.getValuesChangeCount(), count);
        for (size_t i = 0; i < std::size(fields); ++i) {
            SCOPED_TRACE(i);
            DSFieldDataValue* after = valueOf(record, fields[i]);
            EXPECT_EQ(after, before[i]);
            EXPECT_EQ(pointerOf(after), bytes[i]);
        }
        // Asking for the fields again must not move the count either.
        EXPECT_EQ(record.getValuesChangeCount(), count);
    }
}

// Passing true for the third argument gives a value with bytes of its own, apart from the one the
// record keeps. A number and a string are tried, since their sizes are found differently.
TEST_F(RecurringRecordTest, ACopyBelongsToTheCaller)
{
    m_source->row = row({{0, bytesOf(4.5)}, {2, textBytes(u"abc")}});
    DSRecurringRecord record(m_source.get());
    for (RDFieldDefinition* field : {static_cast<RDFieldDefinition*>(m_amount), static_cast<RDFieldDefinition*>(m_code)}) {
        DSFieldDataValue* copy = nullptr;
        ASSERT_EQ(record.getFieldValue(field, copy, true), Status::Ok);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(dynamic_cast<DSCachedDataValue*>(copy), nullptr);
        // The copy comes with no reference counted, unlike the record's own values, which stand at
        // 1. The caller takes the first one: addRef and release below bring the count from 0 to 1
        // and back, which gives the copy up.
        EXPECT_EQ(copy->getUseCount(), 0);
        const void* bytes = pointerOf(copy);
        EXPECT_NE(bytes, static_cast<const void*>(m_source->row.data() + offsetOf(field)));
        copy->addRef();
        copy->release();
    }
    DSFieldDataValue* kept = valueOf(record, m_amount);
    // The record keeps a value of its own, whose count the copy has not touched.
    EXPECT_EQ(kept->getUseCount(), 1);
}

// One memo fill supplies both fields. The text is held in a value buffer and the BLOB in global
// memory, the two forms of storage tried here.
TEST_F(RecurringRecordTest, MemoAndBlobValuesComeFromTheMemoValues)
{
    const Bytes notes = textBytes(u"a long remark");
    const Bytes picture = {1, 2, 3, 4, 5, 6, 7};
    m_source->fillMemos = [&](DSRecord& filled) {
        auto* memo = new DSMemoValue(m_notes);
        void* text = nullptr;
        AllocateValueBuffer(text, static_cast<uint32_t>(notes.size()), notes.data());
        memo->setValueSize(static_cast<uint32_t>(notes.size()));
        memo->setValue(text);
        ASSERT_TRUE(filled.getMemoList().add(memo));
        auto* blob = new DSMemoValue(m_picture);
        // GHND memory is movable, so it has a handle and no fixed address; it must be locked to be
        // written and unlocked before the handle is passed on.
        HGLOBAL memory = GlobalAlloc(GHND, picture.size());
        std::memcpy(GlobalLock(memory), picture.data(), picture.size());
        GlobalUnlock(memory);
        blob->setValueSize(static_cast<uint32_t>(picture.size()));
        blob->setGlobalMemory(memory);
        ASSERT_TRUE(filled.getMemoList().add(blob));
    };
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* text = valueOf(record, m_notes);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(textOf(pointerOf(text)), u"a long remark");
    EXPECT_EQ(valueOf(record, m_notes), text);
    DSFieldDataValue* copy = nullptr;
    ASSERT_EQ(record.getFieldValue(m_picture, copy, true), Status::Ok);
    auto* blob = dynamic_cast<DSSpilledDataValue*>(copy);
    ASSERT_NE(blob, nullptr);
    // A BLOB has no terminator, so its length of 7 has to come from the value itself.
    EXPECT_EQ(blob->getOwnSize(), picture.size());
    const auto* bytes = static_cast<const uint8_t*>(pointerOf(blob));
    EXPECT_EQ(Bytes(bytes, bytes + picture.size()), picture);
    blob->addRef();
    blob->release();
    EXPECT_EQ(m_source->memoFills, 1);
}

TEST_F(RecurringRecordTest, AnAbsentMemoReadsEmptyUnderTheDatabaseSetting)
{
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(valueOf(record, m_notes), nullptr);
    EXPECT_EQ(valueOf(record, m_picture), nullptr);
    // Switched on after the record has already answered null. The memo is then answered with a
    // default, so the earlier null was not final for this record.
    m_source->convertNullFields = true;
    DSFieldDataValue* value = valueOf(record, m_notes);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(textOf(pointerOf(value)), u"");
    // BLOBs have no default.
    EXPECT_EQ(valueOf(record, m_picture), nullptr);
}

TEST_F(RecurringRecordTest, ResetHandsTheBuffersBack)
{
    m_source->row = row({{0, bytesOf(1.0)}});
    m_source->formulas = formulas({});
    DSRecurringRecord record(m_source.get());
    EXPECT_EQ(record.getContextWord(0), 0xFFFFFFFFu);
    ASSERT_NE(valueOf(record, m_amount), nullptr);
    // Net is absent, but asking for it gets the formula buffer lent, so there is one to hand back.
    ASSERT_EQ(valueOf(record, m_net), nullptr);
    record.setValuesSuppressed(1);
    record.reset();
    // Comparing the whole list checks both the address and that it was handed back once.
    EXPECT_EQ(m_source->releasedRows, std::vector<uint8_t*>{m_source->row.data()});
    EXPECT_EQ(m_source->releasedFormulas, std::vector<uint8_t*>{m_source->formulas.data()});
    EXPECT_EQ(record.getRowBuffer(), nullptr);
    EXPECT_EQ(record.getContextWord(2), 0u);
    EXPECT_EQ(record.getValuesSuppressed(), 0);
    EXPECT_FALSE(record.getRowLoaded());
    EXPECT_EQ(record.getValueState(0), DSRecord::NotAsked);
}

// A record hands its buffers back once, whether it is reset first or
// goes without (else the data source would keep them lent as long as it
// lives); a record never filled hands nothing.
TEST_F(RecurringRecordTest, ARecordThatGoesHandsItsBuffersBackOnce)
{
    struct Case {
        const char* name;
        bool filled;
        bool resetFirst;
        // The number of entries expected in each of the two release lists.
        size_t handedBack;
    };
    const Case cases[] = {
        {"filled and gone", true, false, 1},
        {"filled, reset and gone", true, true, 1},
        {"never filled", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The data source is shared by all cases, so earlier entries have to go first.
        m_source->releasedRows.clear();
        m_source->releasedFormulas.clear();
        m_source->row = row({{0, bytesOf(1.0)}});
        m_source->formulas = formulas({});
        {
            // Lives in a block of its own: the end of the block destroys the record, and the lists
            // are checked after that.
            DSRecurringRecord record(m_source.get());
            if (c.filled) {
                ASSERT_NE(valueOf(record, m_amount), nullptr);
                ASSERT_EQ(valueOf(record, m_net), nullptr);
            }
            if (c.resetFirst)
                record.reset();
        }
        EXPECT_EQ(m_source->releasedRows.size(), c.handedBack);
        EXPECT_EQ(m_source->releasedFormulas.size(), c.handedBack);
        // front() needs a list that is not empty, and a record never filled leaves both empty.
        if (c.handedBack) {
            EXPECT_EQ(m_source->releasedRows.front(), m_source->row.data());
            EXPECT_EQ(m_source->releasedFormulas.front(), m_source->formulas.data());
        }
    }
}

TEST_F(RecurringRecordTest, TheRowTagIsItsLastFourBytes)
{
    DSRecurringRecord record(m_source.get());
    // Without a row there is no tag to read, and the answer is 0.
    EXPECT_EQ(record.getRowTag(), 0u);
    Bytes bytes = row({});
    const Bytes tag = {0x78, 0x56, 0x34, 0x12};
    // These are the four bytes layOut adds behind the last slot. They are read least significant
    // first, so 78 56 34 12 gives 0x12345678.
    std::copy(tag.begin(), tag.end(), bytes.end() - 4);
    record.setRowBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(record.getRowTag(), 0x12345678u);
}

// A record reset and read again, as the records of a report are read one
// after another into the same objects, must give every field the value a
// new record gives, each field its own value, and must leave alone a value
// someone else still holds.
TEST_F(RecurringRecordTest, ARecordResetAndReadAgainAnswersAsANewRecord)
{
    struct Round {
        double amount;
        const char16_t* code;
        int32_t shipped;
    };
    // The codes include an empty one and one of nine characters, which with its terminator fills
    // the 20-byte slot exactly.
    const Round rounds[] = {{1.0, u"ab", 10}, {2.5, u"xyz", 20}, {-4.0, u"", 30}, {8.0, u"ninechars", 40}};
    RDDatabaseFieldDefinition* const fields[] = {m_amount, m_code, m_date};
    DSRecurringRecord record(m_source.get());
    DSFieldDataValue* held = nullptr;
    const void* heldPointer = nullptr;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.amount);
        // Comes before the row is replaced, so the record hands back the old buffer while its
        // storage still exists.
        record.reset();
        m_source->row = row({{0, bytesOf(round.amount)}, {2, textBytes(round.code)}, {3, bytesOf(round.shipped)}});
        // Reads the same buffer as the record used again and serves as the measure for it.
        DSRecurringRecord fresh(m_source.get());
        std::vector<DSFieldDataValue*> values;
        for (RDDatabaseFieldDefinition* field : fields) {
            DSFieldDataValue* value = valueOf(record, field);
            DSFieldDataValue* expected = valueOf(fresh, field);
            ASSERT_NE(value, nullptr);
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(value->getFieldDefinition(), field);
            EXPECT_EQ(value->getStringForm(), expected->getStringForm());
            EXPECT_EQ(value->getUseCount(), 1);
            // The value points straight into the row, with no copy made.
            EXPECT_EQ(pointerOf(value), record.getRowBuffer() + offsetOf(field));
            // The test still holds last round's value for Code, so the record must use another
            // object; handing this one out again would change it under its holder.
            EXPECT_NE(value, held);
            values.push_back(value);
        }
        EXPECT_EQ(recordtest::numberOf(values[0]), round.amount);
        EXPECT_EQ(textOf(pointerOf(values[1])), round.code);
        int32_t shipped = 0;
        std::memcpy(&shipped, pointerOf(values[2]), sizeof shipped);
        EXPECT_EQ(shipped, round.shipped);
        EXPECT_NE(values[0], values[1]);
        EXPECT_NE(values[1], values[2]);
        EXPECT_NE(values[0], values[2]);
        if (held) {
            EXPECT_EQ(held->getFieldDefinition(), m_code);
            // The record gave up its own reference at the reset, which leaves the test's.
            EXPECT_EQ(held->getUseCount(), 1);
            // Compares the address alone. The row it pointed into has been replaced since, so the
            // bytes must not be read.
            EXPECT_EQ(static_cast<const void*>(pointerOf(held)), heldPointer);
            held->release();
        }
        // The code's value is held past the next reset.
        held = values[1];
        // Raises the count to 2, so that the object survives when the record lets go of it.
        held->addRef();
        heldPointer = pointerOf(held);
    }
    // Ends the last reference taken in the loop, which no later round releases.
    held->release();
}

// A record reset keeps its value arrays for the next record read into it;
// when the layout's count of values changed in between, the record must
// answer as a new record does for that count: a field past the count has
// no value, one inside it has its own.
TEST_F(RecurringRecordTest, AResetRecordReadUnderAnotherValueCountAnswersAsANewRecord)
{
    struct CountRound {
        uint16_t count;
        // A record read back is reset again by its reader.
        int32_t resets;
    };
    // Amount, Code and Shipped have value indexes 0, 2 and 3. A count of 4 or 6 therefore reaches
    // all three, 3 leaves out Shipped, and 1 leaves just Amount. The rounds both shrink and grow
    // the count, so arrays kept from an earlier round are at times too long and at times too
    // short.
    const CountRound rounds[] = {{4, 1}, {3, 1}, {4, 2}, {4, 1}, {1, 2}, {3, 1}, {6, 2}};
    RDDatabaseFieldDefinition* const fields[] = {m_amount, m_code, m_date};
    DSRecurringRecord record(m_source.get());
    // The first field's value is held from one round to the next: the
    // record never answers it again.
    DSFieldDataValue* held = nullptr;
    int32_t round = 0;
    for (const auto& [count, resets] : rounds) {
        SCOPED_TRACE(count);
        ++round;
        for (int32_t reset = 0; reset < resets; ++reset) {
            record.reset();
            // The layout may change between the reader's resets too.
            m_source->layout.recurringCount = count;
        }
        // The values depend on the round, 1.5 then 3.0 and so on, so one left over from an earlier
        // round would show.
        m_source->row = row({{0, bytesOf(round * 1.5)}, {2, textBytes(u"code")}, {3, bytesOf(round)}});
        DSRecurringRecord fresh(m_source.get());
        for (RDDatabaseFieldDefinition* field : fields) {
            SCOPED_TRACE(field->getValueType());
            DSFieldDataValue* value = valueOf(record, field);
            DSFieldDataValue* expected = valueOf(fresh, field);
            // Both must be null or neither: a field past the count has no value in either record.
            ASSERT_EQ(value != nullptr, expected != nullptr);
            if (!value)
                continue;
            EXPECT_EQ(value->getFieldDefinition(), field);
            EXPECT_EQ(value->getUseCount(), 1);
            EXPECT_EQ(pointerOf(value), record.getRowBuffer() + offsetOf(field));
            // Both records were lent the same row, so their values must point at the same bytes.
            EXPECT_EQ(pointerOf(value), pointerOf(expected));
            EXPECT_NE(value, held);
        }
        // Goes on past the largest count, 6, so that indexes outside the arrays are compared as
        // well.
        for (uint16_t index = 0; index < 8; ++index)
            EXPECT_EQ(record.getValueState(index), fresh.getValueState(index)) << index;
        if (held) {
            EXPECT_EQ(held->getFieldDefinition(), m_amount);
            EXPECT_EQ(held->getUseCount(), 1);
            held->release();
        }
        // Amount has index 0, which lies inside every count used here, so there is a value to hold
        // in each round.
        held = valueOf(record, m_amount);
        ASSERT_NE(held, nullptr);
        held->addRef();
    }
    held->release();
}

} // namespace
