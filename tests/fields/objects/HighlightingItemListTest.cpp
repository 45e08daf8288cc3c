// A highlighting value of a kind outside the table is refused by the
// writer and by the reader, in the records and in the legacy form alike:
// it is never passed over nor read back as a value of another kind.
#include "fields/objects/HighlightingItemList.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>

using reporttest::ArchiveKind;
using reporttest::Bytes;

namespace {

constexpr uint16_t OutsideTheTableTag = RDHighlightingValue::BooleanTag + 1;

class HighlightingItemListTest : public reporttest::ReportTest {};

// An item record 340 as a writer of a newer value kind would leave it: its
// first value of tag `firstTag` carrying a dword, its second a boolean.
Bytes itemRecordWithFirstValueOf(uint16_t firstTag)
{
    return reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDHighlightingItem::CurrentFieldRecordTag, 0x700, 4);
        status = status ? status : archive.beginRecord(RDHighlightingItem::BodyRecordTag, 0x700, 4);
        for (uint32_t number : {4u, 2u})
            status = status ? status : archive.writePackedWord(number);
        for (uint32_t colour : {RDHighlightingItem::DefaultColour, RDHighlightingItem::NoColour})
            status = status ? status : archive.writeDword(colour);
        status = status ? status : archive.writePackedWord(1u);
        const uint16_t tags[] = {firstTag, RDHighlightingValue::BooleanTag};
        for (uint16_t tag : tags) {
            status = status ? status : archive.beginRecord(tag, 0x700, 4);
            status = status ? status : archive.beginRecord(RDHighlightingItem::ValueOpeningRecordTag, 0x700, 0);
            status = status ? status : archive.endRecord();
            status = status ? status : (tag == RDHighlightingValue::BooleanTag ? archive.writeWord(1)
                                                                               : archive.writeDword(77));
            status = status ? status : archive.endRecord();
        }
        status = status ? status : archive.endRecord();
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
}

TEST_F(HighlightingItemListTest, AValueRecordOfAKindOutsideTheTableIsRefusedNotPassedOver)
{
    struct Case {
        const char* what;
        uint16_t firstTag;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a known kind", RDHighlightingValue::DateTag, Status::Ok},
        {"a kind outside the table", OutsideTheTableTag, Status::NotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, itemRecordWithFirstValueOf(c.firstTag));
        RDHighlightingItem* read = nullptr;
        EXPECT_EQ(RDHighlightingItem::loadRecord(*reader, nullptr, read), c.expected);
        std::unique_ptr<RDHighlightingItem> owned(read);
        if (c.expected != Status::Ok) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->firstValue.kind, c.firstTag);
        EXPECT_EQ(read->firstValue.date, 77u);
        EXPECT_EQ(read->secondValue.kind, RDHighlightingValue::BooleanTag);
        EXPECT_EQ(read->secondValue.truth, 1);
        EXPECT_EQ(read->fontStyle, 1);
        reporttest::expectSentinel(*reader);
    }
}

TEST_F(HighlightingItemListTest, AnItemWithAValueOfAKindOutsideTheTableIsNotWritten)
{
    RDHighlightingItem item;
    item.firstValue.kind = OutsideTheTableTag;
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
        archive.Abort();
    }
}

TEST_F(HighlightingItemListTest, ALegacyValueOfAKindOutsideTheTableIsRefused)
{
    reporttest::LegacyBytes bytes([](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(RDHighlightingItem::CurrentFieldRecordTag);
        status = status ? status : archive.writeWordSafe(0);
        status = status ? status : archive.writeWordSafe(OutsideTheTableTag);
        return status ? status : archive.writeDwordSafe(77);
    });
    RDHighlightingItem* read = nullptr;
    EXPECT_EQ(bytes.read([&](CSArchive& archive) { return RDHighlightingItem::loadLegacy(archive, nullptr, read); }),
        Status::NotSupported);
    EXPECT_EQ(read, nullptr);
}

} // namespace

namespace {

// A group-name item (or the plain item of the object's own value when
// `group` is empty) comparing with a text and a number.
std::unique_ptr<RDHighlightingItem> groupItem(const char16_t* group)
{
    auto item = std::make_unique<RDHighlightingItem>();
    item->setGroupName(group);
    item->operatorCode = 6;
    item->firstValue = RDHighlightingValue::ofText(u"North");
    item->secondValue = RDHighlightingValue::ofNumber(12);
    item->fontColour = 0xFF;
    item->fontStyle = 3;
    return item;
}

void expectSameItem(const RDHighlightingItem& read, const RDHighlightingItem& written)
{
    EXPECT_EQ(read.getGroupName(), written.getGroupName());
    EXPECT_EQ(read.isGroupNameItem(), written.isGroupNameItem());
    EXPECT_EQ(read.operatorCode, written.operatorCode);
    EXPECT_TRUE(read.firstValue == written.firstValue);
    EXPECT_TRUE(read.secondValue == written.secondValue);
    EXPECT_EQ(read.fontColour, written.fontColour);
    EXPECT_EQ(read.fontStyle, written.fontStyle);
}

TEST_F(HighlightingItemListTest, AGroupNameItemKeepsItsGroupInTheRecordsTheLegacyFormAndACopy)
{
    for (const char16_t* group : {u"Region", u""}) {
        SCOPED_TRACE(CString(group).ToUtf8());
        const std::unique_ptr<RDHighlightingItem> item = groupItem(group);
        EXPECT_EQ(item->isGroupNameItem(), group[0] != 0);
        EXPECT_EQ(item->isCurrentFieldItem(), group[0] == 0);

        const Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            const uint32_t status = item->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(ArchiveKind::plain, nullptr, bytes);
        RDHighlightingItem* read = nullptr;
        ASSERT_EQ(RDHighlightingItem::loadRecord(*reader, nullptr, read), Status::Ok);
        std::unique_ptr<RDHighlightingItem> owned(read);
        expectSameItem(*read, *item);
        reporttest::expectSentinel(*reader);

        reporttest::LegacyBytes legacy([&](CSArchive& archive) { return item->storeLegacy(archive); });
        RDHighlightingItem* pasted = nullptr;
        ASSERT_EQ(legacy.read([&](CSArchive& archive) { return RDHighlightingItem::loadLegacy(archive, nullptr, pasted); }),
            Status::Ok);
        std::unique_ptr<RDHighlightingItem> ownedPaste(pasted);
        expectSameItem(*pasted, *item);

        std::unique_ptr<RDHighlightingItem> copy(item->clone());
        ASSERT_NE(copy, nullptr);
        expectSameItem(*copy, *item);
    }
}

TEST_F(HighlightingItemListTest, ValuesConvertToATypeTheyCanTakeAndRefuseOthers)
{
    struct Case {
        const char* what;
        RDHighlightingValue value;
        int32_t valueType;
        bool taken;
        uint16_t kindAfter;
    };
    RDHighlightingValue date;
    date.kind = RDHighlightingValue::DateTag;
    RDHighlightingValue currency = RDHighlightingValue::ofNumber(3);
    currency.kind = RDHighlightingValue::CurrencyTag;
    const Case cases[] = {
        {"a number to currency", RDHighlightingValue::ofNumber(3), RDFieldDefinitionInterface::CurrencyType, true,
            RDHighlightingValue::CurrencyTag},
        {"currency to a number", currency, RDFieldDefinitionInterface::NumberType, true,
            RDHighlightingValue::NumberTag},
        {"a date to a date-time", date, RDFieldDefinitionInterface::DateTimeType, true,
            RDHighlightingValue::DateTimeTag},
        {"a date stays a date", date, RDFieldDefinitionInterface::DateType, true, RDHighlightingValue::DateTag},
        {"a text to a number", RDHighlightingValue::ofText(u"x"), RDFieldDefinitionInterface::NumberType, false,
            RDHighlightingValue::StringTag},
        {"a number to a date", RDHighlightingValue::ofNumber(3), RDFieldDefinitionInterface::DateType, false,
            RDHighlightingValue::NumberTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDHighlightingItem item;
        item.firstValue = c.value;
        item.secondValue = c.value;
        EXPECT_EQ(item.canTakeValueType(c.valueType), c.taken);
        EXPECT_EQ(item.convertToValueType(c.valueType), c.taken);
        EXPECT_EQ(item.firstValue.kind, c.kindAfter);
        EXPECT_EQ(item.secondValue.kind, c.kindAfter);
    }
}

} // namespace
