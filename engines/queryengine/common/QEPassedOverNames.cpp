#include "engines/queryengine/common/QEPassedOverNames.h"

#include "platform/base/Utf.h"

namespace {

constexpr size_t ShownUnits = 64;

// The first ShownUnits of `name`, never the first half of a surrogate pair
// alone, and the length said after them.
std::u16string shownStart(std::u16string_view name, const std::u16string& length)
{
    size_t shown = ShownUnits;
    if (name[shown - 1] >= 0xD800 && name[shown - 1] <= 0xDBFF)
        --shown;
    return std::u16string(name.substr(0, shown)) + u"\u2026 (" + length + u" characters)";
}

} // namespace

std::u16string ShownCatalogName(std::u16string_view name)
{
    if (name.size() <= ShownUnits)
        return std::u16string(name);
    return shownStart(name, FromUtf8(std::to_string(name.size())));
}

std::u16string ShownCatalogNameStart(std::u16string_view start, size_t units)
{
    const std::u16string length = FromUtf8(units ? std::to_string(units) : "more than " + std::to_string(start.size()));
    if (start.size() <= ShownUnits)
        return std::u16string(start) + u"\u2026 (" + length + u" characters)";
    return shownStart(start, length);
}

void QEPassedOverNames::clear()
{
    m_first.clear();
    m_count = 0;
}

void QEPassedOverNames::note(std::u16string description)
{
    if (m_count++ == 0)
        m_first = std::move(description);
}

std::u16string QEPassedOverNames::notice(size_t limit) const
{
    if (m_count == 0)
        return {};
    const std::u16string longer = u" longer than the " + FromUtf8(std::to_string(limit))
        + u" characters a name may have here";
    if (m_count == 1)
        return m_first + u" is" + longer + u": it was passed over.";
    const size_t more = m_count - 1;
    return m_first + u" and " + FromUtf8(std::to_string(more)) + (more == 1 ? u" more name" : u" more names")
        + u" are" + longer + u": they were passed over.";
}
