/*
 * Extends the tree control with check images, per-item colours and underlines, text search, and
 * saving of the expanded branches. Notifications reflected by the parent go from OnChildNotify to
 * reflectTreeNotify and on to virtual hooks, whose defaults pass most of them to the owner as
 * CSTN_ messages, through sendNotify when an answer is needed and postNotify after a change.
 * m_notifyParent switches both off. Item looks live in m_colorFontMap, keyed by item handle, and
 * while it holds any entry WM_PAINT goes to paintWithLooks.
 */
#include "widgets/trees/CSTreeCtrl.h"

#include "foundation/containers/CSStringArray.h"
#include "foundation/drawing/CSGdiCache.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/MouseTracking.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <vector>

IMPLEMENT_DYNAMIC(CSTreeCtrl, CTreeCtrlEx)

namespace {

constexpr UINT csTreeStateImageShift = 12;

// The state image index sits in bits 12 to 15 of the item state, so index 2 becomes 0x2000. The
// mask leaves room for 0 to 15.
UINT csTreeStateImageMask(int index)
{
    return (static_cast<UINT>(index) << csTreeStateImageShift) & TVIS_STATEIMAGEMASK;
}

// Every item of the tree in pre-order, collapsed branches included.
template <typename Visit>
bool csTreeWalk(const CSTreeCtrl& tree, Visit visit)
{
    std::vector<HTREEITEM> roots;
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root))
        roots.push_back(root);
    // Reversed, because items are taken from the back: the first root must lie last.
    std::vector<HTREEITEM> order(roots.rbegin(), roots.rend());
    while (!order.empty()) {
        const HTREEITEM item = order.back();
        order.pop_back();
        if (!visit(item))
            return false;
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            children.push_back(child);
        order.insert(order.end(), children.rbegin(), children.rend());
    }
    return true;
}

// Where the mouse was at the message being handled, in the window's client coordinates.
POINT csTreeMessagePoint(HWND window)
{
    const DWORD packed = GetMessagePos();
    // Signed, since a monitor left of or above the primary one gives negative screen coordinates.
    POINT point{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))};
    ::ScreenToClient(window, &point);
    return point;
}

} // namespace

CSTreeCtrl::CSTreeCtrl() : m_colorFontMap(10) {}

CSTreeCtrl::~CSTreeCtrl()
{
    m_colorFontMap.RemoveAll();
    m_imageList.DeleteImageList();
    m_stateImageList.DeleteImageList();
}

BOOL CSTreeCtrl::create(DWORD style, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect)
{
    return createEx(style, 0, rect, parent, id, multiSelect);
}

BOOL CSTreeCtrl::createEx(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect)
{
    m_multiSelect = multiSelect ? 1 : 0;
    // Set before the window exists, so that messages sent during creation already see it.
    if (multiSelect)
        m_bMultiSelect = TRUE;
    if (!CreateEx(exStyle, style, rect, parent, id))
        return FALSE;
    // The WM_CREATE case of OnWndMsg calls the same set-up, so it has to stand being run twice.
    setUpCreatedWindow();
    return TRUE;
}

void CSTreeCtrl::enableMultiSelect()
{
    m_multiSelect = 1;
    m_bMultiSelect = TRUE;
}

void CSTreeCtrl::setUpCreatedWindow()
{
    CWnd* parent = GetParent();
    CFont* font = parent ? parent->GetFont() : nullptr;
    SetFont(font ? font : &CSGdiCache::instance().getGuiFont(), FALSE);
    // With this the control sends the wide notification codes, which are the ones
    // reflectTreeNotify handles.
    SendMessage(CCM_SETUNICODEFORMAT, TRUE);
}

BOOL CSTreeCtrl::loadStateImages(UINT bitmapId, int cx, int grow, COLORREF maskColor)
{
    // The old images go first, so a failed load leaves the member without a list. The control does
    // not own the list it is given, which must live as long as it is shown.
    m_stateImageList.DeleteImageList();
    if (!m_stateImageList.Create(bitmapId, cx, grow, maskColor))
        return FALSE;
    SetImageList(&m_stateImageList, TVSIL_STATE);
    return TRUE;
}

// Creates the 16 by 16 list on the first call. Since that call also adds the blank image, the
// first real one normally gets index 1; -1 reports failure.
int CSTreeCtrl::addImage(CBitmap* bitmap)
{
    if (!m_imageList.GetSafeHandle()) {
        if (!m_imageList.Create(16, 16, ILC_MASK, 2, 2))
            return -1;
        m_imageList.SetBkColor(CLR_NONE);
        // Image 0 shows nothing.
        CBitmap blank;
        // Sixteen rows of sixteen one-bit pixels make 32 bytes.
        const BYTE white[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        if (blank.CreateBitmap(16, 16, 1, 1, white))
            m_imageList.Add(&blank, RGB(255, 255, 255));
        // The list is attached only here, so m_imageChecks must be settled before the first image
        // is added.
        SetImageList(&m_imageList, m_imageChecks ? TVSIL_NORMAL : TVSIL_STATE);
    }
    return m_imageList.Add(bitmap, m_maskColor);
}

// check is an image index when m_imageChecks is set and a state image index otherwise; only in the
// second case does -1 mean no image. Null text gives an empty label, and data of 0 is not stored.
HTREEITEM CSTreeCtrl::insertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter, int check, BOOL hasChildren,
                                 LPARAM data)
{
    std::u16string copy = text ? text : u"";
    TVINSERTSTRUCTW insert;
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = copy.data();
    if (m_imageChecks) {
        insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = check;
        insert.item.iSelectedImage = check;
    } else if (check != -1) {
        insert.item.mask |= TVIF_STATE;
        insert.item.state = csTreeStateImageMask(check);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
    }
    // Makes the control show an expand button although no child exists yet; childrenNotLoaded
    // recognises such an item.
    if (hasChildren) {
        insert.item.mask |= TVIF_CHILDREN;
        insert.item.cChildren = 1;
    }
    if (data) {
        insert.item.mask |= TVIF_PARAM;
        insert.item.lParam = data;
    }
    return InsertItem(&insert);
}

HTREEITEM CSTreeCtrl::insertItem(LPCWSTR text, int check, BOOL hasChildren, LPARAM data)
{
    return insertItem(text, TVI_ROOT, TVI_LAST, check, hasChildren, data);
}

HTREEITEM CSTreeCtrl::insertItem(HTREEITEM parent, LPCWSTR text, int check, BOOL hasChildren, LPARAM data)
{
    return insertItem(text, parent, TVI_LAST, check, hasChildren, data);
}

void CSTreeCtrl::setItemHasChildren(HTREEITEM item, BOOL hasChildren)
{
    TVITEMW facts;
    facts.mask = TVIF_CHILDREN | TVIF_HANDLE;
    facts.hItem = item;
    facts.cChildren = hasChildren ? 1 : 0;
    SetItem(&facts);
}

void CSTreeCtrl::setStateImage(HTREEITEM item, int index)
{
    SetItemState(item, csTreeStateImageMask(index), TVIS_STATEIMAGEMASK);
}

int CSTreeCtrl::getCheck(HTREEITEM item) const
{
    if (m_imageChecks) {
        int image = 0;
        int selected = 0;
        GetItemImage(item, image, selected);
        return image;
    }
    // Undoes the shift of csTreeStateImageMask: a state of 0x2000 reads as 2.
    return static_cast<int>(GetItemState(item, TVIS_STATEIMAGEMASK) >> csTreeStateImageShift);
}

void CSTreeCtrl::setCheck(HTREEITEM item, int value)
{
    if (m_imageChecks)
        SetItemImage(item, value, value);
    else
        setStateImage(item, value);
}

BOOL CSTreeCtrl::isItemVisible(HTREEITEM item) const
{
    RECT rect;
    // The control gives no rectangle for an item inside a collapsed branch, so the call's success
    // is the answer.
    return GetItemRect(item, &rect, TRUE);
}

BOOL CSTreeCtrl::childrenNotLoaded(HTREEITEM item) const
{
    // The item claims children but the control holds none, which means that its owner fills the
    // branch on expansion.
    return item && ItemHasChildren(item) && !GetChildItem(item) ? TRUE : FALSE;
}

int CSTreeCtrl::getChildCount(HTREEITEM item) const
{
    int count = 0;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        ++count;
    return count;
}

void CSTreeCtrl::expandItem(HTREEITEM item, BOOL expand)
{
    Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

// The item itself goes first, so that children its owner adds on expansion are there for the
// descendants' walk.
void CSTreeCtrl::expandBranch(HTREEITEM item, BOOL recurse, BOOL expand)
{
    if (!item || !ItemHasChildren(item))
        return;
    expandItem(item, expand);
    if (recurse)
        expandDescendants(item, expand);
}

void CSTreeCtrl::expandDescendants(HTREEITEM item, BOOL expand)
{
    std::vector<HTREEITEM> pending;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        pending.push_back(child);
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        // Items without children are passed over, so the owner gets no expansion request for them.
        if (!ItemHasChildren(each))
            continue;
        // Expanding first lets an owner fill the branch before it is walked.
        expandItem(each, expand);
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

// select FALSE or a null item clears the whole selection, not just the item given.
void CSTreeCtrl::selectItem(HTREEITEM item, BOOL select)
{
    if (!select || !item) {
        SelectItem(nullptr);
        if (m_bMultiSelect)
            ClearSelection();
        return;
    }
    if (m_bMultiSelect) {
        // In multiple selection the set of selected items is separate from the control's current
        // item, so both are brought to this one item.
        ClearSelection();
        SetItemSelected(item);
    }
    SelectItem(item);
}

// Past the last sibling it goes to the first child of the parent's next sibling. With A(a1, a2)
// and B(b1), a2 leads to b1. It climbs one level only; with no target the selection is cleared.
void CSTreeCtrl::selectNextItem(HTREEITEM item)
{
    HTREEITEM target = GetNextSiblingItem(item);
    if (!target) {
        const HTREEITEM parentNext = GetNextSiblingItem(GetParentItem(item));
        target = parentNext ? GetChildItem(parentNext) : nullptr;
    }
    SetItemUnselected(item);
    selectItem(target, TRUE);
}

// Appends to items without emptying it; the result counts only what this call added.
int CSTreeCtrl::getSelectedItems(CPtrArray& items) const
{
    int count = 0;
    for (HTREEITEM item = GetFirstSelectedItem(); item; item = GetNextSelectedItem(item)) {
        items.Add(item);
        ++count;
    }
    return count;
}

void CSTreeCtrl::deleteAllItemsSilently()
{
    if (!m_hWnd)
        return;
    const int16_t notify = m_notifyParent;
    // Deleting can change the selection, and the owner would hear of it. The former value is put
    // back, not 1, so notifications that were off stay off.
    m_notifyParent = 0;
    DeleteAllItems();
    m_notifyParent = notify;
}

BOOL CSTreeCtrl::DeleteAllItems()
{
    // The looks are keyed by handle, and the control may give a freed handle to a new item, which
    // would then inherit an old colour.
    m_colorFontMap.RemoveAll();
    return CTreeCtrlEx::DeleteAllItems();
}

BOOL CSTreeCtrl::DeleteItem(HTREEITEM item)
{
    m_colorFontMap.RemoveKey(item);
    return CTreeCtrlEx::DeleteItem(item);
}

void CSTreeCtrl::setItemColor(HTREEITEM item, COLORREF color)
{
    CTreeColorFont look;
    // A failed lookup leaves the default look, and a successful one keeps the italic and underline
    // set earlier. The first entry in the map also turns on the painting in paintWithLooks.
    m_colorFontMap.Lookup(item, look);
    look.color = color;
    m_colorFontMap.SetAt(item, look);
    Invalidate();
}

void CSTreeCtrl::setItemUnderline(HTREEITEM item, BOOL on)
{
    CTreeColorFont look;
    m_colorFontMap.Lookup(item, look);
    look.underline = on ? 1 : 0;
    // The two underlines exclude each other, so switching this one either way removes the dotted
    // one.
    look.dottedUnderline = 0;
    m_colorFontMap.SetAt(item, look);
    Invalidate();
}

void CSTreeCtrl::setItemDottedUnderline(HTREEITEM item, BOOL on)
{
    CTreeColorFont look;
    m_colorFontMap.Lookup(item, look);
    look.dottedUnderline = on ? 1 : 0;
    look.underline = 0;
    m_colorFontMap.SetAt(item, look);
    Invalidate();
}

void CSTreeCtrl::setItemItalic(HTREEITEM item, BOOL on)
{
    CTreeColorFont look;
    m_colorFontMap.Lookup(item, look);
    look.italic = on ? 1 : 0;
    m_colorFontMap.SetAt(item, look);
    Invalidate();
}

BOOL CSTreeCtrl::getItemLook(HTREEITEM item, CTreeColorFont& look) const
{
    return m_colorFontMap.Lookup(item, look) ? TRUE : FALSE;
}

// Ignores case, and leading blanks of the item's text but not of the pattern. An item "  Orders"
// matches "order" only with partial set.
BOOL CSTreeCtrl::matchItem(const CString& pattern, HTREEITEM item, BOOL partial) const
{
    CString text = GetItemText(item);
    text.TrimLeft();
    // A text shorter than the pattern can neither equal nor contain it.
    if (text.GetLength() < pattern.GetLength())
        return FALSE;
    if (!partial)
        return text.CompareNoCase(pattern) == 0 ? TRUE : FALSE;
    CString upperPattern = pattern;
    upperPattern.MakeUpper();
    text.MakeUpper();
    return text.Find(upperPattern) >= 0 ? TRUE : FALSE;
}

HTREEITEM CSTreeCtrl::findChildByText(const CString& text, HTREEITEM parent, BOOL withChildrenOnly) const
{
    // TVI_ROOT is a marker with no children to ask for, so the top-level items are taken instead.
    // Unlike matchItem, the texts are compared untrimmed.
    HTREEITEM child = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
    for (; child; child = GetNextSiblingItem(child))
        if (GetItemText(child).CompareNoCase(text) == 0 && (!withChildrenOnly || GetChildItem(child)))
            return child;
    return nullptr;
}

// Searches below item without testing item itself. Each child is tested, then its subtree, then
// the next sibling, so the first match in display order wins.
HTREEITEM CSTreeCtrl::findInSubtree(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren)
{
    // Calls the hook directly: the owner fills the branch while it stays collapsed on screen. The
    // hook's answer is not used.
    if (loadChildren && childrenNotLoaded(item))
        onItemExpanding(item, TRUE);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        if (matchItem(pattern, child, partial))
            return child;
        if (HTREEITEM found = findInSubtree(pattern, child, partial, loadChildren))
            return found;
    }
    return nullptr;
}

HTREEITEM CSTreeCtrl::findItemOrInSubtree(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren)
{
    if (!item)
        return nullptr;
    if (matchItem(pattern, item, partial))
        return item;
    return findInSubtree(pattern, item, partial, loadChildren);
}

// Covers item and its later siblings with their subtrees. A null item gives FALSE and leaves found
// as it was, which is why findFromItem starts it at null.
BOOL CSTreeCtrl::searchSiblingsFrom(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren,
                                    HTREEITEM& found)
{
    for (HTREEITEM each = item; each; each = GetNextSiblingItem(each))
        if ((found = findItemOrInSubtree(pattern, each, partial, loadChildren)))
            return TRUE;
    return FALSE;
}

// Searches from item to the end of the tree without wrapping round. With A(B, C) and D, a search
// from B tests B, C and D but never A. The starting item is tested too, so a search for the next
// match must start after the last one.
HTREEITEM CSTreeCtrl::findFromItem(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren)
{
    HTREEITEM found = nullptr;
    if (!item || searchSiblingsFrom(pattern, item, partial, loadChildren, found))
        return found;
    // Ancestors come before the item in display order, so only what follows each of them is
    // searched.
    for (HTREEITEM ancestor = GetParentItem(item); ancestor; ancestor = GetParentItem(ancestor))
        if (searchSiblingsFrom(pattern, GetNextSiblingItem(ancestor), partial, loadChildren, found))
            return found;
    return nullptr;
}

HTREEITEM CSTreeCtrl::findFirst(const CString& pattern, BOOL partial, BOOL loadChildren)
{
    return findFromItem(pattern, GetRootItem(), partial, loadChildren);
}

// Counts from 0 in display order, collapsed branches included; -1 for null or an item not in the
// tree. Each call walks the tree from its start.
int CSTreeCtrl::getItemIndex(HTREEITEM item) const
{
    if (!item)
        return -1;
    int index = 0;
    int found = -1;
    csTreeWalk(*this, [&](HTREEITEM each) {
        if (each == item) {
            found = index;
            return false;
        }
        ++index;
        return true;
    });
    return found;
}

HTREEITEM CSTreeCtrl::getItemAtIndex(int index) const
{
    if (index < 0)
        return nullptr;
    int at = 0;
    HTREEITEM found = nullptr;
    csTreeWalk(*this, [&](HTREEITEM each) {
        // The count goes up after the comparison, so index 0 is the first root. An index past the
        // end gives null.
        if (at++ == index) {
            found = each;
            return false;
        }
        return true;
    });
    return found;
}

// Runs from the item up to its root: Id under Orders under Main gives "Id.Orders.Main". Siblings
// with equal text share a path, and saveExpandedState and restoreExpandedState both rely on this
// form.
CString CSTreeCtrl::getItemPath(HTREEITEM item) const
{
    CString path = GetItemText(item);
    for (HTREEITEM ancestor = GetParentItem(item); ancestor; ancestor = GetParentItem(ancestor))
        path += u"." + GetItemText(ancestor);
    return path;
}

void CSTreeCtrl::saveExpandedState(CSStringArray& list) const
{
    list.removeAll();
    csTreeWalk(*this, [&](HTREEITEM item) {
        if (GetChildItem(item) && isExpanded(item)) {
            const CString path = getItemPath(item);
            // Items with the same path are listed once, and restoring then treats them alike.
            if (list.find(path, false) < 0)
                list.add(path);
        }
        return true;
    });
}

void CSTreeCtrl::restoreExpandedState(const CSStringArray& list)
{
    // An empty list leaves the tree alone; without this check each branch would be collapsed.
    if (list.getSize() == 0)
        return;
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root))
        restoreBranch(root, list);
}

void CSTreeCtrl::restoreBranch(HTREEITEM item, const CSStringArray& list)
{
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty()) {
        const HTREEITEM each = pending.back();
        pending.pop_back();
        // A branch missing from the list is collapsed. Children are read after this step because
        // expanding may load them, and they are read under collapsed branches too, so an open
        // branch inside a closed one is restored.
        if (GetChildItem(each) || childrenNotLoaded(each))
            expandItem(each, list.find(getItemPath(each), false) >= 0);
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = GetChildItem(each); child; child = GetNextSiblingItem(child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// Waits for the owner's answer. With notifications off or no owner the result is 0, which the
// asking hooks return as FALSE.
LRESULT CSTreeCtrl::sendNotify(UINT message, HTREEITEM item)
{
    CWnd* owner = m_notifyParent ? GetOwner() : nullptr;
    return owner ? owner->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item))
                 : 0;
}

// Returns before the owner has seen the message, so the item may have been deleted by the time it
// is handled.
void CSTreeCtrl::postNotify(UINT message, HTREEITEM item)
{
    if (CWnd* owner = m_notifyParent ? GetOwner() : nullptr)
        owner->PostMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(item));
}

HTREEITEM CSTreeCtrl::hitTest(int x, int y, UINT& flags)
{
    return HitTest(POINT{x, y}, &flags);
}

// TRUE forbids the change. The owner is asked before it happens, so it can also fill the branch
// here.
BOOL CSTreeCtrl::onItemExpanding(HTREEITEM item, BOOL expanding)
{
    return sendNotify(expanding ? CSTN_ITEMEXPANDING : CSTN_ITEMCOLLAPSING, item) != 0;
}

void CSTreeCtrl::onItemExpanded(HTREEITEM item, BOOL expanded)
{
    postNotify(expanded ? CSTN_ITEMEXPANDED : CSTN_ITEMCOLLAPSED, item);
}

BOOL CSTreeCtrl::onSelChanging(HTREEITEM, HTREEITEM newItem)
{
    return sendNotify(CSTN_SELCHANGING, newItem) != 0;
}

void CSTreeCtrl::onSelChanged(HTREEITEM, HTREEITEM newItem)
{
    postNotify(CSTN_SELCHANGED, newItem);
}

BOOL CSTreeCtrl::onBeginLabelEdit(HTREEITEM item)
{
    return sendNotify(CSTN_BEGINLABELEDIT, item) != 0;
}

// Here a non-zero answer lets the control take the new text; in the expanding, selection and
// begin-edit hooks it refuses the action.
BOOL CSTreeCtrl::onEndLabelEdit(HTREEITEM item, CString)
{
    return sendNotify(CSTN_ENDLABELEDIT, item) != 0;
}

void CSTreeCtrl::onItemClicked(HTREEITEM, UINT) {}

void CSTreeCtrl::onRightClick(HTREEITEM item)
{
    sendNotify(CSTN_RCLICK, item);
}

void CSTreeCtrl::onDoubleClick(HTREEITEM item)
{
    sendNotify(CSTN_DBLCLK, item);
}

void CSTreeCtrl::onBeginDrag(HTREEITEM item)
{
    sendNotify(CSTN_BEGINDRAG, item);
}

void CSTreeCtrl::onInputBlocked() {}

void CSTreeCtrl::updatePopupMenu(CMenu* popup)
{
    if (!popup || !popup->GetSafeHmenu())
        return;
    const int count = popup->GetMenuItemCount();
    bool commands = false;
    // A popup made up only of submenus is left alone. An entry without a submenu, a separator
    // included, is enough to have them all updated.
    for (int i = 0; i < count && !commands; ++i)
        commands = popup->GetSubMenu(i) == nullptr;
    if (!commands)
        return;
    for (int i = 0; i < count; ++i)
        updateMenuItem(popup, i, GetMenuItemID(popup->GetSafeHmenu(), i));
}

void CSTreeCtrl::updateMenuItem(CMenu*, int, UINT) {}

BOOL CSTreeCtrl::PreTranslateMessage(MSG* msg)
{
    if (!msg)
        return FALSE;
    if (m_interactive) {
        // The dialog around the tree must not take them as OK or Cancel.
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
            GetEditControl()) {
            // Sent straight on to the edit control, which ends the label edit by itself.
            TranslateMessage(msg);
            DispatchMessageW(msg);
            return TRUE;
        }
        return CTreeCtrlEx::PreTranslateMessage(msg);
    }
    // A tree that takes no input blocks only messages to its own window; those for other windows,
    // its edit control among them, pass.
    if (msg->hwnd != m_hWnd)
        return CTreeCtrlEx::PreTranslateMessage(msg);
    bool blocked = false;
    if (msg->message == WM_KEYDOWN) {
        // Keys that move the selection or scroll are stopped, and others, such as Tab, go on.
        switch (msg->wParam) {
        case VK_BACK:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            blocked = true;
            break;
        default:
            break;
        }
    } else
        blocked = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK ||
                  msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONDBLCLK;
    if (!blocked)
        return CTreeCtrlEx::PreTranslateMessage(msg);
    onInputBlocked();
    return TRUE;
}

void CSTreeCtrl::onClick()
{
    const POINT point = csTreeMessagePoint(m_hWnd);
    UINT flags = 0;
    const HTREEITEM item = hitTest(point.x, point.y, flags);
    // Clicks on other items arrive as selection changes, so only this case is made up here. A
    // refusal from onSelChanging also skips onItemClicked.
    if (item && (flags & TVHT_ONITEM) && item == GetSelectedItem()) {
        // The tree view says nothing of a click on the item already selected.
        if (onSelChanging(item, item))
            return;
        postNotify(CSTN_SELCHANGED, item);
    }
    // Called for clicks beside the items as well; item may then be null, and flags tell where the
    // click fell.
    onItemClicked(item, flags);
}

// TRUE means handled here, so the parent does not see the notification; FALSE lets it go on. The
// value in result goes back to the control, where TRUE refuses an expansion, a selection change or
// the start of an edit.
BOOL CSTreeCtrl::reflectTreeNotify(const NMHDR& header, LPARAM lParam, LRESULT* result)
{
    // Both pointers view the same memory, and the code in the header decides which of them may be
    // read.
    const auto* tree = reinterpret_cast<const NMTREEVIEWW*>(lParam);
    const auto* display = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
    *result = 0;
    switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
        if (!tree->itemNew.hItem)
            return TRUE;
        if (onItemExpanding(tree->itemNew.hItem, tree->action == TVE_EXPAND)) {
            *result = TRUE;
            return TRUE;
        }
        // Done only once the hook has allowed the collapse, and before the items vanish from view.
        if (m_bMultiSelect && tree->action == TVE_COLLAPSE)
            onCollapseSelection(tree->itemNew.hItem);
        return FALSE;
    }
    case TVN_ITEMEXPANDEDW:
        onItemExpanded(tree->itemNew.hItem, tree->action == TVE_EXPAND);
        return FALSE;
    case TVN_SELCHANGINGW:
        if (!onSelChanging(tree->itemOld.hItem, tree->itemNew.hItem))
            return FALSE;
        *result = TRUE;
        return TRUE;
    case TVN_SELCHANGEDW:
        onSelChanged(tree->itemOld.hItem, tree->itemNew.hItem);
        return FALSE;
    case TVN_BEGINDRAGW:
        onBeginDrag(tree->itemNew.hItem);
        m_bDragStarted = TRUE;
        return TRUE;
    case TVN_BEGINLABELEDITW:
        if (takeLabelEditCancel() || !display->item.hItem) {
            *result = display->item.hItem ? TRUE : FALSE;
            return TRUE;
        }
        if (!onBeginLabelEdit(display->item.hItem))
            return FALSE;
        *result = TRUE;
        return TRUE;
    case TVN_ENDLABELEDITW: {
        // The control passes a null text when the edit was cancelled, and the hook then gets an
        // empty string.
        const CString text = display->item.pszText ? CString(display->item.pszText) : CString();
        if (!onEndLabelEdit(display->item.hItem, text))
            return FALSE;
        *result = TRUE;
        return TRUE;
    }
    case NM_CLICK:
        onClick();
        return TRUE;
    case NM_RCLICK: {
        const POINT point = csTreeMessagePoint(m_hWnd);
        UINT flags = 0;
        // A right click beside the items is reported too, with a null item.
        onRightClick(hitTest(point.x, point.y, flags));
        return FALSE;
    }
    case NM_DBLCLK: {
        const POINT point = csTreeMessagePoint(m_hWnd);
        UINT flags = 0;
        const HTREEITEM item = hitTest(point.x, point.y, flags);
        // A double click on the indent, the expand button or empty space does not count.
        if (item && (flags & TVHT_ONITEM))
            onDoubleClick(item);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CSTreeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY || !lParam)
        return CTreeCtrlEx::OnChildNotify(message, wParam, lParam, result);
    return reflectTreeNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam, result);
}

// Paints the item's text anew over what the control has drawn, in the look's font and colour. dc
// is the memory context of paintWithLooks, already holding the control's picture.
void CSTreeCtrl::overPaintItem(HDC dc, HTREEITEM item, const CTreeColorFont& look, bool focused, bool enabled)
{
    RECT text;
    if (!GetItemRect(item, &text, TRUE))
        return;
    // The control answers -1 while it uses the system's window colour.
    const LONG background = static_cast<LONG>(GetBkColor());
    const COLORREF window = background != -1 ? static_cast<COLORREF>(background) : GetSysColor(COLOR_WINDOW);
    const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED | TVIS_BOLD);
    const bool marked = (state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
    LOGFONTW facts{};
    // Starting from the control's own font keeps face and size, so the new text fits the rectangle
    // measured for the old.
    if (CFont* font = GetFont())
        GetObjectW(static_cast<HFONT>(*font), sizeof facts, &facts);
    if (state & TVIS_BOLD)
        facts.lfWeight = 700;
    facts.lfUnderline = look.underline;
    facts.lfItalic = look.italic;
    HFONT font = CreateFontIndirectW(&facts);
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    // A disabled control keeps the background it has painted.
    if (enabled) {
        const COLORREF fill = marked ? GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_INACTIVEBORDER) : window;
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc, &text, brush);
        DeleteObject(brush);
    }
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    // A selected item in a focused tree ignores its own colour, which might not be readable on the
    // highlight; without the focus the look's colour applies again.
    if (marked && focused)
        colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    else if (look.color != CLR_NONE)
        colour = look.color;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const CString label = GetItemText(item);
    TextOutW(dc, text.left + 2, text.top + 1, label.GetString(), label.GetLength());
    if (look.dottedUnderline) {
        HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ previousPen = SelectObject(dc, pen);
        MoveToEx(dc, text.left + 2, text.bottom - 3, nullptr);
        LineTo(dc, text.right, text.bottom - 3);
        // The former pen goes back first, since a pen must not be deleted while it is selected.
        // The font below is handled in the same order.
        SelectObject(dc, previousPen);
        DeleteObject(pen);
    }
    if (previous)
        SelectObject(dc, previous);
    if (font)
        DeleteObject(font);
}

// The control paints itself into a bitmap, the items with looks are painted over there, and the
// result is copied in one step, so the screen never shows the plain text in between.
void CSTreeCtrl::paintWithLooks()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (!dc) {
        EndPaint(m_hWnd, &paint);
        return;
    }
    RECT client;
    GetClientRect(&client);
    HDC memory = CreateCompatibleDC(dc);
    // As large as the whole client area, so item rectangles can be used unshifted. It is made for
    // the window's context because a new memory context is monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right - client.left, client.bottom - client.top);
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    HRGN clip = CreateRectRgn(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom);
    SelectClipRgn(memory, clip);
    // Selecting a clip region copies it, so it can be deleted at once.
    DeleteObject(clip);
    // Goes to the control's own procedure with the context to draw on, so the WM_PAINT case of
    // OnWndMsg is not entered again.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
    const bool focused = GetFocus() == m_hWnd;
    const bool enabled = IsWindowEnabled() != FALSE;
    // The control counts only fully visible items; one more takes in a last item cut off by the
    // edge.
    const UINT count = GetVisibleCount() + 1;
    UINT drawn = 0;
    for (HTREEITEM item = GetFirstVisibleItem(); item && drawn < count; item = GetNextVisibleItem(item), ++drawn) {
        CTreeColorFont look;
        if (m_colorFontMap.Lookup(item, look))
            overPaintItem(memory, item, look, focused, enabled);
    }
    BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
           paint.rcPaint.bottom - paint.rcPaint.top, memory, paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
    SelectObject(memory, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_hWnd, &paint);
}

BOOL CSTreeCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CREATE:
        *result = Default();
        // The control must have created itself before it takes a font; -1 means that it failed.
        if (*result != -1)
            setUpCreatedWindow();
        return TRUE;
    case WM_SETFOCUS:
        if (m_acceptFocus)
            break;
        // A tree that may not have the focus hands it to its frame window.
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetFocus();
        *result = 0;
        return TRUE;
    case WM_PAINT:
        // Without any looks the control paints itself in the normal way.
        if (m_colorFontMap.IsEmpty())
            break;
        paintWithLooks();
        *result = 0;
        return TRUE;
    case WM_INITMENUPOPUP:
    {
        CMenu popup;
        popup.Attach(reinterpret_cast<HMENU>(wParam));
        updatePopupMenu(&popup);
        // The menu is only borrowed; left attached, it would be destroyed with popup.
        popup.Detach();
        *result = 0;
        return TRUE;
    }
    case WM_CONTEXTMENU:
        // Names the first selected item, not the one under the mouse, so the keyboard's menu key
        // works as well. Null when nothing is selected.
        sendNotify(CSTN_CONTEXTMENU, GetFirstSelectedItem());
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CTreeCtrlEx::OnWndMsg(message, wParam, lParam, result);
}
