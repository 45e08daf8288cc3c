/*
 * Checks how label sheet definitions are read, from raw bytes up to the choice of file in a
 * folder. A record is two quoted names and ten-field text whose eight numbers are points, and the
 * list keeps them as twips, 20 to the point. Most tests hand bytes straight to the list, while the
 * folder tests write real files and let the list pick among its candidates. A malformed record
 * ends the list without an error code, so the tests look at the list's size as well as the
 * returned status.
 */
#include "designer/experts/VMailingLabelList.h"

#include "foundation/errors/ErrorReporting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Equal to the success value, so a list cut short by a bad record cannot be told from a complete
// one by the status.
constexpr uint32_t LabelEndOfList = 0;
constexpr uint32_t LabelNotImplemented = 14593;
constexpr uint32_t LabelInvalidFile = 14535;

uint32_t readLabelText(VMailingLabelList& labels, const std::string& bytes)
{
    // The length is passed along with the bytes, so the text needs no terminator.
    return labels.readBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The folder of one test's label files, removed afterwards.
class LabelFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name and the process id make the folder unique, so tests running side by side
        // do not see each other's label files.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path()
            / ("lumora-labels-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        // A refused file can leave an error set, and it must not reach the next test.
        ClearCurrentError();
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps line ends and byte order marks exactly as given. The temporary stream
        // closes at the end of the statement, so the file is complete before a list reads it.
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    // The folder is handed over with its closing slash.
    CString folderText() const { return CString::FromUtf8(m_folder.string() + "/"); }
    std::filesystem::path m_folder;
};

// A valid record with no second name, no margins and no gaps, 100 points wide and 50 high. Tests
// that use it tell records apart by name.
std::string labelRecord(const std::string& name)
{
    return "\"" + name + "\" \"\" 0 0 0 0 100 50 0 0\r\n";
}

TEST(VMailingLabelList, TheExampleRecordGivesItsTwips)
{
    VMailingLabelList labels;
    // The numbers run top margin, side, bottom margin, side, width, height, horizontal gap,
    // vertical gap. Times 20, 36 gives 720, 13.5 gives 270, 189 gives 3780, 72 gives 1440 and 9
    // gives 180. Opposite margins are equal here, so this record would not reveal a swap of left
    // and right.
    ASSERT_EQ(readLabelText(labels, "\"Sheet A\" \"30 per page\" 36 13.5 36 13.5 189 72 9 0\r\n"), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    const VMailingLabelListItem& item = *labels.getItem(0);
    EXPECT_EQ(item.getDisplayName(), CString(u"Sheet A (30 per page)"));
    EXPECT_EQ(item.getMargin(VMailingLabelListItem::Left), 270);
    EXPECT_EQ(item.getMargin(VMailingLabelListItem::Right), 270);
    EXPECT_EQ(item.getMargin(VMailingLabelListItem::Top), 720);
    EXPECT_EQ(item.getMargin(VMailingLabelListItem::Bottom), 720);
    const RDMultiColumnInfo& columns = item.getMultiColumnInfo();
    EXPECT_EQ(columns.name, CString(u"Sheet A"));
    EXPECT_EQ(columns.secondText, CString(u"30 per page"));
    EXPECT_EQ(columns.detailWidth, 3780);
    EXPECT_EQ(columns.detailHeight, 1440);
    EXPECT_EQ(columns.horizontalGap, 180);
    EXPECT_EQ(columns.verticalGap, 0);
    EXPECT_EQ(columns.printingDirection, 1);
    EXPECT_EQ(columns.formatGroupsWithMultipleColumns, 0);
}

TEST(VMailingLabelList, AnEmptySecondNameShowsTheNameAlone)
{
    VMailingLabelList labels;
    // No line end follows the last number: the end of the data closes a record too.
    ASSERT_EQ(readLabelText(labels, "\"Badge\" \"\" 1 2 3 4 5 6 7 8"), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"Badge"));
    // Starts with text so that the check below proves a failed call empties its output.
    CString shown(u"stale");
    // Without a first name there is no display name, even when a second name is given.
    EXPECT_FALSE(VMailingLabelListItem::makeDisplayName(CString(), CString(u"x"), shown));
    EXPECT_TRUE(shown.IsEmpty());
}

TEST(VMailingLabelList, PointsBecomeTruncatedTwips)
{
    // The product is cut, not rounded: 0.049999 times 20 is 0.99998 and gives 0. In 1.25.7 the
    // number stops at the second point, so 1.25 gives 25 and the rest is no error. The largest
    // value gives 2000000000, which still fits in 32 signed bits.
    const struct {
        const char* points;
        int32_t twips;
    } cases[] = {{"0.05", 1}, {"0.04", 0}, {"0.049999", 0}, {"13.5", 270}, {"2", 40}, {"1.25.7", 25},
        {"0.0599999999", 1}, {"100000000", 2000000000}};
    for (const auto& example : cases) {
        VMailingLabelList labels;
        // The tested number comes first in the record, which is the top margin read back below.
        const std::string line = std::string("\"S\" \"\" ") + example.points + " 0 0 0 0 0 0 0\n";
        ASSERT_EQ(readLabelText(labels, line), 0u) << example.points;
        ASSERT_EQ(labels.getSize(), 1) << example.points;
        EXPECT_EQ(labels.getItem(0)->getMargin(VMailingLabelListItem::Top), example.twips) << example.points;
    }
}

TEST(VMailingLabelList, ABadNumberEndsTheListAtItsRecord)
{
    // A sign, a missing digit before the point, a letter, and a value one above the largest
    // accepted are each refused.
    for (const char* bad : {"-3", ".5", "+3", "x", "100000001"}) {
        VMailingLabelList labels;
        // The bad number stands in the middle of the record, after two good ones, so the half-read
        // record must be dropped as well. The valid third record shows that reading stops there
        // and does not go on with the next line.
        const std::string text = labelRecord("First") + "\"Bad\" \"\" 1 1 " + bad + " 1 1 1 1 1\r\n"
            + labelRecord("Third");
        EXPECT_EQ(readLabelText(labels, text), LabelEndOfList) << bad;
        ASSERT_EQ(labels.getSize(), 1) << bad;
        EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"First")) << bad;
    }
}

TEST(VMailingLabelList, AQuoteMayNotSpanALineEnd)
{
    VMailingLabelList labels;
    // The first quote is still open at the line end, which ends the list just as a bad number
    // does: the later record is not read either.
    EXPECT_EQ(readLabelText(labels, labelRecord("First") + "\"Broken\r\n\" \"\" 1 1 1 1 1 1 1 1\r\n"
                  + labelRecord("Later")),
        0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"First"));
}

TEST(VMailingLabelList, EveryLineEndAndCommentIsRead)
{
    // The line does not begin with a quote, so the quoted words inside it do not start a record.
    const std::string comment = "A comment line \"with a quote\" inside\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        VMailingLabelList labels;
        // Words after the last number are ignored. The record with blanks before its first quote
        // is passed over like a comment, which is why three names are expected and not four. An
        // empty line is skipped, and the last record has no line end.
        const std::string text = comment + "\"One\" \"\" 1 1 1 1 1 1 1 1 trailing words" + end + "  \"Blank first\" "
            + "\"\" 1 1 1 1 1 1 1 1" + end + "\"Two\" \"\" 2 2 2 2 2 2 2 2" + end + end + "\"Three\" \"\" 3 3 3 3 3 3 3 3";
        ASSERT_EQ(readLabelText(labels, text), 0u);
        ASSERT_EQ(labels.getSize(), 3) << "line end " << (end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR");
        EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"One"));
        EXPECT_EQ(labels.getItem(1)->getDisplayName(), CString(u"Two"));
        EXPECT_EQ(labels.getItem(2)->getDisplayName(), CString(u"Three"));
        // 3 points times 20, read from the last number of the last record, so the whole record was
        // taken in.
        EXPECT_EQ(labels.getItem(2)->getMultiColumnInfo().verticalGap, 60);
    }
}

TEST(VMailingLabelList, ByteOrderMarksOtherThanUtf16LittleEndianAreRefused)
{
    // The UTF-8 mark and the UTF-16 big-endian mark.
    for (const char* mark : {"\xEF\xBB\xBF", "\xFE\xFF"}) {
        VMailingLabelList labels;
        EXPECT_EQ(readLabelText(labels, std::string(mark) + labelRecord("Sheet")), LabelNotImplemented);
        EXPECT_EQ(labels.getSize(), 0);
        // Each refusal may leave an error behind, so it is cleared before the next mark is tried.
        ClearCurrentError();
    }
}

TEST(VMailingLabelList, AnsiTextIsReadInTheAnsiCodePage)
{
    VMailingLabelList labels;
    // The byte E9 becomes U+00E9. Each escape ends where it should because neither t nor a quote
    // is a hexadecimal digit; a letter from a to f there would be drawn into it.
    ASSERT_EQ(readLabelText(labels, "\"Etiquette \xE9t\xE9\" \"\" 1 1 1 1 1 1 1 1\r\n"), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"Etiquette \u00E9t\u00E9"));
}

TEST_F(LabelFolderTest, Utf16LittleEndianDecodesAsIconvDoes)
{
    // A name with a character beyond the basic plane, a Greek and an
    // accented letter.
    const std::string utf8 = "\"Label \xCE\xA9 \xC3\xA9 \xF0\x9F\x93\xA6\" \"\" 1 1 1 1 1 1 1 1\r\n";
    // The little-endian mark, the one the reader accepts.
    std::string utf16 = "\xFF\xFE";
    const std::u16string units = CString::FromUtf8(utf8).GetString();
    // Each unit is written low byte first, so U+03A9 becomes A9 03. The character beyond the basic
    // plane is two units, D83D and DCE6, and both must survive the reading.
    for (const char16_t unit : units) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    write("labels_XX.txt", utf16);
    VMailingLabelList labels;
    ASSERT_EQ(labels.readFile(CString::FromUtf8((m_folder / "labels_XX.txt").string())), 0u);
    ASSERT_EQ(labels.getSize(), 1);

    // iconv reads the same bytes (without their mark) independently.
    write("body.txt", utf16.substr(2));
    // With the byte order named, iconv would keep a mark as a character of the text, hence the
    // body without it. The paths are quoted for the shell.
    const std::string command = "iconv -f UTF-16LE -t UTF-8 '" + (m_folder / "body.txt").string() + "' > '"
        + (m_folder / "decoded.txt").string() + "'";
    // The reading itself has been checked by now; without iconv just the comparison is skipped.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "iconv is not available";
    std::ifstream decoded(m_folder / "decoded.txt", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(decoded)), std::istreambuf_iterator<char>());
    ASSERT_EQ(expected, utf8);
    // Cuts the first name out of the record: from after the opening quote up to the quote, blank,
    // quote that separates the two names.
    EXPECT_EQ(labels.getItem(0)->getDisplayName().ToUtf8(), expected.substr(1, expected.find("\" \"") - 1));
}

TEST_F(LabelFolderTest, CandidatesAreTriedInTheirOrder)
{
    // For ENU the last two candidates are the same name, so the list may hold a file twice.
    EXPECT_EQ(VMailingLabelList::candidateFileNames(CString(u"ENU")),
        (std::vector<CString>{CString(u"labels_XX.txt"), CString(u"labels_ENU.txt"), CString(u"labels_EN.txt"),
            CString(u"labels_EN.txt")}));
    // The files are added from the least to the most preferred, and each load must switch to the
    // new one. A size of 1 every time shows that a load replaces the earlier items and does not
    // add to them.
    write("labels_EN.txt", labelRecord("From EN"));
    VMailingLabelList labels;
    ASSERT_EQ(labels.loadFromFolder(folderText(), CString(u"ENU")), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"From EN"));

    write("labels_ENU.txt", labelRecord("From ENU"));
    ASSERT_EQ(labels.loadFromFolder(folderText(), CString(u"ENU")), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"From ENU"));

    write("labels_XX.txt", labelRecord("From XX"));
    ASSERT_EQ(labels.loadFromFolder(folderText(), CString(u"ENU")), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"From XX"));
}

TEST_F(LabelFolderTest, AUtf8FileWithAMarkFallsBackToTheNextCandidate)
{
    write("labels_XX.txt", "\xEF\xBB\xBF" + labelRecord("Refused"));
    // An empty file counts as unusable as well, so two candidates are passed over before the third
    // is read.
    write("labels_DEU.txt", "");
    write("labels_DE.txt", labelRecord("German"));
    VMailingLabelList labels;
    ASSERT_EQ(labels.loadFromFolder(folderText(), CString(u"DEU")), 0u);
    ASSERT_EQ(labels.getSize(), 1);
    EXPECT_EQ(labels.getItem(0)->getDisplayName(), CString(u"German"));
}

TEST_F(LabelFolderTest, NoReadableFileLeavesTheListEmpty)
{
    write("labels_XX.txt", "");
    VMailingLabelList labels;
    // The one file present is empty and none exists for FRA, so after the last candidate the load
    // reports an invalid file.
    EXPECT_EQ(labels.loadFromFolder(folderText(), CString(u"FRA")), LabelInvalidFile);
    EXPECT_EQ(labels.getSize(), 0);
}

TEST(VMailingLabelList, TheInstalledSheetsAreFoundBesideTheModule)
{
    VMailingLabelList labels;
    // Takes no folder and relies on the label files installed with the module, so this test fails
    // where they have not been put in place.
    ASSERT_EQ(labels.loadLabels(), 0u);
    ASSERT_GE(labels.getSize(), 5);
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const RDMultiColumnInfo& columns = labels.getItem(i)->getMultiColumnInfo();
        EXPECT_GT(columns.detailWidth, 0) << i;
        EXPECT_GT(columns.detailHeight, 0) << i;
    }
}

} // namespace
