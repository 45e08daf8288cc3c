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
