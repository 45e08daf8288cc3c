/*
 * Turns a dialog button into one that shows a picture, a caption or both. Attaching reads the
 * window text as a description of style letters, bitmap name and caption, then loads the bitmap
 * and lays everything out. recalcLayout works out five rectangles from the image and text sizes,
 * and DrawItem shifts them to the item, paints by theme or in the classic way, and shifts them
 * back. The mouse and key messages keep the hot and pushed looks and, for latching buttons, send
 * the click to the parent themselves.
 */
#include "widgets/buttons/CSImageButton.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/themes/CSThemeFactory.h"

#include <algorithm>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CSImageButton, CButton)

namespace {

// The caption of the report of a bitmap that could not be had.
constexpr UINT CSImageButtonCouldNotLoadId = 31950;
constexpr int CSImageButtonMostNumbers = 5;
// What the style-string edge kinds are drawn as.
constexpr DWORD CSImageButtonBumpKind = 2;
// The raised and sunken edge with the window's size left as the dialog made it.
constexpr DWORD CSImageButtonPreset = CSImageButtonFixedSize | 1;
// The theme's push button part and its states.
constexpr int CSImageButtonPushPart = 1;
constexpr int CSImageButtonNormal = 1;
constexpr int CSImageButtonHot = 2;
constexpr int CSImageButtonPressed = 3;
constexpr int CSImageButtonDisabled = 4;
constexpr int CSImageButtonDefault = 5;

bool csImageButtonHasLetter(const CString& letters, char16_t letter)
{
    for (int i = 0; i < letters.GetLength(); ++i) {
        char16_t c = letters[i];
        // Callers pass the capital; adding the distance between the cases accepts the small letter
        // too.
        if (c == letter || c == letter + (u'a' - u'A'))
            return true;
    }
    return false;
}

LONG csImageButtonWidth(const RECT& rect)
{
    return rect.right - rect.left;
}

LONG csImageButtonHeight(const RECT& rect)
{
    return rect.bottom - rect.top;
}

void csImageButtonMoveTo(RECT& rect, LONG left, LONG top)
{
    // Moves without resizing, so a rectangle that was placed before can be used again as a plain
    // size.
    OffsetRect(&rect, left - rect.left, top - rect.top);
}

} // namespace

CSImageButton::CSImageButton(DWORD style, const COLORREF* colours)
{
    m_windowRect = m_contentRect = m_focusRect = m_imageRect = m_textRect = RECT{0, 0, 0, 0};
    setStyle(style, colours);
}

CSImageButton::~CSImageButton()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_theme)
        getUxTheme().closeThemeData(m_theme);
}

void CSImageButton::setStyle(DWORD style, const COLORREF* colours)
{
    m_style = style;
    // A given table must hold all sixteen entries, since the whole array is copied.
    if (colours)
        std::memcpy(m_colours, colours, sizeof m_colours);
    else
        CDC16::defaultColours(m_colours);
}

void CSImageButton::setImageGeometry(int16_t mode, int16_t cellWidth, int16_t cellHeight, int16_t index,
                                     int16_t extra)
{
    // Only stored here. The image rectangle is measured in loadBitmap, so a geometry must be set
    // before the bitmap is loaded for the layout to follow it.
    m_geometry = CSImageGeometry{mode, cellWidth, cellHeight, index, extra};
    m_themeState = -1;
}

void CSImageButton::setLatchMode(int16_t mode)
{
    m_latchMode = mode;
}

void CSImageButton::setLatched(int16_t latched)
{
    m_latched = latched;
    // BM_SETSTATE gives the window the matching pushed look. Before the window is attached only
    // the flag is kept, and DrawItem reads it later if a latch mode is set.
    if (m_hWnd)
        SendMessage(BM_SETSTATE, static_cast<WPARAM>(latched));
}

int16_t CSImageButton::getLatchMode() const
{
    return m_latchMode;
}

int16_t CSImageButton::isLatched() const
{
    return m_latched;
}

BOOL CSImageButton::create(UINT id, CWnd* parent, DWORD style, const COLORREF* colours)
{
    setStyle(style, colours);
    return subclassDlgItem(id, parent);
}

BOOL CSImageButton::subclassDlgItem(UINT id, CWnd* parent)
{
    // Without a parent the call works on a window that is already attached. FALSE does not always
    // mean that attaching failed: it is also the answer when the button has no picture to show.
    if (parent && !SubclassDlgItem(id, parent))
        return FALSE;
    if (!m_hWnd)
        return FALSE;
    m_windowStyle = GetStyle();
    m_windowExStyle = GetExStyle();
    // A style without an edge kind takes one from the window: multi-line buttons get the bump
    // edge, others the preset. This replaces the whole style, so it has to come before the letters
    // add their flags.
    if ((m_style & CSImageButtonEdgeKind) == 0)
        m_style = (m_windowStyle & BS_MULTILINE) ? CSImageButtonBumpKind : CSImageButtonPreset;
    if (m_windowStyle & BS_ICON)
        m_mapColours = TRUE;
    if (m_windowStyle & BS_BITMAP)
        m_mapColours = FALSE;

    // The text reads "letters;name;caption". From "LP1,16,16,2;TOOLS;&Open" come the letters
    // "LP1,16,16,2", the bitmap TOOLS and the caption "&Open". Without a second semicolon the
    // caption is empty, and a third one would belong to the caption.
    m_bitmapName = GetWindowText();
    CSString letters = m_bitmapName;
    CSString name;
    CSString caption;
    const int first = m_bitmapName.Find(u';');
    if (first >= 0) {
        letters = m_bitmapName.Left(first);
        const int second = m_bitmapName.Find(u';', first + 1);
        name = second >= 0 ? m_bitmapName.Mid(first + 1, second - first - 1) : m_bitmapName.Mid(first + 1);
        if (second >= 0)
            caption = m_bitmapName.Mid(second + 1);
    }
    letters.trim();
    name.trim();
    // Applied before the caption is trimmed, because the letter D decides whether its blanks stay.
    applyStyleLetters(letters);
    if (!(m_style & CSImageButtonKeepBlanks))
        caption.trim();
    m_caption = caption;
    // The caption replaces the description as window text, which is also where a dialog looks for
    // the mnemonic letter.
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    if (first < 0) {
        // Style letters alone: nothing to show.
        recalcLayout();
        return FALSE;
    }
    return loadBitmap(name);
}

void CSImageButton::applyStyleLetters(const CString& letters)
{
    struct Letter {
        char16_t letter;
        DWORD flag;
    };
    static constexpr Letter flags[] = {
        {u'L', CSImageButtonImageLeft}, {u'R', CSImageButtonImageRight},   {u'T', CSImageButtonImageAbove},
        {u'B', CSImageButtonImageBelow}, {u'D', CSImageButtonKeepBlanks}, {u'U', CSImageButtonHugImage},
        {u'X', CSImageButtonPlain},     {u'A', CSImageButtonLatching},    {u'C', CSImageButtonNoCorners},
        {u'W', CSImageButtonWiden},     {u'O', CSImageButtonDarkFrame},   {u'N', CSImageButtonNoEdge},
        {u'F', CSImageButtonNoFace},    {u'S', CSImageButtonS},
    };
    if (csImageButtonHasLetter(letters, u'I'))
        m_mapColours = TRUE;
    if (csImageButtonHasLetter(letters, u'M'))
        m_mapColours = FALSE;
    for (const Letter& letter : flags)
        if (csImageButtonHasLetter(letters, letter.letter))
            m_style |= letter.flag;
    // Z can only take the fixed size away, so it comes after the flags have been added.
    if (csImageButtonHasLetter(letters, u'Z'))
        m_style &= ~CSImageButtonFixedSize;

    // The numbers follow the first P of either case.
    int at = letters.Find(u'P');
    const int lower = letters.Find(u'p');
    if (at < 0 || (lower >= 0 && lower < at))
        at = lower;
    if (at < 0)
        return;
    // Digits accumulate, a comma starts the next number, anything else stops.
    int16_t numbers[CSImageButtonMostNumbers] = {0, 0, 0, 0, -1};
    int count = 0;
    bool digits = false;
    int32_t value = 0;
    // The loop runs one step past the end, where a zero character closes the last number.
    // "P1,16,16,2" gives 1, 16, 16, 2 and the default -1.
    for (int i = at + 1; i <= letters.GetLength() && count < CSImageButtonMostNumbers; ++i) {
        const char16_t c = i < letters.GetLength() ? letters[i] : u'\0';
        if (c >= u'0' && c <= u'9') {
            // Capped at every digit, so a long run of digits neither overflows the 32-bit value
            // nor the 16-bit result: 99999 becomes 32767.
            value = std::min<int32_t>(value * 10 + (c - u'0'), INT16_MAX);
            digits = true;
            continue;
        }
        // An empty place before a comma counts as 0, but an end without digits adds nothing:
        // "P1,16,16," yields three numbers.
        if (c != u',' && !digits)
            break;
        numbers[count++] = static_cast<int16_t>(value);
        value = 0;
        digits = false;
        if (c != u',')
            break;
    }
    // Fewer than four numbers do not describe a cell, and the geometry stays as it was.
    if (count >= 4)
        setImageGeometry(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
}

void CSImageButton::reportBitmap(LPCWSTR name)
{
    CSString caption;
    (void)caption.loadStringSafe(CSImageButtonCouldNotLoadId);
    // The call returns only when the box is closed, so loadBitmap goes on with its layout after
    // that.
    MessageBoxW(m_hWnd, name, caption, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CSImageButton::loadBitmap(LPCWSTR name)
{
    if (m_bitmap) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
    }
    // The background under the old picture has to be painted in full at the next themed drawing.
    m_themeState = -1;
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = name && *name ? FindResourceW(resources, name, RT_BITMAP) : nullptr;
    m_bitmap = found ? AfxLoadSysColorBitmap(resources, found) : nullptr;
    if (!m_bitmap) {
        // The caption alone is shown; the host hears which picture is missing.
        if (name && *name)
            reportBitmap(name);
        m_imageRect = RECT{0, 0, 0, 0};
        if (m_hWnd)
            recalcLayout();
        return FALSE;
    }
    m_bitmapName = name;
    // Used for measuring only, hence no context. It needs the same geometry as DrawItem sets, or
    // the layout would not match the cell that is drawn.
    CDC16 measuring(nullptr, m_colours);
    measuring.setImageGeometry(m_geometry.mode, m_geometry.cellWidth, m_geometry.cellHeight, m_geometry.index,
                               m_geometry.extra);
    measuring.getImageRect(m_bitmap, &m_imageRect, CDC16CellAtOrigin);
    // The call is virtual, so a derived button adds its own parts to the layout here.
    if (m_hWnd)
        recalcLayout();
    return TRUE;
}

void CSImageButton::layoutHorizontally(LONG contentWidth, bool fixed)
{
    // Both rectangles start at x 0 on entry, and every offset below counts on that.
    const LONG imageWidth = csImageButtonWidth(m_imageRect);
    const LONG textWidth = csImageButtonWidth(m_textRect);
    if (m_style & CSImageButtonImageLeft) {
        OffsetRect(&m_imageRect, 6, 0);
        csImageButtonMoveTo(m_textRect, m_imageRect.right + 2, m_textRect.top);
        // With a fixed width of 100, an image 16 wide and a text 30 wide, the image covers 6 to 22
        // and the text first starts at 24. It then moves by 39 - 15 = 24 to 48, about the middle
        // of the room beside the image. Without a fixed size the content ends at 54 + 6 = 60.
        if (fixed)
            OffsetRect(&m_textRect, (contentWidth - m_imageRect.right) / 2 - textWidth / 2, 0);
        else
            m_contentRect.right = m_textRect.right + 6;
    } else if (m_style & CSImageButtonImageRight) {
        if (!fixed) {
            OffsetRect(&m_textRect, 6, 0);
            csImageButtonMoveTo(m_imageRect, m_textRect.right + 2, m_imageRect.top);
            m_contentRect.right = m_imageRect.right + 6;
        } else {
            // With the same sizes the image ends 6 short of the right edge, covering 78 to 94, and
            // the text is centred in the remaining 84, from 27 to 57.
            csImageButtonMoveTo(m_imageRect, m_contentRect.right - 6 - imageWidth, m_imageRect.top);
            OffsetRect(&m_textRect, (contentWidth - imageWidth) / 2 - textWidth / 2, 0);
        }
    } else if (!fixed) {
        // Image above, below or over the text: the narrower is centred on the wider. An image of
        // 16 and a text of 30 give a width of 30 with the image moved by 7.
        const LONG wider = std::max(imageWidth, textWidth);
        OffsetRect(imageWidth < textWidth ? &m_imageRect : &m_textRect, (wider - std::min(imageWidth, textWidth)) / 2,
                   0);
        m_contentRect.right = m_contentRect.left + wider;
    } else {
        OffsetRect(&m_imageRect, (contentWidth - imageWidth) / 2, 0);
        OffsetRect(&m_textRect, (contentWidth - textWidth) / 2, 0);
    }
}

void CSImageButton::layoutVertically(LONG contentHeight, bool fixed)
{
    const LONG imageHeight = csImageButtonHeight(m_imageRect);
    const LONG textHeight = csImageButtonHeight(m_textRect);
    if (m_style & (CSImageButtonImageAbove | CSImageButtonImageBelow)) {
        // Stacked, the second part is pushed down by the height of the first. At a fixed size the
        // pair starts at the top edge.
        if (m_style & CSImageButtonImageAbove)
            OffsetRect(&m_textRect, 0, imageHeight);
        else
            OffsetRect(&m_imageRect, 0, textHeight);
        if (!fixed)
            m_contentRect.bottom = m_contentRect.top + imageHeight + textHeight;
    } else {
        if (!fixed) {
            const LONG taller = std::max(imageHeight, textHeight);
            OffsetRect(imageHeight < textHeight ? &m_imageRect : &m_textRect,
                       0, (taller - std::min(imageHeight, textHeight)) / 2);
            m_contentRect.bottom = m_contentRect.top + taller;
        } else {
            OffsetRect(&m_imageRect, 0, (contentHeight - imageHeight) / 2);
            OffsetRect(&m_textRect, 0, (contentHeight - textHeight) / 2);
        }
        // The text sits one pixel below the middle when it is beside or over the image.
        OffsetRect(&m_textRect, 0, 1);
    }
    // A margin of two pixels on each side, which makes the left and top negative; recalcLayout
    // moves everything back to the origin. Content of 60 by 16 becomes 64 by 20.
    if (!fixed)
        InflateRect(&m_contentRect, 2, 2);
}

void CSImageButton::recalcLayout()
{
    if (!m_hWnd)
        return;
    const bool fixed = (m_style & CSImageButtonFixedSize) != 0;
    GetClientRect(&m_contentRect);
    // Brings the image back to the origin with its size kept, so each layout starts afresh and not
    // from the last position.
    csImageButtonMoveTo(m_imageRect, 0, 0);
    m_textRect = RECT{0, 0, 0, 0};
    const DWORD placement =
        CSImageButtonImageLeft | CSImageButtonImageRight | CSImageButtonImageAbove | CSImageButtonImageBelow;
    // Without a picture the caption is what the button shows, placed or not.
    if (!m_caption.IsEmpty() && ((m_style & placement) || !m_bitmap)) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc) {
            if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
                SelectObject(dc, font);
            // The mnemonic's '&' is not drawn, so it must not count in the width.
            const MnemonicText shown = StripMnemonicPrefix(m_caption.view());
            SIZE extent{0, 0};
            GetTextExtentPoint32W(dc, shown.shown.c_str(), static_cast<int32_t>(shown.shown.size()), &extent);
            m_textRect = RECT{0, 0, extent.cx, extent.cy};
            DeleteDC(dc);
        }
    }
    const LONG contentWidth = csImageButtonWidth(m_contentRect);
    const LONG contentHeight = csImageButtonHeight(m_contentRect);
    // The sizes are taken before these calls, which change m_contentRect when the size is not
    // fixed.
    layoutHorizontally(contentWidth, fixed);
    layoutVertically(contentHeight, fixed);

    // A dark frame needs one pixel more on each side and the letter W two, so both together give
    // three.
    const LONG widen = ((m_style & CSImageButtonDarkFrame) ? 1 : 0) + ((m_style & CSImageButtonWiden) ? 2 : 0);
    InflateRect(&m_contentRect, widen, widen);
    m_windowRect = m_focusRect = m_contentRect;
    // The edge is drawn around the image alone, while m_windowRect still covers the whole content.
    if (m_style & CSImageButtonHugImage) {
        m_contentRect = m_imageRect;
        InflateRect(&m_contentRect, 5 + (fixed ? 0 : 2) + widen, 5 + (fixed ? 0 : 2) + widen);
        m_focusRect = m_contentRect;
    }
    InflateRect(&m_focusRect, -3, -3);
    // The margins have given the window rectangle a negative corner. One shift for all five
    // rectangles puts it at 0, 0 and keeps their places relative to each other.
    const LONG dx = -m_windowRect.left;
    const LONG dy = -m_windowRect.top;
    for (RECT* rect : {&m_windowRect, &m_contentRect, &m_focusRect, &m_imageRect, &m_textRect})
        OffsetRect(rect, dx, dy);
    const LONG frame = (m_windowExStyle & WS_EX_CLIENTEDGE)     ? 2
                       : (m_windowExStyle & WS_EX_STATICEDGE)    ? 1
                       : (m_windowExStyle & WS_EX_DLGMODALFRAME) ? 3
                                                                 : 0;
    // SetWindowPos takes the outer size, so the border of the extended style is added for the
    // client area to hold the content.
    InflateRect(&m_windowRect, frame, frame);
    if (!fixed)
        SetWindowPos(m_hWnd, nullptr, 0, 0, csImageButtonWidth(m_windowRect), csImageButtonHeight(m_windowRect),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CSImageButton::drawImage(CDC16& drawing, bool pressed, bool disabled, bool mapped)
{
    if (!m_bitmap)
        return;
    POINT at{m_imageRect.left, m_imageRect.top};
    // The picture follows the press by one pixel, unless the style forbids the shift or the button
    // is plain.
    if (pressed && !(m_style & (CSImageButtonNoShift | CSImageButtonPlain))) {
        ++at.x;
        ++at.y;
    }
    UINT kind = mapped ? CDC16BitmapMapped : CDC16BitmapUnchanged;
    // A disabled picture is drawn embossed from its mapped form, whatever mapping was asked for.
    if (disabled)
        kind = CDC16BitmapMapped | CDC16Embossed;
    drawing.drawImage(&at, m_bitmap, kind);
}

void CSImageButton::drawCaption(HDC dc, bool pressed, bool disabled)
{
    // Empty when the layout left the caption out, as it does for a picture without a placement
    // letter.
    if (IsRectEmpty(&m_textRect))
        return;
    LONG x = m_textRect.left;
    LONG y = m_textRect.top;
    if (pressed && !(m_style & (CSImageButtonNoShift | CSImageButtonPlain))) {
        ++x;
        ++y;
    }
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Width and height of 0 let DrawState measure the text itself. The prefix kind underlines the
    // mnemonic, and the disabled state draws the text in the system's disabled look.
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(m_caption.GetString()), 0, x, y, 0, 0,
               DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL));
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    if (previousFont)
        SelectObject(dc, previousFont);
}

void CSImageButton::drawThemed(CDC16& drawing, HDC dc, bool pressed, bool disabled, UINT itemState)
{
    UxThemeTable& themes = getUxTheme();
    if (!m_theme)
        m_theme = themes.openThemeData(m_hWnd, u"Button");
    // Pressed goes before disabled, and hot before focused; the last two replace only the normal
    // state.
    int state = pressed ? CSImageButtonPressed : disabled ? CSImageButtonDisabled : CSImageButtonNormal;
    // Hot and focused draw as normal for the flicker rule below.
    const bool normal = state == CSImageButtonNormal;
    if (normal && m_hot)
        state = CSImageButtonHot;
    else if (normal && (itemState & ODS_FOCUS))
        state = CSImageButtonDefault;
    RECT background = m_contentRect;
    InflateRect(&background, -1, -1);
    const int saved = SaveDC(dc);
    // m_themeState is 0 when the last drawing was a normal one, so the picture is already in
    // place. The background then spares it, less a rim of two pixels, and does not flash through:
    // an image from 10 to 26 is spared from 12 to 24.
    if (normal && m_themeState == 0) {
        RECT image = m_imageRect;
        InflateRect(&image, -2, -2);
        ExcludeClipRect(dc, image.left, image.top, image.right, image.bottom);
    }
    themes.drawThemeBackground(m_theme, dc, CSImageButtonPushPart, state, &background, nullptr);
    // Lifts the clipping, or the picture could not be drawn in the spared area.
    RestoreDC(dc, saved);
    // Under a theme the picture does not move with the press and is always mapped to the system
    // colours.
    drawImage(drawing, false, disabled, true);
    // After a pressed or disabled drawing the value is not 0, so the next one paints the whole
    // background, picture area included.
    m_themeState = normal ? 0 : pressed ? 1 : -1;
}

void CSImageButton::drawClassic(CDC16& drawing, bool pressed, bool disabled, UINT itemAction)
{
    // A change of focus alone repaints nothing here.
    if (!(itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    if (!(m_style & CSImageButtonNoFace)) {
        RECT face = m_windowRect;
        InflateRect(&face, -1, -1);
        HBRUSH brush = CreateSolidBrush(m_colours[pressed ? CDC16FacePushed : CDC16FaceUp]);
        FillRect(drawing.target(), &face, brush);
        DeleteObject(brush);
    }
    drawImage(drawing, pressed, disabled, m_mapColours != FALSE);
    if (m_style & CSImageButtonNoEdge)
        return;
    const bool bump = (m_style & CSImageButtonEdgeKind) == CSImageButtonBumpKind;
    // Pressing swaps the edge for its opposite: bump to etched, raised to sunken.
    const UINT edge = bump ? (pressed ? CDC16EdgeEtched : CDC16EdgeBump) : (pressed ? CDC16EdgeSunken : CDC16EdgeRaised);
    UINT flags = CDC16AllSides;
    if (m_style & CSImageButtonNoCorners)
        flags |= CDC16NoCorners;
    if (m_style & CSImageButtonDarkFrame)
        flags |= CDC16DarkFrame;
    // drawEdge takes a rectangle it may change, so it gets a copy and the layout stays intact.
    RECT around = m_contentRect;
    drawing.drawEdge(&around, edge, flags);
}

void CSImageButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || (!m_bitmap && IsRectEmpty(&m_textRect)))
        return;
    const LONG dx = item->rcItem.left;
    const LONG dy = item->rcItem.top;
    // The layout is relative to the button. The rectangles are moved in place for the drawing and
    // moved back at the end, so a return in between would leave them displaced for the next
    // drawing.
    for (RECT* rect : {&m_windowRect, &m_contentRect, &m_focusRect, &m_imageRect, &m_textRect})
        OffsetRect(rect, dx, dy);
    CDC16 drawing(CDC::FromHandle(item->hDC), m_colours);
    drawing.setImageGeometry(m_geometry.mode, m_geometry.cellWidth, m_geometry.cellHeight, m_geometry.index,
                             m_geometry.extra);
    const bool plain = (m_style & CSImageButtonPlain) != 0;
    // Latching shows as pressed only with a latch mode set. A plain button never looks pressed or
    // disabled.
    const bool pressed = !plain && ((item->itemState & ODS_SELECTED) || (m_latchMode && m_latched));
    const bool disabled = !plain && (item->itemState & ODS_DISABLED);
    UxThemeTable& themes = getUxTheme();
    const bool themed = themes.isThemed() != FALSE;
    if (themed)
        drawThemed(drawing, item->hDC, pressed, disabled, item->itemState);
    else
        drawClassic(drawing, pressed, disabled, item->itemAction);
    drawCaption(item->hDC, pressed, disabled);
    // While pressed the focus rectangle is left out, except with a latch mode, where the pressed
    // look can last.
    if ((item->itemState & ODS_FOCUS) && !(m_style & CSImageButtonNoFocus) && !plain && (!pressed || m_latchMode))
        DrawFocusRect(item->hDC, &m_focusRect);
    if (!themed && m_hot) {
        // The factory may give nothing, and the hover overlay is then skipped. The object is freed
        // at the end of this block.
        std::unique_ptr<CSThemeSelect> select(getThemeFactory().createSelect(
            CDC::FromHandle(item->hDC), CSThemeFactory::DefaultColour, CSThemeFactory::DefaultColour));
        if (select)
            select->drawButtonOverlay(&m_windowRect);
    }
    for (RECT* rect : {&m_windowRect, &m_contentRect, &m_focusRect, &m_imageRect, &m_textRect})
        OffsetRect(rect, -dx, -dy);
}

void CSImageButton::sendCommand()
{
    // Notification code 0 is BN_CLICKED, so the parent sees an ordinary click. It is handled
    // before this call returns.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(GetDlgCtrlID()), 0)),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CSImageButton::onLButtonDown()
{
    // FALSE leaves the press to the base class, so a button that does not latch behaves as a
    // standard one.
    if (!(m_style & CSImageButtonLatching))
        return FALSE;
    SendMessage(BM_SETSTATE, TRUE);
    // The capture brings the release here even when the mouse has left the button, which
    // onLButtonUp needs to tell the two cases apart.
    if (m_latchMode)
        SetCapture(m_hWnd);
    return TRUE;
}

BOOL CSImageButton::onLButtonUp(LPARAM lParam)
{
    if (!(m_style & CSImageButtonLatching))
        return FALSE;
    // Given up before anything is sent, so the parent's handler runs without the mouse held by the
    // button.
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    // Signed, because a captured mouse can be left of or above the button: a low word of 0xFFFB
    // means x is -5.
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
    RECT client;
    GetClientRect(&client);
    // The pushed look stays: the owner takes it away.
    if (m_latchMode && !PtInRect(&client, point)) {
        CWnd* parent = GetParent();
        if (parent) {
            // The parent gets the release in its own client coordinates, as if the mouse had been
            // over it, and no command is sent.
            MapWindowPoints(m_hWnd, parent->m_hWnd, &point, 1);
            parent->SendMessage(WM_LBUTTONUP, 0, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
        }
        return TRUE;
    }
    sendCommand();
    return TRUE;
}

void CSImageButton::onMouseMove()
{
    if (m_hot)
        return;
    // One request covers the whole stay of the mouse; WM_MOUSELEAVE clears m_hot, and the next
    // move asks again.
    TRACKMOUSEEVENT request;
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = m_hWnd;
    _TrackMouseEvent(&request);
    m_hot = TRUE;
    Invalidate(FALSE);
}

BOOL CSImageButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        *result = 0;
        // FALSE sends the message on to the default handling, which tracks the press and reports
        // the click for buttons that do not latch.
        return onLButtonDown();
    case WM_LBUTTONUP:
        *result = 0;
        return onLButtonUp(lParam);
    case WM_KEYDOWN:
        if (wParam != VK_SPACE || !(m_style & CSImageButtonLatching))
            break;
        // Space works as the mouse does: pushed on the way down, the command on the way up. Both
        // are taken from the standard button, or the click would be reported twice.
        SendMessage(BM_SETSTATE, TRUE);
        *result = 0;
        return TRUE;
    case WM_KEYUP:
        if (wParam != VK_SPACE || !(m_style & CSImageButtonLatching))
            break;
        sendCommand();
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        onMouseMove();
        break;
    case WM_MOUSELEAVE:
        m_hot = FALSE;
        Invalidate(FALSE);
        *result = 0;
        return TRUE;
    case WM_THEMECHANGED:
        // The handle belongs to the old theme. The next themed drawing opens a new one, and
        // resetting m_themeState makes it paint the full background.
        if (m_theme) {
            getUxTheme().closeThemeData(m_theme);
            m_theme = nullptr;
        }
        m_themeState = -1;
        break;
    default:
        break;
    }
    return CButton::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSImageButton::PreTranslateMessage(MSG* msg)
{
    // Taken before the dialog can give Return to its default button. With a latch mode the key
    // keeps its usual path.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd && !m_latchMode) {
        sendCommand();
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}
