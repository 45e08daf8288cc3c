/*
 * Turns raw value buffers into text and text back into buffers by fixed rules, so that expected
 * strings in tests do not depend on page formatting. An object puts itself in force as the value
 * text services when constructed and restores its predecessor when destroyed, so nested objects
 * must end in reverse order. Formatting and parsing share one layout: a number is an 8-byte
 * double, a string is UTF-16 with its terminator, a date is a 4-byte day number, and a date-time
 * adds 4 bytes of seconds since midnight. Whether a value was made is told by the output argument,
 * because text that does not parse still returns status 0.
 */
#pragma once
// Value texts by plain rules for the pick-list tests, in place of page
// formatting's: numbers as decimals (kept in hundredths), strings as they
// are, dates as year/mm/dd, times as hh:mm:ss, date-times as both, and the
// literal Date (y, m, d) for descriptions.
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace paramtest {

class PlainValueTexts : public DSValueTextServices {
public:
    PlainValueTexts() : m_previous(SetDSValueTextServices(this)) {}
    ~PlainValueTexts() override { SetDSValueTextServices(m_previous); }
    // A copy would restore the same predecessor a second time when destroyed, so copying is ruled
    // out.
    PlainValueTexts(const PlainValueTexts&) = delete;
    PlainValueTexts& operator=(const PlainValueTexts&) = delete;

    uint32_t formatValueText(int32_t type, const void* value, CString& text, bool& made) override
    {
        // Both outputs are reset first, so a null value returns 0 with empty text and made false,
        // and an unsupported type leaves them the same way beside its error status.
        made = false;
        text = CString();
        if (!value)
            return 0;
        char buffer[64] = {};
        if (type == DSValueType::Number || type == DSValueType::Currency) {
            double number = 0;
            // The buffer is untyped bytes, so it is copied out and not cast, which keeps alignment
            // out of the matter.
            std::memcpy(&number, value, 8);
            // A stored 1250 becomes "12.5". %g keeps six significant digits, so 1234567 becomes
            // "12345.7".
            std::snprintf(buffer, sizeof buffer, "%g", number / 100.0);
        } else if (type == DSValueType::String) {
            text = CString(static_cast<const char16_t*>(value));
            made = true;
            return 0;
        } else if (type == DSValueType::Date || type == DSValueType::DateTime) {
            int32_t day = 0;
            std::memcpy(&day, value, 4);
            int16_t year = 0;
            uint16_t month = 0;
            uint16_t dayOfMonth = 0;
            DayNumberToDate(day, year, month, dayOfMonth);
            std::snprintf(buffer, sizeof buffer, "%04d/%02u/%02u", year, month, dayOfMonth);
            if (type == DSValueType::DateTime) {
                int32_t seconds = 0;
                // The seconds follow the day number at offset 4; 45296 is written as " 12:34:56"
                // behind the date already in the buffer.
                std::memcpy(&seconds, static_cast<const uint8_t*>(value) + 4, 4);
                const size_t used = std::strlen(buffer);
                std::snprintf(buffer + used, sizeof buffer - used, " %02d:%02d:%02d", seconds / 3600,
                    seconds / 60 % 60, seconds % 60);
            }
        } else {
            return Status::NotImplemented;
        }
        text = CString::FromUtf8(buffer);
        made = true;
        return 0;
    }

    // Leaves value null and returns 0 when the text does not fit the type, so callers have to test
    // the pointer and not the status. A buffer that is made is left to the caller.
    uint32_t parseValueText(int32_t type, const CString& text, void*& value) override
    {
        value = nullptr;
        const std::string narrow = text.ToUtf8();
        if (type == DSValueType::String) {
            // The size counts the terminator, two bytes a character: "North" takes 12 bytes.
            AllocateValueBuffer(value, static_cast<uint32_t>((text.GetLength() + 1) * 2), text.GetString());
            return 0;
        }
        if (type == DSValueType::Number || type == DSValueType::Currency) {
            char* end = nullptr;
            const double number = std::strtod(narrow.c_str(), &end);
            // strtod stops without an error at the end of an empty string, hence the separate
            // test. "12x" fails because the end is not reached, and "1e999" because it overflows
            // to infinity.
            if (narrow.empty() || *end != '\0' || !std::isfinite(number))
                return 0;
            const double hundredths = number * 100.0;
            AllocateValueBuffer(value, 8, &hundredths);
            return 0;
        }
        if (type == DSValueType::Date || type == DSValueType::DateTime) {
            int year = 0;
            unsigned month = 0;
            unsigned day = 0;
            int hours = 0;
            int minutes = 0;
            int seconds = 0;
            int used = 0;
            // The formula literals, as pick-list files hold dates, and y/m/d.
            if (std::sscanf(narrow.c_str(), "Date (%d, %u, %u)%n", &year, &month, &day, &used) == 3
                || std::sscanf(narrow.c_str(), "DateTime (%d, %u, %u, %d, %d, %d)%n", &year, &month, &day, &hours,
                       &minutes, &seconds, &used) == 6) {
                // %n does not count in sscanf's result and is stored only once the closing
                // parenthesis has matched. Without one, used stays 0, the character looked at is
                // the leading D, and the text is refused; trailing characters are refused by the
                // same test.
                if (narrow[static_cast<size_t>(used)] != '\0' || month < 1 || month > 12 || day < 1 || day > 31)
                    return 0;
                int32_t parts[2] = {DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month),
                                        static_cast<uint16_t>(day)),
                    hours * 3600 + minutes * 60 + seconds};
                // A Date takes the first four bytes of the pair, so the time of a DateTime literal
                // is dropped; a Date literal read as a date-time gets midnight.
                AllocateValueBuffer(value, type == DSValueType::Date ? 4 : 8, parts);
                return 0;
            }
            if (std::sscanf(narrow.c_str(), "%d/%u/%u%n", &year, &month, &day, &used) != 3 || month < 1
                || month > 12 || day < 1 || day > 31)
                return 0;
            int32_t parts[2] = {DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month),
                                    static_cast<uint16_t>(day)),
                0};
            if (type == DSValueType::DateTime) {
                // Reading goes on where the date ended, at offset 10 for "2020/01/05". A date-time
                // in this form must have its time, or no value is made.
                if (std::sscanf(narrow.c_str() + used, " %d:%d:%d", &hours, &minutes, &seconds) != 3)
                    return 0;
                parts[1] = hours * 3600 + minutes * 60 + seconds;
            } else if (narrow[static_cast<size_t>(used)] != '\0') {
                return 0;
            }
            AllocateValueBuffer(value, type == DSValueType::Date ? 4 : 8, parts);
            return 0;
        }
        return 0;
    }

    // Reads the Date literal alone: a DateTime text does not match and gives parsed false. type is
    // set to Date either way, so it means something only when parsed is true; date is then a day
    // number and otherwise -1.
    uint32_t parseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type, int32_t& date,
        int32_t& time) override
    {
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        parsed = std::sscanf(text.ToUtf8().c_str(), "Date (%d, %u, %u)", &year, &month, &day) == 3;
        type = DSValueType::Date;
        date = parsed ? DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month),
                            static_cast<uint16_t>(day))
                      : -1;
        time = -1;
        return 0;
    }

    uint32_t groupDateValue(int32_t, int32_t, int32_t&, int32_t&) override { return Status::NotImplemented; }
    uint32_t formatGroupValueText(DSDataValue&, int32_t, const RDFieldFormat*, CString&) override
    {
        return Status::NotImplemented;
    }

private:
    DSValueTextServices* m_previous;
};

} // namespace paramtest
