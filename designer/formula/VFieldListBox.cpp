#include "designer/formula/VFieldListBox.h"

#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ImageLists.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VFieldListBox, VDDListBox)
IMPLEMENT_DYNAMIC(VTargetFieldListBox, VFieldListBox)
IMPLEMENT_DYNAMIC(VTargetFieldListBoxMultiple, VTargetFieldListBox)

namespace {

// The icon positions in the strip and how far each kind's caption stands in.
constexpr int fieldListTableIcon = 0;
constexpr int fieldListDatabaseFieldIcon = 1;
constexpr int fieldListReportFieldIcon = 2;
constexpr int fieldListIconText = 22;
constexpr int fieldListFieldIndent = 12;
constexpr int fieldListFieldText = 34;

// Draws icon wData of the image list data at the state drawing's origin.
BOOL drawFieldListIcon(HDC dc, LPARAM data, WPARAM wData, int32_t, int32_t)
{
    return ImageList_Draw(reinterpret_cast<HIMAGELIST>(data), static_cast<int>(wData), dc, 0, 0, ILD_TRANSPARENT);
}

} // namespace

VFieldListBox::VFieldListBox()
{
    setDragEnabled(false);
}

VFieldListBox::~VFieldListBox()
{
    if (m_ownsItems)
        m_items.deleteAll();
}

bool VFieldListBox::isShown(int32_t index) const
{
    auto* item = static_cast<VFieldListItem*>(m_items.getAt(index));
    if (m_valueTypeFilter == AllValueTypes)
        return true;
    if (item->isTableItem()) {
        if (!static_cast<VDBTableItem*>(item)->isExpanded())
            return true;
        for (int32_t next = index + 1; next < m_items.getSize(); ++next) {
            auto* field = static_cast<VFieldListItem*>(m_items.getAt(next));
            if (!field->isDatabaseFieldItem())
                break;
            if (field->getValueType() == m_valueTypeFilter)
                return true;
        }
        return false;
    }
    if (item->isDatabaseFieldItem() || item->isReportFieldItem())
        return item->getValueType() == m_valueTypeFilter;
    return true;
}

void VFieldListBox::fillByValueType(int32_t valueTypeFilter)
{
    ResetContent();
    m_valueTypeFilter = valueTypeFilter;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        if (!isShown(i))
            continue;
        auto* item = static_cast<VFieldListItem*>(m_items.getAt(i));
        const int row = AddString(item->getText().GetString());
        if (row >= 0)
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item));
    }
}

VFieldListItem* VFieldListBox::itemAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    const LRESULT data = const_cast<VFieldListBox*>(this)->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index));
    return data == LB_ERR ? nullptr : reinterpret_cast<VFieldListItem*>(data);
}

void VFieldListBox::forgetItem(VFieldListItem* item)
{
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        if (m_items.getAt(i) == item) {
            m_items.removeAt(i);
            return;
        }
    }
}

void VFieldListBox::removeAt(int index)
{
    VFieldListItem* item = itemAt(index);
    if (!item)
        return;
    DeleteString(static_cast<UINT>(index));
    forgetItem(item);
    const int count = GetCount();
    if (count > 0)
        SetCurSel(std::min(index, count - 1));
}

void VFieldListBox::removeAll()
{
    ResetContent();
    m_items.setSize(0);
}

bool VFieldListBox::insertRow(int position, VFieldListItem* item, const CString& caption)
{
    const int count = GetCount();
    const bool atEnd = position < 0 || position >= count;
    const int row = atEnd ? AddString(caption.GetString()) : InsertString(position, caption.GetString());
    if (row < 0)
        return false;
    // The item goes in front of the item of the row it is put before.
    int32_t at = m_items.getSize();
    if (!atEnd) {
        VFieldListItem* before = itemAt(row + 1);
        for (int32_t i = 0; i < m_items.getSize(); ++i)
            if (m_items.getAt(i) == before)
                at = i;
    }
    if (!m_items.insertAt(item, at)) {
        DeleteString(static_cast<UINT>(row));
        return false;
    }
    SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item));
    SetCurSel(row);
    return true;
}

int VFieldListBox::moveItem(int from, int to)
{
    VFieldListItem* item = itemAt(from);
    if (from == to || !item)
        return 0;
    DeleteString(static_cast<UINT>(from));
    forgetItem(item);
    if (from < to)
        --to;
    return insertRow(to, item, item->getText()) ? 1 : 0;
}

void VFieldListBox::measureItem(MEASUREITEMSTRUCT& measure) const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    measure.itemWidth = static_cast<UINT>(client.right - client.left);
    int height = MinimumRowHeight;
    HDC dc = GetDC(m_hWnd);
    const auto font = reinterpret_cast<HFONT>(const_cast<VFieldListBox*>(this)->SendMessage(WM_GETFONT));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics))
        height = std::max(height, static_cast<int>(metrics.tmHeight));
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    measure.itemHeight = static_cast<UINT>(height);
}

void VFieldListBox::drawItem(const DRAWITEMSTRUCT& draw)
{
    const int index = static_cast<int>(draw.itemID);
    VFieldListItem* item = itemAt(index);
    if (!item || !draw.hDC)
        return;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(draw.hDC));
    FillRect(draw.hDC, &draw.rcItem, brush);
    DeleteObject(brush);
    const COLORREF previousColour =
        selected ? SetTextColor(draw.hDC, GetSysColor(COLOR_HIGHLIGHTTEXT)) : GetTextColor(draw.hDC);
    const int previousMode = SetBkMode(draw.hDC, TRANSPARENT);
    if (!m_icons.GetSafeHandle())
        m_icons.Create(IconBitmap, 16, 0, RGB(255, 255, 255));
    int x = draw.rcItem.left + 1;
    int icon = -1;
    int textOffset = 0;
    if (item->isTableItem()) {
        icon = fieldListTableIcon;
        textOffset = fieldListIconText;
    } else if (item->isDatabaseFieldItem()) {
        icon = fieldListDatabaseFieldIcon;
        x += fieldListFieldIndent;
        textOffset = fieldListFieldText - fieldListFieldIndent;
    } else if (item->isReportFieldItem()) {
        icon = fieldListReportFieldIcon;
        textOffset = fieldListIconText;
    }
    const int iconTop = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - 15) / 2;
    if (icon >= 0 && m_icons.GetSafeHandle() && (draw.itemState & ODS_DISABLED))
        DrawStateW(draw.hDC, nullptr, &drawFieldListIcon, reinterpret_cast<LPARAM>(static_cast<HIMAGELIST>(m_icons)),
            static_cast<WPARAM>(icon), x, iconTop, 16, 15, DST_COMPLEX | DSS_DISABLED);
    else if (icon >= 0 && m_icons.GetSafeHandle())
        ImageList_Draw(m_icons, icon, draw.hDC, x, iconTop, ILD_TRANSPARENT);
    const auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ previousFont = font ? SelectObject(draw.hDC, font) : nullptr;
    const CString& text = item->getText();
    SIZE extent{};
    GetTextExtentPoint32W(draw.hDC, text.GetString(), text.GetLength(), &extent);
    const int y = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - extent.cy) / 2;
    TextOutW(draw.hDC, (icon >= 0 ? x : draw.rcItem.left + 1) + textOffset, y, text.GetString(), text.GetLength());
    if (previousFont)
        SelectObject(draw.hDC, previousFont);
    SetBkMode(draw.hDC, previousMode);
    SetTextColor(draw.hDC, previousColour);
    if (draw.itemState & ODS_FOCUS)
        DrawFocusRect(draw.hDC, &draw.rcItem);
}

void VFieldListBox::toggleSelectedTable()
{
    const int row = GetCurSel();
    VFieldListItem* item = itemAt(row);
    if (!item || !item->isTableItem() || !m_expandOnDoubleClick)
        return;
    int32_t index = -1;
    for (int32_t i = 0; i < m_items.getSize() && index < 0; ++i)
        if (m_items.getAt(i) == item)
            index = i;
    if (index < 0)
        return;
    const int top = GetTopIndex();
    int32_t count = 0;
    if (item->expand(m_items, count, index, 0) != 0) {
        CWnd* parent = GetParent();
        ShowError(ReportError(ExpandFailedStatus, Status::MemoryFull), parent ? parent->m_hWnd : nullptr);
        return;
    }
    fillByValueType(m_valueTypeFilter);
    SetTopIndex(top);
    for (int i = 0; i < GetCount(); ++i)
        if (itemAt(i) == item)
            SetCurSel(i);
}

BOOL VFieldListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_MEASUREITEM && lParam) {
        measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_DRAWITEM && lParam) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == LBN_DBLCLK) {
        toggleSelectedTable();
        return FALSE;
    }
    return VDDListBox::OnChildNotify(message, wParam, lParam, result);
}

VTargetFieldListBox::VTargetFieldListBox()
{
    m_ownsItems = false;
    setDragEnabled(true);
}

int VTargetFieldListBox::findItem(VFieldListItem* item)
{
    RDFieldDefinition* field = item ? item->getFieldDefinition(true) : nullptr;
    if (!field)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        VFieldListItem* listed = itemAt(i);
        if (listed && listed->getFieldDefinition(true) == field)
            return i;
    }
    return -1;
}

int VTargetFieldListBox::addItem(VFieldListItem* item)
{
    return insertItem(-1, item);
}

int VTargetFieldListBox::insertItem(int position, VFieldListItem* item)
{
    if (!item)
        return 0;
    const int listed = findItem(item);
    if (listed >= 0) {
        SetCurSel(listed);
        return 1;
    }
    return insertRow(position, item, item->getText()) ? 1 : 0;
}

BOOL VTargetFieldListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_DRAGDROP_QUERY:
        *result = 1;
        return TRUE;
    case WM_DRAGDROP_DROP: {
        m_changedByDrop = 1;
        CWnd* parent = GetParent();
        *result = parent ? parent->SendMessage(message, wParam, lParam) : 0;
        return TRUE;
    }
    case WM_DESTROY:
        removeAll();
        break;
    default:
        break;
    }
    return VFieldListBox::OnWndMsg(message, wParam, lParam, result);
}

int VTargetFieldListBoxMultiple::findItem(VFieldListItem* item)
{
    for (int i = 0; i < GetCount(); ++i)
        if (itemAt(i) == item)
            return i;
    return -1;
}

int VTargetFieldListBoxMultiple::addItem(VFieldListItem* item)
{
    return insertItem(-1, item);
}

int VTargetFieldListBoxMultiple::insertItem(int position, VFieldListItem* item)
{
    if (!item)
        return 0;
    return insertRow(position, item, item->getFieldText(true)) ? 1 : 0;
}
