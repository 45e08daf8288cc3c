// A string field written into a page with its shared lists: its indexes come
// from the lists, its record keeps bare strings while the page's strings
// carry their byte count, and its font's record carries the page's mask.
#include "formatting/objects/PFFormattedStringFieldObject.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/formatting/objects/FieldObjectPageSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace fieldpagetest;

namespace {

class EncapsulatedFieldRecordsTest : public FieldPageTest {
protected:
    std::unique_ptr<PFFormattedStringFieldObject> formatted(const std::u16string& text)
    {
        RDFieldObject* object = fieldObject(11, SIZE{1440, 240});
        auto made = std::make_unique<PFFormattedStringFieldObject>(object, nullptr);
        made->setEffectiveFormat(&fieldFormatOf(*object));
        made->setValue(11, text.c_str());
        uint16_t discard = 0;
        EXPECT_EQ(made->format(discard, 20000, 10000, nullptr, nullptr, nullptr, m_measuring.get(), 0, nullptr, 0, 0),
            0u);
        return made;
    }
    // Registers what the object uses, the way the page writer does.
    void registerObject(PFFormattedStringFieldObject& object)
    {
        lists.addDrawingObject(object.reportObject);
        lists.addObjectFormat(object.getObjectFormat());
        lists.addAdornment(object.getBorder());
        object.registerSharedInstances();
    }
    std::vector<uint8_t> bytesOf(CSMemFile& file) { return {file.data(), file.data() + file.getLength()}; }

    PFEncapsulatedPageLists lists;
};

TEST_F(EncapsulatedFieldRecordsTest, AFieldRecordKeepsBareStringsWhileThePageCountsThem)
{
    settings.valueFormat = EPValueFormatType::ArchiveCheckOff;
    settings.indexes = &lists;
    auto field = formatted(u"ab");
    registerObject(*field);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    archive.setWriteStringForm(1);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    const size_t fieldStart = file->getLength();
    ASSERT_EQ(field->writeToArchive(archive, 0, 0), 0u);
    ASSERT_EQ(archive.writeString(u"ab"), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    EXPECT_EQ(lists.takeFailure(), 0u);
    const std::vector<uint8_t> bytes = bytesOf(*file);
    // The record 48 header has no string-count flag (0x10), and "ab" is bare.
    ASSERT_GT(bytes.size(), fieldStart + 2);
    EXPECT_EQ(bytes[fieldStart + 1], 48);
    EXPECT_EQ(bytes[fieldStart] & 0x10, 0);
    const std::vector<uint8_t> bare = {'a', 'b', 0};
    const std::vector<uint8_t> counted = {0, 0, 0, 3, 'a', 'b', 0};
    const auto fieldEnd = bytes.end() - static_cast<long>(counted.size());
    EXPECT_NE(std::search(bytes.begin() + static_cast<long>(fieldStart), fieldEnd, bare.begin(), bare.end()), fieldEnd);
    EXPECT_EQ(std::search(bytes.begin() + static_cast<long>(fieldStart), fieldEnd, counted.begin(), counted.end()),
        fieldEnd);
    // After the record the count is on again.
    EXPECT_TRUE(std::equal(counted.begin(), counted.end(), fieldEnd));
}

TEST_F(EncapsulatedFieldRecordsTest, TheFontRecordCarriesThePageMask)
{
    // The description gives size, face, character set, bold, italic,
    // underline and strikeout (0xA000000F); the page's marker bit 0x08000000
    // is added, so every font record reads 0xA800000F.
    settings.indexes = &lists;
    auto field = formatted(u"x");
    registerObject(*field);
    ASSERT_EQ(lists.fontColourCount(), 1);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    const std::vector<uint8_t> bytes = bytesOf(*file);
    const std::vector<uint8_t> record13 = {0x80, 13};
    const auto at = std::search(bytes.begin(), bytes.end(), record13.begin(), record13.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_GE(bytes.end() - at, 8);
    const uint32_t mask = (uint32_t{at[4]} << 24) | (uint32_t{at[5]} << 16) | (uint32_t{at[6]} << 8) | at[7];
    EXPECT_EQ(mask, 0xA800000Fu);
}

TEST_F(EncapsulatedFieldRecordsTest, AFieldWhoseFontWasNotRegisteredFailsTheWrite)
{
    settings.indexes = &lists;
    auto field = formatted(u"x");
    lists.addDrawingObject(field->reportObject);
    lists.addObjectFormat(field->getObjectFormat());
    lists.addAdornment(field->getBorder());
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(field->writeToArchive(archive, 0, 0), 0u);
    EXPECT_EQ(lists.takeFailure(), 14596u);
}

TEST_F(EncapsulatedFieldRecordsTest, AGridRowPast32767NeedsWideNumbers)
{
    settings.indexes = &lists;
    auto field = formatted(u"x");
    registerObject(*field);
    for (const bool wide : {true, false}) {
        ClearCurrentError();
        lists.setOption(EPOptionCssClass, wide ? PFPageExtras::WideNumbers : 0);
        auto* file = new CSMemFile(1 << 12);
        PFEncapsulatedPageArchive archive(file);
        const uint32_t status = field->writeInGridRecord(archive, 40000, 3, 0, 0);
        if (!wide) {
            EXPECT_EQ(status, 14596u);
            const CSErrorInfoRef chain = GetCurrentError();
            ASSERT_TRUE(chain);
            EXPECT_NE(chain->getDetail().str().find(u", row"), std::u16string::npos);
            continue;
        }
        ASSERT_EQ(status, 0u);
        ASSERT_EQ(archive.flush(), 0u);
        EXPECT_EQ(lists.takeFailure(), 0u);
        // The row's 4 bytes (top bit set) and then the column's 2.
        const std::vector<uint8_t> bytes = bytesOf(*file);
        const std::vector<uint8_t> place = {0x80, 0x00, 0x9C, 0x40, 0x00, 0x03};
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), place.begin(), place.end()), bytes.end());
    }
}

TEST_F(EncapsulatedFieldRecordsTest, OnlyABookmarkInUseWritesTheReportPartRecord)
{
    struct Case {
        bool bookmark;
        const char16_t* uri;
        const char16_t* objectName;
        bool written;
    };
    const Case cases[] = {
        {false, u"", u"", false},                     // no bookmark: no record 107
        {true, u"lxruid:///R17", u"", false},         // a bookmark naming no object is not in use
        {true, u"lxruid:///R17", u"Chart3", true},    // in use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.uri).ToUtf8());
        auto field = formatted(u"x");
        if (c.bookmark) {
            auto* bookmark = new RDReportPartBookmark(field->reportObject->getReportDefinition(), field->reportObject);
            bookmark->setReportURI(CString(c.uri));
            bookmark->setReportObjectName(CString(c.objectName));
            field->reportObject->setReportPartBookmark(bookmark);
        }
        auto* file = new CSMemFile(1 << 12);
        PFEncapsulatedPageArchive archive(file);
        ASSERT_EQ(field->writeToArchive(archive, 0, 0), 0u);
        ASSERT_EQ(archive.flush(), 0u);
        // Record 107's tag and its version 0x900, which no other record has.
        const std::vector<uint8_t> bytes = bytesOf(*file);
        const std::vector<uint8_t> header = {107, 0x09, 0x00};
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), header.begin(), header.end()) != bytes.end(), c.written);
        field->reportObject->setReportPartBookmark(nullptr);
    }
}

} // namespace
