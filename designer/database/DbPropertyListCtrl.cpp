/*
 * Fills the list from an item's stored properties in two passes, the first measuring the values
 * for the column widths, the second adding the rows. The kept rows and the list box strings are
 * inserted at the same index.
 */
#include "designer/database/DbPropertyListCtrl.h"

#include "database/explorer/DbItem.h"
#include "foundation/strings/CSString.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DbPropertyListCtrl, CSHSLBox)

namespace {

CString propertyListHeader(uint32_t id)
{
    CSString text;
    text.loadStringSafe(id);
    return text;
}

} // namespace

void DbPropertyListCtrl::fill(const DbItem* item)
{
    if (!item)
        return;
    ResetContent();
    m_rows.clear();
    CString name;
    CString value;
    uint32_t widest = 0;
    // Position 0 both starts the walk and signals its end.
    for (int32_t at = item->nextProperty(name, value, 0); at; at = item->nextProperty(name, value, at))
        widest = std::max(widest, stringWidth(value));
    RECT window{};
    GetWindowRect(&window);
    const int32_t half = (window.right - window.left) / 2;
    m_columns = {{propertyListHeader(NameHeaderId), half},
        {propertyListHeader(ValueHeaderId), std::max(half, static_cast<int32_t>(widest))}};
    // Tab stops count quarters of the average character width.
    const LONG baseUnit = std::max<LONG>(1, GetDialogBaseUnitsOf(::GetParent(m_hWnd)).cx);
    // Half a width of 200 pixels at a base unit of 8 gives 100 quarters, or 25 characters.
    const int stop = MulDiv(half, 4, baseUnit);
    SetTabStops(stop);
    int row = 0;
    for (int32_t at = item->nextProperty(name, value, 0); at; at = item->nextProperty(name, value, at))
        addRow(name, value, row++);
}

void DbPropertyListCtrl::addRow(const CString& name, const CString& value, int row)
{
    CString shown = value;
    shown.Replace(u"\r\n", u"  ");
    // A row out of range goes to the nearest end: -1 becomes 0.
    const int at = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    m_rows.insert(m_rows.begin() + at, Row{name, shown});
    InsertString(at, (name + u"\t" + shown).GetString());
}
