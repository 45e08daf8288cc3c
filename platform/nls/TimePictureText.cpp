#include "platform/nls/TimePictureText.h"

#include "platform/nls/NlsErrors.h"

#include <array>

namespace {

std::u16string localeText(LCID locale, LCTYPE type)
{
    std::array<char16_t, 80> buffer{};
    const int written = GetLocaleInfoW(locale, type, buffer.data(), static_cast<int>(buffer.size()));
    return written > 0 ? std::u16string(buffer.data()) : std::u16string();
}

void appendNumber(std::u16string& text, uint16_t value, bool twoDigits)
{
    if (twoDigits || value >= 10)
        text += static_cast<char16_t>(u'0' + value / 10 % 10);
    text += static_cast<char16_t>(u'0' + value % 10);
}

} // namespace

bool GetTimePictureText(LCID locale, uint16_t hour, uint16_t minute, uint16_t second, std::u16string_view picture,
                        std::u16string& text)
{
    std::array<char16_t, 4> probe{};
    if (hour > 23 || minute > 59 || second > 59
        || GetLocaleInfoW(locale, LOCALE_STIMEFORMAT, probe.data(), 0) <= 0) {
        SetLastError(nls::errorInvalidParameter);
        return false;
    }
    text.clear();
    for (size_t at = 0; at < picture.size();) {
        const char16_t c = picture[at];
        size_t run = 1;
        while (at + run < picture.size() && picture[at + run] == c)
            ++run;
        switch (c) {
        case u'h':
            appendNumber(text, static_cast<uint16_t>(hour % 12 == 0 ? 12 : hour % 12), run > 1);
            break;
        case u'H':
            appendNumber(text, hour, run > 1);
            break;
        case u'm':
            appendNumber(text, minute, run > 1);
            break;
        case u's':
            appendNumber(text, second, run > 1);
            break;
        case u't': {
            const std::u16string designator = localeText(locale, hour < 12 ? LOCALE_S1159 : LOCALE_S2359);
            text += run > 1 ? designator : designator.substr(0, 1);
            break;
        }
        case u'\'': {
            // Quoted text up to the closing apostrophe; two apostrophes are one.
            size_t next = at + 1;
            for (; next < picture.size(); ++next) {
                if (picture[next] != u'\'') {
                    text += picture[next];
                } else if (next + 1 < picture.size() && picture[next + 1] == u'\'') {
                    text += u'\'';
                    ++next;
                } else {
                    break;
                }
            }
            at = next + 1;
            continue;
        }
        default:
            text.append(run, c);
            break;
        }
        at += run;
    }
    return true;
}

bool GetLocaleTimeText(LCID locale, uint16_t hour, uint16_t minute, uint16_t second, std::u16string& text)
{
    return GetTimePictureText(locale, hour, minute, second, localeText(locale, LOCALE_STIMEFORMAT), text);
}
