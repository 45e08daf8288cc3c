#include "engines/exportlibs/text/TextLines.h"

#include <algorithm>

namespace lmxftext {

std::u16string TextLine(const std::vector<PlacedValue>& values)
{
    std::u16string line;
    for (const PlacedValue& value : values) {
        std::u16string text = value.text;
        std::replace(text.begin(), text.end(), u'\r', u' ');
        std::replace(text.begin(), text.end(), u'\n', u' ');
        const size_t column = static_cast<size_t>(std::max(value.left, 0) / TwipsPerColumn);
        if (line.size() < column)
            line.append(column - line.size(), u' ');
        else if (!line.empty() && line.back() != u' ' && !text.empty())
            line += u' ';
        line += text;
    }
    while (!line.empty() && line.back() == u' ')
        line.pop_back();
    return line;
}

} // namespace lmxftext
