// A highlighting value of a kind outside the table is refused by the
// writer and by the reader, in the records and in the legacy form alike:
// it is never passed over nor read back as a value of another kind.
#include "fields/objects/HighlightingItemList.h"
#include "tests/fields/objects/HighlightingTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>

using reporttest::ArchiveKind;
using reporttest::Bytes;

namespace {

// Derived from BooleanTag, the last tag that the loop over the kinds in HighlightingValuesTest
// reaches, so it lies directly beyond the known ones. If a new kind takes this number, the refusal
// tests would feed a known kind, and the constant has to move past it.
constexpr uint16_t OutsideTheTableTag = HighlightingValue::BooleanTag + 1;

class HighlightingItemListTest : public reporttest::ReportTest {};

// An item record 340 as a writer of a newer value kind would leave it: its
// first value of tag `firstTag` carrying a dword, its second a boolean.
Bytes itemRecordWithFirstValueOf(uint16_t firstTag)
{
    // Once a call returns a non-zero status, the conditionals skip the calls after it, so the
    // first failure is the one handed back from the lambda.
    return reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(HighlightingItem::CurrentFieldRecordTag, 0x700, 4);
        status = status ? status : archive.beginRecord(HighlightingItem::BodyRecordTag, 0x700, 4);
        // The body starts with its scalar part: two packed words, two colours and one more packed
        // word. The value records follow while the body record is still open.
        for (uint32_t number : {4u, 2u})
            status = status ? status : archive.writePackedWord(number);
        for (uint32_t colour : {HighlightingItem::DefaultColour, HighlightingItem::NoColour})
            status = status ? status : archive.writeDword(colour);
        // This is the 1 that the test expects back as fontStyle.
        status = status ? status : archive.writePackedWord(1u);
        const uint16_t tags[] = {firstTag, HighlightingValue::BooleanTag};
        for (uint16_t tag : tags) {
            status = status ? status : archive.beginRecord(tag, 0x700, 4);
            // The opening record is empty and is closed before the payload, which therefore
            // belongs to the value record itself.
            status = status ? status : archive.beginRecord(HighlightingItem::ValueOpeningRecordTag, 0x700, 0);
            status = status ? status : archive.endRecord();
            // The payload's width goes with the tag: a word for a boolean, a dword otherwise. With
            // DateTag as firstTag this makes a readable date of 77; with OutsideTheTableTag the
            // same dword stands behind an unknown tag.
            status = status ? status : (tag == HighlightingValue::BooleanTag ? archive.writeWord(1)
                                                                               : archive.writeDword(77));
            status = status ? status : archive.endRecord();
        }
        // Records close in the reverse order of their opening: the body first, then the item
        // record around it.
        status = status ? status : archive.endRecord();
        status = status ? status : archive.endRecord();
        // Written after the item record is closed, so that a reader finding it next has consumed
        // the item exactly to its end.
        return status ? status : reporttest::writeSentinel(archive);
    });
}

// The two cases differ in the first value's tag alone. The known kind shows that the rest of the
// record is readable, so NotSupported in the other case comes from the tag and not from a
// malformed record.
TEST_F(HighlightingItemListTest, AValueRecordOfAKindOutsideTheTableIsRefusedNotPassedOver)
{
    struct Case {
        const char* what;
        uint16_t firstTag;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a known kind", HighlightingValue::DateTag, Status::Ok},
        {"a kind outside the table", OutsideTheTableTag, Status::NotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, itemRecordWithFirstValueOf(c.firstTag));
        HighlightingItem* read = nullptr;
        EXPECT_EQ(HighlightingItem::loadHighlightingItemRecord(*reader, read, nullptr), c.expected);
        // Ownership is taken before the checks that can leave the loop body or the test, so a
        // loaded item is freed on those paths too. Holding null after a refusal does no harm.
        std::unique_ptr<HighlightingItem> owned(read);
        // A refused load must leave the out pointer null. The checks further down dereference the
        // item, so the case ends here.
        if (c.expected != Status::Ok) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(highlightingtest::kindOf(read->getFirstValue()), c.firstTag);
        EXPECT_EQ(highlightingtest::dateOf(read->getFirstValue()), 77u);
        EXPECT_EQ(highlightingtest::kindOf(read->getSecondValue()), HighlightingValue::BooleanTag);
        EXPECT_EQ(highlightingtest::truthOf(read->getSecondValue()), 1);
        EXPECT_EQ(read->fontStyle, 1);
        reporttest::expectSentinel(*reader);
    }
}

TEST_F(HighlightingItemListTest, AnItemWithAValueOfAKindOutsideTheTableIsNotWritten)
{
    // No class stands for a kind outside the table: what is left is an item
    // that lost a value, which neither writer passes over.
    CurrentFieldHighlightingItem item;
    // The setter takes null as it is, and the gap shows up when the item is stored: both writers
    // have to answer with a status.
    item.setFirstValue(nullptr);
    {
        SCOPED_TRACE("the records");
        auto archive = reporttest::makeArchive(ArchiveKind::plain, new CSMemFile(1 << 12));
        EXPECT_EQ(item.store(*archive), Status::NotSupported);
    }
    {
        SCOPED_TRACE("the legacy form");
        CSMemFile file;
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(item.storeLegacy(archive), Status::NotSupported);
        // The archive is detached from its file without a flush, so its destructor does not try to
        // write out what the refused store left in the buffer.
        archive.Abort();
    }
}

TEST_F(HighlightingItemListTest, ALegacyValueOfAKindOutsideTheTableIsRefused)
{
    reporttest::LegacyBytes bytes([](CSArchive& archive) {
        // The legacy form is a flat run of words and dwords with no record header around a value,
        // so a reader has no length by which to step over a kind it does not know.
        uint32_t status = archive.writeWordSafe(HighlightingItem::CurrentFieldRecordTag);
        status = status ? status : archive.writeWordSafe(0);
        status = status ? status : archive.writeWordSafe(OutsideTheTableTag);
        // A payload follows the unknown tag, so the data does not end right at the tag and the
        // refusal is about the kind.
        return status ? status : archive.writeDwordSafe(77);
    });
    HighlightingItem* read = nullptr;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) {
        return HighlightingItem::loadHighlightingItemLegacy(archive, read, nullptr);
    }),
        Status::NotSupported);
    EXPECT_EQ(read, nullptr);
}

} // namespace

namespace {

// A group-name item (or the plain item of the object's own value when
// `group` is empty) comparing with a text and a number.
std::unique_ptr<HighlightingItem> groupItem(const char16_t* group)
{
    std::unique_ptr<HighlightingItem> item;
    // An empty string, not a null pointer, selects the plain item: the first character is read
    // without a null check.
    if (group[0])
        item = std::make_unique<GroupNameHighlightingItem>(group);
    else
        item = std::make_unique<CurrentFieldHighlightingItem>();
    item->operatorCode = 6;
    // A text beside a number makes the two values differ in kind, so a reader that exchanged them
    // would be noticed.
    item->setFirstValue(MakeHighlightingText(u"North"));
    item->setSecondValue(MakeHighlightingNumber(12));
    item->fontColour = 0xFF;
    item->fontStyle = 3;
    return item;
}

// Compares what groupItem sets, with the group seen through the subject formula and the item's
// kind. A property added to groupItem needs a line here as well, or its loss in storing or cloning
// goes unnoticed.
void expectSameItem(const HighlightingItem& read, const HighlightingItem& written)
{
    EXPECT_EQ(read.getSubjectFormula(), written.getSubjectFormula());
    EXPECT_EQ(read.isGroupNameItem(), written.isGroupNameItem());
    EXPECT_EQ(read.operatorCode, written.operatorCode);
    EXPECT_TRUE(highlightingtest::sameValue(read.getFirstValue(), written.getFirstValue()));
    EXPECT_TRUE(highlightingtest::sameValue(read.getSecondValue(), written.getSecondValue()));
    EXPECT_EQ(read.fontColour, written.fontColour);
    EXPECT_EQ(read.fontStyle, written.fontStyle);
}

TEST_F(HighlightingItemListTest, AGroupNameItemKeepsItsGroupInTheRecordsTheLegacyFormAndACopy)
{
    // The empty group runs the same three paths with a plain item, which must not come back as a
    // group-name item.
    for (const char16_t* group : {u"Region", u""}) {
        SCOPED_TRACE(CString(group).ToUtf8());
        const std::unique_ptr<HighlightingItem> item = groupItem(group);
        EXPECT_EQ(item->isGroupNameItem(), group[0] != 0);
        EXPECT_EQ(item->isCurrentFieldItem(), group[0] == 0);

        const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            const uint32_t status = item->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
        HighlightingItem* read = nullptr;
        // A fatal check, because the comparison below dereferences the item.
        ASSERT_EQ(HighlightingItem::loadHighlightingItemRecord(*reader, read, nullptr), Status::Ok);
        std::unique_ptr<HighlightingItem> owned(read);
        expectSameItem(*read, *item);
        reporttest::expectSentinel(*reader);

        reporttest::LegacyBytes legacy([&](CSArchive& archive) { return item->storeLegacy(archive); });
        HighlightingItem* pasted = nullptr;
        ASSERT_EQ(legacy.read([&](CSArchive& archive) {
            return HighlightingItem::loadHighlightingItemLegacy(archive, pasted, nullptr);
        }),
            Status::Ok);
        std::unique_ptr<HighlightingItem> ownedPaste(pasted);
        expectSameItem(*pasted, *item);

        std::unique_ptr<HighlightingItem> copy(item->clone());
        ASSERT_NE(copy, nullptr);
        expectSameItem(*copy, *item);
    }
}

// Covers the question and the act together: canTakeValueType must foretell what convertToValueType
// returns, and a refused conversion must leave both values in their old kind. A number asked to
// become a date is still a NumberTag afterwards.
TEST_F(HighlightingItemListTest, ValuesConvertToATypeTheyCanTakeAndRefuseOthers)
{
    struct Case {
        const char* what;
        const HighlightingValue* value;
        int32_t valueType;
        bool taken;
        uint16_t kindAfter;
    };
    const HighlightingDateValue date;
    const HighlightingCurrencyValue currency(300);
    const std::unique_ptr<HighlightingValue> three(MakeHighlightingNumber(3));
    const std::unique_ptr<HighlightingValue> text(MakeHighlightingText(u"x"));
    // The table borrows its values from the locals above, which outlive it.
    const Case cases[] = {
        {"a number to currency", three.get(), RDFieldDefinitionInterface::CurrencyType, true,
            HighlightingValue::CurrencyTag},
        {"currency to a number", &currency, RDFieldDefinitionInterface::NumberType, true,
            HighlightingValue::NumberTag},
        {"a date to a date-time", &date, RDFieldDefinitionInterface::DateTimeType, true,
            HighlightingValue::DateTimeTag},
        {"a date stays a date", &date, RDFieldDefinitionInterface::DateType, true, HighlightingValue::DateTag},
        {"a text to a number", text.get(), RDFieldDefinitionInterface::NumberType, false,
            HighlightingValue::StringTag},
        {"a number to a date", three.get(), RDFieldDefinitionInterface::DateType, false,
            HighlightingValue::NumberTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFieldHighlightingItem item;
        // The item gets clones because conversion changes what it holds, while the number and the
        // date are each used by two cases.
        item.setFirstValue(c.value->clone());
        item.setSecondValue(c.value->clone());
        // Asked before the conversion, while the values still have their original kind.
        EXPECT_EQ(item.canTakeValueType(c.valueType), c.taken);
        EXPECT_EQ(item.convertToValueType(c.valueType), c.taken);
        EXPECT_EQ(highlightingtest::kindOf(item.getFirstValue()), c.kindAfter);
        EXPECT_EQ(highlightingtest::kindOf(item.getSecondValue()), c.kindAfter);
    }
}

} // namespace
