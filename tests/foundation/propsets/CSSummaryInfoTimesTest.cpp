/*
 * Checks the time and thumbnail side of CSSummaryInfo: recorded dates, editing periods, their
 * local texts, and what survives a reset or a storage. Clock readings are local times in a chosen
 * zone, stored properties are UTC file times, and day numbers and texts turn them back into local
 * ones. Both the engine clock and the TZ variable belong to the whole process, so one guard object
 * sets them and puts them back. Editing time needs startEditTime before addEditTime. Python and
 * gsf serve as independent readers for the time count and the written file.
 */
#include "foundation/propsets/CSSummaryInfo.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/propsets/CSProperty.h"
#include "platform/storage/StorageApi.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Fixes the engine clock and the time zone (the summary's times are UTC,
// its texts local) for one test.
class SummaryTimesClock {
public:
    explicit SummaryTimesClock(const EngineClockReading& moment, const char* zone = "UTC")
    {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once setenv changes the variable.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        // Kept apart from the text so that a TZ that was set but empty is restored as empty, while
        // one that was absent is removed again.
        m_hadZone = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        // Makes the C library take up the changed variable; the destructor needs the same call
        // after restoring it.
        tzset();
        EngineClock::setFixedTime(moment);
    }
    ~SummaryTimesClock()
    {
        EngineClock::useSystemTime();
        if (m_hadZone)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void set(const EngineClockReading& moment) { EngineClock::setFixedTime(moment); }

private:
    std::string m_previous;
    bool m_hadZone = false;
};

constexpr EngineClockReading SummaryTimesMoment{2024, 3, 5, 10, 20, 30};

// Runs a shell command and returns its standard output without the line breaks at the end, so one
// printed number compares directly with a string. If the command can't be started, the result is
// empty.
std::string summaryTimesRun(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), got);
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

uint64_t summaryTimesEditTime(const CSSummaryInfo& info)
{
    // Starts at 1 so that a total of zero can come only from the getter.
    uint64_t total = 1;
    EXPECT_TRUE(info.getFileTime(SummaryProperty::EditTime, total));
    return total;
}

} // namespace

TEST(SummaryInfoTimesTest, ANewSummaryHoldsExactlyTheStandardPropertiesAsWideTexts)
{
    CSSummaryInfo info;
    const CSPropertySection* section = info.getSection(CSSummaryInfo::FormatId);
    ASSERT_NE(section, nullptr);
    // Identifiers 1 to 18 must exist from the start, except the thumbnail, which is absent until
    // one is set. The second loop tries identifiers outside this range to show that nothing extra
    // is created.
    for (uint32_t id = 1; id <= 18; ++id) {
        const CSProperty* property = section->findProperty(id);
        if (id == SummaryProperty::Thumbnail) {
            EXPECT_EQ(property, nullptr);
            continue;
        }
        ASSERT_NE(property, nullptr) << id;
        const bool text = (id >= SummaryProperty::Title && id <= SummaryProperty::RevisionNumber)
                          || id == SummaryProperty::AppName;
        if (text) {
            EXPECT_EQ(property->getType(), PropertyType::Text16) << id;
        }
    }
    for (uint32_t id : {0u, 19u, 20u, 0x80000000u})
        EXPECT_EQ(section->findProperty(id), nullptr) << id;
    EXPECT_EQ(info.getClassId(), CSSummaryInfo::FormatId);
    SummaryThumbnail none;
    EXPECT_FALSE(info.getThumbnail(none));
}

// reset returns texts and counts to their defaults but carries the thumbnail over with its format
// and bytes unchanged. Removing it takes an explicit null.
TEST(SummaryInfoTimesTest, ResetKeepsTheThumbnailAndANullThumbnailRemovesIt)
{
    CSSummaryInfo info;
    SummaryThumbnail picture{-1, {3, 0, 0, 0, 0xAA, 0xBB, 0xCC}};
    ASSERT_TRUE(info.setThumbnail(&picture));
    ASSERT_TRUE(info.setTitle(u"Quarterly"));
    ASSERT_TRUE(info.setPageCount(9));
    ASSERT_TRUE(info.reset());

    CString title;
    EXPECT_TRUE(info.getTitle(title));
    EXPECT_EQ(title, CString());
    int32_t pages = -1;
    EXPECT_TRUE(info.getCount(SummaryProperty::PageCount, pages));
    EXPECT_EQ(pages, 0);
    SummaryThumbnail kept;
    ASSERT_TRUE(info.getThumbnail(kept));
    EXPECT_EQ(kept.clipFormat, -1);
    EXPECT_EQ(kept.data, picture.data);

    // The second round removes a thumbnail that is already gone, which must succeed as well.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(info.setThumbnail(nullptr));
        EXPECT_EQ(info.getSection(CSSummaryInfo::FormatId)->findProperty(SummaryProperty::Thumbnail), nullptr);
    }
}

TEST(SummaryInfoTimesTest, TheThumbnailSurvivesTheStorage)
{
    CSSummaryInfo info;
    SummaryThumbnail picture{-1, {8, 0, 0, 0, 1, 2, 3, 4, 5}};
    ASSERT_TRUE(info.setThumbnail(&picture));
    IStorage* storage = nullptr;
    ILockBytes* bytes = nullptr;
    ASSERT_TRUE(SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)));
    ASSERT_TRUE(SUCCEEDED(
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)));
    bytes->Release();
    ASSERT_TRUE(info.writeToStorage(storage));
    CSSummaryInfo read;
    ASSERT_TRUE(read.readFromStorage(storage));
    // The storage is released before the thumbnail is fetched, so the summary that was read has to
    // hold the bytes itself and not depend on the open file.
    storage->Release();
    SummaryThumbnail back;
    ASSERT_TRUE(read.getThumbnail(back));
    EXPECT_EQ(back.data, picture.data);
    // A null storage is an ordinary failure for reading and writing: both return false.
    EXPECT_FALSE(read.readFromStorage(nullptr));
    EXPECT_FALSE(read.writeToStorage(nullptr));
}

TEST(SummaryInfoTimesTest, TimesAreUtcFileTimesAsPythonCountsThem)
{
    if (access("/usr/bin/python3", X_OK) != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    // Lisbon is an hour ahead of UTC on 5 July: the stored time is the UTC one.
    SummaryTimesClock clock({2024, 7, 5, 11, 20, 30}, "Europe/Lisbon");
    const std::string expected = summaryTimesRun(
        "/usr/bin/python3 -c \"from datetime import datetime; "
        "print(int((datetime(2024, 7, 5, 10, 20, 30) - datetime(1601, 1, 1)).total_seconds()) * 10**7)\"");
    EXPECT_EQ(std::to_string(CSSummaryInfo::currentFileTime()), expected);

    CSSummaryInfo info;
    ASSERT_TRUE(info.recordCreateDate());
    EXPECT_EQ(info.getCreationDayNumber(), DateToDayNumber(2024, 7, 5));
    // Ten to midnight in UTC is already the next day in Lisbon.
    clock.set({2024, 7, 6, 0, 50, 0});
    ASSERT_TRUE(info.recordCreateDate());
    EXPECT_EQ(info.getCreationDayNumber(), DateToDayNumber(2024, 7, 6));
}

TEST(SummaryInfoTimesTest, EditingTimeAddsEachPeriodOnce)
{
    SummaryTimesClock clock(SummaryTimesMoment);
    CSSummaryInfo info;
    info.startEditTime();
    // From 10:20:30 to 10:22:00 are 90 seconds, or 900000000 units. The repeated call doubles that
    // to 1800000000, and the new period of ten seconds adds 100000000.
    clock.set({2024, 3, 5, 10, 22, 0});
    ASSERT_TRUE(info.addEditTime());
    EXPECT_EQ(summaryTimesEditTime(info), 900000000u);
    // The period's start stays, so adding again counts it twice: the save
    // step starts a new period right after adding.
    ASSERT_TRUE(info.addEditTime());
    EXPECT_EQ(summaryTimesEditTime(info), 1800000000u);
    info.startEditTime();
    clock.set({2024, 3, 5, 10, 22, 10});
    ASSERT_TRUE(info.addEditTime());
    EXPECT_EQ(summaryTimesEditTime(info), 1900000000u);
}

TEST(SummaryInfoTimesTest, TheEditingTimeTextCountsWholeMinutesOfTheRunningPeriod)
{
    TestModule module;
    SummaryTimesClock clock(SummaryTimesMoment);
    CSSummaryInfo info;
    info.startEditTime();
    // Minutes are cut off, not rounded: 59 seconds still show as 0 and 61 seconds as 1. Longer
    // times aren't split into hours, so two hours read "120 min".
    const struct {
        EngineClockReading now;
        const char16_t* text;
    } cases[] = {
        {{2024, 3, 5, 10, 20, 30}, u"0 min"},
        {{2024, 3, 5, 10, 21, 29}, u"0 min"},
        {{2024, 3, 5, 10, 21, 31}, u"1 min"},
        {{2024, 3, 5, 12, 20, 30}, u"120 min"},
    };
    for (const auto& entry : cases) {
        clock.set(entry.now);
        EXPECT_EQ(info.getEditingTimeText(), CString(entry.text)) << entry.now.minutes << ":" << entry.now.seconds;
    }
    // The stored total counts too, and the text stores nothing.
    ASSERT_TRUE(info.setFileTime(SummaryProperty::EditTime, 600000000ULL * 5));
    EXPECT_EQ(info.getEditingTimeText(), CString(u"125 min"));
    EXPECT_EQ(summaryTimesEditTime(info), 600000000ULL * 5);
}

TEST(SummaryInfoTimesTest, DatesAreRecordedNowAndACreatedTimeOfZeroHasNoDay)
{
    SummaryTimesClock clock(SummaryTimesMoment);
    CSSummaryInfo info;
    // A creation time of zero means none was recorded, and -1 stands for that instead of a day in
    // 1601.
    EXPECT_EQ(info.getCreationDayNumber(), -1);
    const uint64_t now = CSSummaryInfo::currentFileTime();
    ASSERT_TRUE(info.recordPrintDate());
    ASSERT_TRUE(info.recordSaveDate());
    for (uint32_t id : {SummaryProperty::LastPrinted, SummaryProperty::LastSaveTime}) {
        uint64_t time = 0;
        EXPECT_TRUE(info.getFileTime(id, time));
        EXPECT_EQ(time, now) << id;
    }
    uint64_t created = 1;
    // Recording a print or save date must leave the creation time alone; initNewDocument is what
    // fills it in here.
    EXPECT_TRUE(info.getFileTime(SummaryProperty::CreateTime, created));
    EXPECT_EQ(created, 0u);
    ASSERT_TRUE(info.initNewDocument());
    EXPECT_EQ(info.getCreationDayNumber(), DateToDayNumber(2024, 3, 5));
}

TEST(SummaryInfoTimesTest, FileTimesReadAsTheLocalDateAndTime)
{
    SummaryTimesClock clock(SummaryTimesMoment, "America/New_York");
    SYSTEMTIME when;
    when.wYear = 2024;
    when.wMonth = 3;
    when.wDay = 5;
    when.wHour = 15;
    when.wMinute = 4;
    when.wSecond = 9;
    const CString date = CSSummaryInfo::formatDate(when);
    const CString time = CSSummaryInfo::formatTime(when);
    // Only the year, minutes and seconds are looked for, because the order of the date's parts and
    // a 12-hour or 24-hour clock may differ between formats.
    EXPECT_FALSE(date.IsEmpty());
    EXPECT_NE(date.Find(u"2024"), -1);
    EXPECT_NE(time.Find(u"04"), -1);
    EXPECT_NE(time.Find(u"09"), -1);
    // 2024-03-05 20:04:09 UTC is 15:04:09 in New York.
    const uint64_t utc = 13354142649ULL * 10000000ULL;
    // A FILETIME holds the 64-bit count in two halves. The first cast keeps the low 32 bits, and
    // the shift brings down the high ones.
    const FILETIME file{static_cast<DWORD>(utc), static_cast<DWORD>(utc >> 32)};
    EXPECT_EQ(CSSummaryInfo::formatFileTime(file).ToUtf8(), (date + u" " + time).ToUtf8());
    // A file time of zero gives an empty text and not a date in 1601.
    EXPECT_EQ(CSSummaryInfo::formatFileTime(FILETIME{}), CString());
}

TEST(SummaryInfoTimesTest, GsfReadsTheSummaryWeWrite)
{
    if (access("/usr/bin/gsf", X_OK) != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("libgsf-bin");
    char folderName[] = "/tmp/summarytimes-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::filesystem::path file = std::filesystem::path(folderName) / "summary.lum";

    TestModule module(u"Lumora Designer");
    SummaryTimesClock clock(SummaryTimesMoment);
    CSSummaryInfo info;
    ASSERT_TRUE(info.initNewDocument());
    ASSERT_TRUE(info.setTitle(u"Caf\u00e9 report"));
    ASSERT_TRUE(info.setSubject(u"Sales"));
    ASSERT_TRUE(info.setAuthor(u"Ann Lee"));
    ASSERT_TRUE(info.setKeywords(u"sales; q1"));
    ASSERT_TRUE(info.setComments(u"Totals \u20ac"));
    ASSERT_TRUE(info.setTemplate(u"Standard"));
    ASSERT_TRUE(info.setWordCount(420));
    ASSERT_TRUE(info.setCharCount(2345));
    IStorage* storage = nullptr;
    ASSERT_TRUE(SUCCEEDED(StgCreateDocfile(CString::FromUtf8(file.string()),
        STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)));
    ASSERT_TRUE(info.writeToStorage(storage));
    // The file must be closed before gsf opens it, as the storage was created for exclusive use.
    storage->Release();

    const struct {
        const char* property;
        const char* value;
    } cases[] = {
        // gsf writes what is not ASCII as octal escapes of its UTF-8.
        {"dc:title", "\"Caf\\303\\251 report\""},
        {"dc:subject", "\"Sales\""},
        {"dc:creator", "\"Ann Lee\""},
        {"dc:keywords", "\"sales; q1\""},
        {"dc:description", "\"Totals \\342\\202\\254\""},
        {"meta:template", "\"Standard\""},
        {"meta:generator", "\"Lumora Designer\""},
        {"gsf:word-count", "420"},
        {"gsf:character-count", "2345"},
        {"gsf:page-count", "1"},
    };
    for (const auto& entry : cases) {
        const std::string shown = summaryTimesRun("/usr/bin/gsf props " + file.string() + " " + entry.property);
        // The value is searched for within the printed text, so whatever else gsf prints around it
        // doesn't matter, and a failure shows the full output.
        EXPECT_NE(shown.find(entry.value), std::string::npos) << entry.property << ": " << shown;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folderName, ignored);
}
