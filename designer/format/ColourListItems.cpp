/*
 * Builds, measures and draws the colour items of list and combo boxes, and manages the entries
 * those items own. An entry is a heap object whose pointer is stored as item data; adopt puts it
 * there and deleteAll frees it. The two ColourItemData constants hold the message numbers of each
 * control kind, so the same lookup code serves both. Drawing takes the entry from its caller and
 * changes nothing in the control.
 */
#include "designer/format/ColourListItems.h"

#include "foundation/dialogs/DialogFontSettings.h"
#include "foundation/drawing/ColorBlend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "widgets/colours/StandardColours.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

#include <algorithm>

namespace {

constexpr int colourListPlainHeight = 16;
// How much of the grey text colour a disabled swatch keeps against white.
constexpr float colourListDisabledWeight = 0.3f;
// The swatch ends 20 pixels in, which leaves a gap of 4 before the text.
constexpr int colourListTextLeft = 24;

void colourListFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void colourListFrame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

std::vector<ColourListEntry> StandardColourListEntries()
{
    std::vector<ColourListEntry> entries;
    for (const StandardColour& colour : StandardColours()) {
        CString name;
        name.LoadString(colour.nameId);
        entries.emplace_back(colour.colour, name);
    }
    CString custom;
    custom.LoadString(CustomColourNameId);
    // The custom entry comes last and starts out white.
    entries.emplace_back(0xFFFFFF, custom);
    return entries;
}

int MeasureColourListItem(HWND control)
{
    DialogFontSettings* settings = DialogFontSettings::existingInstance();
    // Without dialog font settings that name a face there is nothing to measure, so the plain
    // height is used.
    if (!control || !settings || !settings->hasFace())
        return colourListPlainHeight;
    LOGFONTW logFont{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A control that was given no font answers null; the stock GUI font then supplies the
    // remaining attributes. Height and face are replaced below in either case.
    if (!font || GetObjectW(font, sizeof logFont, &logFont) == 0)
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont);
    logFont.lfHeight = pointSizeToHeight(settings->getPointSize());
    const CString face = GetDialogFontName();
    // The face name array holds 32 characters. Copying at most 31 into the zeroed array keeps the
    // terminating null.
    const size_t length = std::min<size_t>(static_cast<size_t>(face.GetLength()), 31);
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), u'\0');
    std::copy_n(face.GetString(), length, logFont.lfFaceName);
    HFONT measured = CreateFontIndirectW(&logFont);
    HDC dc = GetDC(control);
    // If the font could not be created, the metrics come from the font already in the device
    // context.
    HGDIOBJ previous = measured ? SelectObject(dc, measured) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font must be out of the device context before it is deleted.
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(control, dc);
    if (measured)
        DeleteObject(measured);
    // A font of height 13 without external leading gives an item height of 16.
    return metrics.tmHeight + metrics.tmExternalLeading + 3;
}

RECT ColourListSwatchRect(const RECT& item)
{
    return RECT{item.left + 2, item.top + 2, item.left + 20, item.bottom - 2};
}

COLORREF ColourListSwatchColour(uint32_t colourWord)
{
    // Tested first because this value also has both mark bits set; the next test would otherwise
    // turn it into 0xFDFFFFFF.
    if (colourWord == 0xFFFFFFFF)
        return GetSysColor(COLOR_WINDOW);
    // The mark is removed to leave a drawable colour: 0x20000FF becomes 0x0000FF, red.
    if (colourWord & ColourListEntry::DefaultColourMark)
        return colourWord & ~ColourListEntry::DefaultColourMark;
    if (colourWord & ColourListEntry::NoColourMark)
        return colourWord & ~ColourListEntry::NoColourMark;
    return colourWord;
}

void DrawColourListItem(const DRAWITEMSTRUCT& item, const ColourListEntry* entry)
{
    if (!entry || !item.hDC)
        return;
    HDC dc = item.hDC;
    const int saved = SaveDC(dc);
    const RECT swatch = ColourListSwatchRect(item.rcItem);
    // A disabled item shows a pale grey swatch in place of its own colour, and its selection is
    // not drawn.
    if (item.itemState & ODS_DISABLED) {
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        colourListFill(dc, swatch, BlendColors(grey, colourListDisabledWeight, 0xFFFFFF));
        colourListFrame(dc, swatch, grey);
        SetTextColor(dc, grey);
    } else {
        COLORREF background = GetBkColor(dc);
        if (item.itemState & ODS_SELECTED) {
            background = GetSysColor(COLOR_HIGHLIGHT);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        SetBkMode(dc, TRANSPARENT);
        // The whole item is filled before the swatch, which would otherwise be painted over.
        colourListFill(dc, item.rcItem, background);
        colourListFill(dc, swatch, ColourListSwatchColour(entry->colour()));
        colourListFrame(dc, swatch, GetSysColor(COLOR_WINDOWTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, item.rcItem.left + colourListTextLeft, item.rcItem.top + 2, entry->name().GetString(),
             entry->name().GetLength());
    // Puts back the text colour and background mode, so one item's highlight does not carry over
    // to the next.
    RestoreDC(dc, saved);
}

const ColourItemData ListBoxColourItems{LB_GETCOUNT, LB_GETITEMDATA, LB_SETITEMDATA};
const ColourItemData ComboBoxColourItems{CB_GETCOUNT, CB_GETITEMDATA, CB_SETITEMDATA};

int ColourItemData::adopt(HWND control, int index, ColourListEntry* entry) const
{
    // A negative index is the control's error answer to an insertion. Nothing would own the entry
    // then, so it is deleted and the caller must not use it again. Otherwise the item owns it, and
    // an entry the item held before is not deleted here.
    if (index < 0) {
        delete entry;
        return index;
    }
    SendMessageW(control, setData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
    return index;
}

ColourListEntry* ColourItemData::entryAt(HWND control, int index) const
{
    // The range is checked against the control's present count, so a stale index gives null.
    if (!control || index < 0 || index >= static_cast<int>(SendMessageW(control, getCount, 0, 0)))
        return nullptr;
    const LRESULT data = SendMessageW(control, getData, static_cast<WPARAM>(index), 0);
    // Both kinds answer -1 (LB_ERR, CB_ERR) for an item they cannot read.
    return data == -1 ? nullptr : reinterpret_cast<ColourListEntry*>(data);
}

int ColourItemData::find(HWND control, uint32_t colour) const
{
    const int count = control ? static_cast<int>(SendMessageW(control, getCount, 0, 0)) : 0;
    // Compares the whole colour word, marks included, so 0x20000FF does not match 0xFF. The first
    // of several equal entries wins.
    for (int i = 0; i < count; ++i)
        if (const ColourListEntry* entry = entryAt(control, i); entry && entry->colour() == colour)
            return i;
    return -1;
}

void ColourItemData::deleteAll(HWND control) const
{
    const int count = control ? static_cast<int>(SendMessageW(control, getCount, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        delete entryAt(control, i);
        // The items stay in the control, so their data is cleared to keep them from pointing at
        // deleted entries. A second call then finds nulls and deletes nothing.
        SendMessageW(control, setData, static_cast<WPARAM>(i), 0);
    }
}

int CompareColourListItems(ULONG_PTR firstData, ULONG_PTR secondData)
{
    const auto* first = reinterpret_cast<const ColourListEntry*>(firstData);
    const auto* second = reinterpret_cast<const ColourListEntry*>(secondData);
    // An item without an entry compares as equal to any other.
    return first && second ? CompareColourListEntries(*first, *second) : 0;
}
