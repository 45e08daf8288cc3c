// The bridge's records as byte images, checked against a recording writer,
// and its load and failure paths.
#include "designer/format/PageExportLibrary.h"

#include "platform/base/HResult.h"
#include "platform/kernel/TempFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// Runs the bridge against a table of recording functions that stand where a page writer would, so
// tests can compare the records it passes and choose which call fails. Record fields are
// little-endian and may be unaligned, such as the four bytes at 26, so they are assembled from
// bytes and not read through a cast pointer. The recorders share one global, reset before each
// test, because the entry points take no context argument. Texts are passed as handles, which
// pageExportText turns back into strings.
uint32_t pageExportWord(const uint8_t* at)
{
    return at[0] | (at[1] << 8);
}

// The top byte is widened first, because shifting an int of 128 or more left by 24 would not fit a
// signed int. The links value 0xFFFFFFFF needs this.
uint32_t pageExportDword(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// What the recording writer saw.
struct PageExportCalls {
    // Call counts, used to check that calls are paired and that a failed step stops the later
    // ones.
    int initialize = 0;
    int terminate = 0;
    int init = 0;
    int format = 0;
    int term = 0;
    // What the recorders return. 0 is success; a test sets another value before the call it wants
    // to fail.
    int32_t initResult = 0;
    int32_t formatResult = 0;
    int32_t initializeResult = 0;
    // Copies of the records, so they can be examined after the export has returned.
    PageExportSource source{};
    PageExportOptions options{};
    PageExportDestination destination{};
    // Empty optionals mean that the handle found no text, which is not the same as finding an
    // empty text.
    std::optional<std::string> sourceName, groupPath, destinationFile, imageFolder, openGroupPath;
};

PageExportCalls pageExportCalls;

// Returns a copy, so the result does not depend on how long the handle stays valid.
std::optional<std::string> pageExportText(uint32_t handle)
{
    const std::string* text = FindPageExportText(handle);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

int32_t pageExportRecordInitialize(uint16_t version)
{
    // Counted before the version is checked, so a refused version is counted too.
    ++pageExportCalls.initialize;
    return version == 256 ? pageExportCalls.initializeResult : 1;
}

void pageExportRecordTerminate()
{
    ++pageExportCalls.terminate;
}

// Copies the three records at their fixed sizes of 26, 202 and 6 bytes, the same sizes the records
// state in their first word. The length arguments are not looked at.
int32_t pageExportRecordInit(uint16_t version, const uint8_t* source, uint32_t, const uint8_t* options, uint32_t,
    const uint8_t* destination, uint32_t* handle)
{
    ++pageExportCalls.init;
    EXPECT_EQ(version, 256);
    std::copy(source, source + 26, pageExportCalls.source.begin());
    std::copy(options, options + 202, pageExportCalls.options.begin());
    std::copy(destination, destination + 6, pageExportCalls.destination.begin());
    // The handles are looked up while the call runs, so the tests need not rely on them after the
    // export has ended.
    pageExportCalls.sourceName = pageExportText(pageExportDword(source + 2));
    pageExportCalls.groupPath = pageExportText(pageExportDword(source + 10));
    pageExportCalls.destinationFile = pageExportText(pageExportDword(destination + 2));
    pageExportCalls.imageFolder = pageExportText(pageExportDword(options + 26));
    pageExportCalls.openGroupPath = pageExportText(pageExportDword(options + 106));
    *handle = 77;
    // The handle is filled in even when this reports a failure, so a bridge that went on
    // regardless would show up in the term and format counts.
    return pageExportCalls.initResult;
}

int32_t pageExportRecordTerm(uint32_t handle, uint32_t zero)
{
    ++pageExportCalls.term;
    // 77 is the handle handed out by the init recorder, so this proves the bridge passes it on.
    EXPECT_EQ(handle, 77u);
    EXPECT_EQ(zero, 0u);
    return 0;
}

int32_t pageExportRecordFormat(uint32_t handle)
{
    ++pageExportCalls.format;
    EXPECT_EQ(handle, 77u);
    return pageExportCalls.formatResult;
}

// Filled by position, so the order must follow the members of PageExportEntryPoints.
const PageExportEntryPoints pageExportRecording{pageExportRecordInitialize, pageExportRecordTerminate,
    pageExportRecordInit, pageExportRecordTerm, pageExportRecordFormat};

class PageExportLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { pageExportCalls = PageExportCalls(); }
};

// The named offsets of the options record and their widths; every other byte is 0.
std::map<size_t, uint32_t> pageExportNonZero(const PageExportOptions& options, const std::map<size_t, int>& widths)
{
    std::map<size_t, uint32_t> found;
    // The step is the field's width, added at the end of the body, so the upper bytes of a wide
    // field are not reported again as fields of their own.
    for (size_t at = 0; at < options.size();) {
        const auto width = widths.find(at);
        // Offsets without a width are read as single bytes. A stray byte between the named fields
        // thus becomes an extra entry and fails the comparison.
        const int bytes = width == widths.end() ? 1 : width->second;
        const uint32_t value = bytes == 4 ? pageExportDword(&options[at])
            : bytes == 2                  ? pageExportWord(&options[at])
                                          : options[at];
        // Zeros are left out, so an offset missing from an expected map means that it must be 0.
        if (value)
            found[at] = value;
        at += static_cast<size_t>(bytes);
    }
    return found;
}

// Offset to width in bytes: {26, 4} covers 26 to 29 and the next field starts at 30. A wide field
// missing here would be split into single bytes.
const std::map<size_t, int> pageExportWidths{{0, 2}, {2, 2}, {4, 4}, {8, 4}, {12, 4}, {16, 2}, {26, 4}, {30, 2},
    {36, 2}, {38, 4}, {42, 4}, {46, 4}, {54, 2}, {68, 2}, {82, 2}, {96, 2}, {106, 4}, {110, 4}, {114, 4}, {118, 2},
    {128, 4}, {132, 4}, {140, 4}};

TEST_F(PageExportLibraryTest, PageOptionImagesForTheTabledCases)
{
    // Each case lists just what varies; the fields common to all are added in the loop. In the
    // toolbar cases flag 1 switches 46 and 68, and flag 2 switches 82 and 128. Without a toolbar
    // the flags have no effect, and 54, 68 and 82 stay 2.
    const struct {
        const char* name;
        int32_t style, flags;
        // Signed 16 bits, widened into a four-byte field: -1 becomes 0xFFFFFFFF.
        int16_t links;
        std::map<size_t, uint32_t> set;
    } cases[] = {
        {"plain", 0, 1, 0, {{16, 5}, {54, 2}, {68, 2}, {82, 2}}},
        {"top toolbar, refresh and search", 3, 3, 0, {{16, 5}, {38, 1}, {46, 1}, {128, 1}, {54, 1}, {68, 1}, {82, 1}}},
        {"bottom toolbar, search", 4, 2, 0, {{16, 5}, {42, 1}, {128, 1}, {54, 1}, {68, 2}, {82, 1}}},
        {"both toolbars with links", 1, 1, 1,
            {{8, 1}, {16, 1}, {96, 1}, {38, 1}, {42, 1}, {46, 1}, {54, 1}, {68, 1}, {82, 2}}},
        {"frame with links", 2, 3, 1, {{8, 1}, {16, 4}, {54, 2}, {68, 2}, {82, 2}}},
        {"links widened with their sign", 0, 0, -1, {{8, 0xFFFFFFFFu}, {16, 1}, {96, 1}, {54, 2}, {68, 2}, {82, 2}}},
        // Without links the style is not checked: no toolbar.
        {"style 5 without links", 5, 3, 0, {{16, 5}, {54, 2}, {68, 2}, {82, 2}}},
    };
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageExportOptions options;
        // Garbage in the record shows whether the fill clears every byte it does not set.
        options.fill(0xAA);
        ASSERT_EQ(bridge.fillPageOptions(options, c.style, c.flags, c.links), S_OK);
        auto expected = c.set;
        // The record starts with its own size in bytes.
        expected[0] = 202;
        expected[2] = 1;
        // The handle's number cannot be predicted, so it is taken over here; the two checks after
        // the comparison cover that it is not 0 and that its text is the image folder.
        expected[26] = pageExportDword(&options[26]);
        expected[30] = 2;
        expected[36] = 2;
        expected[118] = 2;
        expected[132] = 1;
        expected[140] = 1;
        EXPECT_EQ(pageExportNonZero(options, pageExportWidths), expected);
        EXPECT_NE(pageExportDword(&options[26]), 0u);
        EXPECT_EQ(pageExportText(pageExportDword(&options[26])), bridge.getImageFolder().ToUtf8());
    }
}

TEST_F(PageExportLibraryTest, LinksWithAnUnknownPageStyleFailAndCallNothing)
{
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    PageExportOptions options{};
    // Style 5 is accepted in the table above without links, but with links the style is checked,
    // at both ends of its range.
    EXPECT_EQ(bridge.fillPageOptions(options, 5, 3, 1), E_FAIL);
    EXPECT_EQ(bridge.fillPageOptions(options, -1, 3, 1), E_FAIL);
    EXPECT_EQ(bridge.exportPageToHtml(CString(u"page.epf"), CString(u"page.html"), {}, 5, 3, 1, CString()), E_FAIL);
    // The export must fail while filling the options, before the writer is opened.
    EXPECT_EQ(pageExportCalls.init, 0);
}

TEST_F(PageExportLibraryTest, TotallerOptionImages)
{
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    PageExportOptions options{};
    // The group path is passed as numbers and arrives as one text joined by hyphens.
    bridge.fillTotallerOptions(options, {3, 0, 12}, 1);
    const auto found = pageExportNonZero(options, pageExportWidths);
    // at() throws if the field was 0, so a missing handle fails the test here.
    EXPECT_EQ(pageExportText(found.at(4)), "images/");
    EXPECT_EQ(pageExportText(found.at(12)), "_parent");
    EXPECT_EQ(pageExportText(found.at(106)), "3-0-12");
    EXPECT_EQ(pageExportText(found.at(114)), "LumoraViewerPageFrame");
    // Handles are taken from the result since their texts were checked above. Offset 26 is absent:
    // a totaller names "images/" at 4 instead of the image folder.
    const std::map<size_t, uint32_t> expected{{0, 202}, {4, found.at(4)}, {8, 1}, {12, found.at(12)}, {16, 3},
        {30, 3}, {36, 2}, {54, 2}, {68, 2}, {82, 2}, {106, found.at(106)}, {110, 1}, {114, found.at(114)}, {118, 1}};
    EXPECT_EQ(found, expected);

    // The same record is filled again without clearing, so the link fields of the first call must
    // be removed by the second.
    bridge.fillTotallerOptions(options, {}, 0);
    const auto unlinked = pageExportNonZero(options, pageExportWidths);
    EXPECT_EQ(unlinked.count(12), 0u);
    EXPECT_EQ(unlinked.count(114), 0u);
    EXPECT_EQ(unlinked.count(118), 0u);
    EXPECT_EQ(unlinked.at(16), 5u);
    EXPECT_EQ(pageExportText(unlinked.at(106)), "");
}

TEST_F(PageExportLibraryTest, AnExportPassesItsRecordsAndTermsOnce)
{
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    // Loading twice must not initialize the writer twice.
    ASSERT_EQ(bridge.load(), S_OK);
    EXPECT_EQ(pageExportCalls.initialize, 1);
    ASSERT_EQ(bridge.exportPageToHtml(CString(u"in.epf"), CString(u"out.html"), {3, 0, 12}, 0, 1, 0,
                  CString(u"http://host/")),
        S_OK);
    EXPECT_EQ(pageExportCalls.init, 1);
    EXPECT_EQ(pageExportCalls.format, 1);
    EXPECT_EQ(pageExportCalls.term, 1);
    EXPECT_EQ(pageExportWord(&pageExportCalls.source[0]), 26u);
    EXPECT_EQ(pageExportWord(&pageExportCalls.source[14]), 0u);
    EXPECT_EQ(pageExportCalls.sourceName, "in.epf");
    EXPECT_EQ(pageExportCalls.groupPath, "3-0-12");
    EXPECT_EQ(pageExportWord(&pageExportCalls.destination[0]), 6u);
    EXPECT_EQ(pageExportCalls.destinationFile, "out.html");
    // The rest of the source record after the kind word has to be 0.
    for (size_t at = 16; at < 26; ++at)
        EXPECT_EQ(pageExportCalls.source[at], 0) << at;

    // An empty group path is an empty text, not 0; the totaller is kind 1.
    ASSERT_EQ(bridge.exportTotallerToHtml(CString(u"in.etf"), CString(u"out.html"), {}, {1}, 0, CString()), S_OK);
    EXPECT_NE(pageExportDword(&pageExportCalls.source[10]), 0u);
    EXPECT_EQ(pageExportCalls.groupPath, "");
    EXPECT_EQ(pageExportWord(&pageExportCalls.source[14]), 1u);
    EXPECT_EQ(pageExportCalls.openGroupPath, "1");
    // The counts run on through the test: one term for each of the two exports.
    EXPECT_EQ(pageExportCalls.term, 2);
}

TEST_F(PageExportLibraryTest, WriterFailuresBecomeEFail)
{
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    // Init has succeeded at this point, so the handle must still be termed although formatting
    // failed. The writer's 7 is not passed on.
    pageExportCalls.formatResult = 7;
    EXPECT_EQ(bridge.exportPageToHtml(CString(u"a"), CString(u"b"), {}, 0, 1, 0, CString()), E_FAIL);
    EXPECT_EQ(pageExportCalls.term, 1);
    pageExportCalls.initResult = 3;
    EXPECT_EQ(bridge.exportPageToHtml(CString(u"a"), CString(u"b"), {}, 0, 1, 0, CString()), E_FAIL);
    // Init failed this time, so there is nothing to format or term, and both counts stay at 1 from
    // the first export.
    EXPECT_EQ(pageExportCalls.format, 1);
    EXPECT_EQ(pageExportCalls.term, 1);
}

TEST_F(PageExportLibraryTest, NoWriterFailsTheLoadWithEFail)
{
    PageExportLibrary bridge(nullptr);
    // Without any table load itself fails, unlike the cases in the next test.
    EXPECT_EQ(bridge.load(), E_FAIL);
    EXPECT_FALSE(bridge.isLoaded());
    EXPECT_EQ(bridge.exportPageToHtml(CString(u"a"), CString(u"b"), {}, 0, 1, 0, CString()), E_FAIL);
}

TEST_F(PageExportLibraryTest, MissingEntryPointOrFailedInitializeUnloadsButLoadSucceeds)
{
    // A copy, as the shared table is const and used by the other tests.
    PageExportEntryPoints missing = pageExportRecording;
    missing.EXFormatPage = nullptr;
    {
        PageExportLibrary bridge(&missing);
        EXPECT_EQ(bridge.load(), S_OK);
        // S_OK from load does not mean that the writer can be used; isLoaded tells that.
        EXPECT_FALSE(bridge.isLoaded());
        EXPECT_EQ(bridge.exportPageToHtml(CString(u"a"), CString(u"b"), {}, 0, 1, 0, CString()), E_FAIL);
        EXPECT_EQ(pageExportCalls.init, 0);
    }
    pageExportCalls.initializeResult = 9;
    {
        PageExportLibrary bridge(&pageExportRecording);
        EXPECT_EQ(bridge.load(), S_OK);
        EXPECT_FALSE(bridge.isLoaded());
        EXPECT_EQ(bridge.exportTotallerToHtml(CString(u"a"), CString(u"b"), {}, {}, 0, CString()), E_FAIL);
        // The next load tries again.
        pageExportCalls.initializeResult = 0;
        EXPECT_EQ(bridge.load(), S_OK);
        EXPECT_TRUE(bridge.isLoaded());
    }
    // Both calls come from the second bridge, the failed one and the retry; the table with the
    // missing entry was never initialized.
    EXPECT_EQ(pageExportCalls.initialize, 2);
    // The bridge terminates when its block ends, once for the successful initialize and not for
    // the failed one.
    EXPECT_EQ(pageExportCalls.terminate, 1);
}

TEST_F(PageExportLibraryTest, ImageFolderDefaultsToTheTemporaryFolder)
{
    PageExportLibrary bridge(&pageExportRecording);
    ASSERT_EQ(bridge.load(), S_OK);
    // The folder ends with a slash.
    EXPECT_EQ(bridge.getImageFolder().ToUtf8(), SharedTempFolderPath() + "/");
}

} // namespace
