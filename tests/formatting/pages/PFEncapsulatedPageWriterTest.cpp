/*
 * Checks the encapsulated page writer by what it puts out: tests write a page or a set of shared
 * lists into memory, read the bytes back as record headers and compare the sequence of tags, or
 * search the raw bytes for an exact run. One fixture holds a request that a test edits between
 * writes, a second drives the shared lists straight into an archive, and a third extends the first
 * with a real page holding one section and one probe object. An archive has to be flushed before
 * the bytes of its memory file are read. Failures travel in two ways, as a returned status and as
 * the current error chain, which is global to the tests and therefore cleared before each one.
 */
#include "formatting/pages/PFEncapsulatedPageWriter.h"

#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "analysis/grid/RDLineInGridObjectInfo.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/state/PFReportFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using pagestest::ObjectProbe;

// What a record header yields when read back. The version that the header also carries is dropped,
// so no test here notices a change of version alone.
struct EpfRecord {
    uint16_t tag;
    uint32_t length;
};

// The top-level records of a page's bytes.
std::vector<EpfRecord> epfRecordsOf(const uint8_t* bytes, uint32_t size)
{
    // The bytes are copied into a new memory file because the archive reads from a file, not from
    // a buffer. The file has to be rewound after the write, or the first header read would start
    // at its end.
    auto* copy = new CSMemFile(1 << 12);
    EXPECT_EQ(copy->write(bytes, size), 0u);
    EXPECT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reader(copy);
    std::vector<EpfRecord> records;
    // A failed header read is the normal way out, at the end of the bytes. Damaged bytes also end
    // the loop without an error, giving a shorter list, so a test notices them only by comparing
    // tags.
    for (;;) {
        uint16_t tag = 0, version = 0;
        uint32_t length = 0;
        if (reader.readRecordHeader(tag, version, length) != 0)
            break;
        records.push_back(EpfRecord{tag, length});
        // Moves past the body so that the next header read starts at a record boundary. The record
        // is already in the list by then, so one whose body is cut short still appears as the last
        // entry.
        if (reader.skipRestOfRecord() != 0)
            break;
    }
    return records;
}

std::vector<uint16_t> epfTagsOf(const std::vector<EpfRecord>& records)
{
    std::vector<uint16_t> tags;
    for (const EpfRecord& record : records)
        tags.push_back(record.tag);
    return tags;
}

// Searches the raw bytes without regard to record boundaries, so a match can start inside a body
// or span two records. Sequences should be long enough not to turn up by chance. A result with no
// block and size 0 gives an empty range, in which a non-empty sequence is not found.
bool epfContains(const PFEncapsulatedPageResult& result, const std::vector<uint8_t>& sequence)
{
    const uint8_t* begin = result.block.get();
    const uint8_t* end = begin + result.size;
    return std::search(begin, end, sequence.begin(), sequence.end()) != end;
}

// The page's view record (82): its flags byte and its initial zoom; false
// without one.
bool epfViewRecord(const uint8_t* bytes, uint32_t size, uint8_t& flags, int16_t& zoom)
{
    auto* copy = new CSMemFile(1 << 12);
    EXPECT_EQ(copy->write(bytes, size), 0u);
    EXPECT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reader(copy);
    for (;;) {
        uint16_t tag = 0, version = 0;
        uint32_t length = 0;
        if (reader.readRecordHeader(tag, version, length) != 0)
            return false;
        // The two reads follow the order of the fields in the record, flags before zoom. If the
        // flags cannot be read, the zoom is not tried and keeps the caller's value.
        if (tag == 82)
            return reader.readByte(flags) == 0 && reader.readShort(zoom) == 0;
        if (reader.skipRestOfRecord() != 0)
            return false;
    }
}

// The flags byte of the page's view record; -1 without one.
int32_t epfViewFlags(const uint8_t* bytes, uint32_t size)
{
    uint8_t flags = 0;
    int16_t zoom = 0;
    // The byte is widened to 32 bits, so -1 stays distinct from any real flags: a byte of 0xFF
    // comes back as 255.
    return epfViewRecord(bytes, size, flags, zoom) ? flags : -1;
}

// Gives the code at the bottom of the error chain. The writer returns a general code for a failed
// output, so the actual cause can only be told apart here.
uint32_t epfRootCause()
{
    const CSErrorInfoRef chain = GetCurrentError();
    return GetRootCauseCode(chain);
}

// Fixture for tests of the whole writer. The request lives as long as one test, so options set for
// one write still hold for the next write in that test unless they are overwritten or the request
// is replaced.
class EncapsulatedPageTest : public ::testing::Test {
protected:
    // The current error is kept outside the fixture, so an error left by an earlier test would
    // otherwise be taken for one of this test.
    void SetUp() override { ClearCurrentError(); }

    // Writes `page` (none: the empty page) into memory.
    PFEncapsulatedPageResult write(PFFormattedPage* page, uint32_t expected = 0)
    {
        PFEncapsulatedPageResult result;
        // A function that returns a value cannot use the ASSERT macros, so a wrong status is
        // reported and the test goes on. Callers that cannot continue without a block assert it
        // themselves.
        EXPECT_EQ(WriteEncapsulatedPage(page, request, PFPageOutput::MemoryBlock, -1, result), expected);
        return result;
    }

    // Declared before the request, so it is constructed first and destroyed last, after the
    // members of derived fixtures too.
    TestModule m_module;
    PFEncapsulatedPageRequest request;
};

TEST_F(EncapsulatedPageTest, AnEmptyPageWritesTheFrameAndNothingElse)
{
    const PFEncapsulatedPageResult result = write(nullptr);
    ASSERT_TRUE(result.block);
    // The order counts as much as the content. Pairs such as 74 and 75 or 89 and 90 are written
    // even with nothing between them; the section test further down shows what goes inside.
    const std::vector<uint16_t> expected = {1, 82, 81, 2, 3, 7, 8, 74, 75, 89, 90, 9, 10, 4, 70, 71, 0};
    EXPECT_EQ(epfTagsOf(epfRecordsOf(result.block.get(), result.size)), expected);
    // Without a page there is no number to report, and the result falls back to page 1, also taken
    // as the last one.
    EXPECT_EQ(result.isLastPage, 1);
    EXPECT_EQ(result.pageNumber, 1u);
}

// The group tree is offered as the report's options say, but not when a
// group that drill-down shows could never be shown on a page.
TEST_F(EncapsulatedPageTest, TheGroupTreeIsOfferedOnlyWhenEveryShownGroupAreaCanShow)
{
    // The second and fourth cases both hide the group header and differ only in the format info.
    // Without it the hidden header is not held against the tree and the flags are 1; with it they
    // are 0.
    const struct {
        const char* name;
        bool offered;
        bool withInfo;
        bool headerHidden;
        int32_t flags;
    } cases[] = {
        {"notOffered", false, true, false, 0},
        {"offeredWithoutInfo", true, false, true, 1},
        {"offeredAndEveryGroupShows", true, true, false, 1},
        {"aGroupHeaderHiddenForGood", true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporttest::TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
        RDDatabaseFieldDefinition* country
            = report.addDatabaseField(u"Orders", u"Country", RDFieldDefinition::StringType);
        country->addUse();
        auto* group = new RDGroupAreaPair(0, report.definition);
        group->setGroupOptions(RDGroupOptions(country, 0, 0));
        ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
        if (c.headerHidden)
            group->getHeaderArea()->getAreaOptions().setVisible(0);
        PFReportFormatInfo info;
        request.definition = report.definition;
        request.groupCount = 1;
        request.groupTree = c.offered;
        request.formatInfo = c.withInfo ? &info : nullptr;
        const PFEncapsulatedPageResult result = write(nullptr);
        ASSERT_TRUE(result.block);
        // The whole byte is compared, so any other flag that became set would fail the test as
        // well.
        EXPECT_EQ(epfViewFlags(result.block.get(), result.size), c.flags);
        // The request holds plain pointers to the report's definition and to the format info, both
        // of which end with this pass of the loop. Replacing it keeps the next pass from starting
        // with stale pointers.
        request = PFEncapsulatedPageRequest();
    }
}

// A viewer opens the page at the zoom the report keeps: the two fit modes
// as their negative codes, full size (and a page without a report) at 100.
TEST_F(EncapsulatedPageTest, TheViewRecordStartsAtTheReportsZoomMode)
{
    const struct {
        const char* name;
        bool withReport;
        uint16_t zoomMode;
        int16_t zoom;
    } cases[] = {
        {"fitPage", true, RDReportOptions::ZoomFitPage, -1},
        {"fitWidth", true, RDReportOptions::ZoomFitWidth, -2},
        {"fullSize", true, RDReportOptions::ZoomFullSize, 100},
        {"noReport", false, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporttest::TestReport report;
        report.definition->getReportOptions().setZoomMode(c.zoomMode);
        request = PFEncapsulatedPageRequest();
        // The last case has a report at hand but does not pass it, so its 100 comes from the
        // writer's fallback and not from a report's zoom mode.
        request.definition = c.withReport ? report.definition : nullptr;
        const PFEncapsulatedPageResult result = write(nullptr);
        ASSERT_TRUE(result.block);
        // Needed only because the flags come before the zoom in the record; this test does not
        // compare them.
        uint8_t flags = 0;
        int16_t zoom = 0;
        ASSERT_TRUE(epfViewRecord(result.block.get(), result.size, flags, zoom));
        EXPECT_EQ(zoom, c.zoom);
    }
}

TEST_F(EncapsulatedPageTest, ImagesAreLeftOutUnlessTheFormatVersionIsTheOneReadersTake)
{
    // The default is 0x101, so these are one below it, one above it and zero. That 0x201 is
    // refused as well shows the version must match exactly and is not a minimum.
    for (const uint32_t version : {0x100u, 0x201u, 0u}) {
        request.options[EPOptionImage] = version;
        const PFEncapsulatedPageResult result = write(nullptr);
        const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(result.block.get(), result.size));
        EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{70}), 0) << version;
        // Leaving the images out must not cut the page short: the closing record 0 still comes
        // last.
        EXPECT_EQ(tags.back(), 0) << version;
    }
}

TEST_F(EncapsulatedPageTest, TheLengthPrefixCountsTheBytesOfStringsOutsideFieldRecords)
{
    request.printer.driverName = u"ab";
    // This replaces the default of 4 instead of adding to it, so the prefix is seen to depend on
    // 0x20 alone.
    request.options[EPOptionValueFormat] = 0x20;
    const PFEncapsulatedPageResult prefixed = write(nullptr);
    // The prefix is four bytes with the highest first, and it counts the terminator: "ab" is 0x61
    // 0x62 0x00, hence 3 and not 2.
    EXPECT_TRUE(epfContains(prefixed, {0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x00}));
    request.options[EPOptionValueFormat] = 0;
    const PFEncapsulatedPageResult bare = write(nullptr);
    EXPECT_FALSE(epfContains(bare, {0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x00}));
    // The text itself is still there, which shows that only the prefix has gone and not the
    // string.
    EXPECT_TRUE(epfContains(bare, {0x61, 0x62, 0x00}));
}

TEST_F(EncapsulatedPageTest, ARecordOfAnyOriginCarriesItsGroupPathAsText)
{
    PFPageOrigin origin;
    origin.groupPath = {2, 5};
    origin.reportName = u"r";
    // The request keeps the address of the origin, so the change of kind below reaches the second
    // write without being assigned again.
    request.origin = &origin;
    const PFEncapsulatedPageResult result = write(nullptr);
    const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(result.block.get(), result.size));
    // Only the start is compared. Against the empty page, records 94 and 105 have come in between
    // 81 and 2.
    const std::vector<uint16_t> head = {1, 82, 81, 94, 105, 2};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), tags.begin()));
    EXPECT_TRUE(epfContains(result, {'2', '-', '5', 0}));
    // This kind adds a record 404 and puts 405 where 105 stood, while 94 stays in front of both.
    origin.kind = 404;
    const PFEncapsulatedPageResult both = write(nullptr);
    const std::vector<uint16_t> bothTags = epfTagsOf(epfRecordsOf(both.block.get(), both.size));
    const std::vector<uint16_t> bothHead = {1, 82, 81, 94, 404, 405, 2};
    EXPECT_TRUE(std::equal(bothHead.begin(), bothHead.end(), bothTags.begin()));
    EXPECT_EQ(PFGroupPathText({}), CString());
    // The minus sign is both sign and separator: the first one belongs to -1, the second divides
    // the two numbers. 40000 shows that a group number is not cut to a signed 16-bit value. The
    // empty path above gives an empty text with no separator.
    EXPECT_EQ(PFGroupPathText({-1, 40000}), CString(u"-1-40000"));
}

TEST_F(EncapsulatedPageTest, AnExportWritesNoProcessOrTimeButAViewerKeepsThem)
{
    PFPageOrigin origin;
    origin.number = 3;
    origin.text = u"t";
    for (const bool keep : {false, true}) {
        origin.keepProcessAndTime = keep;
        auto* file = new CSMemFile(256);
        PFEncapsulatedPageArchive archive(file);
        PFEncapsulatedPageLists lists;
        ASSERT_EQ(lists.writePageOrigin(archive, &origin), 0u);
        // Without the flush the memory file might not yet hold the bytes that are read next.
        ASSERT_EQ(archive.flush(), 0u);
        // Header (flags and tag, tag, 2-byte length), packed word 3, packed
        // process id.
        const uint8_t* bytes = file->data();
        // The checks below index up to byte 6, so at least seven bytes must exist before they run.
        ASSERT_GE(file->getLength(), 7u);
        EXPECT_EQ(bytes[1], 105);
        EXPECT_EQ(bytes[4], 3);
        const bool zeroProcess = bytes[5] == 0 && bytes[6] == 0;
        EXPECT_EQ(zeroProcess, !keep);
        // The time is found from the end of the file because the packed fields before it vary in
        // length.
        const uint8_t* time = bytes + file->getLength() - 4;
        const bool zeroTime = time[0] == 0 && time[1] == 0 && time[2] == 0 && time[3] == 0;
        // Only a time left out has a known value, four zero bytes. For a kept one the test makes
        // no claim.
        if (!keep) {
            EXPECT_TRUE(zeroTime);
        }
    }
}

TEST_F(EncapsulatedPageTest, TheOutputFailsBeforeAnythingIsWritten)
{
    // One way for an output to fail: the kind and descriptor passed in, whether the allocator
    // gives up, and the root cause to be found afterwards. The returned code is 31558 in all four
    // cases, so the cause is what tells them apart.
    struct Case {
        uint32_t kind;
        int descriptor;
        bool allocationFails;
        uint32_t cause;
    };
    const Case cases[] = {{3, 0, false, Status::MemoryFull}, {0, -1, false, Status::InvalidFileHandle},
        {PFPageOutput::MemoryBlock, -1, true, Status::MemoryFull},
        {PFPageOutput::SharedMemoryBlock, -1, true, Status::MemoryFull}};
    for (const Case& c : cases) {
        // Cleared for each case, or the root cause read below could be that of the case before.
        ClearCurrentError();
        // An allocator that returns null stands for exhausted memory. The empty function gives the
        // conditional a type to which the lambda converts, and it also removes an allocator set by
        // an earlier case, so the cases do not depend on their order.
        request.allocateBlock = c.allocationFails ? [](uint32_t) -> uint8_t* { return nullptr; }
                                                  : std::function<uint8_t*(uint32_t)>();
        PFEncapsulatedPageResult result;
        EXPECT_EQ(WriteEncapsulatedPage(nullptr, request, c.kind, c.descriptor, result), 31558u) << c.kind;
        EXPECT_EQ(epfRootCause(), c.cause) << c.kind;
        // A failure must leave the result as it was constructed, with neither a block nor a size.
        EXPECT_FALSE(result.block);
        EXPECT_EQ(result.size, 0u);
    }
}

TEST_F(EncapsulatedPageTest, ADescriptorGetsTheSameBytesAsABlock)
{
    const PFEncapsulatedPageResult inMemory = write(nullptr);
    FILE* temporary = tmpfile();
    ASSERT_NE(temporary, nullptr);
    PFEncapsulatedPageResult result;
    ASSERT_EQ(WriteEncapsulatedPage(nullptr, request, PFPageOutput::FileDescriptor, fileno(temporary), result), 0u);
    EXPECT_FALSE(result.block);
    // The 16 spare bytes let an overlong file show itself. With a buffer of the exact size, fread
    // would stop at the expected count and extra bytes would go unnoticed.
    std::vector<uint8_t> bytes(inMemory.size + 16);
    // The writer used the descriptor beneath the stream and left its position after the last byte,
    // so the stream has to be set back to the start before reading.
    rewind(temporary);
    const size_t read = fread(bytes.data(), 1, bytes.size(), temporary);
    fclose(temporary);
    ASSERT_EQ(read, inMemory.size);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<long>(read), inMemory.block.get()));
}

// Drives the shared lists without a page or a request: instances are registered, looked up by
// index and written to an archive whose bytes the test can inspect.
class SharedListsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    std::vector<uint16_t> tagsWritten()
    {
        // Flushes first, so calling it after the last write shows all records the archive has been
        // given so far.
        EXPECT_EQ(archive.flush(), 0u);
        return epfTagsOf(epfRecordsOf(file->data(), static_cast<uint32_t>(file->getLength())));
    }
    TestModule m_module;
    // Members are initialised in the order of declaration, so the file has to stand before the
    // archive that is built on it. The pointer is kept for reading the bytes back.
    CSMemFile* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive{file};
    PFEncapsulatedPageLists lists;
};

TEST_F(SharedListsTest, TheDefaultsAreThoseOfTheFormat)
{
    EXPECT_EQ(lists.getOption(EPOptionImage), 0x101u);
    EXPECT_EQ(lists.getOption(EPOptionValueFormat), 4u);
    EXPECT_EQ(lists.getOption(EPOptionCssClass), 2u);
    EXPECT_EQ(lists.getOption(EPOptionPlaceHolder), 0u);
    // An option without a default reads as 0, so only this query tells one that was not set from
    // one set to 0.
    EXPECT_FALSE(lists.hasOption(EPOptionPlaceHolder));
    // Copying merges: options named here are replaced or added, and others such as the image
    // version keep their value. The 6 is the default 2 with bit 4 added, and that bit turns on
    // wide numbers.
    lists.copyOptions({{EPOptionCssClass, 6}, {EPOptionChartImageMode, 3}});
    EXPECT_EQ(lists.getOption(EPOptionImage), 0x101u);
    EXPECT_TRUE(lists.wideNumbers());
    EXPECT_EQ(lists.getOption(EPOptionChartImageMode), 3u);
}

TEST_F(SharedListsTest, EqualFontColoursShareOneRecord)
{
    RDFontColourInstance first(nullptr, 0x112233);
    RDFontColourInstance second(nullptr, 0x112233);
    RDFontColourInstance other(nullptr, 0x445566);
    lists.addFontColour(&first);
    lists.addFontColour(&second);
    lists.addFontColour(&other);
    lists.addFontColour(&first);
    // Four additions of three instances come down to two entries, numbered by first appearance:
    // 0x112233 becomes 0 and 0x445566 becomes 1. Equality is by content, so first and second share
    // an index although they are separate objects.
    lists.reduce();
    EXPECT_EQ(lists.fontColourCount(), 2);
    EXPECT_EQ(lists.getFontColourIndex(&first), 0u);
    EXPECT_EQ(lists.getFontColourIndex(&second), 0u);
    EXPECT_EQ(lists.getFontColourIndex(&other), 1u);
    EXPECT_EQ(lists.takeFailure(), 0u);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    // Reduced again, every user keeps its index; a later one joins.
    EXPECT_EQ(lists.getFontColourIndex(&second), 0u);
    RDFontColourInstance late(nullptr, 0x445566);
    lists.addFontColour(&late);
    EXPECT_EQ(lists.getFontColourIndex(&late), 1u);
    EXPECT_EQ(lists.fontColourCount(), 2);
    EXPECT_EQ(lists.takeFailure(), 0u);
    // One record for each distinct entry. The instance added after the writing finds an equal
    // entry and brings no third record.
    const std::vector<uint16_t> expected = {13, 13};
    EXPECT_EQ(tagsWritten(), expected);
}

TEST_F(SharedListsTest, AGridRegistersItsShownLinesOnceEachType)
{
    RDGridObjectFormattingOptions options;
    // Starts with all lines hidden, which the last argument of 0 says, so that only the three set
    // below can be registered.
    for (int32_t i = 0; i < RDGridObjectFormattingOptions::LineCount; ++i)
        options.setLine(i, RDLineInGridObjectInfo(20, 1, 0x000000, 0));
    // Three lines shown: two of one type, one of another.
    options.setLine(2, RDLineInGridObjectInfo(20, 1, 0x0000FF, 1));
    options.setLine(12, RDLineInGridObjectInfo(20, 1, 0x0000FF, 1));
    options.setLine(14, RDLineInGridObjectInfo(40, 2, 0x00FF00, 1));
    options.registerShownLines(lists);
    // The lookup is by value: a line built on the spot finds the entry of an equal one.
    EXPECT_EQ(lists.getGridLineTypeIndex(RDLineInGridObjectInfo(20, 1, 0x0000FF, 1)), 0u);
    EXPECT_EQ(lists.getGridLineTypeIndex(RDLineInGridObjectInfo(40, 2, 0x00FF00, 1)), 1u);
    EXPECT_EQ(lists.takeFailure(), 0u);
    // A line not shown was not registered.
    lists.getGridLineTypeIndex(RDLineInGridObjectInfo(20, 1, 0x000000, 0));
    // A failed lookup does not report through its return value. The lists remember the failure
    // until it is taken.
    EXPECT_EQ(lists.takeFailure(), Status::NotSupported);
    // Taking the failure does not clear the current error, so the expected one is removed before
    // the lists are used further.
    ClearCurrentError();
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    const std::vector<uint16_t> tags = tagsWritten();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{87}), 2);
}

TEST_F(SharedListsTest, LineTypesThatDifferOnlyInWidthGiveTwoRecords)
{
    RDGridObjectFormattingOptions options;
    for (int32_t i = 0; i < RDGridObjectFormattingOptions::LineCount; ++i)
        options.setLine(i, RDLineInGridObjectInfo(20, 1, 0x0000FF, 0));
    options.setLine(3, RDLineInGridObjectInfo(20, 1, 0x0000FF, 1));
    options.setLine(7, RDLineInGridObjectInfo(60, 1, 0x0000FF, 1));
    options.registerShownLines(lists);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    // Each record: style, colour, then its width.
    const std::vector<uint8_t> thin = {0x40, 87, 9, 1, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 20};
    // The third byte is the length of the body: one byte of style, four of colour and four of
    // width make 9. Colour and width are stored highest byte first, so the two records differ in
    // their last byte only.
    const std::vector<uint8_t> thick = {0x40, 87, 9, 1, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 60};
    const uint8_t* begin = file->data();
    const uint8_t* end = begin + file->getLength();
    EXPECT_NE(std::search(begin, end, thin.begin(), thin.end()), end);
    EXPECT_NE(std::search(begin, end, thick.begin(), thick.end()), end);
    const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(begin, static_cast<uint32_t>(file->getLength())));
    EXPECT_EQ(std::count(tags.begin(), tags.end(), uint16_t{87}), 2);
}

TEST_F(SharedListsTest, FormatsABAPrimeReduceToTwoRecords)
{
    RDReportObjectFormatInstance a;
    RDReportObjectFormatInstance b;
    b.setHorAlignment(2);
    // The copy is registered after b, so it does not stand next to its equal. Reducing therefore
    // has to compare with all earlier entries and not just the previous one.
    RDReportObjectFormatInstance aPrime(a);
    aPrime.setDisplayString(u"a computed text that is not compared");
    lists.addObjectFormat(&a);
    lists.addObjectFormat(&b);
    lists.addObjectFormat(&aPrime);
    lists.reduce();
    EXPECT_EQ(lists.objectFormatCount(), 2);
    // The copy takes the index of the format it equals, 0, even though their display strings
    // differ.
    EXPECT_EQ(lists.getObjectFormatIndex(&aPrime), 0u);
    EXPECT_EQ(lists.getObjectFormatIndex(&b), 1u);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    const std::vector<uint16_t> expected = {14, 14};
    EXPECT_EQ(tagsWritten(), expected);
}

TEST_F(SharedListsTest, ClassNamesAreListedOnlyWhenAskedFor)
{
    RDReportObjectFormatInstance styled;
    styled.setCssClass(u"total");
    // Switches off the collecting of class names, which is on by default. The second set of lists
    // below keeps the default for comparison.
    lists.setOption(EPOptionCssClass, 0);
    lists.addObjectFormat(&styled);
    EXPECT_EQ(lists.cssClassCount(), 0);
    EXPECT_EQ(lists.getCssClassIndex(u"total"), -1);
    PFEncapsulatedPageLists collecting;
    collecting.addObjectFormat(&styled);
    // An empty name is not listed, and one already taken from a format is not listed twice, so the
    // count stays at 1.
    collecting.addCssClass(u"");
    collecting.addCssClass(u"total");
    EXPECT_EQ(collecting.cssClassCount(), 1);
    EXPECT_EQ(collecting.getCssClassIndex(u"total"), 0);
    ASSERT_EQ(lists.writeInstances(archive, nullptr), 0u);
    // Both sets write to the same archive, one after the other. The first gives a lone 14; the
    // second gives 93 for its class name and then 14, the name coming before the format.
    ASSERT_EQ(collecting.writeInstances(archive, nullptr), 0u);
    const std::vector<uint16_t> expected = {14, 93, 14};
    EXPECT_EQ(tagsWritten(), expected);
}

TEST_F(SharedListsTest, AnInstanceNeverRegisteredFailsNamingIt)
{
    RDFontColourInstance registered(nullptr, 1);
    RDFontColourInstance stranger(nullptr, 2);
    lists.addFontColour(&registered);
    // The 0 returned here is also the index of the registered instance, so the index alone cannot
    // reveal the failure. Callers have to ask the lists for a failure after their lookups.
    EXPECT_EQ(lists.getFontColourIndex(&stranger), 0u);
    EXPECT_TRUE(lists.hasFailure());
    EXPECT_EQ(lists.takeFailure(), Status::NotSupported);
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain);
    EXPECT_NE(chain->getDetail().str().find(u"font and colour"), std::u16string::npos);
    // Taking a failure also resets it, so a second call gives 0.
    EXPECT_EQ(lists.takeFailure(), 0u);
    RDReportObjectFormatInstance format;
    // Two lookups are made before the failure is taken: a caller may do several in a row and check
    // once at the end.
    lists.getObjectFormatIndex(&format);
    lists.getAdornmentIndex(nullptr);
    EXPECT_EQ(lists.takeFailure(), Status::NotSupported);
    const RDLineInGridObjectInfo line(20, 1, 0xFF, 1);
    lists.getGridLineTypeIndex(line);
    EXPECT_EQ(lists.takeFailure(), Status::NotSupported);
    // Registering after a failed lookup works as usual. The failed attempt took no place in the
    // list, so the line gets index 0, and adding an equal one changes nothing.
    lists.addGridLineType(line);
    lists.addGridLineType(RDLineInGridObjectInfo(20, 1, 0xFF, 1));
    EXPECT_EQ(lists.getGridLineTypeIndex(line), 0u);
    EXPECT_EQ(lists.takeFailure(), 0u);
}

TEST_F(SharedListsTest, IndexesAndNumbersPastAPackedWord)
{
    struct Case {
        uint32_t extras;
        uint32_t value;
        bool number;
        std::vector<uint8_t> bytes;
        uint32_t status;
    };
    // A packed word has 15 bits for the value, as the top bit marks the two-byte form: 32767 is
    // 0x7FFF and is written as 0xFFFF, while 100 fits in the single byte 0x64. In the wide form
    // the same mark chooses four bytes over two: 40000 is 0x9C40 and is written as 0x80009C40.
    const std::vector<Case> cases = {
        {2, 40000, false, {}, Status::NotSupported},                 // a font-and-colour index of 40000
        {2, 32767, false, {0xFF, 0xFF}, 0},                          // the largest that fits
        {2, 40000, true, {}, Status::NotSupported},                  // a row past 32767 without wide numbers
        {6, 40000, true, {0x80, 0x00, 0x9C, 0x40}, 0},               // wide: 4 bytes, top bit set
        {6, 100, true, {0x00, 0x64}, 0},                             // wide: a small value takes 2 bytes
        {2, 100, true, {0x64}, 0},                                   // narrow: 1 byte
    };
    for (const Case& c : cases) {
        ClearCurrentError();
        auto* out = new CSMemFile(64);
        PFEncapsulatedPageArchive writer(out);
        PFEncapsulatedPageLists numbers;
        numbers.setOption(EPOptionCssClass, c.extras);
        const uint32_t status = c.number ? numbers.writeNumber(writer, c.value, 58, u"row")
                                         : numbers.writeIndex(writer, c.value, 48, u"font and colour");
        EXPECT_EQ(status, c.status) << c.value << " " << c.extras;
        ASSERT_EQ(writer.flush(), 0u);
        // Compared for failures too, where nothing is expected: a value that does not fit must be
        // refused before any part of it is written.
        EXPECT_EQ(std::vector<uint8_t>(out->data(), out->data() + out->getLength()), c.bytes) << c.value;
        if (c.status) {
            const CSErrorInfoRef chain = GetCurrentError();
            ASSERT_TRUE(chain);
            const std::u16string detail = chain->getDetail().str();
            // The message has to name both the record and the item, so that a failure in a large
            // page can be traced to its place.
            EXPECT_NE(detail.find(c.number ? u"Record 58, row" : u"Record 48, font and colour"), std::u16string::npos);
        }
    }
}

TEST_F(SharedListsTest, EqualNodePathsAreOneReference)
{
    // Lends three distinct addresses to serve as keys; the values are not read.
    int sections[3];
    lists.addTotallerNode(EPTotallerNodeID{&sections[0], {1, 2}, u"a", u""});
    lists.addTotallerNode(EPTotallerNodeID{&sections[1], {1, 3}, u"b", u""});
    lists.addTotallerNode(EPTotallerNodeID{&sections[2], {1, 2}, u"c", u""});
    ASSERT_EQ(lists.writeTotallerNodes(archive), 0u);
    EXPECT_EQ(lists.getTotallerNodeCount(), 2);
    EXPECT_EQ(lists.getTotallerNodeIndex(&sections[2]), 0u);
    EXPECT_EQ(lists.getTotallerNodeIndex(&sections[1]), 1u);
    // When paths are equal the first registration wins: the entry for {1, 2} keeps the text "a",
    // and "c" is dropped, though its section still resolves to that entry.
    EXPECT_EQ(lists.getTotallerNodeAt(0).firstText, CString(u"a"));
    const std::vector<uint16_t> expected = {74, 76, 76, 75};
    EXPECT_EQ(tagsWritten(), expected);
}

TEST_F(SharedListsTest, ADefinitionWithoutHolderStillWritesItsBrackets)
{
    ASSERT_EQ(lists.writeDrawingObjects(archive, nullptr, nullptr), 0u);
    ASSERT_EQ(lists.writeSections(archive, nullptr), 0u);
    const std::vector<uint16_t> expected = {7, 8, 89, 90};
    EXPECT_EQ(tagsWritten(), expected);
}

TEST_F(EncapsulatedPageTest, SubreportInstancesAreGroupedInRunsOfTheirReport)
{
    // Two reports, known only by identity here.
    const int reportA = 0, reportB = 0;
    // These pointers may be compared but must not be dereferenced, since there is no report behind
    // them.
    const auto* a = reinterpret_cast<const RDReportDefinition*>(&reportA);
    const auto* b = reinterpret_cast<const RDReportDefinition*>(&reportB);
    const int objects[3] = {};
    PFFormattedPage nested(1, 0, 0, 0, 0);
    request.subreports = {PFSubreportPageInstance{&objects[0], a, &nested, 1},
        PFSubreportPageInstance{&objects[1], b, nullptr, 0}, PFSubreportPageInstance{&objects[2], a, &nested, 1}};
    const PFEncapsulatedPageResult result = write(nullptr);
    const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(result.block.get(), result.size));
    // Each report gives one run from 5 to 6, with a pair 11 and 12 for each of its instances: two
    // pairs for a, then one for b, whose missing page does not suppress its pair. The pair 70 and
    // 71 appears three times, against once for a page without subreports.
    const std::vector<uint16_t> tail = {10, 4, 5, 7, 8, 11, 12, 11, 12, 6, 5, 7, 8, 11, 12, 6, 70, 71, 70, 71, 70,
        71, 0};
    // The comparison counts back from the end, so the list must be at least as long as the
    // expected tail.
    ASSERT_GE(tags.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), tags.end() - static_cast<long>(tail.size())));
    PFEncapsulatedPageLists lists;
    for (const PFSubreportPageInstance& instance : request.subreports)
        lists.addSubreportInstance(instance);
    // Indexes follow the grouped order, not the order of adding. The instances arrive as a, b, a,
    // but the runs place both of a first with 0 and 1, so the third one added has 1 and the second
    // has 2.
    EXPECT_EQ(lists.subreportInstanceIndex(&objects[2]), 1u);
    EXPECT_EQ(lists.subreportInstanceIndex(&objects[1]), 2u);
    EXPECT_EQ(lists.takeFailure(), 0u);
    const int stranger = 0;
    lists.subreportInstanceIndex(&stranger);
    EXPECT_EQ(lists.takeFailure(), Status::NotSupported);
}

// A detail section with one object and its options, on page 2.
class SyntheticPageTest : public EncapsulatedPageTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so clearing the error has to be asked for
        // explicitly.
        EncapsulatedPageTest::SetUp();
        m_section.setSectionCode(RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0));
        m_page = new PFFormattedPage(2, 12000, 15000, 0, 12000);
        // Holds the page for the whole test, including tests that write it several times; TearDown
        // gives this reference back.
        m_page->addRef();
        auto* formatted = new PFFormattedSection(&m_section, 0);
        formatted->height = 400;
        formatted->setSectionOptions(new RDSectionOptionsInstance(RDAreaPairCode::DetailKind, 1, 1));
        // The pointer is kept so that a test can turn the object into a placeholder after it has
        // been placed.
        m_probe = new ObjectProbe(nullptr, formatted, RECT{100, 0, 600, 200});
        EXPECT_EQ(formatted->addObject(m_probe), 0u);
        uint16_t discard = 0;
        EXPECT_EQ(m_page->placeSection(formatted, discard, nullptr), 0u);
    }
    // Runs while m_section still exists, which matters because the formatted section on the page
    // was given its address.
    void TearDown() override { m_page->release(); }

    RDSection m_section;
    PFFormattedPage* m_page = nullptr;
    ObjectProbe* m_probe = nullptr;
};

TEST_F(SyntheticPageTest, ASectionGroupFollowsThePageRecord)
{
    // The page is number 2 and the total is known to be 2, which makes it the last page.
    request.totalPageCountKnown = true;
    request.totalPageCount = 2;
    const PFEncapsulatedPageResult result = write(m_page);
    // Compared with the empty page, the registered format and options, 14 and 92, come before 2;
    // 76 sits between 74 and 75, and 91 between 89 and 90. The section group runs from 46 to 47
    // between 9 and 10, with the object's record inside it.
    const std::vector<uint16_t> expected = {1, 82, 81, 14, 92, 2, 3, 7, 8, 74, 76, 75, 89, 91, 90, 9, 46,
        ObjectProbe::ProbeRecord, 47, 10, 4, 70, 71, 0};
    EXPECT_EQ(epfTagsOf(epfRecordsOf(result.block.get(), result.size)), expected);
    EXPECT_EQ(result.isLastPage, 1);
    EXPECT_EQ(result.pageNumber, 2u);
}

// A page export takes the bytes in its own storage, with the memory file
// sized from the page before: whatever the size expected, too small, exact
// or too large, the bytes are those of a block.
TEST_F(SyntheticPageTest, BytesIntoTheCallersStorageAreThoseOfABlock)
{
    const PFEncapsulatedPageResult block = write(m_page);
    ASSERT_TRUE(block.block);
    const std::vector<uint8_t> expected(block.block.get(), block.block.get() + block.size);
    const uint32_t sizes[] = {0, 7, block.size, block.size + 1, 1u << 20};
    for (uint32_t size : sizes) {
        SCOPED_TRACE(size);
        // Starts with three foreign bytes, so a writer that appended to the storage instead of
        // replacing its content would fail the comparison.
        std::vector<uint8_t> bytes(3, 0xEE);
        request.bytesInto = &bytes;
        request.expectedSize = size;
        const PFEncapsulatedPageResult result = write(m_page);
        // No block is handed out when the bytes go to the caller, but the size is still reported.
        EXPECT_FALSE(result.block);
        EXPECT_EQ(result.size, block.size);
        EXPECT_EQ(result.pageNumber, 2u);
        EXPECT_EQ(bytes, expected);
    }
}

TEST_F(SyntheticPageTest, PlaceholdersMakeAReportPartPage)
{
    m_probe->placeholder = 1;
    request.options[EPOptionPlaceHolder] = EPPlaceHolderType::lmAllowPlaceHolders;
    const PFEncapsulatedPageResult result = write(m_page);
    const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(result.block.get(), result.size));
    EXPECT_NE(std::find(tags.begin(), tags.end(), uint16_t{83}), tags.end());
    EXPECT_EQ(result.reportPartPage, 1);
    // The object is still marked as a placeholder, but this option value does not allow
    // placeholders, so the page counts as an ordinary one. Both the object and the option have to
    // agree.
    request.options[EPOptionPlaceHolder] = EPPlaceHolderType::lmDelayTotalPageCountCalc;
    const PFEncapsulatedPageResult plain = write(m_page);
    EXPECT_EQ(plain.reportPartPage, 0);
}

TEST_F(SyntheticPageTest, OnlyTheObjectsWrittenRegisterTheirFormats)
{
    struct Case {
        const char* what;
        uint16_t placeholder;
        uint32_t placeholderOption;
        uint32_t valueFormat;
        bool (*isMarked)(const RDReportObject*);
        bool formatRecord;
        bool objectRecord;
        bool placeholderRecord;
    };
    // An object that becomes a placeholder or is filtered out by the marking must not leave its
    // format behind. The last two cases add 0x08 to the default 4, and with it the predicate
    // decides whether the object is written.
    const Case cases[] = {
        {"written", 0, 0, 4, nullptr, true, true, false},
        {"a placeholder", 1, EPPlaceHolderType::lmAllowPlaceHolders, 4, nullptr, false, false, true},
        {"a placeholder not allowed", 1, 0, 4, nullptr, true, true, false},
        {"not marked", 0, 0, 4 | 0x08, [](const RDReportObject*) { return false; }, false, false, false},
        {"marked", 0, 0, 4 | 0x08, [](const RDReportObject*) { return true; }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four inputs are set anew in each pass, as the page and the request are shared by the
        // cases.
        m_probe->placeholder = c.placeholder;
        request.options[EPOptionPlaceHolder] = c.placeholderOption;
        request.options[EPOptionValueFormat] = c.valueFormat;
        request.isMarked = c.isMarked;
        const PFEncapsulatedPageResult result = write(m_page);
        const std::vector<uint16_t> tags = epfTagsOf(epfRecordsOf(result.block.get(), result.size));
        const auto has = [&](uint16_t tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
        EXPECT_EQ(has(14), c.formatRecord);
        // The probe's record shares its tag with the end of the section
        // definitions.
        EXPECT_EQ(std::count(tags.begin(), tags.end(), ObjectProbe::ProbeRecord), c.objectRecord ? 2 : 1);
        EXPECT_EQ(has(83), c.placeholderRecord);
        EXPECT_TRUE(has(92)) << "the section registers its options whatever its objects do";
    }
}

} // namespace
