/*
 * Holds the tree's model and works out what it shows: item records found by number, the rows
 * visible at the moment, the rectangles of a row and the item under a point. Parent, sibling and
 * root links are item numbers, with 0 for no item, and handles are those same numbers cast. Layout
 * and hit testing start from the flat list of visible rows and the first row shown, so insertion,
 * expansion and deletion store no positions. Expanding, selecting and deleting notify the parent
 * window synchronously, and its handler may change the tree, so they fetch the state and look up
 * items again after a notification before relying on them.
 */
#include "platform/controls/TreeViewItems.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/nls/StringComparison.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

namespace treeview {

namespace {

// Handles are never used twice while the process runs.
uintptr_t treeNextHandle = 1;

} // namespace

// The container is created on first use and deliberately not deleted, so it stays usable while
// other static objects are destroyed at exit.
ControlStates<TreeState>& treeStates()
{
    static auto* instance = new ControlStates<TreeState>;
    return *instance;
}

// A handle is the item's number in pointer form, not an address, so it must not be dereferenced.
// Number 0 gives a null handle.
HTREEITEM treeHandle(uintptr_t id)
{
    return reinterpret_cast<HTREEITEM>(id);
}

uintptr_t treeId(HTREEITEM item)
{
    return reinterpret_cast<uintptr_t>(item);
}

// Null for 0 and for a number whose item is gone, which is how stale handles are caught. Do not
// carry the pointer across a notification, as the parent may delete the item meanwhile; keep the
// number and look it up again.
TreeNode* treeNode(TreeState& state, uintptr_t id)
{
    auto found = state.items.find(id);
    return found == state.items.end() ? nullptr : &found->second;
}

// Returns the list itself, so edits through it change the tree. A root item has parent 0, which
// finds no node and so gives the root list; an unknown id ends there too, so callers check the
// item first.
std::vector<uintptr_t>& treeSiblings(TreeState& state, uintptr_t id)
{
    TreeNode* node = treeNode(state, id);
    TreeNode* parent = node ? treeNode(state, node->parent) : nullptr;
    return parent ? parent->children : state.roots;
}

// With several style bits given, one of them being set is enough.
bool treeHasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

// Counts the steps up to a root: a root is 0, its child 1, its grandchild 2.
int treeDepth(TreeState& state, uintptr_t id)
{
    int depth = 0;
    for (TreeNode* node = treeNode(state, id); node && node->parent; node = treeNode(state, node->parent))
        ++depth;
    return depth;
}

// A positive children count set by the caller is enough, so an item can offer its button before
// its children have been inserted.
bool treeShowsChildren(const TreeNode& node)
{
    return !node.children.empty() || node.childrenCount > 0;
}

// The items shown, in order: each root and, under an expanded item, its children.
std::vector<uintptr_t> treeVisibleItems(TreeState& state)
{
    std::vector<uintptr_t> rows;
    // The stack is filled in reverse so that the first item is popped first. With roots A and B,
    // and A expanded over A1 and A2, it holds B, A; popping A pushes A2, A1, and the rows come out
    // as A, A1, A2, B.
    std::vector<uintptr_t> pending(state.roots.rbegin(), state.roots.rend());
    while (!pending.empty()) {
        uintptr_t id = pending.back();
        pending.pop_back();
        rows.push_back(id);
        TreeNode* node = treeNode(state, id);
        if (node && (node->state & TVIS_EXPANDED))
            pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
    }
    return rows;
}

// The index counts from the first shown item of the whole tree, not from the top of the window; -1
// means the item is unknown or under a collapsed one.
int treeRowOf(const std::vector<uintptr_t>& rows, uintptr_t id)
{
    auto found = std::find(rows.begin(), rows.end(), id);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// Images 16 high keep the row at 18, images 32 high make it 34. The result is at least
// treeViewItemHeight, so callers can divide by it.
int treeItemHeight(const TreeState& state)
{
    int cx = 0;
    int cy = 0;
    if (state.normalImages && ImageList_GetIconSize(state.normalImages, &cx, &cy))
        return std::max(treeViewItemHeight, cy + 2);
    return treeViewItemHeight;
}

// A row cut off at the bottom is not counted: a client height of 100 with rows of 18 gives 5. A
// window lower than one row gives 0.
int treeVisibleCount(HWND window, const TreeState& state)
{
    RECT client;
    GetClientRect(window, &client);
    return std::max(0, static_cast<int>(client.bottom - client.top) / treeItemHeight(state));
}

// Null when the window reports no font. The font stays the window's, so callers must not delete
// it.
HFONT treeFont(HWND window)
{
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The window's font, made bold when asked; the caller deletes a bold one.
HFONT treeBoldFont(HWND window)
{
    LOGFONTW facts{};
    HFONT font = treeFont(window);
    if (!font || !GetObjectW(font, sizeof facts, &facts))
        return nullptr;
    facts.lfWeight = 700;
    return CreateFontIndirectW(&facts);
}

// The width is measured on a temporary memory context, so it works outside painting. If no context
// can be had or measuring fails, the guess of 6 pixels a character stands: 30 for five characters.
int treeTextWidth(HWND window, const std::u16string& text, bool bold)
{
    int width = static_cast<int>(text.size()) * 6;
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HFONT font = bold ? treeBoldFont(window) : treeFont(window);
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        SIZE extent{};
        if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int32_t>(text.size()), &extent))
            width = extent.cx;
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a context. Only the bold font was created here, so only that one is deleted.
        if (previous)
            SelectObject(dc, previous);
        if (bold && font)
            DeleteObject(font);
        DeleteDC(dc);
    }
    return width;
}


// `row` is the index in the list of visible items, and the rectangles are in client coordinates.
// Rows scrolled off the top get negative ones: with a first row of 5 and a height of 18, row 7
// starts at 36 and row 4 at -18.
TreeRowLayout treeLayoutRow(HWND window, TreeState& state, uintptr_t id, int row)
{
    TreeRowLayout layout;
    TreeNode* node = treeNode(state, id);
    if (!node)
        return layout;
    RECT client;
    GetClientRect(window, &client);
    const int height = treeItemHeight(state);
    const int top = (row - state.top) * height;
    layout.row = RECT{0, top, client.right, top + height};
    const int depth = treeDepth(state, id);
    // TVS_LINESATROOT adds one cell on the left. With it, an item at depth 1 has 2 levels, so its
    // content starts at 38 and its button is centred at 38 - 9 = 29, in the cell just before.
    const int levels = depth + (treeHasStyle(window, TVS_LINESATROOT) ? 1 : 0);
    int x = levels * treeViewIndent;
    // A root item has a cell for its button only with TVS_LINESATROOT.
    layout.hasButton = treeHasStyle(window, TVS_HASBUTTONS) && treeShowsChildren(*node) && levels > 0;
    if (layout.hasButton) {
        const int centreX = x - treeViewIndent / 2;
        const int centreY = top + height / 2;
        layout.button = RECT{centreX - treeButtonSide / 2, centreY - treeButtonSide / 2,
                             centreX + treeButtonSide / 2 + 1, centreY + treeButtonSide / 2 + 1};
    }
    int cx = 0;
    int cy = 0;
    // Bits 12-15 hold the index of the state image, so a state of 0x2000 gives 2. Index 0 means no
    // state image, and then no room is left for one.
    const int stateIndex = static_cast<int>((node->state & TVIS_STATEIMAGEMASK) >> 12);
    if (state.stateImages && stateIndex > 0 && ImageList_GetIconSize(state.stateImages, &cx, &cy)) {
        layout.stateIcon = RECT{x, top, x + cx, top + height};
        // Each image that is present pushes the next part right by its width; without image lists
        // the label starts right at the indent.
        x += cx;
    }
    if (state.normalImages && ImageList_GetIconSize(state.normalImages, &cx, &cy)) {
        layout.icon = RECT{x, top, x + cx, top + height};
        x += cx;
    }
    const int width = treeTextWidth(window, node->text, (node->state & TVIS_BOLD) != 0);
    layout.label = RECT{x, top, x + width + 2 * treeLabelPadding, top + height};
    return layout;
}

// Returns the item's number, or 0 when the point meets none, with the reason in `flags`. An item
// is returned for its whole row, including the indent and the space right of the label, so callers
// must look at `flags` to tell a hit on the item itself.
uintptr_t treeHitTest(HWND window, TreeState& state, POINT point, UINT& flags)
{
    RECT client;
    GetClientRect(window, &client);
    flags = 0;
    if (point.x < 0)
        flags |= TVHT_TOLEFT;
    if (point.x >= client.right)
        flags |= TVHT_TORIGHT;
    if (point.y < 0)
        flags |= TVHT_ABOVE;
    if (point.y >= client.bottom)
        flags |= TVHT_BELOW;
    // Outside the client area the directions combine, so a point beyond the top left corner gives
    // TVHT_ABOVE and TVHT_TOLEFT together, and no row is looked up.
    if (flags)
        return 0;
    const std::vector<uintptr_t> rows = treeVisibleItems(state);
    // With a first row of 5 and rows of 18, a point at y 40 is on row 5 + 2 = 7.
    const int row = state.top + static_cast<int>(point.y) / treeItemHeight(state);
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        flags = TVHT_NOWHERE;
        return 0;
    }
    const uintptr_t id = rows[static_cast<size_t>(row)];
    const TreeRowLayout layout = treeLayoutRow(window, state, id, row);
    if (layout.hasButton && PtInRect(&layout.button, point))
        flags = TVHT_ONITEMBUTTON;
    else if (PtInRect(&layout.stateIcon, point))
        flags = TVHT_ONITEMSTATEICON;
    else if (PtInRect(&layout.icon, point))
        flags = TVHT_ONITEMICON;
    else if (PtInRect(&layout.label, point))
        flags = TVHT_ONITEMLABEL;
    else if (point.x >= layout.label.right)
        flags = TVHT_ONITEMRIGHT;
    else
        flags = TVHT_ONITEMINDENT;
    return id;
}

// What a notification tells of an item; the text points into `text`, which the caller keeps.
TVITEMW treeDescribe(TreeState& state, uintptr_t id, std::u16string& text)
{
    TVITEMW item;
    TreeNode* node = treeNode(state, id);
    // For 0 or an item that is gone, the result is an empty description with mask 0 and a null
    // handle; this is how notifications leave one side blank.
    if (!node)
        return item;
    text = node->text;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = treeHandle(id);
    item.state = node->state;
    item.stateMask = 0xFFFF;
    item.lParam = node->param;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size()) + 1;
    item.iImage = node->image;
    item.iSelectedImage = node->selectedImage;
    item.cChildren = node->children.empty() ? node->childrenCount : 1;
    return item;
}

// SendMessageW returns only after the parent has handled the notification, so the tree may have
// changed by then. Without a parent the answer is 0, which callers take as consent.
LRESULT treeSendToParent(HWND window, NMHDR& header, UINT code)
{
    HWND parent = GetParent(window);
    if (!parent)
        return 0;
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    header.code = code;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT treeNotify(HWND window, UINT code, UINT action, uintptr_t oldItem, uintptr_t newItem, POINT point)
{
    TreeState& state = treeStates().of(window);
    NMTREEVIEWW notice;
    // These strings back the pszText pointers in the notice, so the parent can use that text only
    // while it handles the notification.
    std::u16string oldText;
    std::u16string newText;
    notice.action = action;
    notice.itemOld = treeDescribe(state, oldItem, oldText);
    notice.itemNew = treeDescribe(state, newItem, newText);
    notice.ptDrag = point;
    return treeSendToParent(window, notice.hdr, code);
}

void treeInvalidate(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
}

// An item does not count as its own ancestor, and the walk ends at a root, so passing 0 as the
// ancestor gives false.
bool treeIsAncestor(TreeState& state, uintptr_t ancestor, uintptr_t id)
{
    for (TreeNode* node = treeNode(state, id); node && node->parent; node = treeNode(state, node->parent))
        if (node->parent == ancestor)
            return true;
    return false;
}

// Expands, collapses or toggles the item; `notify` sends the expanding
// notifications (a refusal changes nothing). TRUE when the state changed.
bool treeExpand(HWND window, uintptr_t id, WPARAM code, bool notify)
{
    TreeState* state = &treeStates().of(window);
    TreeNode* node = treeNode(*state, id);
    if (!node || !treeShowsChildren(*node))
        return false;
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    // Toggle has both action bits set, so it is tested with the mask. Otherwise the code has to
    // equal TVE_EXPAND or TVE_COLLAPSE exactly; with further bits added it is turned down below.
    const WPARAM action = (code & TVE_TOGGLE) == TVE_TOGGLE ? (expanded ? TVE_COLLAPSE : TVE_EXPAND) : code;
    if (action != TVE_EXPAND && action != TVE_COLLAPSE)
        return false;
    // An item already in the wanted state ends here, before the parent hears anything.
    if ((action == TVE_EXPAND) == expanded)
        return false;
    if (notify && treeNotify(window, TVN_ITEMEXPANDINGW, static_cast<UINT>(action), 0, id))
        return false;
    // The parent may have added children or deleted this item while answering, so the earlier
    // pointers are not used again.
    state = &treeStates().of(window);
    node = treeNode(*state, id);
    if (!node)
        return false;
    if (action == TVE_EXPAND)
        node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        node->state &= ~TVIS_EXPANDED;
    const int rows = static_cast<int>(treeVisibleItems(*state).size());
    // Collapsing can leave the first row beyond the end of the list: with 4 rows left, a first row
    // of 7 becomes 3. With no rows, the outer max keeps it at 0.
    state->top = std::max(0, std::min(state->top, rows - 1));
    treeInvalidate(window);
    if (notify)
        treeNotify(window, TVN_ITEMEXPANDEDW, static_cast<UINT>(action), 0, id);
    // A hidden caret moves up to the item that hid it.
    state = &treeStates().of(window);
    if (action == TVE_COLLAPSE && treeIsAncestor(*state, id, state->caret))
        treeSelectCaret(window, id, TVC_UNKNOWN);
    return true;
}

// Expands the ancestors and then scrolls as little as needed. The item itself is not expanded, so
// moving the caret to an item just collapsed does not open it again.
void treeEnsureVisible(HWND window, uintptr_t id)
{
    TreeState* state = &treeStates().of(window);
    std::vector<uintptr_t> ancestors;
    for (TreeNode* node = treeNode(*state, id); node && node->parent; node = treeNode(*state, node->parent))
        ancestors.push_back(node->parent);
    // Goes from the root downwards, with notifications. The parent can refuse any step; the item
    // then stays out of the visible rows and nothing is scrolled.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        treeExpand(window, *it, TVE_EXPAND, true);
    state = &treeStates().of(window);
    const int row = treeRowOf(treeVisibleItems(*state), id);
    if (row < 0)
        return;
    // Counting at least one row keeps the sums right in a window too low for a whole row. With 5
    // rows fitting and the first at 0, row 7 moves the first row to 3, so that rows 3 to 7 show.
    const int count = std::max(1, treeVisibleCount(window, *state));
    if (row < state->top)
        state->top = row;
    else if (row >= state->top + count)
        state->top = row - count + 1;
    else
        return;
    treeInvalidate(window);
}

// An id of 0 clears the selection. False means that the item does not exist or that the parent
// refused; the caret is then left alone by this call.
bool treeSelectCaret(HWND window, uintptr_t id, UINT cause)
{
    TreeState* state = &treeStates().of(window);
    if (id && !treeNode(*state, id))
        return false;
    const uintptr_t previous = state->caret;
    // Selecting the caret again sends no selection notifications but still brings it into view.
    if (previous == id) {
        if (id)
            treeEnsureVisible(window, id);
        return true;
    }
    if (treeNotify(window, TVN_SELCHANGINGW, cause, previous, id))
        return false;
    state = &treeStates().of(window);
    if (id && !treeNode(*state, id))
        return false;
    // The mark is taken from the caret as it is now, not from `previous`, because the parent may
    // have moved the selection while answering. Otherwise two items could stay marked as selected.
    if (TreeNode* old = treeNode(*state, state->caret))
        old->state &= ~TVIS_SELECTED;
    state->caret = id;
    if (TreeNode* now = treeNode(*state, id))
        now->state |= TVIS_SELECTED;
    treeInvalidate(window);
    if (id)
        treeEnsureVisible(window, id);
    treeNotify(window, TVN_SELCHANGEDW, cause, previous, id);
    return true;
}

// At most one item is the drop target, and the parent is not told of the change. An unknown id or
// 0 just clears the old target.
void treeSetDropTarget(HWND window, uintptr_t id)
{
    TreeState& state = treeStates().of(window);
    if (TreeNode* old = treeNode(state, state.drop))
        old->state &= ~TVIS_DROPHILITED;
    state.drop = treeNode(state, id) ? id : 0;
    if (TreeNode* now = treeNode(state, state.drop))
        now->state |= TVIS_DROPHILITED;
    treeInvalidate(window);
}

// Every answer is an item number, or 0 when there is none in that direction; nothing wraps round
// at the ends.
uintptr_t treeNextItem(TreeState& state, WPARAM code, uintptr_t id)
{
    TreeNode* node = treeNode(state, id);
    switch (code) {
    case TVGN_ROOT:
        return state.roots.empty() ? 0 : state.roots.front();
    case TVGN_CARET:
        return state.caret;
    case TVGN_DROPHILITE:
        return state.drop;
    case TVGN_PARENT:
        return node ? node->parent : 0;
    case TVGN_CHILD:
        // Null and TVI_ROOT stand for the invisible root, whose first child is the first root
        // item.
        if (!id || id == treeId(TVI_ROOT))
            return state.roots.empty() ? 0 : state.roots.front();
        return node && !node->children.empty() ? node->children.front() : 0;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!node)
            return 0;
        const std::vector<uintptr_t>& siblings = treeSiblings(state, id);
        auto at = std::find(siblings.begin(), siblings.end(), id);
        if (code == TVGN_NEXT)
            return at + 1 < siblings.end() ? *(at + 1) : 0;
        return at > siblings.begin() && at != siblings.end() ? *(at - 1) : 0;
    }
    case TVGN_FIRSTVISIBLE: {
        const std::vector<uintptr_t> rows = treeVisibleItems(state);
        // The first row on screen, which depends on scrolling, unlike TVGN_ROOT, which gives the
        // first item of the tree.
        return state.top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(state.top)] : 0;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        const std::vector<uintptr_t> rows = treeVisibleItems(state);
        const int row = treeRowOf(rows, id);
        if (row < 0)
            return 0;
        const int next = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
        return next >= 0 && next < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(next)] : 0;
    }
    // This is the last item of the whole expanded list, even when it lies below the window's
    // bottom edge.
    case TVGN_LASTVISIBLE: {
        const std::vector<uintptr_t> rows = treeVisibleItems(state);
        return rows.empty() ? 0 : rows.back();
    }
    default:
        return 0;
    }
}

// Fields the mask does not name keep their values, and so does the text when its pointer is null.
// Nothing is repainted here, as the function knows no window.
void treeSetItem(TreeNode& node, const TVITEMW& item)
{
    if ((item.mask & TVIF_TEXT) && item.pszText)
        node.text = item.pszText;
    if (item.mask & TVIF_IMAGE)
        node.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        node.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        node.param = item.lParam;
    if (item.mask & TVIF_CHILDREN)
        node.childrenCount = item.cChildren;
    // Only bits in stateMask change: a state of 0x1020 with a mask of 0xF000 and a new value of
    // 0x2000 becomes 0x2020, so the expanded bit survives.
    if (item.mask & TVIF_STATE) {
        // The selection and the drop target are the tree's own records: kept through TVM_SELECTITEM.
        node.state = (node.state & ~item.stateMask) | (item.state & item.stateMask);
    }
}

LRESULT treeGetItem(TreeState& state, TVITEMW* item)
{
    TreeNode* node = item ? treeNode(state, treeId(item->hItem)) : nullptr;
    if (!node)
        return FALSE;
    if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One place is kept for the terminating zero: with cchTextMax 5, "Folder" is copied as
        // "Fold". A buffer size of 0 or less copies nothing.
        size_t copied = std::min(node->text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(node->text.begin(), copied, item->pszText);
        item->pszText[copied] = 0;
    }
    if (item->mask & TVIF_IMAGE)
        item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node->selectedImage;
    if (item->mask & TVIF_PARAM)
        item->lParam = node->param;
    // An item with real children reports 1, however many there are; the caller's own count is
    // reported only while it has none.
    if (item->mask & TVIF_CHILDREN)
        item->cChildren = node->children.empty() ? node->childrenCount : 1;
    if (item->mask & TVIF_STATE)
        item->state = node->state & item->stateMask;
    return TRUE;
}

// Returns the new handle, or 0 on failure, which cannot be mistaken for an item since numbers
// start at 1. The checks on parent and position come before any change, so a refused insertion
// leaves the tree as it was.
LRESULT treeInsertItem(HWND window, TreeState& state, const TVINSERTSTRUCTW* insert)
{
    if (!insert)
        return 0;
    const uintptr_t parentId = insert->hParent && insert->hParent != TVI_ROOT ? treeId(insert->hParent) : 0;
    TreeNode* parent = parentId ? treeNode(state, parentId) : nullptr;
    if (parentId && !parent)
        return 0;
    std::vector<uintptr_t>& siblings = parent ? parent->children : state.roots;
    auto where = siblings.end();
    if (insert->hInsertAfter == TVI_FIRST)
        where = siblings.begin();
    else if (insert->hInsertAfter && insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != TVI_SORT) {
        auto after = std::find(siblings.begin(), siblings.end(), treeId(insert->hInsertAfter));
        // The item to insert after must be a child of the same parent; one from another level is
        // refused.
        if (after == siblings.end())
            return 0;
        where = after + 1;
    }
    TreeNode added;
    added.parent = parentId;
    treeSetItem(added, insert->item);
    // These two bits mirror the tree's caret and drop records, so a new item cannot bring them
    // along without becoming the caret or the target.
    added.state &= ~(TVIS_SELECTED | TVIS_DROPHILITED);
    // The place is before the first sibling with a greater text, so "b" goes after an equal "b"
    // and before "c". This gives a sorted level only if the siblings were in order already.
    if (insert->hInsertAfter == TVI_SORT)
        where = std::find_if(siblings.begin(), siblings.end(), [&](uintptr_t sibling) {
            TreeNode* other = treeNode(state, sibling);
            return other && lstrcmpiW(other->text.c_str(), added.text.c_str()) > 0;
        });
    const uintptr_t id = treeNextHandle++;
    siblings.insert(where, id);
    state.items.emplace(id, std::move(added));
    treeInvalidate(window);
    return reinterpret_cast<LRESULT>(treeHandle(id));
}

namespace {

// Children are listed before their parent, so the parent window hears of the deepest items first.
void treeCollectSubtree(TreeState& state, uintptr_t id, std::vector<uintptr_t>& out)
{
    TreeNode* node = treeNode(state, id);
    if (!node)
        return;
    for (uintptr_t child : std::vector<uintptr_t>(node->children))
        treeCollectSubtree(state, child, out);
    out.push_back(id);
}

} // namespace

// Works in stages: move the selection away, list what goes, announce each item while its record
// still exists, then unlink and erase. The parent can thus still read an item's data, such as
// lParam, in TVN_DELETEITEMW.
LRESULT treeDeleteItem(HWND window, HTREEITEM item)
{
    TreeState* state = &treeStates().of(window);
    const bool all = !item || item == TVI_ROOT;
    const uintptr_t id = all ? 0 : treeId(item);
    if (!all && !treeNode(*state, id))
        return FALSE;
    // The selection leaves what goes first, as a person would see it move.
    if (state->caret && (all || state->caret == id || treeIsAncestor(*state, id, state->caret))) {
        uintptr_t next = 0;
        if (!all) {
            // The replacement is sought around the deleted item, not around the caret, which may
            // lie deeper in the subtree that goes. For a root item without siblings the result is
            // 0, no selection.
            next = treeNextItem(*state, TVGN_NEXT, id);
            if (!next)
                next = treeNextItem(*state, TVGN_PREVIOUS, id);
            if (!next)
                next = treeNode(*state, id)->parent;
        }
        // The answer is ignored: a refusal cannot keep the selection on an item that is being
        // deleted.
        treeNotify(window, TVN_SELCHANGINGW, TVC_UNKNOWN, state->caret, next);
        state = &treeStates().of(window);
        const uintptr_t previous = state->caret;
        if (TreeNode* old = treeNode(*state, previous))
            old->state &= ~TVIS_SELECTED;
        // The replacement is checked again, as the parent may have deleted it during the
        // notification.
        state->caret = treeNode(*state, next) ? next : 0;
        if (TreeNode* now = treeNode(*state, state->caret))
            now->state |= TVIS_SELECTED;
        treeNotify(window, TVN_SELCHANGEDW, TVC_UNKNOWN, previous, state->caret);
        state = &treeStates().of(window);
    }
    std::vector<uintptr_t> doomed;
    if (all)
        for (uintptr_t root : std::vector<uintptr_t>(state->roots))
            treeCollectSubtree(*state, root, doomed);
    else
        treeCollectSubtree(*state, id, doomed);
    for (uintptr_t each : doomed) {
        treeNotify(window, TVN_DELETEITEMW, 0, each, 0);
        state = &treeStates().of(window);
    }
    if (!all && treeNode(*state, id)) {
        std::vector<uintptr_t>& siblings = treeSiblings(*state, id);
        // Only the top item needs taking out of a list; the lists of its descendants vanish with
        // their own records.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    } else if (all)
        state->roots.clear();
    for (uintptr_t each : doomed) {
        state->items.erase(each);
        if (state->drop == each)
            state->drop = 0;
        if (state->insertMark == each)
            state->insertMark = 0;
        // A handler may have selected a doomed item again in the meantime, so the caret is checked
        // here once more.
        if (state->caret == each)
            state->caret = 0;
        if (state->editItem == each && state->edit) {
            HWND edit = state->edit;
            // The edit fields are cleared before the window is destroyed, since DestroyWindow
            // sends messages at once and their handlers should find no edit in progress.
            state->edit = nullptr;
            state->editItem = 0;
            DestroyWindow(edit);
        }
    }
    const int rows = static_cast<int>(treeVisibleItems(*state).size());
    state->top = std::max(0, std::min(state->top, rows - 1));
    treeInvalidate(window);
    return TRUE;
}

LRESULT treeGetItemRect(HWND window, TreeState& state, WPARAM textOnly, RECT* rect)
{
    if (!rect)
        return FALSE;
    // On entry the caller has put the item's handle at the start of the rectangle, so it must be
    // read before the result overwrites it.
    const uintptr_t id = treeId(*reinterpret_cast<HTREEITEM*>(rect));
    const int row = treeRowOf(treeVisibleItems(state), id);
    // Fails for an item under a collapsed one. An item merely scrolled out of view still gets a
    // rectangle, outside the client area.
    if (row < 0)
        return FALSE;
    const TreeRowLayout layout = treeLayoutRow(window, state, id, row);
    *rect = textOnly ? layout.label : layout.row;
    return TRUE;
}

// Null or TVI_ROOT sorts the root items, and an unknown handle changes nothing. Items with equal
// text keep their order. Deeper levels are not touched, and repainting is left to the caller.
void treeSortChildren(TreeState& state, HTREEITEM item)
{
    TreeNode* node = item && item != TVI_ROOT ? treeNode(state, treeId(item)) : nullptr;
    if (item && item != TVI_ROOT && !node)
        return;
    std::vector<uintptr_t>& children = node ? node->children : state.roots;
    std::stable_sort(children.begin(), children.end(), [&](uintptr_t a, uintptr_t b) {
        return lstrcmpiW(treeNode(state, a)->text.c_str(), treeNode(state, b)->text.c_str()) < 0;
    });
}

} // namespace treeview
