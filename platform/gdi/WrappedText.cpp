#include "platform/gdi/WrappedText.h"

#include "platform/base/Utf.h"
#include "platform/gdi/Fonts.h"

#include <utility>

namespace {

bool wrapIsSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == 0x3000;
}

bool wrapIsLineEnd(char16_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

// The scripts written without spaces between words: any two of their
// characters may be parted.
bool wrapIsIdeographic(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
        (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
        (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that closes what comes before it and never starts a line.
bool wrapIsClosing(char32_t c)
{
    switch (c) {
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
        return true;
    default:
        return false;
    }
}

char32_t wrapCodePointAt(std::u16string_view text, size_t index)
{
    if (StartsSurrogatePair(text, index))
        return ComposeSurrogatePair(text[index], text[index + 1]);
    return text[index];
}

char32_t wrapCodePointBefore(std::u16string_view text, size_t index)
{
    if (index >= 2 && StartsSurrogatePair(text, index - 2))
        return ComposeSurrogatePair(text[index - 2], text[index - 1]);
    return text[index - 1];
}

// One line end's worth of text, measured once: extents[i] is the width of
// its first i + 1 units.
class WrapParagraph {
public:
    WrapParagraph(std::u16string_view text, std::vector<INT> extents) : m_text(text), m_extents(std::move(extents)) {}

    // The width of [from, to).
    int width(size_t from, size_t to) const
    {
        if (to <= from)
            return 0;
        return m_extents[to - 1] - (from ? m_extents[from - 1] : 0);
    }

    // Whether a line may end before unit `at` (0 < at < size): never inside
    // a pair or before a unit that draws on its predecessor's place (the
    // further units of a shaped cluster and marks measure nothing).
    bool isCharacterStart(size_t at) const
    {
        if (StartsSurrogatePair(m_text, at - 1))
            return false;
        return m_extents[at] != m_extents[at - 1] || wrapIsSpace(m_text[at]);
    }

    bool mayBreakBefore(size_t at) const
    {
        if (wrapIsSpace(m_text[at - 1]))
            return !wrapIsSpace(m_text[at]);
        if (wrapIsSpace(m_text[at]) || !isCharacterStart(at))
            return false;
        const char32_t before = wrapCodePointBefore(m_text, at);
        const char32_t after = wrapCodePointAt(m_text, at);
        return (wrapIsIdeographic(before) || wrapIsIdeographic(after)) && !wrapIsClosing(after);
    }

    // The end of the line's own text when it ends before `at`: its hanging
    // spaces left out.
    size_t contentEnd(size_t from, size_t at) const
    {
        while (at > from && wrapIsSpace(m_text[at - 1]))
            --at;
        return at;
    }

    // Breaks [0, size) into lines no wider than `limit`, offset by `base`.
    void wrap(int limit, size_t base, std::vector<WrappedLine>& lines) const
    {
        size_t from = 0;
        const size_t size = m_text.size();
        do {
            size_t lineEnd = from;
            size_t next = size;
            bool fitted = false;
            for (size_t at = from + 1; at <= size; ++at) {
                // Past the width on a character no later break comes back
                // within it: a long word is not read to its end for each line.
                if (!wrapIsSpace(m_text[at - 1]) && width(from, at) > limit)
                    break;
                if (at < size && !mayBreakBefore(at))
                    continue;
                const size_t end = contentEnd(from, at);
                if (end == from)
                    continue;
                if (width(from, end) > limit)
                    break;
                lineEnd = end;
                next = at;
                fitted = true;
            }
            if (!fitted) {
                // A word wider than the line: as much of it as fits, at
                // least its first character.
                lineEnd = from + 1;
                while (lineEnd < size && !isCharacterStart(lineEnd))
                    ++lineEnd;
                for (size_t at = lineEnd + 1; at <= size && width(from, at) <= limit; ++at)
                    if (at == size || isCharacterStart(at))
                        lineEnd = at;
                next = lineEnd;
            }
            lines.push_back({base + from, lineEnd - from});
            from = next;
            while (from < size && wrapIsSpace(m_text[from]))
                ++from;
        } while (from < size);
    }

private:
    std::u16string_view m_text;
    std::vector<INT> m_extents;
};

} // namespace

std::vector<WrappedLine> WrapTextLines(HDC dc, std::u16string_view text, int width)
{
    std::vector<WrappedLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < text.size() && !wrapIsLineEnd(text[end]))
            ++end;
        const std::u16string_view paragraph = text.substr(start, end - start);
        std::vector<INT> extents(paragraph.size());
        SIZE size{};
        INT fit = 0;
        if (width < 0 || paragraph.empty() ||
            !GetTextExtentExPointW(dc, paragraph.data(), static_cast<int32_t>(paragraph.size()), 0, &fit,
                                   extents.data(), &size) ||
            size.cx <= width)
            lines.push_back({start, paragraph.size()});
        else
            WrapParagraph(paragraph, std::move(extents)).wrap(width, start, lines);
        if (end == text.size())
            return lines;
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
}

std::vector<std::u16string> WrappedLineTexts(std::u16string_view text, const std::vector<WrappedLine>& lines)
{
    std::vector<std::u16string> texts;
    texts.reserve(lines.size());
    for (const WrappedLine& line : lines)
        texts.emplace_back(text.substr(line.start, line.length));
    return texts;
}
