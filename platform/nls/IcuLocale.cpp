/*
 * Turns a locale id into an ICU locale name, asking the locale table first and ICU second.
 */
#include "platform/nls/IcuLocale.h"

#include "platform/nls/Locale.h"

#include <unicode/uloc.h>

namespace {

// Traditional Spanish sort has its own id beside the modern one (0x0C0A).
constexpr LCID SpanishTraditionalSort = 0x040A;

} // namespace

std::optional<std::string> IcuLocaleName(LCID locale)
{
    locale = ResolveLocale(locale);
    // This must come before the lookups, since the empty name is a valid result here but means
    // "not found" from LocalePosixName.
    if (locale == LOCALE_INVARIANT)
        return std::string();
    std::string name = LocalePosixName(locale);
    if (!name.empty())
        return locale == SpanishTraditionalSort ? name + "@collation=traditional" : name;
    char buffer[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getLocaleForLCID(locale, buffer, sizeof buffer, &status);
    // A length equal to the buffer size would leave the name without a terminator, so it counts as
    // failure.
    if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof buffer))
        return std::nullopt;
    return std::string(buffer, static_cast<size_t>(length));
}
