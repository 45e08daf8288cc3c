// A formatted value's main text and first line for dates, times and
// date-times, and the reported status of a date that cannot be made.
#include "formatting/values/PFFormattedFieldValue.h"

#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

class PFFormattedFieldValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        ASSERT_TRUE(m_format.isComplete());
    }
    void TearDown() override { ClearCurrentError(); }

    TestModule m_module;
    const uint32_t m_march1 = static_cast<uint32_t>(DateToDayNumber(1999, 3, 1));
    RDFieldFormat m_format;
    PFFormattedFieldValue m_value{DateTextSystem{1033, &offersEveryCalendar}};
};

TEST_F(PFFormattedFieldValueTest, TheTextsGoIntoTheMainText)
{
    EXPECT_EQ(m_value.getHasValue(), 1);
    ASSERT_EQ(m_value.formatDate(m_march1, m_format), 0u);
    EXPECT_EQ(m_value.getMainText().ToUtf8(), "99-03-01");
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "99-03-01");
    EXPECT_EQ(m_value.getText().ToUtf8(), "99-03-01");
    ASSERT_EQ(m_value.formatTime(13 * 3600 + 5 * 60 + 9, m_format), 0u);
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "01:05:09 PM");
    m_format.getDateTimeFormat().setDateTimeSeparator(u" ");
    m_format.getTimeFormat().setTimeBase(RDTimeFieldFormatInstance::TwentyFourHour);
    ASSERT_EQ(m_value.formatDateTime(m_march1, 0, m_format), 0u);
    EXPECT_EQ(m_value.getFirstLineText().ToUtf8(), "99-03-01 00:00:00");
    m_value.clearTexts();
    EXPECT_TRUE(m_value.getText().IsEmpty());
}

TEST_F(PFFormattedFieldValueTest, ADatePartThatCannotBeMadeIsReported)
{
    m_format.getDateFormat().setYearType(9);
    EXPECT_EQ(m_value.formatDate(m_march1, m_format), FormattingStatus::DatePartNotMade);
    ASSERT_TRUE(GetCurrentError());
    EXPECT_EQ(GetCurrentError()->getCode(), FormattingStatus::DatePartNotMade);
    ClearCurrentError();
    EXPECT_EQ(m_value.formatDateTime(m_march1, 0, m_format), FormattingStatus::DatePartNotMade);
    ASSERT_TRUE(GetCurrentError());
    EXPECT_EQ(GetCurrentError()->getCode(), FormattingStatus::DatePartNotMade);
    ClearCurrentError();
    EXPECT_EQ(m_value.formatDate(0xFFFFFFFF, m_format), 0u) << "the null date reads no option";
    EXPECT_TRUE(m_value.getText().IsEmpty());
    EXPECT_FALSE(GetCurrentError());
}

} // namespace
