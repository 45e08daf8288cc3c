/*
 * Walks the explorer's selected items and keeps those whose kind fits the request: saved
 * connections for containers, otherwise tables and Add Command entries. The query stops at the
 * first match, while the add gathers all matches and then hands them to the tree one by one.
 */
#include "designer/database/ExplorerSelection.h"

#include "database/explorer/DbItem.h"
#include "designer/database/DbTreeCtrl.h"

#include <vector>

namespace {

bool explorerAdds(const DbItem& item, bool containers)
{
    const int32_t kind = item.getKind();
    return containers ? kind == DbItem::SavedConnectionKind
                      : kind == DbItem::TableKind || kind == DbItem::AddCommandKind;
}

} // namespace

bool ExplorerSelectionHolds(const DbTreeCtrl& explorer, bool containers)
{
    for (HTREEITEM item = explorer.getFirstSelectedItem(); item; item = explorer.getNextSelectedItem(item)) {
        // A selected row may have no DbItem behind it, and such a row is passed over.
        if (const DbItem* selected = explorer.getDbItem(item); selected && explorerAdds(*selected, containers))
            return true;
    }
    return false;
}

void AddExplorerSelection(DbTreeCtrl& explorer, bool containers)
{
    // Collected first: adding a table changes the tree's marks.
    std::vector<DbItem*> chosen;
    for (HTREEITEM item = explorer.getFirstSelectedItem(); item; item = explorer.getNextSelectedItem(item)) {
        if (DbItem* selected = explorer.getDbItem(item); selected && explorerAdds(*selected, containers))
            chosen.push_back(selected);
    }
    for (DbItem* item : chosen) {
        if (containers)
            explorer.addEveryTableUnder(*item);
        else
            explorer.addItemToReport(item, true);
    }
}
