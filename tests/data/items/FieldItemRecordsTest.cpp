// Records 64 and 65 and the kind records of the field items: what each
// writes, what reads back, the short and long offset versions, the fields
// read only while bytes remain, the newer special variables found again by
// kind and index, newer versions and damaged records.
#include "data/items/DSCustomFunctionFieldOffsetItem.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSSQLExpressionFieldOffsetItem.h"
#include "data/items/DSSpecialVarFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "data/items/FieldItemStatus.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "tests/data/items/FieldItemTestSupport.h"

#include <functional>
#include <memory>
#include <string>

using namespace itemtest;

namespace {

using OffsetItemPtr = std::unique_ptr<DSFieldOffsetItem>;

// The load of an item's own record, whatever its kind.
uint32_t itemRecordsLoadKind(DSFieldOffsetItem& item, CSRecordArchive& archive)
{
    // Each kind has its own `load`, so the concrete type is looked up first. An item that is none
    // of these kinds falls through to the bare record 65 at the end.
    if (auto* data = dynamic_cast<DSDataFieldOffsetItem*>(&item))
        return data->load(archive);
    if (auto* formula = dynamic_cast<DSFormulaFieldOffsetItem*>(&item))
        return formula->load(archive);
    if (auto* summary = dynamic_cast<DSSummaryFieldOffsetItem*>(&item))
        return summary->load(archive);
    if (auto* special = dynamic_cast<DSSpecialVarFieldOffsetItem*>(&item))
        return special->load(archive);
    if (auto* sql = dynamic_cast<DSSQLExpressionFieldOffsetItem*>(&item))
        return sql->load(archive);
    if (auto* function = dynamic_cast<DSCustomFunctionFieldOffsetItem*>(&item))
        return function->load(archive);
    // `loadItem` reports the bytes it consumed here. The callers want just the status, so the
    // count is dropped.
    uint32_t count = 0;
    return item.loadItem(archive, count);
}

// The tag and version of the archive's next record.
void itemRecordsNextHeader(CSRecordArchive& archive, uint16_t& tag, uint16_t& version)
{
    // The header call needs a place for the length, but the callers do not use it. A failing
    // ASSERT in this helper leaves the helper, not the test, and the caller then compares its own
    // initial values.
    uint32_t length = 0;
    ASSERT_EQ(archive.readRecordHeader(tag, version, length), Status::Ok);
}

class FieldItemRecordsTest : public FieldItemTest {
protected:
    // `item`'s record followed by the sentinel.
    Bytes storedWithSentinel(DSFieldItem& item)
    {
        // The sentinel is written only if the item was stored, so a failed store reports its own
        // status. It later shows whether a load stopped exactly at the end of the record.
        return written([&](CSRecordArchive& archive) {
            const uint32_t status = item.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    }

    // Reads `bytes` into `item` and expects the sentinel right after.
    uint32_t loadBeforeSentinel(DSFieldOffsetItem& item, const Bytes& bytes)
    {
        auto archive = reader(bytes);
        const uint32_t status = itemRecordsLoadKind(item, *archive);
        // Checked after a successful load only, since a load that failed may have stopped anywhere
        // in the record.
        if (status == Status::Ok)
            reporttest::expectSentinel(*archive);
        return status;
    }

    // A record 65 written by hand: record 64 of `field`, the number, the
    // offset in 16 bits, and the secondary flag only when asked.
    uint32_t writeShortRecord65(CSRecordArchive& archive, RDFieldDefinition* field, bool withFlag)
    {
        // The value index 3 goes into the inner record 64, while the number 9 and the offset 40 go
        // into the outer record. The three values differ so that a mix-up between the levels
        // shows.
        DSFieldItem inner(field);
        inner.setValueIndex(3);
        uint32_t status = archive.beginRecord(DSFieldOffsetItem::RecordTag, 0x0701, 4);
        // The first status that is not zero sticks: each later line hands it on and writes
        // nothing. Every handwritten record in these tests uses this chain.
        status = status ? status : inner.store(archive);
        status = status ? status : archive.writeWord(9);
        status = status ? status : archive.writeWord(40);
        if (withFlag)
            status = status ? status : archive.writeShort(1);
        // Without the flag the record is closed right after the offset, so a reader finds no bytes
        // left where the flag would be.
        return status ? status : archive.endRecord();
    }
};

// Stores an item of each kind, checks the outer header, loads the bytes into an empty item of the
// same kind and compares the two. What the kinds have in common is compared in the loop, the rest
// by `sameKind`.
TEST_F(FieldItemRecordsTest, EveryKindReadsBackWhatItWrote)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Net", u"{Orders.Amount} * 2");
    RDSummaryFieldDefinition* summary = addSummary(m_amount, group(1), 12, m_weight);
    // The parameter 7, the percentage flag 1 and the type 3 are chosen to differ from zero, which
    // is what a summary item has for fields its record did not supply.
    summary->setOperationParameter(7);
    summary->setPercentageFlag(1);
    summary->setHierarchicalSummaryType(3);
    auto* sql = new RDSQLExpressionFieldDefinition(m_report.fields, u"Margin");
    ASSERT_TRUE(m_report.fields->addField(sql));
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", function), Status::Ok);
    function->setFormulaText(u"Function Twice (x As Number) x * 2", 1);
    RDSpecialVarFieldDefinition* page = specialField(RDSpecialVarFieldDefinition::PageNumber);

    struct Case {
        const char* what;
        uint16_t tag;
        std::function<OffsetItemPtr()> make;
        // Makes the item to load into. It has no field and no values, so what it shows afterwards
        // came from the record.
        std::function<OffsetItemPtr()> empty;
        // Compares what only the kind keeps.
        std::function<void(const DSFieldOffsetItem&, const DSFieldOffsetItem&)> sameKind;
    };
    const Case cases[] = {
        {"a database field", DSDataFieldOffsetItem::RecordTag,
            [&] {
                auto item = std::make_unique<DSDataFieldOffsetItem>(m_amount, 12, 2);
                // Set by hand because the constructor arguments do not include it. It belongs to
                // the data item's own record, outside record 65.
                item->setBeforeReading(true);
                return OffsetItemPtr(std::move(item));
            },
            [] { return OffsetItemPtr(new DSDataFieldOffsetItem); },
            [](const DSFieldOffsetItem& a, const DSFieldOffsetItem& b) {
                EXPECT_EQ(static_cast<const DSDataFieldOffsetItem&>(a).isBeforeReading(),
                    static_cast<const DSDataFieldOffsetItem&>(b).isBeforeReading());
            }},
        {"a formula", DSFormulaFieldOffsetItem::RecordTag,
            [&] { return OffsetItemPtr(new DSFormulaFieldOffsetItem(formula, 30, 1, 2)); },
            [] { return OffsetItemPtr(new DSFormulaFieldOffsetItem); },
            [](const DSFieldOffsetItem& a, const DSFieldOffsetItem& b) {
                // The written item is checked as well, so that two items agreeing on a wrong time
                // would not pass.
                EXPECT_EQ(a.getEvaluationTime(), 2);
                EXPECT_EQ(b.getEvaluationTime(), 2);
            }},
        {"a summary", DSSummaryFieldOffsetItem::RecordTag,
            [&] {
                auto item = std::make_unique<DSSummaryFieldOffsetItem>(summary);
                item->setSecondaryIndex(5);
                // Set to a nonzero value so that the zero expected after loading shows that it was
                // left out of the record.
                item->setPrintOffset(77);
                return OffsetItemPtr(std::move(item));
            },
            [] { return OffsetItemPtr(new DSSummaryFieldOffsetItem); },
            [&](const DSFieldOffsetItem& a, const DSFieldOffsetItem& b) {
                const auto& x = static_cast<const DSSummaryFieldOffsetItem&>(a);
                const auto& y = static_cast<const DSSummaryFieldOffsetItem&>(b);
                // Compared with the written item, whose index comes from the place of the
                // summary's group in the report.
                EXPECT_EQ(y.getGroupIndex(), x.getGroupIndex());
                EXPECT_EQ(y.getSummarizedField(), m_amount);
                EXPECT_EQ(y.getSecondField(), m_weight);
                EXPECT_EQ(y.getOperation(), 12u);
                EXPECT_EQ(y.getOperationParameter(), 7);
                EXPECT_EQ(y.getSecondaryIndex(), 5);
                // The 3 given to the definition as its hierarchical summary type; the option flag
                // below is its percentage flag.
                EXPECT_EQ(y.getOptionLong(), 3u);
                EXPECT_EQ(y.getOptionWord(), x.getOptionWord());
                EXPECT_EQ(y.getOptionFlag(), 1);
                // The print offset is the layout's to assign, not stored.
                EXPECT_EQ(y.getPrintOffset(), 0u);
            }},
        {"a special variable", DSSpecialVarFieldOffsetItem::RecordTag,
            [&] { return OffsetItemPtr(new DSSpecialVarFieldOffsetItem(page, 0, 4)); },
            [] { return OffsetItemPtr(new DSSpecialVarFieldOffsetItem); },
            [](const DSFieldOffsetItem&, const DSFieldOffsetItem&) {}},
        {"an SQL expression", DSSQLExpressionFieldOffsetItem::RecordTag,
            [&] { return OffsetItemPtr(new DSSQLExpressionFieldOffsetItem(sql, 70000, 6, u"price - cost")); },
            [] { return OffsetItemPtr(new DSSQLExpressionFieldOffsetItem); },
            [](const DSFieldOffsetItem& a, const DSFieldOffsetItem& b) {
                const auto& x = static_cast<const DSSQLExpressionFieldOffsetItem&>(a);
                const auto& y = static_cast<const DSSQLExpressionFieldOffsetItem&>(b);
                // The text was given to the item and not to the definition, so it can come back
                // only from the item's own record.
                EXPECT_EQ(y.getSQLText(), CString(u"price - cost"));
                EXPECT_EQ(y.isBeforeReading(), x.isBeforeReading());
            }},
        {"a custom function", DSCustomFunctionFieldOffsetItem::RecordTag,
            [&] { return OffsetItemPtr(new DSCustomFunctionFieldOffsetItem(function)); },
            [] { return OffsetItemPtr(new DSCustomFunctionFieldOffsetItem); },
            [&](const DSFieldOffsetItem&, const DSFieldOffsetItem& b) {
                const auto& y = static_cast<const DSCustomFunctionFieldOffsetItem&>(b);
                EXPECT_EQ(y.getFunctionText(), function->getFormulaText());
                // The syntax passed as second argument of `setFormulaText`, which the item takes
                // from the definition together with the text.
                EXPECT_EQ(y.getFunctionSyntax(), 1u);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffsetItemPtr item = c.make();
        item->setValueIndex(11);
        item->setSecondaryFlag(1);
        const Bytes bytes = storedWithSentinel(*item);
        uint16_t tag = 0;
        uint16_t version = 0;
        // Uses a reader of its own, which lives until the end of this statement. The load below
        // starts again from the first byte.
        itemRecordsNextHeader(*reader(bytes), tag, version);
        EXPECT_EQ(tag, c.tag);
        // The version of the kind's record stays the same even for the SQL expression at offset
        // 70000. The long offset changes the version of the record 65 inside it, not of the record
        // around it.
        EXPECT_EQ(version, 0x0701);

        OffsetItemPtr read = c.empty();
        ASSERT_EQ(loadBeforeSentinel(*read, bytes), Status::Ok);
        // The definition is compared by address: the reference in the record must lead back to the
        // very object in this report, not to an equal one.
        EXPECT_EQ(read->getFieldDefinition(), item->getFieldDefinition());
        EXPECT_EQ(read->getValueIndex(), 11);
        EXPECT_EQ(read->getFieldNumber(), item->getFieldNumber());
        EXPECT_EQ(read->getRecordOffset(), item->getRecordOffset());
        EXPECT_EQ(read->getSecondaryFlag(), 1);
        c.sameKind(*item, *read);
    }
}

// Reads the record by hand to see the version and the width of the offset, then loads it normally
// to see that the value survives.
TEST_F(FieldItemRecordsTest, AnOffsetPast65535TakesTheLongVersion)
{
    struct Case {
        uint32_t offset;
        uint16_t version;
        uint32_t offsetBytes;
    };
    // 65535 is the largest offset that fits 16 bits and keeps the short version. One more needs 32
    // bits and takes the long one, and the last case fills all 32.
    const Case cases[] = {{0, 0x0701, 2}, {65535, 0x0701, 2}, {65536, 0x0702, 4}, {0xFFFFFFFF, 0x0702, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset));
        DSFieldOffsetItem item(m_amount, c.offset, 3);
        const Bytes bytes = storedWithSentinel(item);

        auto archive = reader(bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, DSFieldOffsetItem::RecordTag);
        EXPECT_EQ(version, c.version);
        uint16_t innerTag = 0;
        uint16_t innerVersion = 0;
        uint32_t innerLength = 0;
        // Record 64 is nested at the start of record 65, ahead of the outer record's own fields.
        ASSERT_EQ(archive->readRecordHeader(innerTag, innerVersion, innerLength), Status::Ok);
        EXPECT_EQ(innerTag, DSFieldItem::RecordTag);
        // Leaves the inner record without reading its fields, so that the next read continues with
        // the fields of the outer one.
        ASSERT_EQ(archive->skipRestOfRecord(), Status::Ok);
        uint16_t number = 0;
        ASSERT_EQ(archive->readWord(number), Status::Ok);
        EXPECT_EQ(number, 3);
        // The offset, then the two bytes of the secondary flag.
        EXPECT_EQ(archive->bytesLeftInRecord(), c.offsetBytes + 2);

        DSFieldOffsetItem read;
        ASSERT_EQ(loadBeforeSentinel(read, bytes), Status::Ok);
        EXPECT_EQ(read.getRecordOffset(), c.offset);
    }
}

TEST_F(FieldItemRecordsTest, AFieldOffsetRecordWithoutTheSecondaryFlagReadsZero)
{
    for (bool withFlag : {false, true}) {
        SCOPED_TRACE(withFlag ? "with the flag" : "without the flag");
        const Bytes bytes = written([&](CSRecordArchive& archive) {
            const uint32_t status = writeShortRecord65(archive, m_weight, withFlag);
            return status ? status : reporttest::writeSentinel(archive);
        });
        DSFieldOffsetItem read;
        // Preset so that the zero expected without the flag must have been set by the load. A load
        // that just skipped the absent flag would leave 7.
        read.setSecondaryFlag(7);
        // The sentinel check inside also shows that the reader did not take the bytes after the
        // short record for the flag.
        ASSERT_EQ(loadBeforeSentinel(read, bytes), Status::Ok);
        EXPECT_EQ(read.getFieldDefinition(), m_weight);
        EXPECT_EQ(read.getValueIndex(), 3);
        EXPECT_EQ(read.getFieldNumber(), 9);
        EXPECT_EQ(read.getRecordOffset(), 40u);
        EXPECT_EQ(read.getSecondaryFlag(), withFlag ? 1 : 0);
    }
}

TEST_F(FieldItemRecordsTest, AFormulaRecordWithoutItsTimeTakesTheDefinitions)
{
    // Without any evaluation flag the formula is known before reading.
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Rate", u"");
    // The test rests on this: the definition's time must differ from the 2 preset below, or the
    // two could not be told apart.
    ASSERT_EQ(formula->getEvaluationTime(), 0);
    const Bytes bytes = written([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(DSFormulaFieldOffsetItem::RecordTag, 0x0701, 4);
        // The formula record holds nothing but this inner record. The formula's own time, which
        // would follow it, is left out.
        status = status ? status : writeShortRecord65(archive, formula, true);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    DSFormulaFieldOffsetItem read;
    // If the load kept the old value instead of asking the definition, the item would still say 2.
    read.setEvaluationTime(2);
    ASSERT_EQ(loadBeforeSentinel(read, bytes), Status::Ok);
    EXPECT_EQ(read.getFieldDefinition(), formula);
    EXPECT_EQ(read.getEvaluationTime(), 0);
}

TEST_F(FieldItemRecordsTest, TheNewestSpecialVariablesAreFoundAgainByKindAndIndex)
{
    // Asserted first, because every case below looks up a special variable among the report's
    // fields.
    ASSERT_EQ(m_report.fields->initSpecialVarFields(), Status::Ok);
    struct Case {
        uint32_t kind;
        // The flag expected in the record: 1 for the variables that are to be found again by kind
        // and index, 0 for those whose stored reference is enough.
        int16_t reresolve;
    };
    const Case cases[] = {
        {RDSpecialVarFieldDefinition::HPageNumber, 1},
        {RDSpecialVarFieldDefinition::CurrentUserName, 1},
        {RDSpecialVarFieldDefinition::CurrentUserID, 1},
        {RDSpecialVarFieldDefinition::PageNumber, 0},
        {RDSpecialVarFieldDefinition::PageNOfM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind));
        RDSpecialVarFieldDefinition* field = specialField(c.kind);
        DSFieldItem item(field);
        // Stored without a sentinel, so the size of the bytes is the size of this one record. The
        // count at the end relies on that.
        const Bytes bytes = written([&](CSRecordArchive& archive) { return item.store(archive); });

        // The name form, the value index, then the flag.
        auto archive = reader(bytes);
        // Passed by reference, so it is set anew for each case instead of being reused after a
        // call.
        uint16_t version = DSFieldItem::RecordVersion;
        uint32_t length = 0;
        ASSERT_EQ(archive->findRecord(DSFieldItem::RecordTag, version, 0xFFFE, length), Status::Ok);
        uint16_t kind = 0;
        uint16_t index = 0;
        uint32_t counter = 0;
        // Reads past the reference form that comes first, so the fields after it can be read one
        // by one. What it returns is not compared here.
        ASSERT_EQ(RDFieldManagerInterface::readStoredReference(*archive, counter, kind, index), Status::Ok);
        uint16_t valueIndex = 0;
        int16_t reresolve = 0;
        uint16_t indexInKind = 0;
        uint16_t kindAgain = 0;
        ASSERT_EQ(archive->readWord(valueIndex), Status::Ok);
        ASSERT_EQ(archive->readShort(reresolve), Status::Ok);
        ASSERT_EQ(archive->readWord(indexInKind), Status::Ok);
        ASSERT_EQ(archive->readPackedWord(kindAgain), Status::Ok);
        // No value index was given to the item, so its marker for none is written, not zero.
        EXPECT_EQ(valueIndex, DSFieldItem::NoValueIndex);
        EXPECT_EQ(reresolve, c.reresolve);
        // The index and kind are written in every case, also where the flag is 0. The flag alone
        // tells whether they are to be used.
        EXPECT_EQ(indexInKind, m_report.fields->getFieldIndex(field));
        EXPECT_EQ(kindAgain, RDFieldDefinition::SpecialVarKind);
        // Nothing may follow the kind. A field added to the record without a change here would be
        // caught by this line.
        EXPECT_EQ(archive->bytesLeftInRecord(), 0u);

        DSFieldItem read;
        uint32_t count = 0;
        ASSERT_EQ(read.loadItem(*reader(bytes), count), Status::Ok);
        EXPECT_EQ(read.getFieldDefinition(), field);
        // The count starts at zero and must end at the size of the whole record, header included,
        // because an enclosing reader may rely on it to know what was consumed.
        EXPECT_EQ(count, bytes.size());
    }
}

TEST_F(FieldItemRecordsTest, AFieldItemWithoutFieldWritesTheEmptyReference)
{
    DSFieldItem item;
    // The one value that is not a default, so the test shows that a missing field does not stop
    // the rest of the item from being stored.
    item.setValueIndex(4);
    const Bytes bytes = written([&](CSRecordArchive& archive) { return item.store(archive); });
    auto archive = reader(bytes);
    uint16_t version = DSFieldItem::RecordVersion;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(DSFieldItem::RecordTag, version, 0xFFFE, length), Status::Ok);
    CString name;
    // Holds what follows the name in stored order: kind, index, value index, flag, index in kind
    // and kind again.
    uint16_t words[6] = {};
    ASSERT_EQ(archive->readString(name), Status::Ok);
    ASSERT_EQ(archive->readPackedWord(words[0]), Status::Ok);
    // Entries 1 to 3 are plain words, while the first and the last are packed. Reading one in the
    // wrong form would shift everything after it.
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(archive->readWord(words[i]), Status::Ok);
    ASSERT_EQ(archive->readWord(words[4]), Status::Ok);
    ASSERT_EQ(archive->readPackedWord(words[5]), Status::Ok);
    EXPECT_TRUE(name.IsEmpty());
    // Kind 0, index 65535, value index 4, then three zeros.
    EXPECT_EQ(words[0], 0);
    // No field is written as the largest 16-bit index, since 0 could be the index of a real field.
    EXPECT_EQ(words[1], 65535);
    EXPECT_EQ(words[2], 4);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[4], 0);
    EXPECT_EQ(words[5], 0);

    // Starts with a field, so the null expected below shows that the load clears an old definition
    // and does not just leave an empty item empty.
    DSFieldItem read(m_amount);
    uint32_t count = 0;
    ASSERT_EQ(read.loadItem(*reader(bytes), count), Status::Ok);
    EXPECT_EQ(read.getFieldDefinition(), nullptr);
    EXPECT_EQ(read.getValueIndex(), 4);
}

TEST_F(FieldItemRecordsTest, AReferenceTheFieldManagerCannotResolveLoadsAsNoField)
{
    const Bytes bytes = written([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(DSFieldItem::RecordTag, 0x0701, 4);
        // Names a field this report does not have, with a kind that is valid. The reference itself
        // is well formed and fails only when it is looked up.
        status = status ? status : archive.writeString(u"{Orders.Gone}");
        status = status ? status : archive.writePackedWord(static_cast<uint32_t>(RDFieldDefinition::DatabaseKind));
        status = status ? status : archive.writeWord(40);
        // The value index is the last field here. The flag and what follows it are left out, so
        // the load must also manage without them.
        status = status ? status : archive.writeWord(1);
        return status ? status : archive.endRecord();
    });
    DSFieldItem read(m_amount);
    uint32_t count = 0;
    // A field that cannot be found is not an error: the load succeeds, drops m_amount and still
    // reads the value index after the reference.
    ASSERT_EQ(read.loadItem(*reader(bytes), count), Status::Ok);
    EXPECT_EQ(read.getFieldDefinition(), nullptr);
    EXPECT_FALSE(read.matches(m_amount));
    EXPECT_EQ(read.getValueIndex(), 1);
}

// Writes the same summary record five times, each time closing it one optional part later. What is
// missing must read as null or zero, and what is there must still be read.
TEST_F(FieldItemRecordsTest, ASummaryRecordEndingEarlyKeepsTheDefaults)
{
    struct Case {
        const char* what;
        // How many of the optional parts follow the reserved word.
        int parts;
    };
    const Case cases[] = {{"nothing after the operation", 0}, {"the second field", 1}, {"the secondary index", 2},
        {"the option long", 3}, {"everything", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = written([&](CSRecordArchive& archive) {
            // The base item has m_amount as its definition and not a summary, so the values
            // checked below must come from the record and cannot be taken from a summary
            // definition.
            DSFieldOffsetItem base(m_amount, 8, 1);
            uint32_t status = archive.beginRecord(DSSummaryFieldOffsetItem::RecordTag, 0x0701, 4);
            status = status ? status : base.store(archive);
            // The group index, followed by another short and then by the owner's index 6. These
            // come before the optional parts and are there in every case.
            status = status ? status : archive.writeShort(2);
            status = status ? status : archive.writeShort(1);
            status = status ? status : archive.writeWord(6);
            status = status ? status : RDFieldManagerInterface::storeReference(m_amount, archive);
            status = status ? status : archive.writePackedWord(3U);
            status = status ? status : archive.writePackedWord(0U);
            // The second field and its operation parameter form one part. With parts at 0 the
            // field reads as null and the parameter as 0.
            if (c.parts >= 1) {
                status = status ? status : RDFieldManagerInterface::storeReference(m_weight, archive);
                status = status ? status : archive.writeWord(9);
            }
            if (c.parts >= 2)
                status = status ? status : archive.writeWord(4);
            if (c.parts >= 3)
                status = status ? status : archive.writePackedWord(2U);
            // The option word, the option flag and the one-byte owner identifier come last and
            // together.
            if (c.parts >= 4) {
                status = status ? status : archive.writeShort(5);
                status = status ? status : archive.writeShort(1);
                status = status ? status : archive.writeByte(0x2A);
            }
            // Closing the record here makes its length match what was written. To the reader this
            // is a short but whole record, unlike one whose bytes were cut off.
            status = status ? status : archive.endRecord();
            return status ? status : reporttest::writeSentinel(archive);
        });
        DSSummaryFieldOffsetItem read;
        ASSERT_EQ(loadBeforeSentinel(read, bytes), Status::Ok);
        EXPECT_EQ(read.getGroupIndex(), 2);
        EXPECT_EQ(read.getSummarizedField(), m_amount);
        EXPECT_EQ(read.getOperation(), 3u);
        EXPECT_EQ(read.getSecondField(), c.parts >= 1 ? m_weight : nullptr);
        EXPECT_EQ(read.getOperationParameter(), c.parts >= 1 ? 9 : 0);
        // With parts at 2, for example, the secondary index reads 4, while the option long, word
        // and flag stay 0.
        EXPECT_EQ(read.getSecondaryIndex(), c.parts >= 2 ? 4 : 0);
        EXPECT_EQ(read.getOptionLong(), c.parts >= 3 ? 2u : 0u);
        EXPECT_EQ(read.getOptionWord(), c.parts >= 4 ? 5 : 0);
        EXPECT_EQ(read.getOptionFlag(), c.parts >= 4 ? 1 : 0);
        EXPECT_EQ(read.getStoredOwnerIndex(), 6);
        // Whether an identifier was stored is kept apart from its value, because any value of the
        // byte, zero included, could be a real one.
        EXPECT_EQ(read.hasStoredOwnerIdentifier(), c.parts >= 4);
        // No list of analysis objects to find the owner in.
        EXPECT_EQ(read.getOwningObject(), nullptr);
    }
}

// Loads a handwritten record, stores the item and loads that again. The owner is not found in
// between, so index and identifier must be carried along as read and not worked out from an
// object.
TEST_F(FieldItemRecordsTest, AnOwnerThatWasReadIsWrittenBackAsItWasRead)
{
    const Bytes first = written([&](CSRecordArchive& archive) {
        DSFieldOffsetItem base(m_amount, 0, 0);
        uint32_t status = archive.beginRecord(DSSummaryFieldOffsetItem::RecordTag, 0x0701, 4);
        status = status ? status : base.store(archive);
        // The group index -1 comes first, then the short after it. The loop variable keeps them
        // typed as 16-bit values.
        for (int16_t value : {int16_t(-1), int16_t(1)})
            status = status ? status : archive.writeShort(value);
        status = status ? status : archive.writeWord(3);
        status = status ? status : RDFieldManagerInterface::storeReference(m_amount, archive);
        status = status ? status : archive.writePackedWord(0U);
        status = status ? status : archive.writePackedWord(0U);
        // An empty reference still has to be written, because the fields after it are found by
        // their order alone.
        status = status ? status : RDFieldManagerInterface::storeReference(nullptr, archive);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writeWord(0);
        status = status ? status : archive.writePackedWord(0U);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeShort(0);
        status = status ? status : archive.writeByte(0x9C);
        return status ? status : archive.endRecord();
    });
    DSSummaryFieldOffsetItem read;
    ASSERT_EQ(read.load(*reader(first)), Status::Ok);
    const Bytes again = written([&](CSRecordArchive& archive) { return read.store(archive); });
    // A second, empty item does the final reading, so nothing left in the first one can make the
    // checks pass.
    DSSummaryFieldOffsetItem second;
    ASSERT_EQ(second.load(*reader(again)), Status::Ok);
    EXPECT_EQ(second.getStoredOwnerIndex(), 3);
    EXPECT_TRUE(second.hasStoredOwnerIdentifier());
    EXPECT_EQ(second.getStoredOwnerIdentifier(), 0x9C);
    // The index is signed: -1 must come back as -1 and not as 65535.
    EXPECT_EQ(second.getGroupIndex(), -1);
}

TEST_F(FieldItemRecordsTest, RecordsNewerThanTheReaderAreRefused)
{
    struct Case {
        const char* what;
        uint16_t tag;
        // The first version above what the reader knows. Record 65 is tested with 0x0703, because
        // 0x0702 is its valid form with the long offset.
        uint16_t version;
        std::function<OffsetItemPtr()> empty;
    };
    const Case cases[] = {
        {"a field item", DSFieldItem::RecordTag, 0x0702, [] { return OffsetItemPtr(new DSFieldOffsetItem); }},
        {"a field offset item", DSFieldOffsetItem::RecordTag, 0x0703,
            [] { return OffsetItemPtr(new DSFieldOffsetItem); }},
        {"a data item", DSDataFieldOffsetItem::RecordTag, 0x0702,
            [] { return OffsetItemPtr(new DSDataFieldOffsetItem); }},
        {"a formula item", DSFormulaFieldOffsetItem::RecordTag, 0x0702,
            [] { return OffsetItemPtr(new DSFormulaFieldOffsetItem); }},
        {"a summary item", DSSummaryFieldOffsetItem::RecordTag, 0x0702,
            [] { return OffsetItemPtr(new DSSummaryFieldOffsetItem); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = written([&](CSRecordArchive& archive) {
            // A field item is read as part of record 65, so its newer record is wrapped in an
            // outer one of a known version. The refusal must then come from the inner record.
            if (c.tag == DSFieldItem::RecordTag) {
                uint32_t status = archive.beginRecord(DSFieldOffsetItem::RecordTag, 0x0701, 4);
                status = status ? status : archive.beginRecord(c.tag, c.version, 4);
                status = status ? status : archive.endRecord();
                return status ? status : archive.endRecord();
            }
            // The record has no body, so the version must be refused before the first field is
            // read. Otherwise the load would fail for lack of data and give another status.
            const uint32_t status = archive.beginRecord(c.tag, c.version, 4);
            return status ? status : archive.endRecord();
        });
        OffsetItemPtr read = c.empty();
        auto archive = reader(bytes);
        // The plain version status reaches the caller, also from the nested record. It is not
        // replaced by the failure code of the item's kind, as happens with cut records.
        EXPECT_EQ(itemRecordsLoadKind(*read, *archive), Status::BadVersion);
    }
}

TEST_F(FieldItemRecordsTest, EveryTruncationOfARecordIsAStatus)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Net", u"");
    RDSummaryFieldDefinition* summary = addSummary(m_amount, group(0), 12, m_weight);
    struct Case {
        const char* what;
        std::function<OffsetItemPtr()> make;
        std::function<OffsetItemPtr()> empty;
        // The status expected for every cut of this kind, whichever nested record the bytes run
        // out in.
        uint32_t levelCode;
    };
    const Case cases[] = {
        {"a data item", [&] { return OffsetItemPtr(new DSDataFieldOffsetItem(m_amount, 70000, 1)); },
            [] { return OffsetItemPtr(new DSDataFieldOffsetItem); }, FieldItemStatus::DataItemFailed},
        {"a formula item", [&] { return OffsetItemPtr(new DSFormulaFieldOffsetItem(formula, 4, 1, 1)); },
            [] { return OffsetItemPtr(new DSFormulaFieldOffsetItem); }, FieldItemStatus::FormulaItemFailed},
        {"a summary item", [&] { return OffsetItemPtr(new DSSummaryFieldOffsetItem(summary)); },
            [] { return OffsetItemPtr(new DSSummaryFieldOffsetItem); }, FieldItemStatus::SummaryItemFailed},
        {"a special variable item",
            [&] {
                return OffsetItemPtr(
                    new DSSpecialVarFieldOffsetItem(specialField(RDSpecialVarFieldDefinition::RecordNumber), 0, 0));
            },
            [] { return OffsetItemPtr(new DSSpecialVarFieldOffsetItem); }, FieldItemStatus::SpecialVarItemFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffsetItemPtr item = c.make();
        const Bytes whole = written([&](CSRecordArchive& archive) { return item->store(archive); });
        // Starts with no bytes at all and stops one byte short of the whole record, since the full
        // size would load without an error.
        for (size_t size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(std::to_string(size));
            // The header in the cut bytes still states the full length. A missing optional field
            // is then a failure, not the permitted early end of a record that was closed properly.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            OffsetItemPtr read = c.empty();
            auto archive = reader(cut);
            // A fresh item and reader are used for each size, so no state from a shorter cut can
            // affect the result.
            EXPECT_EQ(itemRecordsLoadKind(*read, *archive), c.levelCode);
        }
    }
}

TEST_F(FieldItemRecordsTest, ATimeAbovePrintTimeIsADamagedFormulaRecord)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Rate", u"");
    const Bytes bytes = written([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(DSFormulaFieldOffsetItem::RecordTag, 0x0701, 4);
        status = status ? status : writeShortRecord65(archive, formula, true);
        // One above print time, which is 2 and the highest time a formula can have. The record is
        // complete and well formed in every other respect.
        status = status ? status : archive.writePackedWord(3U);
        return status ? status : archive.endRecord();
    });
    DSFormulaFieldOffsetItem read;
    // The caller gets the code of the formula level. The reason for it is kept as the root cause
    // of the current error, which the next line looks up.
    EXPECT_EQ(read.load(*reader(bytes)), FieldItemStatus::FormulaItemFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
}

TEST_F(FieldItemRecordsTest, TheLegacyFormReadsEachLevelsVersionAndFields)
{
    RDSummaryFieldDefinition* summary = addSummary(m_amount, group(0));
    // Writes the two inner levels of the legacy form. Each level starts with its own version word
    // and has no tag or length, so a reader depends entirely on the order of the fields.
    const auto writeOffsetPart = [&](CSArchive& archive, RDFieldDefinition* field) {
        uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x0500));
        status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(m_report.fields, field, archive);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x0500));
        // The offset 321 and the field number 5 belong to the second level and follow its version,
        // just as the reference follows the first one.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(321));
        return status ? status : archive.writeWordSafe(static_cast<uint16_t>(5));
    };
    reporttest::LegacyBytes bytes(
        [&](CSArchive& archive) {
            uint32_t status = writeOffsetPart(archive, summary);
            // The third version word opens the summary's own level. Its fields start with the
            // group index 1, another short and the owner's index 2.
            status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x0500));
            status = status ? status : archive.writeShortSafe(1);
            status = status ? status : archive.writeShortSafe(1);
            status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(2));
            // m_weight is written although the definition summarizes m_amount, so the check below
            // can tell the stored field from the definition's.
            status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(m_report.fields, m_weight,
                archive);
            // The operation is a signed short in this form. A negative value shows how it is
            // widened.
            status = status ? status : archive.writeShortSafe(-2);
            return status ? status : archive.writeShortSafe(0);
        },
        m_report.document);
    DSSummaryFieldOffsetItem read;
    // Read with the same document it was written with, as the field references are resolved in
    // that report.
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }, m_report.document),
        Status::Ok);
    EXPECT_EQ(read.getFieldDefinition(), summary);
    EXPECT_EQ(read.getRecordOffset(), 321u);
    EXPECT_EQ(read.getFieldNumber(), 5);
    EXPECT_EQ(read.getGroupIndex(), 1);
    EXPECT_EQ(read.getStoredOwnerIndex(), 2);
    EXPECT_EQ(read.getSummarizedField(), m_weight);
    // The short is widened with its sign to 32 bits, so -2 becomes 0xFFFFFFFE and not 0xFFFE.
    EXPECT_EQ(read.getOperation(), static_cast<uint32_t>(-2));

    // One word is the whole content: the version of the innermost level, one above 0x0500. The
    // load must refuse it without trying to read a field after it.
    reporttest::LegacyBytes newer(
        [&](CSArchive& archive) { return archive.writeWordSafe(static_cast<uint16_t>(0x0501)); }, m_report.document);
    DSDataFieldOffsetItem data;
    EXPECT_EQ(newer.read([&](CSArchive& archive) { return data.serialize(archive); }, m_report.document),
        Status::BadVersion);
}

} // namespace
