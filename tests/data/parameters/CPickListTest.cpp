// Pick lists: the seven sort methods, one entry per value text, and the
// pick-list file read and written in each encoding, checked against files
// that other tools read and write.
#include "data/parameters/CPickList.h"

#include "database/queryfiles/QueryFileLocations.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/data/parameters/PlainValueTexts.h"
#include "tests/foundation/module/TestModule.h"
#include "platform/registry/Registry.h"
#include "foundation/utilities/ProductSettings.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using paramtest::PlainValueTexts;

namespace {

// Fills pick lists by adding typed values or by loading file bytes, then checks the order, the
// descriptions and the exact bytes written. Type and sort method are set before the values,
// because each value finds its place when it is added. A file carries the sort method in an option
// line but not the value type, so the type must be set before loading. The line limit is shared by
// all lists, so the fixture resets it around each test. The iconv tool and a Python script check
// the encodings independently of the class.
constexpr uint32_t NumberType = 6;
constexpr uint32_t DateType = 9;
constexpr uint32_t StringType = 11;
constexpr uint32_t DateTimeType = 15;

std::vector<std::u16string> valueTexts(const CPickList& list)
{
    std::vector<std::u16string> texts;
    for (int32_t index = 0; index < list.getCount(); ++index)
        texts.emplace_back(list.getAt(index)->getValueText().GetString());
    return texts;
}

std::string fileBytesOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a command printed on its standard output.
std::string outputOf(const std::string& command)
{
    std::string output;
    // The result is empty when the command cannot be started; its exit status is not looked at, so
    // callers judge by what was printed or written.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        // The bytes are appended by count, so a zero byte in the output does not cut it short.
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

// No byte order mark is added; tests that expect a whole file put FF FE in front themselves.
std::string utf16le(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class PickLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        // A limit of 0 takes back what a program has set, so the product setting or the default
        // applies again.
        CPickList::setLineLimit(0);
    }
    void TearDown() override { CPickList::setLineLimit(0); }

    static void addNumber(CPickList& list, double amount, const CString& description = CString())
    {
        // Numbers are handed over as hundredths: 2.5 goes in as 250.0 and is shown as 2.5.
        const double hundredths = amount * 100.0;
        ASSERT_TRUE(list.addValue(&hundredths, description));
    }
    static void addDate(CPickList& list, int16_t year, uint16_t month, uint16_t day, int32_t seconds = -1)
    {
        // The value is a day number followed by the seconds of the day. Leaving out the seconds
        // gives 0, so one helper serves dates and date-times.
        const int32_t parts[2] = {DateToDayNumber(year, month, day), seconds < 0 ? 0 : seconds};
        ASSERT_TRUE(list.addValue(parts, CString()));
    }
    static void addText(CPickList& list, const char16_t* text, const CString& description = CString())
    {
        ASSERT_TRUE(list.addValue(text, description));
    }
    // Type and method are set while the list is empty; values added later are ordered by them.
    static CPickList listOf(uint32_t type, uint32_t method)
    {
        CPickList list;
        list.setValueType(type);
        list.setSortMethod(method);
        return list;
    }

    TestModule m_module;
    // No test passes this object to a list. It provides the value texts simply by existing, and as
    // a later member it is made after m_module and destroyed before it.
    PlainValueTexts m_texts;
};

TEST_F(PickLists, NumbersAndDatesAreOrderedByTheirMethods)
{
    // Two cases pair a type with a method meant for another type; the values then stay as they
    // were added. The other cases show the method applied.
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t method;
        std::vector<int> values; // numbers, or days of January 2024
        std::vector<std::u16string> expected;
    } cases[] = {
        {"numbers ascending", NumberType, CPickList::NumericAscending, {5, 1, 3}, {u"1", u"3", u"5"}},
        {"numbers descending", NumberType, CPickList::NumericDescending, {5, 1, 3}, {u"5", u"3", u"1"}},
        {"numbers unsorted", NumberType, CPickList::NoSort, {5, 1, 3}, {u"5", u"1", u"3"}},
        {"numbers under method 7", NumberType, CPickList::Unsorted, {5, 1, 3}, {u"5", u"1", u"3"}},
        {"numbers by a date method keep their order", NumberType, CPickList::DateAscending, {5, 1, 3},
            {u"5", u"1", u"3"}},
        {"dates ascending", DateType, CPickList::DateAscending, {3, 1, 2},
            {u"2024/01/01", u"2024/01/02", u"2024/01/03"}},
        {"dates descending", DateType, CPickList::DateDescending, {3, 1, 2},
            {u"2024/01/03", u"2024/01/02", u"2024/01/01"}},
        {"dates by a number method keep their order", DateType, CPickList::NumericAscending, {3, 1, 2},
            {u"2024/01/03", u"2024/01/01", u"2024/01/02"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CPickList list = listOf(test.type, test.method);
        for (const int value : test.values) {
            if (test.type == NumberType)
                addNumber(list, value);
            else
                addDate(list, 2024, 1, static_cast<uint16_t>(value));
        }
        EXPECT_EQ(valueTexts(list), test.expected);
    }
}

TEST_F(PickLists, DateTimesOnOneDayAreOrderedByTime)
{
    CPickList list = listOf(DateTimeType, CPickList::DateAscending);
    addDate(list, 2024, 5, 2, 3600);
    addDate(list, 2024, 5, 2, 60);
    // The earlier day comes first although its time, 7200 seconds or 02:00:00, is the latest of
    // the three; the time decides only within one day.
    addDate(list, 2024, 5, 1, 7200);
    EXPECT_EQ(valueTexts(list),
        (std::vector<std::u16string>{u"2024/05/01 02:00:00", u"2024/05/02 00:01:00", u"2024/05/02 01:00:00"}));
}

TEST_F(PickLists, EqualKeysGoAfterForNumbersAndBeforeForDescendingDates)
{
    // Sorted on descriptions, 10 and 30 share the key 2.
    CPickList numbers = listOf(NumberType, CPickList::NumericAscending);
    // From here the description is the sort key, and it is compared as a number because the method
    // is numeric.
    numbers.setSortBasedOnDescription(1);
    addNumber(numbers, 10, u"2");
    addNumber(numbers, 20, u"1");
    addNumber(numbers, 30, u"2");
    // 30 was added after 10 with the same key and stays behind it.
    EXPECT_EQ(valueTexts(numbers), (std::vector<std::u16string>{u"20", u"10", u"30"}));

    // The values are plain texts; the dates to sort by are read from the descriptions.
    CPickList dates = listOf(StringType, CPickList::DateDescending);
    dates.setSortBasedOnDescription(1);
    addText(dates, u"a", u"Date (2024, 1, 2)");
    addText(dates, u"b", u"Date (2024, 1, 1)");
    addText(dates, u"c", u"Date (2024, 1, 2)");
    // c has the same date as a and was added later, yet it goes in front of a. Both come before b,
    // whose date is earlier.
    EXPECT_EQ(valueTexts(dates), (std::vector<std::u16string>{u"c", u"a", u"b"}));
}

TEST_F(PickLists, TextsHaveNoDateOrderAndNumericTextsOrderByTheirNumber)
{
    CPickList ascending = listOf(StringType, CPickList::DateAscending);
    CPickList descending = listOf(StringType, CPickList::DateDescending);
    CPickList numeric = listOf(StringType, CPickList::NumericAscending);
    for (const char16_t* text : {u"10", u"9", u"x"}) {
        addText(ascending, text);
        addText(descending, text);
        addText(numeric, text);
    }
    // No text here has a date, so all three rank equal: ascending places each after the earlier
    // ones and keeps the order.
    EXPECT_EQ(valueTexts(ascending), (std::vector<std::u16string>{u"10", u"9", u"x"}));
    // Descending places each equal entry before the earlier ones, so the same input comes out
    // reversed.
    EXPECT_EQ(valueTexts(descending), (std::vector<std::u16string>{u"x", u"9", u"10"}));
    // By number 9 comes before 10, where a comparison of characters would put 10 first.
    EXPECT_EQ(valueTexts(numeric), (std::vector<std::u16string>{u"9", u"10", u"x"}));
}

TEST_F(PickLists, CaseCountsOnlyInTheFirstCompareMode)
{
    CPickList exact = listOf(StringType, CPickList::AlphanumericAscending);
    addText(exact, u"abc");
    addText(exact, u"ABC");
    EXPECT_EQ(exact.getCount(), 2);

    CPickList folded = listOf(StringType, CPickList::AlphanumericAscending);
    // With this mode set, ABC and abc stand side by side ahead of b, and each stays an entry of
    // its own.
    folded.setCompareCaseMode(1);
    addText(folded, u"abc");
    addText(folded, u"b");
    addText(folded, u"ABC");
    EXPECT_EQ(valueTexts(folded), (std::vector<std::u16string>{u"ABC", u"abc", u"b"}));
}

TEST_F(PickLists, OneEntryPerValueTextWithTheLaterDescription)
{
    CPickList list = listOf(NumberType, CPickList::NumericAscending);
    addNumber(list, 2, u"two");
    addNumber(list, 1, u"one");
    // The value text "2" is already there, so the number of entries stays at 2 and the description
    // "two" gives way to "deux".
    addNumber(list, 2, u"deux");
    ASSERT_EQ(list.getCount(), 2);
    ASSERT_NE(list.find(u"2"), nullptr);
    EXPECT_EQ(list.find(u"2")->getDescription(), CString(u"deux"));
    EXPECT_EQ(list.find(u"2")->getDisplayText(), CString(u"2 - deux"));
    EXPECT_EQ(list.find(u"1")->getValueType(), NumberType);
    CPickList copy(list);
    EXPECT_EQ(valueTexts(copy), valueTexts(list));
    EXPECT_EQ(copy.getSortMethod(), CPickList::NumericAscending);
    list.removeAll();
    EXPECT_EQ(list.getCount(), 0);
    // Emptying the list also clears its value type, so a list that is filled again needs the type
    // set anew.
    EXPECT_EQ(list.getValueType(), CPickList::NoValueType);
}

TEST_F(PickLists, SortMethodsOutsideTheSevenAreNone)
{
    CPickList list;
    list.setSortMethod(7);
    EXPECT_EQ(list.getSortMethod(), 7u);
    list.setSortMethod(8);
    // A method above 7 is not refused with an error but stored as 0, no sorting.
    EXPECT_EQ(list.getSortMethod(), 0u);
}

TEST_F(PickLists, AFileRoundTripsWithItsOptions)
{
    CPickList list = listOf(NumberType, CPickList::NumericDescending);
    list.setDescriptionOnly(1);
    addNumber(list, 1, u"one");
    addNumber(list, 3);
    // The comma checks that only the tab separates a value from its description.
    addNumber(list, 2, u"two, or deux");
    const std::string bytes = list.toFileBytes();
    // The file starts with the UTF-16 byte order mark. An entry without a description, such as 3,
    // is written without a tab, and the entries follow in list order 3, 2, 1.
    const std::string expected = std::string("\xFF\xFE", 2)
        + utf16le(u"%%%%Sort\tnd\r\n%%%%ShowDescOnly\t1\r\n3\r\n2\ttwo, or deux\r\n1\tone\r\n");
    EXPECT_EQ(bytes, expected);

    CPickList read;
    // Without this the loaded list would not know that its lines are numbers. The sort method
    // needs no setting, as the "nd" line brings it.
    read.setValueType(NumberType);
    ASSERT_TRUE(read.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(valueTexts(read), valueTexts(list));
    EXPECT_EQ(read.getSortMethod(), CPickList::NumericDescending);
    EXPECT_EQ(read.getDescriptionOnly(), 1);
    EXPECT_EQ(read.find(u"2")->getDescription(), CString(u"two, or deux"));
    // The option belongs to the list in the file, but the entries loaded from it carry it as well.
    EXPECT_EQ(read.find(u"2")->getDescriptionOnly(), 1);
    // Writing the loaded list again gives the same bytes, so nothing is lost or added on the way.
    EXPECT_EQ(read.toFileBytes(), bytes);
}

TEST_F(PickLists, TheHeaderFollowsTheSortMethod)
{
    struct Case {
        uint32_t method;
        std::u16string header;
    } cases[] = {
        {0, u"%%%%ShowDescOnly\t0\r\n"},
        {1, u"%%%%Sort\taa\r\n%%%%ShowDescOnly\t0\r\n"},
        {6, u"%%%%Sort\tdd\r\n%%%%ShowDescOnly\t0\r\n"},
        {7, u"%%%%Sort\t\r\n%%%%ShowDescOnly\t0\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.method);
        CPickList list = listOf(StringType, test.method);
        EXPECT_EQ(list.toFileBytes(), std::string("\xFF\xFE", 2) + utf16le(test.header));
    }
}

TEST_F(PickLists, FilesWeWriteDecodeWithIconv)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "regions.txt";
    CPickList list = listOf(StringType, CPickList::AlphanumericAscending);
    addText(list, u"Zürich", u"Suisse");
    addText(list, u"Ålesund");
    const CString name = CString::FromUtf8(path.string());
    ASSERT_TRUE(list.saveToFile(&name));
    EXPECT_EQ(list.getFilePath(), name);
    // With "UTF-16" as the source, iconv takes the byte order from the mark and leaves the mark
    // out of its output, so the expected text has none.
    const std::string decoded = outputOf("iconv -f UTF-16 -t UTF-8 '" + path.string() + "'");
    std::string expected = "%%%%Sort\taa\r\n%%%%ShowDescOnly\t0\r\n";
    // The expected lines follow the list's own order, so the test does not depend on whether Å
    // sorts before or after Z.
    for (int32_t index = 0; index < list.getCount(); ++index) {
        const CPromptValueData* entry = list.getAt(index);
        expected += entry->getValueText().ToUtf8();
        if (!entry->getDescription().IsEmpty())
            expected += "\t" + entry->getDescription().ToUtf8();
        expected += "\r\n";
    }
    EXPECT_EQ(decoded, expected);
    // As the expected text is built from the list itself, this fixed line makes sure that the
    // names really went through unharmed.
    EXPECT_NE(decoded.find("Zürich\tSuisse\r\n"), std::string::npos);
}

TEST_F(PickLists, FilesWrittenByAPythonScriptReadBack)
{
    TemporaryFolder folder;
    // Python's "utf-16" writes a byte order mark of its own, but "utf-16-be" does not, so that one
    // is put in front by hand. The code page 1252 file also has plain line feeds, and neither it
    // nor the UTF-8 file has a mark, so the reader must tell them apart by content.
    const std::string script = "import sys\n"
                               "lines = '%%%%Sort\\tad\\r\\nCafé\\tcoffee\\r\\nBrot\\r\\n\\r\\nÄpfel\\tapples\\r\\n'\n"
                               "d = sys.argv[1]\n"
                               "open(d + '/le.txt', 'wb').write(lines.encode('utf-16'))\n"
                               "open(d + '/be.txt', 'wb').write(b'\\xfe\\xff' + lines.encode('utf-16-be'))\n"
                               "open(d + '/ansi.txt', 'wb').write(lines.replace('\\r\\n', '\\n').encode('cp1252'))\n"
                               "open(d + '/utf8.txt', 'wb').write(lines.encode('utf-8'))\n";
    writeFileBytes(folder.path() / "write.py", script);
    outputOf("python3 '" + (folder.path() / "write.py").string() + "' '" + folder.path().string() + "'");
    for (const char* file : {"le.txt", "be.txt", "ansi.txt", "utf8.txt"}) {
        SCOPED_TRACE(file);
        CPickList list;
        list.setValueType(StringType);
        const CString path = CString::FromUtf8((folder.path() / file).string());
        ASSERT_TRUE(list.loadFromFile(&path));
        EXPECT_EQ(list.getSortMethod(), CPickList::AlphanumericDescending);
        // The script's text has an empty line between Brot and Äpfel, which must not count as an
        // entry.
        ASSERT_EQ(list.getCount(), 3);
        ASSERT_NE(list.find(u"Café"), nullptr);
        EXPECT_EQ(list.find(u"Café")->getDescription(), CString(u"coffee"));
        ASSERT_NE(list.find(u"Äpfel"), nullptr);
        EXPECT_EQ(list.find(u"Äpfel")->getDescription(), CString(u"apples"));
        EXPECT_NE(list.find(u"Brot"), nullptr);
    }
}

TEST_F(PickLists, LinesAreReadWholeUpToTheLimitAndTheMarkerIsLiteral)
{
    const std::u16string longValue(3000, u'x');
    // The option line is accepted with a small "sort", a colon after the name and capital letters
    // in the code. The line with only two percent signs becomes the value "%%Sort" with the
    // description "na".
    const std::string bytes = "%%Sort\tna\n%%%%sort:\tNA\n" + std::string(longValue.begin(), longValue.end()) + "\n12\n";
    CPickList list;
    list.setValueType(StringType);
    ASSERT_TRUE(list.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // "%%Sort" is no option line but a value.
    EXPECT_EQ(list.getSortMethod(), CPickList::NumericAscending);
    ASSERT_EQ(list.getCount(), 3);
    EXPECT_NE(list.find(u"%%Sort"), nullptr);
    EXPECT_NE(list.find(CString(longValue.c_str())), nullptr);

    // The limit holds for every list from now on; TearDown takes it back.
    CPickList::setLineLimit(100);
    CPickList cut;
    cut.setValueType(StringType);
    ASSERT_TRUE(cut.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(cut.getCount(), 3) << "the rest of a cut line is no value of its own";
    // Of the 3000 characters the first 100 remain as the value, and reading goes on with the next
    // line, so "12" is still found.
    EXPECT_NE(cut.find(CString(std::u16string(100, u'x').c_str())), nullptr);
}

TEST_F(PickLists, TheLineLimitIsAProductSetting)
{
    ScratchRegistry registry;
    const std::string line(3000, 'y');
    const std::string bytes = line + "\n";
    // Gives the length of the single value read, or -1 when there is not exactly one. If the
    // cut-off rest of the line became a second value, that would show as -1.
    const auto longestRead = [&] {
        CPickList list;
        list.setValueType(StringType);
        EXPECT_TRUE(list.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        return list.getCount() == 1 ? list.getAt(0)->getValueText().GetLength() : -1;
    };
    EXPECT_EQ(longestRead(), 3000) << "65536 without the setting";
    struct Case {
        DWORD stored;
        // A stored 2000 is used as it is and 10 is raised to 1024. With 5000 the line of 3000
        // characters is simply shorter than the limit.
        int expected;
    } cases[] = {{2000, 2000}, {10, 1024}, {5000, 3000}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
            ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, u"PickListLineLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&test.stored),
                      sizeof test.stored),
            ERROR_SUCCESS);
        RegCloseKey(key);
        // The setting is looked up again for each load, so a new value takes effect without a
        // restart.
        EXPECT_EQ(longestRead(), test.expected);
    }
    // 100 is kept although it is below 1024; the lower bound applies to the stored setting only.
    CPickList::setLineLimit(100);
    EXPECT_EQ(longestRead(), 100) << "set by the program over the setting";
}

TEST_F(PickLists, EntriesThatAreNoValueOfTheTypeAreDropped)
{
    // "abc" is no number, and the last two lines have no value in front of the tab. They are left
    // out one by one, and the load still succeeds with the remaining line.
    const std::string bytes = "abc\tnot a number\n2.50\ttwo and a half\n\t\n\tonly a description\n";
    CPickList list;
    list.setValueType(NumberType);
    ASSERT_TRUE(list.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_EQ(list.getCount(), 1);
    EXPECT_EQ(list.getAt(0)->getValueText(), CString(u"2.5")) << "kept in its default text";
    EXPECT_EQ(list.getSortMethod(), CPickList::NoSort) << "no option lines, no change";
}

TEST_F(PickLists, AReportsFileIsResolvedAndWrittenOnlyWithConsent)
{
    TemporaryFolder folder;
    const CString reportFolder = CString::FromUtf8(folder.path().string());
    std::filesystem::create_directories(folder.path() / "lists" / "sub");
    writeFileBytes(folder.path() / "lists" / "cities.txt", "Oslo\nBergen\n");
    CPickList list;
    list.setValueType(StringType);
    ASSERT_TRUE(list.loadReportFile(u"lists/cities.txt", reportFolder));
    EXPECT_EQ(list.getCount(), 2);
    // The list keeps the path as the report names it, not the full path it was found under.
    EXPECT_EQ(list.getFilePath(), CString(u"lists/cities.txt"));
    EXPECT_FALSE(list.loadReportFile(u"lists/sub", reportFolder)) << "a folder is no pick-list file";
    // The refused loads leave the two cities in place; they are still there when the list is saved
    // below.
    EXPECT_FALSE(list.loadReportFile(u"lists/missing.txt", reportFolder));
    EXPECT_FALSE(list.loadReportFile(u"../../../etc/hostname", reportFolder)) << "outside the data folders";
    ClearCurrentError();

    const std::string before = fileBytesOf(folder.path() / "lists" / "cities.txt");
    addText(list, u"Tromsø");
    // The consent function is shared by the whole process, so the one in place before is kept and
    // put back after the saves. With none set, writing counts as refused.
    const PickListWriteConsent previous = SetPickListWriteConsent(nullptr);
    EXPECT_FALSE(list.saveReportFile(u"lists/cities.txt", reportFolder));
    // A refused save must not touch the file, so its bytes are compared and not only the return
    // value.
    EXPECT_EQ(fileBytesOf(folder.path() / "lists" / "cities.txt"), before);
    SetPickListWriteConsent([](const CString&) { return false; });
    EXPECT_FALSE(list.saveReportFile(u"lists/cities.txt", reportFolder));
    SetPickListWriteConsent([](const CString&) { return true; });
    EXPECT_TRUE(list.saveReportFile(u"lists/cities.txt", reportFolder));
    SetPickListWriteConsent(previous);
    CPickList read;
    read.setValueType(StringType);
    ASSERT_TRUE(read.loadReportFile(u"lists/cities.txt", reportFolder));
    EXPECT_EQ(valueTexts(read), valueTexts(list));
    EXPECT_EQ(list.getFilePath(), CString(u"lists/cities.txt"));

    // A path given in this run is used as given.
    const CString given = CString::FromUtf8((folder.path() / "lists" / "cities.txt").string());
    CPickList direct;
    direct.setValueType(StringType);
    EXPECT_TRUE(direct.loadFromFile(&given));
    // Oslo and Bergen from the first load and the added Tromsø make 3.
    EXPECT_EQ(direct.getCount(), 3);
    EXPECT_FALSE(direct.loadFromFile(nullptr));
    const CString empty;
    // An empty path means there is nothing to load and counts as success, while a null path fails.
    EXPECT_TRUE(direct.loadFromFile(&empty));
}

// Dates shown as day.month.year, a form the value reader does not take.
class DisplayDateTexts : public PlainValueTexts {
public:
    uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) override
    {
        // Other types and null values keep the plain texts; only dates are shown differently.
        if (type != DSValueType::Date || !value)
            return PlainValueTexts::formatValueText(type, value, text, made);
        int32_t day = 0;
        // A date's value is its day number in 4 bytes. March 9, 2024 becomes "9.3.2024", without
        // leading zeros.
        std::memcpy(&day, value, 4);
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t dayOfMonth = 0;
        DayNumberToDate(day, year, month, dayOfMonth);
        text = CString::FromUtf8(std::to_string(dayOfMonth) + "." + std::to_string(month) + "." + std::to_string(year));
        made = true;
        return 0;
    }
};

TEST_F(PickLists, ValuesWhoseDisplayTextDoesNotReadBackKeepTheirValueAndFile)
{
    // Making the object is enough to replace the texts of m_texts for this test; it is not passed
    // to any list.
    DisplayDateTexts display;
    CPickList list = listOf(DateType, CPickList::DateDescending);
    addDate(list, 2024, 3, 9);
    addDate(list, 2024, 12, 1);
    addDate(list, 2023, 7, 4);
    // The order follows the dates, not the shown texts: as text, "9.3.2024" would come before
    // "1.12.2024" in a descending list.
    EXPECT_EQ(valueTexts(list), (std::vector<std::u16string>{u"1.12.2024", u"9.3.2024", u"4.7.2023"}));
    ASSERT_NE(list.getAt(0)->getValue(), nullptr) << "the value is kept though its text does not read";
    const std::string bytes = list.toFileBytes();
    EXPECT_NE(bytes.find(utf16le(u"Date (2024, 12, 01)\r\n")), std::string::npos)
        << "written in the form that reads back whatever the date order";
    // The method set here is overruled by the sort line in the file, which makes the list
    // descending again.
    CPickList read = listOf(DateType, CPickList::NoSort);
    ASSERT_TRUE(read.loadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(valueTexts(read), valueTexts(list));
    // Entries read from the file keep their values, so the order holds for
    // values added later.
    addDate(read, 2024, 6, 1);
    // The new date finds its place between December and March, which works only if the loaded
    // entries hold real dates and not just their texts.
    EXPECT_EQ(valueTexts(read),
        (std::vector<std::u16string>{u"1.12.2024", u"1.6.2024", u"9.3.2024", u"4.7.2023"}));
}

} // namespace
