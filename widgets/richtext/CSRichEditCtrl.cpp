/*
 * An edit control for formatted text that does its own line breaking, painting, selection and
 * clipboard work. The text, its formats and the undo steps live in m_story; the control keeps the
 * selection as an anchor and an active end, plus a cache of laid-out lines and fonts. Messages
 * become calls such as setSel and replaceSel, edits go to the story, and its change listener marks
 * the lines stale and reports the new height. Lines are rebuilt by layout() on demand, so code
 * that reads m_lines has to call it first.
 */
#include "widgets/richtext/CSRichEditCtrl.h"

#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Clipboard.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CSRichEditCtrl, CWnd)

namespace {

constexpr char16_t richEditMark = u'\r';
constexpr int32_t richEditMargin = 1;

// The formatted text of the last copy of this process, and the number that
// its mark on the clipboard carries: a paste here takes it only while the
// clipboard still holds that mark.
struct RichEditCopy {
    RichTextFragment fragment;
    uint64_t number = 0;
};

// Made on first use and shared by the controls of the process, so text copied in one can be pasted
// with its formats in another.
RichEditCopy& richEditLastCopy()
{
    static RichEditCopy copy;
    return copy;
}

// The window class does nothing of its own. Messages reach OnWndMsg only after create() has
// attached the window, so those sent during its creation are not seen there.
LRESULT richEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

void richEditFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The halves are read as signed numbers, since a drag with the mouse captured can leave the window
// to the left or above: 0xFFFB is -5, not 65531.
POINT richEditPoint(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
        static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

// Only blanks, tabs and paragraph marks end a word, so a double click on "end." takes the full
// stop too.
bool richEditWordCharacter(char16_t c)
{
    return c != u' ' && c != u'\t' && c != richEditMark;
}

} // namespace

CSRichEditCtrl::CSRichEditCtrl()
{
    m_defaultFormat.mask = RichCharFormat::All;
    m_story.setChangeListener([this] { storyChanged(); });
}

CSRichEditCtrl::~CSRichEditCtrl()
{
    // The listener holds a pointer to this object, so it is removed before anything is torn down.
    // The window goes before the fonts, because painting uses them.
    m_story.setChangeListener(nullptr);
    if (m_hWnd)
        DestroyWindow();
    for (const auto& [format, font] : m_fonts)
        DeleteObject(font);
}

BOOL CSRichEditCtrl::create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = richEditProcedure;
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, WindowClass, u"", style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
        nullptr, nullptr);
    if (!window)
        return FALSE;
    // If the object cannot be attached, the bare window is destroyed, so that none is left behind
    // in the parent.
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    return TRUE;
}

bool CSRichEditCtrl::keyHeld(int key)
{
    // The high bit means that the key is down; the low bit is only the toggle state.
    return (GetKeyState(key) & 0x8000) != 0;
}

// The selection is brought back into the text, as a change may have shortened it: a caret at 12
// goes to 7 when 7 characters remain. With a window, requestResize lays the text out at once;
// without one, layout waits until it is needed.
void CSRichEditCtrl::storyChanged()
{
    m_layoutValid = false;
    const int32_t last = getTextLength();
    m_anchor = std::clamp(m_anchor, 0, last);
    m_active = std::clamp(m_active, 0, last);
    if (m_hWnd) {
        Invalidate(FALSE);
        // The owner hears the size the content needs after every change.
        requestResize();
    }
}

void CSRichEditCtrl::getSel(int32_t& start, int32_t& end) const
{
    start = std::min(m_anchor, m_active);
    end = std::max(m_anchor, m_active);
}

// A negative active end stands for the end of the text, so setSel(0, -1) selects everything, while
// a negative anchor becomes 0. The move also drops a format waiting for the next insertion and
// ends the run of typing, so that later characters form a new undo step.
void CSRichEditCtrl::setSel(int32_t anchor, int32_t active)
{
    const int32_t last = getTextLength();
    if (active < 0)
        active = last;
    m_anchor = std::clamp(anchor, 0, last);
    m_active = std::clamp(active, 0, last);
    m_hasPending = false;
    m_story.breakTyping();
    if (m_hWnd)
        Invalidate(FALSE);
    notifySelection();
}

void CSRichEditCtrl::notifySelection()
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    onSelectionChanged(start, end);
}

// Puts the text in place of the selection and leaves the caret behind it: replacing 2 to 5 with
// two characters puts it at 4. The ends are set directly, because setSel would call breakTyping
// and split typed text into an undo step for each character.
void CSRichEditCtrl::replaceSel(const CString& text, bool canUndo, RichTextStory::UndoType type)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    if (canUndo)
        m_story.beginEdit(type);
    // Copied before the change, since the story's listener calls out through onRequestResize and a
    // handler could alter the members meanwhile.
    const RichCharFormat pending = m_pendingFormat;
    const bool hasPending = m_hasPending;
    (void)m_story.replaceText(start, end, text, hasPending ? &pending : nullptr);
    const int32_t caret = start + text.GetLength();
    m_anchor = caret;
    m_active = caret;
    m_hasPending = false;
    notifySelection();
}

RichTextFragment CSRichEditCtrl::getSelectedFragment() const
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    return m_story.copyFragment(start, end);
}

// The story reports how much it inserted, and the caret goes behind that. breakTyping keeps
// characters typed afterwards out of this undo step.
void CSRichEditCtrl::replaceSelWithFragment(const RichTextFragment& fragment, RichTextStory::UndoType type)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    m_story.beginEdit(type);
    const int32_t length = m_story.insertFragment(start, end, fragment);
    m_anchor = start + length;
    m_active = m_anchor;
    m_story.breakTyping();
    notifySelection();
}

void CSRichEditCtrl::getSelectionCharFormat(RichCharFormat& format) const
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    m_story.getCharFormat(start, end, format);
    // At a bare caret the waiting format is laid over the story's, so the caller sees what the
    // next insertion will look like.
    if (start == end && m_hasPending)
        format.apply(m_pendingFormat);
}

void CSRichEditCtrl::setSelectionCharFormat(const RichCharFormat& format)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    // With nothing selected there is no text to format, so the request is kept for the next
    // replaceSel. Requests add up: bold and then italic at the same caret gives both.
    if (start == end) {
        if (!m_hasPending)
            m_pendingFormat = RichCharFormat{};
        m_pendingFormat.apply(format);
        m_hasPending = true;
        return;
    }
    m_story.beginEdit(RichTextStory::UndoUnknown);
    m_story.setCharFormat(start, end, format);
}

// Existing text keeps its formats; only an empty text takes the new default at once.
void CSRichEditCtrl::setDefaultCharFormat(const RichCharFormat& format)
{
    m_defaultFormat.apply(format);
    if (getTextLength() == 0)
        m_story.setCharFormat(0, 1, format);
}

void CSRichEditCtrl::getSelectionParaFormat(RichParaFormat& format) const
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    m_story.getParaFormat(start, end, format);
}

void CSRichEditCtrl::setSelectionParaFormat(const RichParaFormat& format)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    m_story.beginEdit(RichTextStory::UndoUnknown);
    m_story.setParaFormat(start, end, format);
}

// Converts points to pixels at the current zoom, rounded to the nearest: at 96 pixels per inch 12
// points are 16 pixels, and 24 at a zoom of 3/2.
int32_t CSRichEditCtrl::pixels(double points) const
{
    return static_cast<int32_t>(std::lround(points * PixelsPerInch / 72.0 * m_zoomNumerator / m_zoomDenominator));
}

// Finds or makes the font for a format. m_fonts owns the handles, so callers must not delete them,
// and a handle is valid only until setZoom empties the cache.
HFONT CSRichEditCtrl::fontFor(const RichCharFormat& format) const
{
    RichCharFormat key = format;
    // The mask is cut down to the attributes that CreateFontW receives below; colour, for one,
    // needs no font of its own.
    key.mask = RichCharFormat::Face | RichCharFormat::Size | RichCharFormat::Weight | RichCharFormat::Italic
        | RichCharFormat::Underline | RichCharFormat::StrikeOut;
    for (const auto& [made, font] : m_fonts) {
        if (made.sameAs(key))
            return font;
    }
    // A negative height asks for the character height without internal leading. It is at least 1
    // in size, because 0 would select a default height.
    HFONT font = CreateFontW(-std::max(pixels(format.size), 1), 0, 0, 0, format.weight, format.italic ? TRUE : FALSE,
        format.underline ? TRUE : FALSE, format.strikeOut ? TRUE : FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
        format.face.GetString());
    m_fonts.emplace_back(key, font);
    return font;
}

// Breaks each paragraph into lines and records every character's left edge. Characters are
// measured one by one, as paint() draws them, so hit testing, caret and drawing agree on the same
// edges.
void CSRichEditCtrl::layout()
{
    if (m_layoutValid)
        return;
    m_lines.clear();
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    // A target width is in twips, 1440 to the inch: 9360 twips at 96 pixels per inch and no zoom
    // are 624 pixels. The product is formed in 64 bits so that it cannot overflow. Without a
    // target the client width less both margins is used.
    const int32_t target = m_targetWidth > 0
        ? static_cast<int32_t>(static_cast<int64_t>(m_targetWidth) * PixelsPerInch * m_zoomNumerator
              / (1440LL * m_zoomDenominator))
        : client.right - client.left - 2 * richEditMargin;
    // The floor leaves some width to work with when the window is tiny or does not exist.
    const int32_t width = std::max(target, 8);
    // Without a window this is the screen's device context, so text can be measured before
    // create().
    HDC dc = GetDC(m_hWnd);
    const std::u16string& text = m_story.text();
    const auto length = static_cast<int32_t>(text.size());
    int32_t top = richEditMargin;
    int32_t position = 0;
    while (position < length) {
        const int32_t paragraphEnd = m_story.paragraphEnd(position);
        const RichParaFormat& paragraph = m_story.paraFormatOf(m_story.paragraphIndexAt(position));
        bool firstLine = true;
        int32_t at = position;
        while (at < paragraphEnd) {
            Line line{at, at, top, 0, 0, {}};
            // Up to the alignment step, x counts from this indent, not from the edge of the
            // control.
            const int32_t indent = pixels(paragraph.leftIndent + (firstLine ? paragraph.firstIndent : 0.0));
            const int32_t right = width - pixels(paragraph.rightIndent);
            int32_t x = 0;
            int32_t lastSpace = -1;
            int32_t ascent = 0;
            int32_t descent = 0;
            int32_t i = at;
            for (; i < paragraphEnd; ++i) {
                const char16_t c = text[static_cast<size_t>(i)];
                const RichCharFormat& format = m_story.charFormatAt(i);
                SelectObject(dc, fontFor(format));
                TEXTMETRICW metrics{};
                (void)GetTextMetricsW(dc, &metrics);
                int32_t advance = 0;
                if (c == u'\t') {
                    int32_t next = -1;
                    // Tab stops count from the paragraph's edge and x from the indent, hence the
                    // conversions. With an indent of 10, x at 25 and a stop at 48, next is 38 and
                    // the tab 13 wide.
                    for (const RichTab& tab : paragraph.tabs) {
                        if (pixels(tab.position) > indent + x) {
                            next = pixels(tab.position) - indent;
                            break;
                        }
                    }
                    const int32_t interval = std::max(pixels(m_story.getDefaultTabStop()), 1);
                    // Past the last stop the default interval applies: indent 10, x at 45 and an
                    // interval of 48 lead to 96, so next is 86 and the tab 41 wide.
                    if (next < 0)
                        next = ((indent + x) / interval + 1) * interval - indent;
                    advance = next - x;
                } else if (c != richEditMark && !format.hidden) {
                    SIZE size{};
                    (void)GetTextExtentPoint32W(dc, &c, 1, &size);
                    advance = size.cx;
                }
                // A blank may hang over the right edge and a mark never starts a new line. The
                // test i > at leaves at least one character on each line, without which a narrow
                // width would loop for ever.
                if (c != richEditMark && x + advance > right - indent && i > at && c != u' ') {
                    // Goes back to just behind the last blank. For a line from 10 with a blank at
                    // 14 that overflows at 18, i becomes 15, five edges stay and x returns to
                    // where character 15 began. A line without a blank is broken in the middle of
                    // the word.
                    if (lastSpace >= at) {
                        i = lastSpace + 1;
                        const auto kept = static_cast<size_t>(i - at);
                        if (kept < line.x.size())
                            x = line.x[kept] - indent;
                        line.x.resize(kept);
                    }
                    break;
                }
                // Hidden text adds nothing to the height, but the mark counts, so an empty
                // paragraph is still as high as its font.
                if (!format.hidden || c == richEditMark) {
                    ascent = std::max<int32_t>(ascent, metrics.tmAscent);
                    descent = std::max<int32_t>(descent, metrics.tmDescent);
                }
                line.x.push_back(indent + x);
                x += advance;
                if (c == u' ')
                    lastSpace = i;
            }
            line.end = i;
            // The closing edge: a line has one more edge than it has characters, so x[column + 1]
            // can be read for the last one too.
            line.x.push_back(indent + x);
            int32_t height = ascent + descent;
            // The spacing value is a size in points for "at least" and "exactly", but a factor for
            // "multiple": a height of 20 with 1.5 gives 30.
            switch (paragraph.lineSpacingRule) {
            case RichText::LineSpace1pt5:
                height = height * 3 / 2;
                break;
            case RichText::LineSpaceDouble:
                height *= 2;
                break;
            case RichText::LineSpaceAtLeast:
                height = std::max(height, pixels(paragraph.lineSpacing));
                break;
            case RichText::LineSpaceExactly:
                height = pixels(paragraph.lineSpacing);
                break;
            case RichText::LineSpaceMultiple:
                height = static_cast<int32_t>(height * paragraph.lineSpacing);
                break;
            default:
                break;
            }
            line.height = std::max(height, 1);
            line.ascent = ascent;
            // Centred, right-aligned and right-to-left lines move over as a whole.
            const int32_t spare = right - indent - x;
            int32_t shift = 0;
            if (paragraph.alignment == RichText::AlignCenter)
                shift = spare / 2;
            else if (paragraph.alignment == RichText::AlignRight || paragraph.rightToLeft)
                shift = spare;
            for (int32_t& edge : line.x)
                edge += std::max(shift, 0) + richEditMargin;
            top += line.height;
            m_lines.push_back(std::move(line));
            at = i;
            firstLine = false;
        }
        position = paragraphEnd;
    }
    ReleaseDC(m_hWnd, dc);
    m_layoutValid = true;
}

// A position where one line ends and the next begins belongs to the next; only the last line keeps
// its own end. Gives -1 when there are no lines, and relies on the caller having run layout().
int32_t CSRichEditCtrl::lineOf(int32_t position) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (position < line.end || (position == line.end && i + 1 == m_lines.size()))
            return static_cast<int32_t>(i);
    }
    return m_lines.empty() ? -1 : static_cast<int32_t>(m_lines.size() - 1);
}

POINT CSRichEditCtrl::posFromChar(int32_t position)
{
    layout();
    const int32_t index = lineOf(position);
    if (index < 0)
        return POINT{richEditMargin, richEditMargin};
    const Line& line = m_lines[static_cast<size_t>(index)];
    const auto column = static_cast<size_t>(std::clamp(position - line.start, 0, line.end - line.start));
    return POINT{line.x[std::min(column, line.x.size() - 1)], line.top};
}

int32_t CSRichEditCtrl::charFromPos(POINT point)
{
    layout();
    if (m_lines.empty())
        return 0;
    size_t index = 0;
    // A point above the text falls on the first line and one below it on the last, so drags
    // outside the window still give a position.
    while (index + 1 < m_lines.size() && point.y >= m_lines[index].top + m_lines[index].height)
        ++index;
    const Line& line = m_lines[index];
    // The last character a line may take the caret before: not past its paragraph mark.
    int32_t last = line.end;
    if (last > line.start && m_story.text()[static_cast<size_t>(last - 1)] == richEditMark)
        --last;
    // The half of the character that was hit decides: for one from 10 to 18 the middle is 14, so
    // 13 gives the position before it and 14 the one after.
    for (int32_t position = line.start; position < last; ++position) {
        const size_t column = static_cast<size_t>(position - line.start);
        const int32_t middle = (line.x[column] + line.x[column + 1]) / 2;
        if (point.x < middle)
            return position;
    }
    return std::min(last, getTextLength());
}

void CSRichEditCtrl::setZoom(int32_t numerator, int32_t denominator)
{
    // Neither part may fall below 1, because pixels() and layout() divide by the denominator.
    m_zoomNumerator = std::max(numerator, 1);
    m_zoomDenominator = std::max(denominator, 1);
    // The cache is keyed by size in points, which a zoom does not change, so the old fonts would
    // otherwise be found again at the wrong pixel size.
    for (const auto& [format, font] : m_fonts)
        DeleteObject(font);
    m_fonts.clear();
    m_layoutValid = false;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CSRichEditCtrl::setTargetWidth(int32_t twips)
{
    // 0 or less returns to wrapping at the width of the window.
    m_targetWidth = std::max(twips, 0);
    m_layoutValid = false;
}

void CSRichEditCtrl::setBackgroundColour(int32_t colour)
{
    // -1 stands for white; other values are taken as the colour itself.
    m_background = colour == -1 ? 0xFFFFFFu : static_cast<uint32_t>(colour);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CSRichEditCtrl::requestResize()
{
    layout();
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    // The bottom of the last line plus the margin: two lines of 20 below the top margin of 1 need
    // 42. An empty layout reports 0.
    const int32_t height = m_lines.empty() ? 0 : m_lines.back().top + m_lines.back().height + richEditMargin;
    onRequestResize(RECT{0, 0, client.right - client.left, height});
}

void CSRichEditCtrl::undo()
{
    // Only when the story did undo something is the selection reduced to a caret at the active
    // end, which storyChanged has already kept inside the text.
    if (m_story.undo())
        setSel(m_active, m_active);
}

void CSRichEditCtrl::redo()
{
    if (m_story.redo())
        setSel(m_active, m_active);
}

UINT CSRichEditCtrl::richClipboardFormat()
{
    static const UINT format = RegisterClipboardFormatW(u"Lumora Rich Text");
    return format;
}

// Puts two forms on the clipboard: plain text, and the number of the fragment kept in this
// process. The formatted text itself is not placed there.
void CSRichEditCtrl::copy()
{
    if (selectionEmpty())
        return;
    RichEditCopy& last = richEditLastCopy();
    last.fragment = getSelectedFragment();
    // Raised before the clipboard is opened. If that fails, the number of an earlier copy no
    // longer matches, and a paste falls back to the plain text.
    ++last.number;
    std::u16string plain;
    for (const char16_t c : last.fragment.text) {
        if (c == richEditMark)
            plain += u"\r\n";
        else
            plain += c;
    }
    // CF_UNICODETEXT has to end with a zero, which is therefore counted in the size passed on.
    plain += u'\0';
    if (!OpenClipboard(m_hWnd))
        return;
    EmptyClipboard();
    (void)SetClipboardBytes(CF_UNICODETEXT, plain.data(), plain.size() * sizeof(char16_t));
    (void)SetClipboardBytes(richClipboardFormat(), &last.number, sizeof(last.number));
    CloseClipboard();
}

void CSRichEditCtrl::cut()
{
    if (selectionEmpty())
        return;
    copy();
    replaceSel(CString(), true, RichTextStory::UndoCut);
}

void CSRichEditCtrl::clear()
{
    replaceSel(CString(), true, RichTextStory::UndoDelete);
}

bool CSRichEditCtrl::canPaste(UINT format) const
{
    // 0 asks for either of the two formats that paste() understands; a format other than these is
    // refused even when it is on the clipboard.
    if (format == 0)
        return IsClipboardFormatAvailable(richClipboardFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT);
    return (format == richClipboardFormat() || format == CF_UNICODETEXT) && IsClipboardFormatAvailable(format);
}

// With format 0 the formatted copy is tried first. When its number is not that of the last copy
// here, the plain text is used; a caller asking for the rich format alone then gets nothing.
void CSRichEditCtrl::paste(UINT format)
{
    std::vector<uint8_t> bytes;
    if ((format == 0 || format == richClipboardFormat()) && GetClipboardBytes(richClipboardFormat(), bytes)) {
        uint64_t number = 0;
        const RichEditCopy& last = richEditLastCopy();
        if (bytes.size() == sizeof(number)) {
            std::memcpy(&number, bytes.data(), sizeof(number));
            if (number == last.number) {
                replaceSelWithFragment(last.fragment, RichTextStory::UndoPaste);
                return;
            }
        }
    }
    if ((format != 0 && format != CF_UNICODETEXT) || !GetClipboardBytes(CF_UNICODETEXT, bytes))
        return;
    std::u16string text;
    // Each character is two bytes, low byte first, and an odd last byte is ignored. Reading stops
    // at the zero, as the clipboard's block can be longer than its string.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0)
            break;
        // A carriage return with its line feed becomes one paragraph mark, and a line feed after
        // other text becomes a mark as well.
        if (c == u'\n' && !text.empty() && text.back() == richEditMark)
            continue;
        text += c == u'\n' ? richEditMark : c;
    }
    replaceSel(CString(text), true, RichTextStory::UndoPaste);
}

void CSRichEditCtrl::typeCharacter(char16_t character)
{
    replaceSel(CString(std::u16string(1, character)), true, RichTextStory::UndoTyping);
}

void CSRichEditCtrl::moveCaret(int32_t position, bool extend)
{
    // Extending keeps the anchor and moves only the active end; otherwise both meet at the
    // position.
    setSel(extend ? m_anchor : position, position);
}

// Moves the selected text to the position and selects it there. A drop within the selection or on
// its edges only sets the caret, which also serves a plain click on selected text.
void CSRichEditCtrl::dropSelectionAt(int32_t position)
{
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    if (position >= start && position <= end) {
        setSel(position, position);
        return;
    }
    const RichTextFragment moved = m_story.copyFragment(start, end);
    m_story.beginEdit(RichTextStory::UndoDragDrop);
    (void)m_story.replaceText(start, end, CString(), nullptr);
    // Removing the text shifts what lies behind it: with 2 to 5 selected and a drop at 9, the
    // target is 6 and the text ends up selected from 6 to 9.
    const int32_t target = position > end ? position - (end - start) : position;
    const int32_t length = m_story.insertFragment(target, target, moved);
    m_story.breakTyping();
    setSel(target, target + length);
    onDragDropDone();
}

// Returns true when the key has been dealt with, even if there was nothing to do, as with
// Backspace at the start of the text.
bool CSRichEditCtrl::defaultKeyDown(UINT key)
{
    const bool shift = keyHeld(VK_SHIFT);
    const bool control = keyHeld(VK_CONTROL);
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    switch (key) {
    case VK_LEFT:
        // Without Shift a selection collapses to its near end instead of moving by one character.
        moveCaret(!shift && start != end ? start : std::max(m_active - 1, 0), shift);
        return true;
    case VK_RIGHT:
        moveCaret(!shift && start != end ? end : std::min(m_active + 1, getTextLength()), shift);
        return true;
    case VK_UP:
    case VK_DOWN: {
        layout();
        const POINT at = posFromChar(m_active);
        const int32_t index = lineOf(m_active);
        // The caret keeps its horizontal place by hit testing the neighbouring line at the same x.
        // Beyond the first or last line it goes to the start or end of the text.
        const int32_t next = index + (key == VK_UP ? -1 : 1);
        if (index < 0 || next < 0 || next >= static_cast<int32_t>(m_lines.size())) {
            moveCaret(key == VK_UP ? 0 : getTextLength(), shift);
            return true;
        }
        moveCaret(charFromPos(POINT{at.x, m_lines[static_cast<size_t>(next)].top}), shift);
        return true;
    }
    case VK_HOME:
        moveCaret(control ? 0 : m_story.paragraphStart(m_active), shift);
        return true;
    case VK_END: {
        // Home and End work on the paragraph, not on the displayed line. The paragraph's end lies
        // behind its mark, hence one less to stay before it.
        const int32_t paragraphEnd = m_story.paragraphEnd(m_active);
        moveCaret(control ? getTextLength() : std::min(paragraphEnd - 1, getTextLength()), shift);
        return true;
    }
    case VK_DELETE:
    case VK_BACK:
        // With a bare caret the one character to remove is selected first, so both cases share
        // replaceSel. The ends are set directly, which avoids announcing a selection that lasts
        // only for this step.
        if (start == end) {
            const int32_t from = key == VK_BACK ? start - 1 : start;
            if (from < 0 || from >= getTextLength())
                return true;
            m_anchor = from;
            m_active = from + 1;
        }
        replaceSel(CString(), true, RichTextStory::UndoDelete);
        return true;
    case VK_RETURN:
        // The mark is inserted here alone: the WM_CHAR that follows carries a code below 0x20,
        // which OnWndMsg drops.
        typeCharacter(richEditMark);
        return true;
    default:
        break;
    }
    if (!control)
        return false;
    switch (key) {
    case 'A':
        setSel(0, getTextLength());
        return true;
    case 'C':
        copy();
        return true;
    case 'X':
        cut();
        return true;
    case 'V':
        paste(0);
        return true;
    case 'Z':
        undo();
        return true;
    case 'Y':
        redo();
        return true;
    default:
        break;
    }
    return false;
}

void CSRichEditCtrl::paint()
{
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(m_hWnd, &paintInfo);
    if (!dc)
        return;
    layout();
    RECT client{};
    GetClientRect(&client);
    // The whole background is painted here because WM_ERASEBKGND reports itself done without
    // drawing.
    richEditFill(dc, client, static_cast<COLORREF>(m_background));
    SetBkMode(dc, TRANSPARENT);
    int32_t start = 0;
    int32_t end = 0;
    getSel(start, end);
    const std::u16string& text = m_story.text();
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    for (const Line& line : m_lines) {
        for (int32_t position = line.start; position < line.end; ++position) {
            const char16_t c = text[static_cast<size_t>(position)];
            const RichCharFormat& format = m_story.charFormatAt(position);
            const auto column = static_cast<size_t>(position - line.start);
            const bool selected = position >= start && position < end;
            // At least 2 pixels are filled, so that a selected paragraph mark or hidden character,
            // which has no width, can still be seen.
            if (selected)
                richEditFill(dc, RECT{line.x[column], line.top, std::max(line.x[column + 1], line.x[column] + 2),
                                     line.top + line.height},
                    GetSysColor(COLOR_HIGHLIGHT));
            if (format.hidden || c == richEditMark || c == u'\t' || c == u' ')
                continue;
            SelectObject(dc, fontFor(format));
            TEXTMETRICW metrics{};
            (void)GetTextMetricsW(dc, &metrics);
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : (format.autoColour ? windowText : static_cast<COLORREF>(format.colour)));
            (void)TextOutW(dc, line.x[column], line.top + line.ascent - metrics.tmAscent, &c, 1);
        }
    }
    // The caret is part of the painting, not a system caret, which is why gaining or losing the
    // focus has to repaint the control.
    if (GetFocus() == m_hWnd && start == end) {
        const POINT caret = posFromChar(m_active);
        const int32_t index = lineOf(m_active);
        const int32_t height = index >= 0 ? m_lines[static_cast<size_t>(index)].height : pixels(10);
        richEditFill(dc, RECT{caret.x, caret.y, caret.x + 1, caret.y + height}, windowText);
    }
    EndPaint(m_hWnd, &paintInfo);
}

BOOL CSRichEditCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT:
        paint();
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    case WM_SIZE:
        // Lines may wrap at the client width, so a new size makes them stale. The message then
        // goes on to the base class.
        m_layoutValid = false;
        break;
    // Inside a dialog, Tab, Enter and the arrow keys would otherwise be used for moving between
    // controls.
    case WM_GETDLGCODE:
        *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(FALSE);
        break;
    case WM_KEYDOWN:
        onKeyDown(static_cast<UINT>(wParam));
        *result = 0;
        return TRUE;
    case WM_CHAR: {
        const auto character = static_cast<char16_t>(wParam);
        // Control codes are dropped, since Enter, Backspace and the Ctrl shortcuts are handled as
        // key presses. Only the tab is let through.
        if ((character >= 0x20 && character != 0x7F) || character == u'\t')
            typeCharacter(character);
        *result = 0;
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus();
        const POINT point = richEditPoint(lParam);
        const int32_t position = charFromPos(point);
        if (message == WM_LBUTTONDBLCLK) {
            const std::u16string& text = m_story.text();
            int32_t from = position;
            int32_t to = position;
            while (from > 0 && richEditWordCharacter(text[static_cast<size_t>(from - 1)]))
                --from;
            while (to < getTextLength() && richEditWordCharacter(text[static_cast<size_t>(to)]))
                ++to;
            setSel(from, to);
        } else {
            int32_t start = 0;
            int32_t end = 0;
            getSel(start, end);
            // A press inside the selection may begin a drag of the text, so the selection is left
            // alone until the button is released. With Shift held the press extends it instead.
            m_movingSelection = start < end && position >= start && position < end && !keyHeld(VK_SHIFT);
            if (!m_movingSelection)
                moveCaret(position, keyHeld(VK_SHIFT));
            m_dragging = true;
            // Capture brings the moves and the release here even when the mouse has left the
            // window.
            SetCapture(m_hWnd);
        }
        *result = 0;
        return TRUE;
    }
    case WM_MOUSEMOVE:
        if (m_dragging && !m_movingSelection) {
            const int32_t position = charFromPos(richEditPoint(lParam));
            // Moves within the same character are skipped, which saves a repaint and a selection
            // notice for each of them.
            if (position != m_active)
                moveCaret(position, true);
        }
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
        }
        // The release decides what the press meant: elsewhere the text is moved, on the selection
        // itself the caret is set.
        if (m_movingSelection) {
            m_movingSelection = false;
            dropSelectionAt(charFromPos(richEditPoint(lParam)));
        }
        *result = 0;
        return TRUE;
    case WM_COPY:
        copy();
        *result = 0;
        return TRUE;
    case WM_CUT:
        cut();
        *result = 0;
        return TRUE;
    case WM_PASTE:
        paste(0);
        *result = 0;
        return TRUE;
    case WM_CLEAR:
        clear();
        *result = 0;
        return TRUE;
    case WM_UNDO:
        undo();
        *result = 0;
        return TRUE;
    case WM_GETTEXTLENGTH:
        *result = getTextLength();
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
