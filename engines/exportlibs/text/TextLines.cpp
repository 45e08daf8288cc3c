#include "engines/exportlibs/text/TextLines.h"

#include "engines/exportlibs/ExportLibraryText.h"

#include <algorithm>

namespace lmxftext {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The units of the first `characters` characters of `text` (all of them
// when it has no more), and how many characters that is.
size_t unitsOfCharacters(const std::u16string& text, size_t characters, size_t& counted)
{
    size_t units = 0;
    counted = 0;
    while (units < text.size() && counted < characters) {
        units += isHighSurrogate(text[units]) && units + 1 < text.size() && isLowSurrogate(text[units + 1]) ? 2 : 1;
        ++counted;
    }
    return units;
}

} // namespace

void PlaceTextColumns(const std::vector<int32_t>& lefts, std::vector<TextColumn>& columns)
{
    columns.resize(lefts.size());
    for (size_t i = 0; i < lefts.size(); ++i) {
        const auto at = static_cast<size_t>(std::max(lefts[i], 0) / TwipsPerColumn);
        columns[i].start = i == 0 ? at : std::max(at, columns[i - 1].start + 2);
        columns[i].room = 0;
        if (i > 0)
            columns[i - 1].room = columns[i].start - columns[i - 1].start - 1;
    }
}

void PlacedTextLine::begin()
{
    m_bytes.clear();
    m_characters = 0;
}

void PlacedTextLine::add(const TextColumn& column, exportlibs::WideTextView text, bool number)
{
    exportlibs::CopyWideText(text, m_text);
    std::replace(m_text.begin(), m_text.end(), u'\r', u' ');
    std::replace(m_text.begin(), m_text.end(), u'\n', u' ');
    if (m_text.empty())
        return;
    if (m_characters < column.start) {
        m_bytes.append(column.start - m_characters, ' ');
        m_characters = column.start;
    } else if (!m_bytes.empty() && m_bytes.back() != ' ') {
        // Only columns placed out of order meet here.
        m_bytes += ' ';
        ++m_characters;
    }
    size_t characters = 0;
    const size_t units = unitsOfCharacters(m_text, column.room ? column.room : m_text.size(), characters);
    if (units < m_text.size() && number) {
        m_text.assign(column.room, u'#');
        characters = column.room;
    } else {
        m_text.resize(units);
    }
    // A value is encoded on its own: it follows a space or starts the
    // line, so no surrogate pair spans two values.
    exportlibs::AppendUtf8(m_text, m_bytes);
    m_characters += characters;
}

std::string_view PlacedTextLine::bytes() const
{
    const std::string_view line(m_bytes);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

} // namespace lmxftext
