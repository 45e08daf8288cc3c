/*
 * Shows a window's popup menus with command images and shortcut texts while a menu is open, and
 * turns them back into plain items afterwards. handleMessage() drives it: when a popup opens,
 * convertMenu() makes its items owner-drawn and ties them to CoolMenuItemData records, which
 * measuring, drawing and the mnemonic search then read. Image strips fill a command-to-image map,
 * which is consulted when an item gets its record, so strips have to be added before that. When
 * the menu loop ends the records return to a pool that the destructor frees.
 */
#include "widgets/menus/CCoolMenuManager.h"

#include "platform/controls/PopupMenuControl.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawEdge.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemParameters.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/InputEvents.h"
#include "platform/user/KeyNames.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"

#include <algorithm>
#include <cwctype>

IMPLEMENT_DYNAMIC(CCoolMenuManager, CSubclassWnd)

namespace {

constexpr UINT coolMenuSettingChange = 0x001A;
constexpr UINT coolMenuSysColorChange = 0x0015;
constexpr UINT coolMenuRestoreCommand = 0xF120;
constexpr UINT coolMenuFirstSystemCommand = 0xF000;
constexpr int coolMenuTextLimit = 256;

void coolMenuFill(HDC dc, const RECT& rect, int colour)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

std::u16string coolMenuKeyName(UINT virtualKey)
{
    // The cursor block's keys are the extended ones of their scan codes.
    LONG keyData = static_cast<LONG>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16);
    if (virtualKey >= 0x21 && virtualKey <= 0x2E)
        keyData |= 0x01000000;
    char16_t name[64] = {};
    const int length = GetKeyNameTextW(keyData, name, 64);
    // A failed lookup returns 0 and so gives an empty name.
    return std::u16string(name, static_cast<size_t>(std::max(length, 0)));
}

} // namespace

void CoolMenuImages::clear()
{
    m_images.clear();
    m_width = 0;
    m_height = 0;
}

// Cuts a horizontal strip into images of cx by cy pixels and appends them. A remainder narrower
// than cx is dropped: a strip 50 pixels wide with cx 16 gives three images, and its last two
// columns are ignored.
void CoolMenuImages::add(HBITMAP bitmap, int cx, int cy, COLORREF maskColour)
{
    BITMAP facts{};
    if (!bitmap || cx <= 0 || cy <= 0 || !GetObjectW(bitmap, sizeof facts, &facts))
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    m_width = cx;
    m_height = cy;
    for (int left = 0; left + cx <= facts.bmWidth; left += cx) {
        // CLR_INVALID marks a transparent pixel. Starting from it keeps the rows below a bitmap
        // shorter than cy transparent, and the pixels in the mask colour are simply not stored.
        std::vector<COLORREF> pixels(static_cast<size_t>(cx) * static_cast<size_t>(cy), CLR_INVALID);
        for (int y = 0; y < cy && y < facts.bmHeight; ++y)
            for (int x = 0; x < cx; ++x) {
                COLORREF colour = GetPixel(dc, left + x, y);
                if (colour != maskColour)
                    pixels[static_cast<size_t>(y * cx + x)] = colour;
            }
        m_images.push_back(std::move(pixels));
    }
    // The bitmap belongs to the caller, who deletes it, so it must not stay selected in the
    // context.
    SelectObject(dc, previous);
    DeleteDC(dc);
}

void CoolMenuImages::draw(HDC dc, int index, POINT at, bool embossed, bool inColour) const
{
    // An index of -1 stands for an item without an image and draws nothing.
    if (index < 0 || index >= count())
        return;
    const std::vector<COLORREF>& pixels = m_images[static_cast<size_t>(index)];
    if (!embossed) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (COLORREF colour = pixels[static_cast<size_t>(y * m_width + x)]; colour != CLR_INVALID)
                    SetPixelV(dc, at.x + x, at.y + y, colour);
        return;
    }
    // The image on white (in colour, or monochrome: all but white black) copied with
    // PSDPxax twice: the highlight brush one pixel right and down, then the shadow in place.
    constexpr COLORREF white = RGB(255, 255, 255);
    for (int pass = 0; pass < 2; ++pass) {
        const COLORREF brush = GetSysColor(pass == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
        const int shift = pass == 0 ? 1 : 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                COLORREF source = pixels[static_cast<size_t>(y * m_width + x)];
                if (source == CLR_INVALID)
                    source = white;
                if (!inColour)
                    source = source == white ? white : RGB(0, 0, 0);
                // Per pixel the formula below yields the brush for a black source and the
                // unchanged target for a white one. White can therefore be skipped, which also
                // keeps transparent pixels untouched.
                if (source == white)
                    continue;
                const COLORREF target = GetPixel(dc, at.x + x + shift, at.y + y + shift);
                SetPixelV(dc, at.x + x + shift, at.y + y + shift, ((target ^ brush) & source) ^ brush);
            }
    }
}

// The callback of the DrawStateW call in drawButtonBox(), which passes the image store as data and
// the image number as index. It draws at the origin because DrawStateW places the result itself.
BOOL CCoolMenuManager::drawImageState(HDC dc, LPARAM data, WPARAM index, int32_t, int32_t)
{
    reinterpret_cast<const CoolMenuImages*>(data)->draw(dc, static_cast<int>(index), POINT{0, 0}, false);
    return TRUE;
}

// Records are deleted only here. clear() leaves them alone because it also runs on a colour or
// setting change, when open menus may still point to them.
CCoolMenuManager::~CCoolMenuManager()
{
    clear();
    while (m_itemData) {
        CoolMenuItemData* next = m_itemData->next;
        delete m_itemData;
        m_itemData = next;
    }
}

void CCoolMenuManager::attachFrame(CFrameWnd* frame)
{
    attachWindow(reinterpret_cast<CWnd*>(frame), frame);
}

void CCoolMenuManager::attachWindow(CWnd* window, CFrameWnd* frame)
{
    // The frame serves as the source of the accelerator table; with a null frame onInitMenuPopup()
    // does not load one.
    m_frame = frame;
    hook(window);
}

void CCoolMenuManager::addImageStrip(UINT bitmapId, LPCWSTR bitmapName, int cx, int cy, const UINT* ids, int count)
{
    // The first strip decides the size of the images' place in the menu. The box leaves two pixels
    // on every side for its edge: images of 16 by 15 get a box of 20 by 19.
    if (m_images.count() == 0 && m_imageSize.cx == 0) {
        m_imageSize = SIZE{cx, cy};
        m_boxSize = SIZE{cx + 4, cy + 4};
    }
    CoolMenuToolbarRecord record;
    record.bitmapId = bitmapId;
    record.bitmapName = bitmapName ? bitmapName : u"";
    record.width = cx;
    record.height = cy;
    if (ids && count > 0)
        record.ids.assign(ids, ids + count);
    // A name takes precedence; otherwise the numeric id travels in the pointer, as the resource
    // functions accept it.
    LPCWSTR resource = !record.bitmapName.empty() ? record.bitmapName.c_str()
                                                  : reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(bitmapId));
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, resource, RT_BITMAP);
    // The loader replaces the standard button greys with the current system colours. The strip's
    // background thus arrives as COLOR_BTNFACE, which add() is told to treat as transparent, and
    // the strips have to be loaded again when the colours change.
    if (HBITMAP bitmap = found ? AfxLoadSysColorBitmap(module, found) : nullptr) {
        // Taken before add(), this is the index of the strip's first image. With five images
        // present, the ids {100, 0, 101} map 100 to image 5 and 101 to image 6; a zero id uses up
        // no image.
        int next = m_images.count();
        m_images.add(bitmap, cx, cy, GetSysColor(COLOR_BTNFACE));
        DeleteObject(bitmap);
        // Every command takes the next image, even one that has an image already.
        for (UINT id : record.ids) {
            if (!id)
                continue;
            void* existing = nullptr;
            // The first image registered for a command stays, so the order in which strips are
            // added matters.
            if (!m_imageOfCommand.Lookup(static_cast<WORD>(id), existing))
                m_imageOfCommand.SetAt(static_cast<WORD>(id), reinterpret_cast<void*>(static_cast<intptr_t>(next)));
            ++next;
        }
    }
    // The strip is recorded even when its bitmap did not load, so that reloadImages() tries it
    // again.
    m_strips.push_back(std::move(record));
}

// Drops what can be rebuilt from the strips, the system metrics and the frame. The null m_hAccel
// makes the next popup load the accelerators again if the frame has a table, and the next use of
// menuFont() creates the font anew.
void CCoolMenuManager::clear()
{
    m_images.clear();
    m_imageOfCommand.RemoveAll();
    m_accelOfCommand.RemoveAll();
    m_strips.clear();
    m_imageSize = SIZE{};
    m_boxSize = SIZE{};
    m_accelCopy.reset();
    m_hAccel = nullptr;
    if (m_menuFont) {
        DeleteObject(m_menuFont);
        m_menuFont = nullptr;
    }
}

void CCoolMenuManager::reloadImages()
{
    // Works from a copy because clear() empties m_strips and addImageStrip() fills it again, in
    // the same order, so that commands keep their images.
    std::vector<CoolMenuToolbarRecord> strips = m_strips;
    clear();
    for (const CoolMenuToolbarRecord& strip : strips)
        addImageStrip(strip.bitmapId, strip.bitmapName.empty() ? nullptr : strip.bitmapName.c_str(), strip.width,
                      strip.height, strip.ids.data(), static_cast<int>(strip.ids.size()));
}

LRESULT CCoolMenuManager::handleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case coolMenuSysColorChange:
    case coolMenuSettingChange:
        reloadImages();
        break;
    case WM_DRAWITEM:
        // For an item without a record of this class the handler returns FALSE, and the message
        // goes on to the window.
        if (onDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_MEASUREITEM:
        if (onMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_INITMENUPOPUP:
        // The frame brings the commands' states up to date first.
        CSubclassWnd::handleMessage(msg, wParam, lParam);
        onInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(static_cast<DWORD>(lParam)),
                        HIWORD(static_cast<DWORD>(lParam)));
        // The window has already handled the message above; leaving through the common exit would
        // have it handled twice.
        return 0;
    case WM_MENUSELECT:
        onMenuSelect(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                     reinterpret_cast<HMENU>(lParam));
        break;
    case WM_MENUCHAR:
        // A match is never 0, even at position 0, because the action sits in the high word. Zero
        // thus means no match, and the window answers instead.
        if (LRESULT answer = onMenuChar(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)),
                                        reinterpret_cast<HMENU>(lParam)))
            return answer;
        break;
    default:
        break;
    }
    return CSubclassWnd::handleMessage(msg, wParam, lParam);
}

void CCoolMenuManager::onInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu)
{
    // The index is the popup's position in its parent menu, so only a second entry qualifies.
    if (index == 1 && !sysMenu) {
        // A large menu font leaves room for fewer recent files.
        NONCLIENTMETRICSW metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            const LONG height = metrics.lfMenuFont.lfHeight;
            // Font heights given as character heights are negative, so a lower number is a larger
            // font. At -24 the commands 0xE115 to 0xE118 go, at -32 those from 0xE111 on, and at
            // -12 none, as a first of 0 ends the loop at once.
            const UINT first = height <= -30 ? 0xE111 : height <= -21 ? 0xE115 : 0;
            for (UINT command = first; first && command <= 0xE118; ++command)
                RemoveMenu(popup, command, MF_BYCOMMAND);
        }
    }
    // The frame can change its table between two popups, so the handle is compared each time one
    // opens. This has to precede the conversion, which writes the shortcuts into the items.
    if (m_accelMode && m_frame && m_frame->GetDefaultAccelerator() != m_hAccel)
        loadAccelerators(m_frame->GetDefaultAccelerator());
    convertMenu(popup, m_showImages);
}

// Copies the table and chains the entries of each command through their cmd fields, with the map
// pointing at the last one. If entries 0, 2 and 5 share a command, their fields become 0, 2 and 3,
// and addShortcutText() walks from 5 to 2 to 0. The map holds pointers into m_accelCopy, so the
// two must be reset together.
void CCoolMenuManager::loadAccelerators(HACCEL table)
{
    m_accelCopy.reset();
    m_accelOfCommand.RemoveAll();
    m_hAccel = table;
    const int count = table ? CopyAcceleratorTableW(table, nullptr, 0) : 0;
    if (count <= 0)
        return;
    m_accelCopy = std::make_unique<ACCEL[]>(static_cast<size_t>(count));
    CopyAcceleratorTableW(table, m_accelCopy.get(), count);
    // Each entry's command becomes the distance back to the command's previous entry.
    for (int i = 0; i < count; ++i) {
        ACCEL& entry = m_accelCopy[static_cast<size_t>(i)];
        // The command has to be read before its field is overwritten with the distance.
        const WORD command = entry.cmd;
        void* previous = nullptr;
        entry.cmd = m_accelOfCommand.Lookup(command, previous)
            ? static_cast<WORD>(&entry - static_cast<ACCEL*>(previous))
            : 0;
        m_accelOfCommand.SetAt(command, &entry);
    }
}

// Appends the command's shortcuts after a tab, the last table entry first. Mode 2 keeps a shortcut
// text that is already there and other nonzero modes replace it. Either way a repeated call on the
// same text, as when a popup opens twice in one menu loop, does not append the shortcuts again.
void CCoolMenuManager::addShortcutText(std::u16string& text, UINT id) const
{
    if (!m_accelMode)
        return;
    const size_t tab = text.find(u'\t');
    if (tab != std::u16string::npos) {
        if (m_accelMode == 2)
            return;
        // The old shortcut goes before the lookup, so a command without an accelerator ends up
        // with none.
        text.resize(tab);
    }
    void* last = nullptr;
    if (!m_accelCopy || !m_accelOfCommand.Lookup(static_cast<WORD>(id), last))
        return;
    const ACCEL* entry = static_cast<const ACCEL*>(last);
    for (bool first = true;; first = false) {
        text += first ? u"\t" : u", ";
        if (entry->fVirt & FALT)
            text += coolMenuKeyName(VK_MENU) + u"+";
        if (entry->fVirt & FCONTROL)
            text += coolMenuKeyName(VK_CONTROL) + u"+";
        if (entry->fVirt & FSHIFT)
            text += coolMenuKeyName(VK_SHIFT) + u"+";
        if (entry->fVirt & FVIRTKEY)
            text += coolMenuKeyName(entry->key);
        else
            text += static_cast<char16_t>(entry->key);
        // A distance of 0 marks the command's first entry in the table, as no entry can precede
        // itself.
        if (!entry->cmd)
            break;
        entry -= entry->cmd;
    }
}

// Tells this class's item data from that of others by comparing addresses, without dereferencing
// the value. It has to succeed before item data is cast to a record; one that was released to the
// pool no longer counts.
BOOL CCoolMenuManager::isOwnData(DWORD_PTR data) const
{
    for (const CoolMenuItemData* record = m_itemData; record; record = record->next)
        if (reinterpret_cast<DWORD_PTR>(record) == data)
            return record->inUse;
    return FALSE;
}

// Hands out a released record before making a new one. A reused record still carries its former
// type and image index, so the caller must set the type, the image index and the text.
CoolMenuItemData* CCoolMenuManager::takeRecord()
{
    for (CoolMenuItemData* record = m_itemData; record; record = record->next)
        if (!record->inUse) {
            record->inUse = TRUE;
            return record;
        }
    auto* made = new CoolMenuItemData;
    made->next = m_itemData;
    made->inUse = TRUE;
    m_itemData = made;
    return made;
}

int CCoolMenuManager::imageOf(UINT id) const
{
    void* alias = nullptr;
    if (m_imageAlias.Lookup(static_cast<WORD>(id), alias))
        id = static_cast<UINT>(reinterpret_cast<uintptr_t>(alias));
    void* index = nullptr;
    // The index is stored in the pointer itself, so image 0 is a null pointer. Only the result of
    // Lookup tells it from a missing command.
    return m_imageOfCommand.Lookup(static_cast<WORD>(id), index) ? static_cast<int>(reinterpret_cast<intptr_t>(index))
                                                                   : -1;
}

// Switches a menu's items between plain and owner-drawn, depending on showImages. It may run again
// on a converted menu: an item that has a record keeps it, and only its shortcut text is renewed.
void CCoolMenuManager::convertMenu(HMENU menu, BOOL showImages)
{
    const int count = GetMenuItemCount(menu);
    // A system menu is recognised by its first item; its own commands stay as the system draws
    // them, while lower ids added to it are converted.
    const bool systemMenu = count > 0 && GetMenuItemID(menu, 0) == coolMenuRestoreCommand;
    for (int position = 0; position < count; ++position) {
        char16_t buffer[coolMenuTextLimit + 1] = {};
        MENUITEMINFOW info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
        info.dwTypeData = buffer;
        info.cch = coolMenuTextLimit + 1;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        const bool own = isOwnData(info.dwItemData) != FALSE;
        // Item data from elsewhere belongs to another owner, and replacing it would lose that
        // owner's pointer.
        if ((info.dwItemData && !own) || (systemMenu && info.wID >= coolMenuFirstSystemCommand))
            continue;
        auto* record = own ? reinterpret_cast<CoolMenuItemData*>(info.dwItemData) : nullptr;
        bool changed = false;
        std::u16string text = buffer;
        if (showImages) {
            if (!(info.fType & MFT_OWNERDRAW)) {
                info.fType |= MFT_OWNERDRAW;
                changed = true;
            }
            if (!record) {
                record = takeRecord();
                // Kept without the owner-draw flag, this is what later tells separators from other
                // items.
                record->type = info.fType & ~MFT_OWNERDRAW;
                // An item that opens a submenu stands for no command, so its id is not looked up.
                record->imageIndex = info.hSubMenu ? -1 : imageOf(info.wID);
                record->text = text;
                info.dwItemData = reinterpret_cast<DWORD_PTR>(record);
                changed = true;
            }
            // A popup can open several times within one menu loop but must be listed once for the
            // conversion back.
            if (std::find(m_convertedMenus.begin(), m_convertedMenus.end(), menu) == m_convertedMenus.end())
                m_convertedMenus.push_back(menu);
            if (m_accelCopy && m_accelMode && !info.hSubMenu && !(record->type & MFT_SEPARATOR)) {
                // The shortcut goes into the record, from which the item is measured and drawn.
                addShortcutText(record->text, info.wID);
                changed = true;
            }
        } else {
            if ((info.fType & MFT_OWNERDRAW) && record) {
                // The text comes from the record, which must be read before it is cleared and
                // released to the pool.
                text = record->text;
                info.fType &= ~MFT_OWNERDRAW;
                record->inUse = FALSE;
                record->text.clear();
                info.dwItemData = 0;
                changed = true;
            }
            if (m_accelCopy && m_accelMode && !info.hSubMenu && !(info.fType & MFT_SEPARATOR)) {
                addShortcutText(text, info.wID);
                changed = true;
            }
        }
        if (changed) {
            // Limits the write to what was changed, so the item's id, submenu and state are left
            // alone.
            info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
            info.dwTypeData = text.data();
            SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        }
    }
}

// Creates the font on first use and keeps it until clear(). It returns null when the metrics
// cannot be read, and callers then use the font already in their context.
HFONT CCoolMenuManager::menuFont()
{
    if (!m_menuFont) {
        NONCLIENTMETRICSW metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            m_menuFont = CreateFontIndirectW(&metrics.lfMenuFont);
    }
    return m_menuFont;
}

BOOL CCoolMenuManager::onMeasureItem(MEASUREITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_MENU || !isOwnData(item->itemData))
        return FALSE;
    const auto* data = reinterpret_cast<const CoolMenuItemData*>(item->itemData);
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    if (data->type & MFT_SEPARATOR) {
        // A separator takes half the height of a menu line.
        item->itemHeight = static_cast<UINT>(menuHeight / 2);
        item->itemWidth = 0;
        return TRUE;
    }
    RECT text{};
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HGDIOBJ previous = menuFont() ? SelectObject(dc, m_menuFont) : nullptr;
        DrawTextW(dc, data->text.c_str(), static_cast<int>(data->text.size()), &text,
                  DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        if (previous)
            SelectObject(dc, previous);
        DeleteDC(dc);
    }
    item->itemHeight = static_cast<UINT>(std::max<LONG>(text.bottom - text.top, menuHeight));
    // Leaves a box width on both sides of the text plus a gap of 6. The system adds a check mark's
    // width to owner-drawn items, so that is taken off: a text of 100, a box of 20 and a mark of
    // 13 give 133. The lower bound of 0 matters because a negative width would turn into a huge
    // unsigned one.
    item->itemWidth = static_cast<UINT>(std::max<LONG>(
        text.right - text.left + 2 * m_boxSize.cx + 6 - GetSystemMetrics(SM_CXMENUCHECK), 0));
    return TRUE;
}

// Draws the item's image, or its check mark if it has none, in a box at the left edge, centred
// vertically. The box is set on every path, even when nothing is drawn, because drawItemText()
// starts its background to the right of it.
void CCoolMenuManager::drawButtonBox(HDC dc, const DRAWITEMSTRUCT& item, const CoolMenuItemData& data, RECT& box)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool checked = (item.itemState & ODS_CHECKED) != 0;
    const bool disabled = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const LONG top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - m_boxSize.cy) / 2;
    box = RECT{item.rcItem.left, top, item.rcItem.left + m_boxSize.cx, top + m_boxSize.cy};
    if (data.imageIndex >= 0) {
        const POINT at{box.left + (m_boxSize.cx - m_imageSize.cx) / 2, box.top + (m_boxSize.cy - m_imageSize.cy) / 2};
        if (!disabled) {
            coolMenuFill(dc, box, checked && !selected ? COLOR_3DLIGHT : COLOR_MENU);
            // A checked item looks pressed in and a merely selected one raised.
            if (selected || checked)
                DrawEdge(dc, &box, checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            m_images.draw(dc, data.imageIndex, at, false);
        } else if (m_disabledByDrawState) {
            DrawStateW(dc, nullptr, &CCoolMenuManager::drawImageState, reinterpret_cast<LPARAM>(&m_images),
                       static_cast<WPARAM>(data.imageIndex), at.x, at.y, m_imageSize.cx, m_imageSize.cy,
                       DST_COMPLEX | DSS_DISABLED);
        } else {
            m_images.draw(dc, data.imageIndex, at, true, m_disabledInColour != FALSE);
        }
        return;
    }
    // The item's own check bitmaps, else the check mark when it is checked.
    MENUITEMINFOW marks;
    marks.fMask = MIIM_CHECKMARKS;
    // For a menu item hwndItem carries the menu's handle, and FALSE looks the item up by its
    // command id.
    GetMenuItemInfoW(reinterpret_cast<HMENU>(item.hwndItem), item.itemID, FALSE, &marks);
    HBITMAP own = checked ? marks.hbmpChecked : marks.hbmpUnchecked;
    // An unchecked item without a bitmap for that state gets no box at all.
    if (!checked && !marks.hbmpUnchecked)
        return;
    coolMenuFill(dc, box, selected ? COLOR_MENU : COLOR_3DLIGHT);
    SIZE mark{GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
    BITMAP facts{};
    if (own && GetObjectW(own, sizeof facts, &facts))
        mark = SIZE{facts.bmWidth, facts.bmHeight};
    if (own) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, own);
        BitBlt(dc, box.left + (m_boxSize.cx - mark.cx) / 2, box.top + (m_boxSize.cy - mark.cy) / 2, mark.cx, mark.cy,
               source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else {
        DrawMenuCheckMark(dc, box, disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    }
    RECT edge = box;
    // A mark smaller than the box has room around it, so the edge moves one pixel outwards and
    // leaves the filled area whole.
    if (mark.cx < m_boxSize.cx || mark.cy < m_boxSize.cy) {
        edge.left -= 1;
        edge.top -= 1;
        edge.right += 1;
        edge.bottom += 1;
    }
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
}

void CCoolMenuManager::drawItemText(HDC dc, const DRAWITEMSTRUCT& item, const CoolMenuItemData& data,
                                    const RECT& box)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const LONG boxWidth = m_boxSize.cx;
    // The background is also painted when an item loses the selection, as the highlight would
    // otherwise remain. With a box the fill starts beside it and spares the button just drawn.
    if (selected || (item.itemAction & ODA_SELECT)) {
        RECT area = item.rcItem;
        if (boxWidth)
            area.left = box.right + 1;
        coolMenuFill(dc, area, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    }
    RECT text = item.rcItem;
    text.left += boxWidth + 3;
    text.right -= boxWidth;
    HGDIOBJ previous = menuFont() ? SelectObject(dc, m_menuFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const size_t tab = data.text.find(u'\t');
    // Without a tab the find result is npos, and substr then takes the whole text.
    const std::u16string left = data.text.substr(0, tab);
    const std::u16string right = tab == std::u16string::npos ? std::u16string() : data.text.substr(tab + 1);
    auto drawColumns = [&](const RECT& where) {
        // DrawTextW takes a rectangle it may change, so each column starts from a fresh copy. Only
        // the left column treats `&` as a mnemonic mark.
        RECT place = where;
        DrawTextW(dc, left.c_str(), static_cast<int>(left.size()), &place, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        place = where;
        DrawTextW(dc, right.c_str(), static_cast<int>(right.size()), &place,
                  DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // A light copy one pixel right and down gives disabled text its engraved look. On a selected
    // item it is drawn only if the grey equals the highlight colour, where the text would
    // otherwise vanish.
    if (disabled && (!selected || GetSysColor(COLOR_GRAYTEXT) == background)) {
        SetTextColor(dc, GetSysColor(COLOR_3DHIGHLIGHT));
        drawColumns(RECT{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1});
    }
    SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    drawColumns(text);
    if (previous)
        SelectObject(dc, previous);
}

BOOL CCoolMenuManager::onDrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_MENU || !isOwnData(item->itemData))
        return FALSE;
    const auto& data = *reinterpret_cast<const CoolMenuItemData*>(item->itemData);
    HDC dc = item->hDC;
    if (data.type & MFT_SEPARATOR) {
        // An etched line across the middle.
        RECT line = item->rcItem;
        line.top += (line.bottom - line.top) / 2;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return TRUE;
    }
    RECT box{};
    // The box comes first because the text drawing depends on the rectangle it returns.
    drawButtonBox(dc, *item, data, box);
    drawItemText(dc, *item, data, box);
    return TRUE;
}

// Finds the item for a typed mnemonic among the owner-drawn items, whose texts the system does not
// search itself. One match is executed. Of several, the next one below the highlighted item is
// selected, wrapping to the first: with matches at 1, 4 and 6, a highlight at 4 leads to 6 and one
// at 6 leads to 1.
LRESULT CCoolMenuManager::onMenuChar(UINT ch, UINT, HMENU menu)
{
    const auto wanted = static_cast<char16_t>(std::towupper(static_cast<wint_t>(ch)));
    std::vector<int> matches;
    // With no highlighted item, -1 lets the first match win.
    int highlighted = -1;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            continue;
        if (info.fState & MFS_HILITE)
            highlighted = position;
        if ((info.fType & MFT_OWNERDRAW) && isOwnData(info.dwItemData) &&
            MenuMnemonicOf(reinterpret_cast<const CoolMenuItemData*>(info.dwItemData)->text) == wanted)
            matches.push_back(position);
    }
    if (matches.empty())
        return 0;
    if (matches.size() == 1)
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(matches.front()), MNC_EXECUTE));
    int chosen = matches.front();
    for (int match : matches)
        if (match > highlighted) {
            chosen = match;
            break;
        }
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(chosen), MNC_SELECT));
}

void CCoolMenuManager::onMenuSelect(UINT, UINT flags, HMENU menu)
{
    // The system reports the end of the menu loop with all flag bits set and a null menu; other
    // selections need no work here.
    if (flags != 0xFFFF || menu)
        return;
    // The menu loop has ended: outside it the frame's menus hold plain text items.
    while (!m_convertedMenus.empty()) {
        HMENU converted = m_convertedMenus.front();
        m_convertedMenus.pop_front();
        // A popup may have been destroyed since it was converted, so its handle is tested first.
        // Converting back adds nothing to the list, so the loop ends.
        if (IsMenu(converted))
            convertMenu(converted, FALSE);
    }
}
