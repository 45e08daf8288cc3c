/*
 * Fills a combo box with font faces and draws each item with a glyph for its font kind. Each list
 * item owns a heap-allocated font record through its item data; m_fonts owns the records only
 * while a fill is under way. The records can be reached only through the window, so they are freed
 * on WM_DESTROY, before a refill, or in the destructor if the window still exists.
 */
#include "widgets/fonts/CSFaceNameToolbarCombo.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "foundation/strings/TextComparison.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/Messages.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/SystemColors.h"
#include "widgets/fonts/DeviceFontProvider.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSFaceNameToolbarCombo, CSFormatbarCombo)

int CSFaceNameToolbarCombo::s_itemCharHeight = 0;

namespace {

constexpr UINT faceGlyphsBitmap = 4353;
constexpr int faceGlyphWidth = 16;
constexpr int faceGlyphHeight = 15;
// Leaves 6 pixels after the 16-wide glyph; items without a glyph use the same indent, so the names
// line up.
constexpr int faceTextIndent = 22;
constexpr int faceLeastItemHeight = 15;

} // namespace

CSFaceNameToolbarCombo::CSFaceNameToolbarCombo()
{
    // If the bitmap cannot be loaded, m_glyphs has no handle and DrawItem leaves the glyph out.
    m_glyphs.Attach(LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(faceGlyphsBitmap)));
}

CSFaceNameToolbarCombo::~CSFaceNameToolbarCombo()
{
    for (FontFamilyEntry* record : m_fonts)
        delete record;
    if (m_hWnd)
        deleteRecords();
}

const FontFamilyEntry* CSFaceNameToolbarCombo::faceRecord(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    const LRESULT data = SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index));
    // CB_ERR is an error code and must not be taken for a pointer; an item without data gives null
    // as well.
    return data == CB_ERR ? nullptr : reinterpret_cast<const FontFamilyEntry*>(data);
}

const FontFamilyEntry* CSFaceNameToolbarCombo::selectedFace() const
{
    // With nothing selected the index is negative, and faceRecord answers null.
    return faceRecord(GetCurSel());
}

void CSFaceNameToolbarCombo::deleteRecords()
{
    for (int index = 0; index < GetCount(); ++index)
        delete faceRecord(index);
    // Emptying the list also discards the pointers just freed, so a second call finds no items and
    // deletes nothing twice.
    ResetContent();
}

void CSFaceNameToolbarCombo::fillFaceNames(CDC* device)
{
    DeviceFontProvider provider(device ? device->GetSafeHdc() : nullptr);
    fillFaceNames(provider);
}

void CSFaceNameToolbarCombo::fillFaceNames(FontProvider& provider)
{
    CString saved;
    // Kept because deleteRecords empties the combo box; the same text is selected again at the
    // end.
    getText(saved);
    deleteRecords();
    for (FontFamilyEntry& family : provider.faces(m_bFixedPitchOnly != 0))
        m_fonts.push_back(new FontFamilyEntry(std::move(family)));
    for (FontFamilyEntry* record : m_fonts) {
        const int index = AddString(record->faceName.c_str());
        if (index < 0) {
            // A name the list refuses has no item to own its record, so it is freed here.
            delete record;
            continue;
        }
        // Hands the record over to its item right away, while the index is current; in a sorted
        // list the next name may move it.
        SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(record));
    }
    // The items own the records now; keeping the pointers here would make the destructor delete
    // them again.
    m_fonts.clear();
    selectString(saved.GetString(), FALSE);
}

void CSFaceNameToolbarCombo::selectFaceName(LPCWSTR name)
{
    int after = -1;
    for (;;) {
        // FindString matches beginnings and wraps round at the end of the list. For "Arial" it may
        // return "Arial Black" at 0 first; the comparison below rejects that and the search goes
        // on from 0. An index not above the last one means the search has wrapped, which ends the
        // loop.
        const int found = FindString(after, name);
        if (found == CB_ERR || found <= after)
            break;
        CString text;
        if (GetLBText(found, text) != CB_ERR && CompareStringsNoCase(text.GetString(), name) == 0) {
            if (GetCurSel() != found)
                SetCurSel(found);
            return;
        }
        after = found;
    }
    selectString(name, TRUE);
}

void CSFaceNameToolbarCombo::MeasureItem(MEASUREITEMSTRUCT* measure)
{
    RECT rect{};
    GetClientRect(&rect);
    measure->itemWidth = static_cast<UINT>(std::max<LONG>(0, rect.right - rect.left));
    // The text height is shared by all instances; while it is 0 or below 15 the item gets 15, the
    // height of a glyph.
    measure->itemHeight = static_cast<UINT>(std::max(faceLeastItemHeight, s_itemCharHeight));
}

void CSFaceNameToolbarCombo::DrawItem(const DRAWITEMSTRUCT* draw)
{
    HDC dc = draw->hDC;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc));
    FillRect(dc, &draw->rcItem, brush);
    DeleteObject(brush);
    const COLORREF previousText = selected ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : 0;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const auto* record = reinterpret_cast<const FontFamilyEntry*>(draw->itemData);
    if (record && (record->fontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) && m_glyphs.GetSafeHandle()) {
        HDC glyphs = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(glyphs, m_glyphs.GetSafeHandle());
        // The bitmap holds two glyphs side by side: the TrueType one starts at 16, the device font
        // one at 0. A font with both flags gets the TrueType glyph.
        const int x = (record->fontType & TRUETYPE_FONTTYPE) ? faceGlyphWidth : 0;
        // SRCAND keeps the item's background wherever the glyph is white.
        BitBlt(dc, draw->rcItem.left, draw->rcItem.top, faceGlyphWidth, faceGlyphHeight, glyphs, x, 0, SRCAND);
        // The bitmap has to be out of the memory context before that is deleted, since m_glyphs
        // serves the next item too.
        SelectObject(glyphs, previous);
        DeleteDC(glyphs);
    }
    if (record)
        TextOutW(dc, draw->rcItem.left + faceTextIndent, draw->rcItem.top, record->faceName.c_str(),
                 static_cast<int32_t>(record->faceName.size()));
    SetBkMode(dc, previousMode);
    if (selected)
        SetTextColor(dc, previousText);
}

BOOL CSFaceNameToolbarCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The item data can be read only while the window exists, so the records go before the base
    // class handles the message.
    if (message == WM_DESTROY)
        deleteRecords();
    return CSFormatbarCombo::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSFaceNameToolbarCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Owner-draw messages go to the parent window, which reflects them to the control here; TRUE
    // tells it that they are handled.
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return CSFormatbarCombo::OnChildNotify(message, wParam, lParam, result);
}
