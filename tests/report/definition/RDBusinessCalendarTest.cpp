/*
 * Exercises a business-day calendar that holds a first day and a run of day bits, through window
 * queries, copying, its archive form and the registry, and then the holder that creates such a
 * calendar on demand. Days are written as offsets from one fixed first day, so the expected lists
 * stay small and readable. Calendars built by hand get their window first and their bits second,
 * because setting the window clears the bits. Whole calendars are compared by their archived
 * bytes, which take in the tag, the window and the day bits at once. The default window depends on
 * today's date, so its test pins the engine clock before asking for it.
 */
#include "report/definition/RDBusinessCalendar.h"

#include "foundation/containers/CSDWordArray.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"
#include "platform/registry/Registry.h"
#include "tests/report/ReportTestSupport.h"

#include <initializer_list>
#include <vector>

using namespace reporttest;

namespace {

constexpr int32_t kFirstDay = 2460000;

// A calendar of `bits` days from kFirstDay whose business days are the
// given offsets.
void makeCalendar(RDBusinessCalendar& calendar, int32_t bits, std::initializer_list<uint32_t> businessOffsets)
{
    // A failed ASSERT here leaves only this helper; the calling test runs on with a calendar that
    // was not set up.
    ASSERT_TRUE(calendar.init(kFirstDay, bits));
    // init() leaves the bits clear, so offsets that are not listed remain days off.
    for (uint32_t offset : businessOffsets)
        calendar.getDays().setBit(offset, true);
}

// Turns collected day numbers back into offsets. The cast to signed comes before the subtraction,
// so a day before the window would show up as a negative offset and not as a huge unsigned number.
std::vector<int32_t> dayOffsets(const CSDWordArray& days)
{
    std::vector<int32_t> offsets;
    for (int32_t i = 0; i < days.getSize(); ++i)
        offsets.push_back(static_cast<int32_t>(days.getAt(i)) - kFirstDay);
    return offsets;
}

// Stores the calendar into memory and returns the raw bytes, which the tests also use as an
// equality check between calendars. The parameter is not const because serialize() serves both
// directions.
std::vector<uint8_t> archiveBytes(RDBusinessCalendar& calendar)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        EXPECT_EQ(calendar.serialize(archive), Status::Ok);
        // CArchive buffers its output, so it must be closed before the file's length and data are
        // read below; otherwise the tail could be absent.
        archive.Close();
    }
    return std::vector<uint8_t>(file.data(), file.data() + file.GetLength());
}

// Loads a calendar from raw bytes and hands back the status unchecked, so that callers can expect
// failures too. The bytes are taken by value because CMemFile attaches to a writable buffer, which
// has to outlive both the file and the archive.
uint32_t loadBytes(RDBusinessCalendar& calendar, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    return calendar.serialize(archive);
}

// Pins the engine clock to noon of one date for the life of the object. The destructor restores
// system time even when a failed ASSERT leaves the scope early, so later tests do not inherit the
// date.
class ClockScope {
public:
    explicit ClockScope(int16_t year, uint16_t month, uint16_t day)
    {
        EngineClockReading moment;
        moment.year = year;
        moment.month = month;
        moment.day = day;
        moment.hours = 12;
        EngineClock::setFixedTime(moment);
    }
    ~ClockScope() { EngineClock::useSystemTime(); }
};

TEST_F(ReportTest, ANewCalendarIsEmpty)
{
    RDBusinessCalendar calendar;
    EXPECT_EQ(calendar.getTag(), 0u);
    EXPECT_EQ(calendar.getFirstDay(), -1);
    EXPECT_EQ(calendar.getDayCount(), 0u);
    // Starts as true to show that a refused query leaves the output alone. The day asked for, -1,
    // equals the first day of an empty calendar, yet with zero days it is still outside.
    bool business = true;
    EXPECT_FALSE(calendar.isBusinessDay(-1, business));
    EXPECT_TRUE(business);
}

TEST_F(ReportTest, BusinessDaysAreCollectedForwardAndBackward)
{
    // The sign of count gives the direction: 3 collects up to three days forward, -3 up to three
    // backward. The found offsets are listed in the order of collection, so backward results
    // descend.
    struct Case {
        const char* what;
        int32_t bits;
        std::initializer_list<uint32_t> business;
        int32_t startOffset;
        int32_t count;
        std::vector<int32_t> found;
    };
    // A week from a Monday with Saturday and Sunday (offsets 5, 6, 12, 13)
    // off and a holiday at offset 9.
    const std::initializer_list<uint32_t> weeks = {0, 1, 2, 3, 4, 7, 8, 10, 11};
    // The start day itself counts when its bit is set. From offset 4 with count 4, the walk takes
    // 4, skips the weekend at 5 and 6, takes 7 and 8, skips the holiday at 9 and ends with 10.
    // Running out of window is no error: -20 from offset 9 gives just the seven business days
    // below it.
    const Case cases[] = {
        {"all set, runs out at the end", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 5, {8, 9}},
        {"backward skips a clear bit", 10, {1, 3}, 3, -2, {3, 1}},
        {"forward over a weekend", 14, weeks, 3, 3, {3, 4, 7}},
        {"forward over a weekend and a holiday", 14, weeks, 4, 4, {4, 7, 8, 10}},
        {"starting on a weekend day", 14, weeks, 5, 2, {7, 8}},
        {"backward over a weekend", 14, weeks, 7, -3, {7, 4, 3}},
        {"backward from a holiday stops at the first day", 14, weeks, 9, -20, {8, 7, 4, 3, 2, 1, 0}},
        {"exactly as many as asked", 14, weeks, 0, 9, {0, 1, 2, 3, 4, 7, 8, 10, 11}},
        {"no business day left", 14, weeks, 12, 2, {}},
        {"the last day", 14, weeks, 13, -1, {11}},
        {"one day on a business day", 14, weeks, 10, 1, {10}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDBusinessCalendar calendar;
        makeCalendar(calendar, entry.bits, entry.business);
        CSDWordArray days;
        // A value that no case expects, so a call that forgets to write the count is noticed, also
        // where the right answer is 0.
        uint32_t found = 99;
        ASSERT_TRUE(calendar.getBusinessDays(kFirstDay + entry.startOffset, entry.count, &days, &found));
        EXPECT_EQ(dayOffsets(days), entry.found);
        EXPECT_EQ(found, entry.found.size());
    }
}

TEST_F(ReportTest, DaysOutsideTheWindowFindNothing)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 10, {0, 9});
    // The window covers offsets 0 to 9, so -1 and 10 are its nearest neighbours on either side.
    // The two large offsets lie far out, and -5000000 makes the day number itself negative.
    for (int32_t offset : {-1, 10, -5000000, 7000000}) {
        SCOPED_TRACE(offset);
        bool business = true;
        EXPECT_FALSE(calendar.isBusinessDay(kFirstDay + offset, business));
        EXPECT_TRUE(business);
        CSDWordArray days;
        // One stale entry goes in beforehand: the size of 0 below then proves that the call
        // empties the array even when it finds nothing. The call still returns true, since finding
        // no day is a valid result.
        ASSERT_TRUE(days.add(1));
        uint32_t found = 99;
        ASSERT_TRUE(calendar.getBusinessDays(kFirstDay + offset, 3, &days, &found));
        EXPECT_EQ(found, 0u);
        EXPECT_EQ(days.getSize(), 0);
    }
}

TEST_F(ReportTest, IsBusinessDayReadsTheDaysBit)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 16, {0, 8, 15});
    // The offsets sit around byte borders: 7 and 8 fall in different bytes of the bit array, and
    // 15 is the last bit of the second byte as well as the last day.
    const std::pair<int32_t, bool> cases[] = {{0, true}, {1, false}, {7, false}, {8, true}, {14, false}, {15, true}};
    for (const auto& [offset, expected] : cases) {
        SCOPED_TRACE(offset);
        // Starting from the opposite of the expected answer makes a call that returns true without
        // writing the output fail.
        bool business = !expected;
        EXPECT_TRUE(calendar.isBusinessDay(kFirstDay + offset, business));
        EXPECT_EQ(business, expected);
    }
}

TEST_F(ReportTest, GetBusinessDaysNeedsBothOutputs)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 4, {0});
    CSDWordArray days;
    uint32_t found = 0;
    EXPECT_FALSE(calendar.getBusinessDays(kFirstDay, 1, nullptr, &found));
    EXPECT_FALSE(calendar.getBusinessDays(kFirstDay, 1, &days, nullptr));
}

TEST_F(ReportTest, InitEmptiesTheDaysAndCopyTakesEverything)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 20, {3, 17});
    calendar.setTag(0xA5A5);
    // Second init() on a calendar in use: bits 3 and 17 were set before and would still lie inside
    // the new 30-day window, so the loop below catches bits that survive.
    ASSERT_TRUE(calendar.init(kFirstDay + 100, 30));
    EXPECT_EQ(calendar.getFirstDay(), kFirstDay + 100);
    EXPECT_EQ(calendar.getDayCount(), 30u);
    for (uint32_t bit = 0; bit < 30; ++bit)
        EXPECT_FALSE(calendar.getDays().getBit(bit)) << bit;

    RDBusinessCalendar source;
    makeCalendar(source, 12, {2, 11});
    source.setTag(77);
    std::unique_ptr<RDBusinessCalendar> copy = source.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 77u);
    EXPECT_EQ(copy->getFirstDay(), kFirstDay);
    EXPECT_EQ(copy->getDayCount(), 12u);
    // The getters above do not reach the day bits; comparing the archive forms covers those as
    // well.
    EXPECT_EQ(archiveBytes(*copy), archiveBytes(source));
}

TEST_F(ReportTest, TheDefaultWindowSpansTwentyYearsAroundToday)
{
    // Both ends belong to the window, hence the + 1 in the expected day count further down.
    struct Case {
        int16_t year;
        uint16_t month;
        uint16_t day;
        int32_t firstDay;
        int32_t lastDay;
    };
    // The window opens on the day after the same date ten years back and closes on the same date
    // ten years ahead. For 17 May 2024 that is 18 May 2014 to 17 May 2034. For 29 February 2024
    // the start is 28 February 2014 plus one day, which is 1 March.
    const Case cases[] = {
        {2024, 5, 17, DateToDayNumber(2014, 5, 17) + 1, DateToDayNumber(2034, 5, 17)},
        {2020, 1, 1, DateToDayNumber(2010, 1, 1) + 1, DateToDayNumber(2030, 1, 1)},
        // Neither 2014 nor 2034 has a 29 February: the 28th stands for it.
        {2024, 2, 29, DateToDayNumber(2014, 3, 1), DateToDayNumber(2034, 2, 28)},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.year * 10000 + entry.month * 100 + entry.day);
        // Has to stand before initDefault(), which takes today's date from the engine clock.
        ClockScope clock(entry.year, entry.month, entry.day);
        RDBusinessCalendar calendar;
        ASSERT_TRUE(calendar.initDefault());
        EXPECT_EQ(calendar.getFirstDay(), entry.firstDay);
        EXPECT_EQ(static_cast<int32_t>(calendar.getDayCount()), entry.lastDay - entry.firstDay + 1);
        bool business = false;
        // Unlike init(), initDefault() yields business days: both ends and the middle of the
        // window are sampled.
        for (int32_t day : {entry.firstDay, entry.lastDay, (entry.firstDay + entry.lastDay) / 2}) {
            EXPECT_TRUE(calendar.isBusinessDay(day, business));
            EXPECT_TRUE(business);
        }
        EXPECT_FALSE(calendar.isBusinessDay(entry.lastDay + 1, business));
    }
}

TEST_F(ReportTest, TheArchiveFormIsLittleEndianWithItsVersionFirst)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 10, {0, 9});
    calendar.setTag(0x01020304);
    const std::vector<uint8_t> bytes = archiveBytes(calendar);
    const uint32_t first = static_cast<uint32_t>(kFirstDay);
    // Five 32-bit fields, low byte first: version 0x600, tag, first day, number of days and number
    // of bytes, followed by the day bits. Ten days need two bytes; offset 0 is bit 0 of the first
    // byte (0x01) and offset 9 is bit 1 of the second (0x02), which makes 22 bytes in all.
    const std::vector<uint8_t> expected = {0x00, 0x06, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
        static_cast<uint8_t>(first), static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first >> 16),
        static_cast<uint8_t>(first >> 24), 10, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x02};
    EXPECT_EQ(bytes, expected);

    RDBusinessCalendar read;
    ASSERT_EQ(loadBytes(read, bytes), Status::Ok);
    EXPECT_EQ(read.getTag(), 0x01020304u);
    EXPECT_EQ(read.getFirstDay(), kFirstDay);
    EXPECT_EQ(archiveBytes(read), bytes);
}

TEST_F(ReportTest, DamagedArchivesAreRefused)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 10, {1});
    const std::vector<uint8_t> good = archiveBytes(calendar);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t status;
    };
    std::vector<uint8_t> otherVersion = good;
    // The low byte of the version field, turning 0x600 into 0x601.
    otherVersion[0] = 0x01;
    // The first day occupies bytes 8 to 11, so ten bytes end halfway through it.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 10);
    std::vector<uint8_t> forgedCount = good;
    // Bytes 16 and 17 are the low half of the byte count. It now claims 65535 bytes while only two
    // follow.
    forgedCount[16] = 0xFF;
    forgedCount[17] = 0xFF;
    const Case cases[] = {
        {"version 0x601", otherVersion, Status::BadVersion},
        {"cut inside the first day", cut, 0},
        {"byte count beyond the data", forgedCount, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDBusinessCalendar read;
        const uint32_t status = loadBytes(read, entry.bytes);
        // A status of 0 in the table means that the exact error is left open and just success is
        // ruled out.
        if (entry.status)
            EXPECT_EQ(status, entry.status);
        else
            EXPECT_NE(status, Status::Ok);
    }
}

TEST_F(ReportTest, TheCalendarRoundTripsThroughTheUsersRegistry)
{
    RDBusinessCalendar calendar;
    makeCalendar(calendar, 40, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 39});
    calendar.setTag(12);
    // The first three names form the key path below Software in the current user's hive, and the
    // fourth names the value. The raw registry calls that follow confirm this without going
    // through the calendar's own reader.
    ASSERT_TRUE(calendar.saveToRegistry(u"Orvanta", u"Calendars", u"Finance", u"Calendar"));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\Calendars\\Finance", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // Passing no data buffer makes the query return just type and size. The size must equal the
    // archive form, so nothing is wrapped around it in the value.
    EXPECT_EQ(RegQueryValueExW(key, u"Calendar", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, archiveBytes(calendar).size());

    RDBusinessCalendar read;
    ASSERT_TRUE(read.loadFromRegistry(u"Orvanta", u"Calendars", u"Finance", u"Calendar"));
    EXPECT_EQ(read.getTag(), 12u);
    EXPECT_EQ(read.getFirstDay(), kFirstDay);
    EXPECT_EQ(archiveBytes(read), archiveBytes(calendar));
}

TEST_F(ReportTest, ReadingTheRegistryFailsWithoutABinaryCalendar)
{
    HKEY key = nullptr;
    // Creates the key or opens it if it already exists, so a repeated run works as well.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B\\C", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr),
        ERROR_SUCCESS);
    const char16_t text[] = u"not a calendar";
    ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
        ERROR_SUCCESS);
    // Three bytes cannot even fill the four-byte version field, so loading ends in the archive
    // code although key, value and type are all in order.
    const BYTE junk[] = {1, 2, 3};
    ASSERT_EQ(RegSetValueExW(key, u"Junk", 0, REG_BINARY, junk, sizeof(junk)), ERROR_SUCCESS);
    RegCloseKey(key);

    struct Case {
        const char* what;
        const char16_t* third;
        const char16_t* value;
    };
    const Case cases[] = {
        {"missing key", u"D", u"Calendar"},
        {"missing value", u"C", u"Calendar"},
        {"text value", u"C", u"Text"},
        {"binary value too short", u"C", u"Junk"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDBusinessCalendar calendar;
        EXPECT_FALSE(calendar.loadFromRegistry(u"A", u"B", entry.third, entry.value));
    }
}

TEST_F(ReportTest, TheHolderMakesItsCalendarOnTheFirstSet)
{
    RDBusinessCalendarHolder holder;
    EXPECT_EQ(holder.getBusinessCalendar(), nullptr);
    // Twelve days take up a byte and a half. 0x0F sets offsets 0 to 3 and the low half of 0x0C
    // sets 10 and 11. The third byte lies wholly beyond the twelve days: it is accepted but must
    // not lengthen the calendar.
    const uint8_t bytes[] = {0x0F, 0x0C, 0xFF};
    ASSERT_TRUE(holder.setBusinessCalendar(5, kFirstDay, 12, bytes, sizeof(bytes)));
    RDBusinessCalendar* calendar = holder.getBusinessCalendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->getTag(), 5u);
    EXPECT_EQ(calendar->getDayCount(), 12u);
    for (uint32_t bit = 0; bit < 12; ++bit) {
        bool business = false;
        ASSERT_TRUE(calendar->isBusinessDay(kFirstDay + static_cast<int32_t>(bit), business));
        EXPECT_EQ(business, bit < 4 || bit >= 10) << bit;
    }

    RDBusinessCalendar other;
    makeCalendar(other, 3, {1});
    ASSERT_TRUE(holder.setBusinessCalendar(other));
    // A later set fills the existing calendar and does not replace the object, so a pointer
    // fetched earlier stays valid and shows the new contents.
    EXPECT_EQ(holder.getBusinessCalendar(), calendar);
    EXPECT_EQ(archiveBytes(*calendar), archiveBytes(other));
}

} // namespace
