// Value texts against ICU's own formatters, side by side (SideBySide.h):
// 1,000,000 numbers (whole hundredths, so that no half is rounded) and
// 1,000,000 dates from 1900 to 2100 through FormatValueText in the default
// formats of a US English user, and through an ICU DecimalFormat of
// "#,##0.00" and a SimpleDateFormat of "M/d/yyyy" made once, which write
// the same texts. Each side returns its texts, which must be the same.
// `value_text_bench [ROUNDS]`, 5 rounds by default.
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/calendar/DayNumbers.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/mfc/core/CString.h"

#include "SideBySide.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Sizes the inputs, the text vectors and the item count given to both cases. The comparison's
// title spells the number out by hand, so a change here needs one there.
constexpr size_t valueCount = 1000000;
// 1 January 1970 is day number 2440587.
constexpr int32_t unixEpochDay = 2440587;

// Both sides of a case read the same vector, so text i of one side must equal text i of the other.
// An amount is a whole number of hundredths held as a double: 12345 means 123.45.
struct Inputs {
    std::vector<double> hundredths;
    std::vector<uint32_t> days;
};

// The fixed seed gives the same inputs on each run of one build. The largest amount, 99999999999
// hundredths or 999,999,999.99, is far below 2^53, so the cast to double is exact.
Inputs makeInputs()
{
    Inputs inputs;
    std::mt19937_64 random(20011);
    std::uniform_int_distribution<int64_t> amounts(-99999999999, 99999999999);
    std::uniform_int_distribution<int32_t> days(DateToDayNumber(1900, 1, 1), DateToDayNumber(2100, 12, 31));
    for (size_t i = 0; i < valueCount; ++i) {
        inputs.hundredths.push_back(static_cast<double>(amounts(random)));
        inputs.days.push_back(static_cast<uint32_t>(days(random)));
    }
    return inputs;
}

// Kept out of line so that the measured loop stays a function of its own. It writes by index, so
// the caller must pass texts already as long as values.
[[gnu::noinline]] void oursNumbers(const std::vector<double>& values, std::vector<std::u16string>& texts)
{
    CString text;
    for (size_t i = 0; i < values.size(); ++i) {
        (void)FormatValueText(6, &values[i], text, 0);
        // The copy out of the reused CString belongs to the measured work; the ICU loops copy
        // their text in the same place.
        texts[i] = std::u16string(text.view());
    }
}

[[gnu::noinline]] void icuNumbers(icu::DecimalFormat& format, const std::vector<double>& values,
                                  std::vector<std::u16string>& texts)
{
    icu::UnicodeString text;
    for (size_t i = 0; i < values.size(); ++i) {
        // ICU's format appends to the string it is given. Without this, each text would still
        // begin with all the earlier ones.
        text.remove();
        // ICU needs the amount itself, so the division counts in its time: 1234567 becomes
        // 12345.67 and is written "12,345.67".
        format.format(values[i] / 100, text);
        texts[i].assign(text.getBuffer(), static_cast<size_t>(text.length()));
    }
}

[[gnu::noinline]] void oursDates(const std::vector<uint32_t>& days, std::vector<std::u16string>& texts)
{
    CString text;
    for (size_t i = 0; i < days.size(); ++i) {
        (void)FormatValueText(9, &days[i], text, 0);
        texts[i] = std::u16string(text.view());
    }
}

[[gnu::noinline]] void icuDates(icu::SimpleDateFormat& format, const std::vector<uint32_t>& days,
                                std::vector<std::u16string>& texts)
{
    icu::UnicodeString text;
    for (size_t i = 0; i < days.size(); ++i) {
        text.remove();
        // ICU takes milliseconds since 1 January 1970 UTC. Day 2440588 gives 86400000, written
        // "1/2/1970". Converting to double before subtracting lets days before 1970 go negative
        // instead of wrapping round as unsigned numbers.
        const double moment = (static_cast<double>(days[i]) - unixEpochDay) * 86400000.0;
        format.format(moment, text);
        texts[i].assign(text.getBuffer(), static_cast<size_t>(text.length()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The default formats follow the user's locale when they are first made.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    // atoi gives 0 for text that is no number, and max turns that, like a negative count, into one
    // round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!GetDefaultFieldFormatSettings()) {
        std::fprintf(stderr, "value_text_bench: the default field formats cannot be had\n");
        return 1;
    }
    const Inputs inputs = makeInputs();
    // One status serves all the ICU calls below: they do nothing once it holds a failure, so a
    // single check at the end is enough.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale english("en_US");
    icu::DecimalFormat numbers(u"#,##0.00", icu::DecimalFormatSymbols(english, status), status);
    numbers.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    icu::SimpleDateFormat dates(u"M/d/yyyy", english, status);
    // The formatter takes ownership of the zone. It has to be UTC because the moments are
    // midnights in UTC; a zone to the west would write the day before.
    dates.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "value_text_bench: ICU's formatters cannot be made (%s)\n", u_errorName(status));
        return 1;
    }
    sidebyside::Comparison comparison("Value texts, 1,000,000 values a round", "FormatValueText", "ICU");
    comparison.run(
        {"numbers", rounds, valueCount},
        [&](sidebyside::Stopwatch& watch) {
            std::vector<std::u16string> texts(valueCount);
            // Restarted once the vector stands, so that making a million empty strings is not
            // measured.
            watch.restart();
            oursNumbers(inputs.hundredths, texts);
            return texts;
        },
        [&](sidebyside::Stopwatch& watch) {
            std::vector<std::u16string> texts(valueCount);
            watch.restart();
            icuNumbers(numbers, inputs.hundredths, texts);
            return texts;
        });
    comparison.run(
        {"dates", rounds, valueCount},
        [&](sidebyside::Stopwatch& watch) {
            std::vector<std::u16string> texts(valueCount);
            watch.restart();
            oursDates(inputs.days, texts);
            return texts;
        },
        [&](sidebyside::Stopwatch& watch) {
            std::vector<std::u16string> texts(valueCount);
            watch.restart();
            icuDates(dates, inputs.days, texts);
            return texts;
        });
    comparison.print();
}
