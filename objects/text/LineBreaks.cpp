#include "objects/text/LineBreaks.h"

namespace LineBreaks {
namespace {

constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';

bool isBreak(char16_t c)
{
    return c == CarriageReturn || c == LineFeed;
}

char16_t partnerOf(char16_t c)
{
    return c == CarriageReturn ? LineFeed : CarriageReturn;
}

} // namespace

void clean(CString& text)
{
    std::u16string value = text.str();
    for (;;) {
        size_t found = value.find_first_of(u"\r\n");
        if (found == std::u16string::npos)
            break;
        if (found + 1 == value.size()) {
            value.erase(found);
            break;
        }
        if (value[found + 1] == partnerOf(value[found]))
            value.erase(found + 1, 1);
        value[found] = u' ';
    }
    text = CString(std::move(value));
}

std::vector<CString> split(const CString& text, bool ignoreFinalBreak)
{
    std::vector<CString> pieces;
    const std::u16string& value = text.str();
    size_t start = 0;
    size_t i = 0;
    bool endsWithBreak = false;
    while (i < value.size()) {
        if (!isBreak(value[i])) {
            ++i;
            continue;
        }
        pieces.emplace_back(std::u16string_view(value).substr(start, i - start));
        const char16_t found = value[i];
        ++i;
        if (i < value.size() && value[i] == partnerOf(found))
            ++i;
        start = i;
        endsWithBreak = i == value.size();
    }
    if (!endsWithBreak || !ignoreFinalBreak)
        pieces.emplace_back(std::u16string_view(value).substr(start));
    return pieces;
}

} // namespace LineBreaks
