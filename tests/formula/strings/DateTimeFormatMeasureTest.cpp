// ToText of a date, time or date-time with a constant format is as long as
// the installed measure of date formats says; without one it is unbounded.
#include "formula/strings/FLDateTimeFormatMeasure.h"
#include "formula/strings/StringSizes.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Two characters per format character, and the types it was asked for.
class DoublingMeasure : public FLDateTimeFormatMeasure {
public:
    uint32_t measureDateTimeFormat(FLValueType type, const CString& format, uint32_t amPm) const override
    {
        asked.push_back(type);
        amPmAsked.push_back(amPm);
        return static_cast<uint32_t>(format.GetLength()) * 2;
    }
    mutable std::vector<FLValueType> asked;
    mutable std::vector<uint32_t> amPmAsked;
};

class DateTimeFormatMeasureTest : public CompilerTest {};

TEST_F(DateTimeFormatMeasureTest, AConstantFormatIsMeasuredByTheInstalledMeasure)
{
    const struct {
        const char16_t* text;
        FLValueType type;
        uint32_t measured;
        // The AM/PM width the measure is told: none for a date, else the
        // longer constant text, at least 10.
        uint32_t amPm;
    } rows[] = {
        // (2 x 4 + 1) x 4 bytes.
        {u"ToText ({Orders.Ordered}, 'yyyy')", FLType::Date, 36, 0},
        {u"ToText ({Orders.Packed}, 'HH:mm')", FLType::Time, 44, 10},
        {u"ToText ({Orders.Shipped}, 'yyyy HH')", FLType::DateTime, 60, 10},
        {u"ToText ({Orders.Packed}, 'h tt', 'in the morning', 'pm')", FLType::Time, 36, 14},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        EXPECT_EQ(compile(row.text).length, FLUnboundedStringSize);
        DoublingMeasure measure;
        EXPECT_EQ(SetDateTimeFormatMeasure(&measure), nullptr);
        EXPECT_EQ(compile(row.text).length, row.measured);
        EXPECT_EQ(measure.asked, std::vector<FLValueType>{row.type});
        EXPECT_EQ(measure.amPmAsked, std::vector<uint32_t>{row.amPm});
        EXPECT_EQ(SetDateTimeFormatMeasure(nullptr), &measure);
    }
    // A measure that cannot tell leaves the text unbounded; a text without
    // a format is not measured.
    DoublingMeasure measure;
    (void)SetDateTimeFormatMeasure(&measure);
    EXPECT_EQ(compile(u"ToText ({Orders.Ordered}, '')").length, FLUnboundedStringSize);
    EXPECT_EQ(compile(u"ToText ({Orders.Ordered})").length, (60u + 1) * 4);
    (void)SetDateTimeFormatMeasure(nullptr);
}

} // namespace
} // namespace compilertest
