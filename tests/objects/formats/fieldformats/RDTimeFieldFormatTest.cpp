/*
 * Exercises the time format and the combined date-time format: parsing of time pictures, storage
 * in several archive forms, evaluation of condition formulas, and merging. A storage test fills or
 * writes one set of values, reads it into a fresh object through a second lambda and checks what
 * arrived. Two fixture helpers share nine sample values, so a change in one has to be made in the
 * other and in the tests that write the same values by hand. Formula evaluation hands back a
 * separate counted instance, which a test holds with addUse while reading it and then releases.
 */
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "tests/objects/formats/FormatTestSupport.h"

#include <functional>

using namespace objectstest;
using reporttest::LegacyBytes;

namespace {

using Time = RDTimeFieldFormatInstance;

class TimeFieldFormatTest : public FormatTest {
protected:
    // Gives all nine options a value. The strings differ from those of a new format, for example
    // "pm" against " PM" and "h" against ":", so a read that leaves its target untouched fails the
    // comparison in expectEveryValue.
    static void setEveryValue(Time& format)
    {
        format.setTimeBase(1);
        format.setAmPmType(0);
        format.setHourType(1);
        format.setMinuteType(2);
        format.setSecondType(1);
        format.setPmString(CString(u"pm"));
        format.setAmString(CString(u"am"));
        format.setMinuteSecondSeparator(CString(u"'"));
        format.setHourMinuteSeparator(CString(u"h"));
    }

    // Neighbouring numbers differ (1, 0, 1, 2, 1) and so do the four strings, so a reader that
    // swaps two adjacent fields is noticed. EXPECT lets one wrong option be reported together with
    // the others.
    static void expectEveryValue(const Time& format)
    {
        EXPECT_EQ(format.getTimeBase(), 1);
        EXPECT_EQ(format.getAmPmType(), 0);
        EXPECT_EQ(format.getHourType(), 1);
        EXPECT_EQ(format.getMinuteType(), 2);
        EXPECT_EQ(format.getSecondType(), 1);
        EXPECT_EQ(format.getPmString(), CString(u"pm"));
        EXPECT_EQ(format.getAmString(), CString(u"am"));
        EXPECT_EQ(format.getMinuteSecondSeparator(), CString(u"'"));
        EXPECT_EQ(format.getHourMinuteSeparator(), CString(u"h"));
    }
};

// The rows are filled by position, so the order of the members must match the table. The row for
// "HH:mm" reads: result 1, time base 1, AM/PM 0, hour 0, minute 0, second 2, then the two
// separators.
struct TimePictureCase {
    const char16_t* picture;
    // 1 when the whole picture was understood, otherwise 0. A 0 does not imply an untouched
    // format: "h:mm tt x" returns 0 with its hour, minute and AM/PM options already set, while "x
    // h:mm" and the unclosed quote in "h:mm 'tt" leave the starting values.
    uint16_t result;
    // An h expects 0 and an H expects 1. Quoted letters do not count, so "H 'h' mm" stays at 1,
    // and the mixed pair hH expects 0.
    int32_t timeBase;
    // 0 when the t stands before the hour and 1 when it stands after it; a picture without t
    // leaves the starting 0.
    int32_t amPm;
    // Two letters give 0 and one letter gives 1; 2 is the starting value, kept by the rows that
    // set nothing. The minute follows the same pattern.
    int32_t hour;
    int32_t minute;
    // 0 for ss and 2 for a picture that ends without seconds. A 1 is the starting value, so it
    // marks a row in which nothing was set.
    int32_t second;
    // The text between hour and minute, with quotes taken off and blanks kept: "H 'h' mm" expects
    // " h " with a blank on either side.
    const char16_t* hourMinute;
    // In "h:mm tt x" and "tt h:mm tt" the blank after the minute has already landed here although
    // the picture is refused.
    const char16_t* minuteSecond;
};

// From a format whose every option is away from what the pictures set:
// 24-hour clock, AM/PM before, no hour, no minute, and "?" separators.
const TimePictureCase TimePictureCases[] = {
    {u"hh:mm:ss", 1, 0, 0, 0, 0, 0, u":", u":"},
    {u"h:mm:ss tt", 1, 0, 1, 1, 0, 0, u":", u":"},
    {u"HH:mm", 1, 1, 0, 0, 0, 2, u":", u""},
    {u"tt h:mm", 1, 0, 0, 1, 0, 2, u":", u""},
    {u"t H.m", 1, 1, 0, 1, 1, 2, u".", u""},
    {u"H 'h' mm", 1, 1, 0, 1, 0, 2, u" h ", u""},
    {u"hH\"uhr\"m", 1, 0, 0, 0, 1, 2, u"uhr", u""},
    {u"h:mm tt x", 0, 0, 1, 1, 0, 2, u":", u" "},
    {u"tt h:mm tt", 0, 0, 0, 1, 0, 2, u":", u" "},
    {u"x h:mm", 0, 1, 0, 2, 2, 2, u"?", u"?"},
    {u"", 0, 1, 0, 2, 2, 2, u"?", u"?"},
    {u"h:mm:ss.fff", 0, 0, 0, 1, 0, 0, u":", u":"},
    {u"h:mm 'tt", 0, 1, 0, 2, 2, 1, u"?", u"?"},
};

// A new format carries every option: 0x1FF is nine bits for the nine options, and 0x1FF01FF is the
// same nine bits twice, the second set moved up by 16. The date-time format has two options, hence
// 0x3 in both halves of 0x30003.
TEST_F(TimeFieldFormatTest, NewFormatsShowA12HourClockWithEveryPart)
{
    Time instance;
    EXPECT_EQ(instance.getSetMask(), 0x1FFu);
    EXPECT_EQ(instance.getAmPmType(), Time::AmPmAfter);
    EXPECT_EQ(instance.getAmString(), CString(u" AM"));
    EXPECT_EQ(instance.getPmString(), CString(u" PM"));
    EXPECT_EQ(instance.getHourMinuteSeparator(), CString(u":"));
    RDTimeFieldFormat format;
    EXPECT_EQ(format.getSetMask(), 0x1FF01FFu);
    RDDateTimeFieldFormat dateTime;
    EXPECT_EQ(dateTime.getSetMask(), 0x30003u);
    EXPECT_EQ(dateTime.getDateTimeSeparator(), CString(u"  "));
}

TEST_F(TimeFieldFormatTest, TimePicturesSetTheirOptions)
{
    for (const TimePictureCase& c : TimePictureCases) {
        // Copying each char16_t into a char works because the pictures are plain ASCII.
        SCOPED_TRACE(std::string(c.picture, c.picture + std::char_traits<char16_t>::length(c.picture)).c_str());
        // Each row gets a new format with the same starting values, as options set by one picture
        // would otherwise pass for results of the next.
        RDTimeFieldFormat format;
        format.setTimeBase(1);
        format.setAmPmType(0);
        format.setHourType(2);
        format.setMinuteType(2);
        format.setSecondType(1);
        format.setHourMinuteSeparator(CString(u"?"));
        format.setMinuteSecondSeparator(CString(u"?"));
        EXPECT_EQ(format.setFromTimePicture(c.picture), c.result);
        EXPECT_EQ(format.getTimeBase(), c.timeBase);
        EXPECT_EQ(format.getAmPmType(), c.amPm);
        EXPECT_EQ(format.getHourType(), c.hour);
        EXPECT_EQ(format.getMinuteType(), c.minute);
        EXPECT_EQ(format.getSecondType(), c.second);
        EXPECT_EQ(format.getHourMinuteSeparator(), CString(c.hourMinute));
        EXPECT_EQ(format.getMinuteSecondSeparator(), CString(c.minuteSecond));
    }
}

TEST_F(TimeFieldFormatTest, TooLongTimePicturesAreRefusedWithAStatus)
{
    RDTimeFieldFormat format;
    // One h and 99 colons make 100 characters, one more than is accepted. The last check cuts the
    // same text to 99 characters and gets 1, so the length alone decides.
    const std::u16string picture = u"h" + std::u16string(99, u':');
    EXPECT_EQ(format.setFromTimePicture(picture), 0);
    EXPECT_EQ(reporttest::currentErrorCode(), Status::NotSupported);
    // An accepted picture without seconds sets the second type to 2, so the type of a new format
    // shows that the refusal came before any option was changed.
    EXPECT_EQ(format.getSecondType(), Time::Numeric) << "nothing was set";
    EXPECT_EQ(format.setFromTimePicture(picture.substr(0, 99)), 1);
}

TEST_F(TimeFieldFormatTest, EveryValueAndFormulaRoundTripsThroughTheRecords)
{
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(reporttest::kindName(kind));
        RDTimeFieldFormat format;
        setEveryValue(format);
        // The ids 25 to 33 are nine, as many as the time format has options.
        for (int32_t id = 25; id <= 33; ++id)
            format.setConditionFormula(conditionFormula(u"1", id), id);
        RDTimeFieldFormat read;
        roundTrip(kind, [&](CSRecordArchive& archive) { return format.store(archive); },
            [&](CSRecordArchive& archive) { return read.readRecord(archive); });
        expectEveryValue(read);
        for (int32_t id = 25; id <= 33; ++id) {
            ASSERT_NE(read.getConditionFormula(id), nullptr) << id;
            // This compares pointers, not texts: the formula read back has to be the very object
            // that the stored format refers to.
            EXPECT_EQ(read.getConditionFormula(id), format.getConditionFormula(id)) << id;
            EXPECT_EQ(read.getConditionFormula(id)->getName(), CString(GetFormatFormulaName(id)));
        }
        releaseCreationUses();
    }
}

TEST_F(TimeFieldFormatTest, TheInstanceRecordKeepsItsFieldOrder)
{
    Time read;
    roundTrip(
        ArchiveKind::plain,
        [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(Time::RecordTag, 0x700, 1);
            // The numbers go in the order time base, AM/PM, hour, minute, second. The strings
            // after them put AM before PM and the hour-minute separator before the minute-second
            // one. The first failing status is kept and stops the later writes.
            for (uint16_t word : {1, 0, 1, 2, 1})
                status = status ? status : archive.writePackedWord(word);
            for (const char16_t* text : {u"am", u"pm", u"h", u"'"})
                status = status ? status : archive.writeString(text);
            return status ? status : archive.endRecord();
        },
        [&](CSRecordArchive& archive) { return read.readInstanceRecord(archive); });
    expectEveryValue(read);
}

TEST_F(TimeFieldFormatTest, LegacyFormsAndOptionCopiesKeepNumbersAsWords)
{
    // Builds the older form by hand with plain words in place of packed ones. The values follow
    // the same order as in the instance record.
    LegacyBytes legacy([&](CSArchive& archive) {
        uint32_t status = 0;
        for (uint16_t word : {0x500, 0x500, 1, 0, 1, 2, 1})
            status = status ? status : archive.writeWordSafe(word);
        for (const char16_t* text : {u"am", u"pm", u"h", u"'"})
            status = status ? status : archive.writeStringSafe(CString(text));
        status = status ? status : archive.writeWordSafe(0x500);
        // One empty object reference for each of the nine formula ids, so the format read from
        // these bytes has no formulas.
        for (int i = 0; i < 9; ++i)
            status = status ? status : archive.writeObjectSafe(nullptr);
        return status;
    });
    RDTimeFieldFormat format;
    ASSERT_EQ(legacy.read([&](CSArchive& archive) { return format.serialize(archive); }), Status::Ok);
    expectEveryValue(format);
    // A single formula among nine places shows that the option copy keeps each formula at its own
    // id: 30 has to come back and 31 has to stay empty.
    format.setConditionFormula(conditionFormula(u"1", 30), 30);
    LegacyBytes copy([&](CSArchive& archive) { return format.writeOptionValues(archive); });
    RDTimeFieldFormat restored;
    ASSERT_EQ(copy.read([&](CSArchive& archive) { return restored.readOptionValues(archive, m_report.fields); }),
        Status::Ok);
    expectEveryValue(restored);
    ASSERT_NE(restored.getConditionFormula(30), nullptr);
    EXPECT_EQ(restored.getConditionFormula(31), nullptr);
}

TEST_F(TimeFieldFormatTest, APmTextFormulaAloneChangesOnlyThePmText)
{
    RDTimeFieldFormat format;
    setEveryValue(format);
    format.setConditionFormula(conditionFormula(u"pm", 33), 33);
    m_services.yieldsText(u"pm", u"p.m.");
    RDTimeFieldFormatInstance* out = nullptr;
    ASSERT_EQ(format.computeEffective(&m_context, out, 0, 0), Status::Ok);
    // The result must be a separate instance, since writing the formula's text into the format
    // itself would change the stored options.
    ASSERT_NE(out, &format);
    // The test takes its own use before reading and gives it back below; out must not be read
    // after that.
    out->addUse();
    EXPECT_EQ(out->getPmString(), CString(u"p.m."));
    EXPECT_EQ(out->getAmString(), CString(u"am"));
    EXPECT_EQ(out->getTimeBase(), 1);
    EXPECT_EQ(out->getMinuteType(), 2);
    EXPECT_EQ(out->getHourMinuteSeparator(), CString(u"h"));
    out->releaseUse();
    format.setConditionFormula(conditionFormula(u"hour", 27), 27);
    m_services.yieldsNumber(u"hour", 300);
    // A value that the hour type does not accept fails the whole evaluation, and out, which still
    // held the earlier result, is set to null.
    EXPECT_EQ(format.computeEffective(&m_context, out, 0, 0), 28931u);
    EXPECT_EQ(out, nullptr);
}

TEST_F(TimeFieldFormatTest, MergingADateTimeOrderFormulaGivesADuplicateOfItsOwn)
{
    RDDateTimeFieldFormat edited;
    RDFormulaFieldDefinition* order = conditionFormula(u"1", 34);
    edited.setConditionFormula(order, 34);
    edited.setDateTimeOrder(3);
    // A new date-time format carries both options, so the mask is narrowed here, after the
    // setters, to the order option alone. Clearing the target's mask as well lets the last check
    // show that the separator was not brought along.
    edited.setSetMask(RDDateTimeFieldFormatInstance::DateTimeOrderBit | 0x10000);
    RDDateTimeFieldFormat format;
    format.setSetMask(0);
    format.mergeFrom(edited);
    EXPECT_EQ(format.getDateTimeOrder(), 3);
    RDFormulaFieldDefinition* merged = format.getConditionFormula(34);
    ASSERT_NE(merged, nullptr);
    // The target gets its own copy of the formula. The text of the copy is changed next, and the
    // source formula has to keep "1".
    ASSERT_NE(merged, order);
    merged->setFormulaText(CString(u"2"), merged->getSyntax());
    EXPECT_EQ(order->getFormulaText(), CString(u"1"));
    EXPECT_EQ(format.getConditionFormula(35), nullptr);
    EXPECT_FALSE(format.carries(RDDateTimeFieldFormatInstance::DateTimeSeparatorBit));
}

TEST_F(TimeFieldFormatTest, DateTimeRecordsAndFormulasRoundTrip)
{
    RDDateTimeFieldFormat format;
    format.setDateTimeOrder(1);
    format.setDateTimeSeparator(CString(u" at "));
    format.setConditionFormula(conditionFormula(u"order", 34), 34);
    format.setConditionFormula(conditionFormula(u"separator", 35), 35);
    RDDateTimeFieldFormat read;
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return format.store(archive); },
        [&](CSRecordArchive& archive) { return read.readRecord(archive); });
    EXPECT_EQ(read.getDateTimeOrder(), 1);
    EXPECT_EQ(read.getDateTimeSeparator(), CString(u" at "));
    EXPECT_EQ(read.getConditionFormula(34), format.getConditionFormula(34));
    EXPECT_EQ(read.getConditionFormula(35), format.getConditionFormula(35));
    // The two evaluations enclose the limit: 400 is refused as an order, while 300 is accepted and
    // gives TimeOnly.
    m_services.yieldsNumber(u"order", 400);
    RDDateTimeFieldFormatInstance* out = nullptr;
    EXPECT_EQ(read.computeEffective(&m_context, out, 0, 0), 28931u);
    m_services.yieldsNumber(u"order", 300);
    m_services.yieldsText(u"separator", u", ");
    ASSERT_EQ(read.computeEffective(&m_context, out, 0, 0), Status::Ok);
    ASSERT_NE(out, &read);
    out->addUse();
    EXPECT_EQ(out->getDateTimeOrder(), RDDateTimeFieldFormatInstance::TimeOnly);
    EXPECT_EQ(out->getDateTimeSeparator(), CString(u", "));
    out->releaseUse();
}

// The content of the record `tag` that `write` stores.
reporttest::Bytes contentOf(reporttest::TestReport& report, uint16_t tag, uint16_t version,
    const std::function<uint32_t(CSRecordArchive&)>& write)
{
    auto reader = reporttest::readerOf(ArchiveKind::plain, &report,
        reporttest::writeRecords(ArchiveKind::plain, &report, write));
    uint32_t length = 0;
    reporttest::Bytes content;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(reader->findRecord(tag, version, 101, length), Status::Ok);
    while (reader->bytesLeftInRecord() > 0) {
        uint8_t byte = 0;
        // A failed read has to end the loop, which otherwise depends on the number of bytes left
        // going down.
        if (reader->readByte(byte) != Status::Ok)
            break;
        content.push_back(byte);
    }
    return content;
}

TEST_F(TimeFieldFormatTest, PageRecordsHoldTheContentOfTheInstanceRecords)
{
    Time time;
    setEveryValue(time);
    RDDateTimeFieldFormatInstance dateTime;
    dateTime.setDateTimeOrder(1);
    dateTime.setDateTimeSeparator(CString(u" at "));
    struct Pair {
        std::function<uint32_t(CSRecordArchive&)> page;
        std::function<uint32_t(CSRecordArchive&)> record;
        uint16_t pageTag;
        uint16_t recordTag;
    };
    // The lambdas refer to time and dateTime by reference, so both objects must outlive this
    // table.
    const Pair pairs[] = {
        {[&](CSRecordArchive& a) { return time.writePageRecord(a); },
            [&](CSRecordArchive& a) { return time.storeInstanceRecord(a); }, Time::PageRecordTag, Time::RecordTag},
        {[&](CSRecordArchive& a) { return dateTime.writePageRecord(a); },
            [&](CSRecordArchive& a) { return dateTime.storeInstanceRecord(a); },
            RDDateTimeFieldFormatInstance::PageRecordTag, RDDateTimeFieldFormatInstance::RecordTag},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.pageTag);
        const reporttest::Bytes record = contentOf(m_report, pair.recordTag, 0x700, pair.record);
        // Without this check two empty contents would compare equal and the test would pass with
        // nothing stored.
        EXPECT_GT(record.size(), 4u);
        EXPECT_EQ(contentOf(m_report, pair.pageTag, 0x550, pair.page), record);
    }
}

} // namespace
