#include "engines/exportlibs/text/TextLines.h"

#include "engines/exportlibs/ExportLibraryText.h"

#include <algorithm>

namespace lmxftext {

void PlacedTextLine::begin()
{
    m_bytes.clear();
    m_units = 0;
}

void PlacedTextLine::add(int32_t left, exportlibs::WideTextView text)
{
    exportlibs::CopyWideText(text, m_text);
    std::replace(m_text.begin(), m_text.end(), u'\r', u' ');
    std::replace(m_text.begin(), m_text.end(), u'\n', u' ');
    const size_t column = static_cast<size_t>(std::max(left, 0) / TwipsPerColumn);
    if (m_units < column) {
        m_bytes.append(column - m_units, ' ');
        m_units = column;
    } else if (!m_bytes.empty() && m_bytes.back() != ' ' && !m_text.empty()) {
        // A unit other than a space never ends in a space's byte.
        m_bytes += ' ';
        ++m_units;
    }
    // A value is encoded on its own: one that is not empty follows a space
    // or starts the line, so no surrogate pair spans two values.
    exportlibs::AppendUtf8(m_text, m_bytes);
    m_units += m_text.size();
}

std::string_view PlacedTextLine::bytes() const
{
    const std::string_view line(m_bytes);
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

} // namespace lmxftext
