/*
 * Drives a tree view by messages: the items live in the control, and callers hold only HTREEITEM
 * handles to them. Apart from GetItemState, item facts are read and written through GetItem and
 * SetItem with a TVITEMW, whose mask names the fields that count. The narrower members fill in
 * that structure or call the long SetItem with zeros for the rest, and the InsertItem overloads
 * likewise lead to the one taking a TVINSERTSTRUCTW. A window must be attached before the other
 * calls.
 */
#include "platform/mfc/controls/CTreeCtrl.h"

#include "platform/mfc/controls/CImageList.h"

#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

LPARAM treeCtrlItemParam(HTREEITEM item)
{
    return reinterpret_cast<LPARAM>(item);
}

} // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, style, rect, parent, id);
}

BOOL CTreeCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The parent must have a window already, and an object that is attached to one is refused.
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    // Comes first because CreateWindowExW can only make windows of a registered class.
    RegisterTreeViewClass();
    HWND window = CreateWindowExW(exStyle, WC_TREEVIEWW, u"", style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    return window && SubclassWindow(window) ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert)
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM insertAfter)
{
    // pszText is not const, so the control gets a writable copy, which lives until the message has
    // returned; a null text becomes an empty one.
    std::u16string copy = text ? text : u"";
    TVINSERTSTRUCTW insert;
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    // Fields not named in the mask are ignored, which lets the text-only overload below pass zeros
    // for them.
    insert.item.mask = mask;
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = param;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, treeCtrlItemParam(item)));
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // TVI_ROOT stands for the whole tree, so deleting it removes every item.
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, treeCtrlItemParam(TVI_ROOT)));
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, treeCtrlItemParam(item)));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const
{
    // The code picks the direction, for example TVGN_CHILD for the first child or TVGN_NEXT for
    // the next sibling; null means there is no such item.
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, treeCtrlItemParam(item)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMW facts;
    facts.mask = TVIF_CHILDREN | TVIF_HANDLE;
    facts.hItem = item;
    // A failed read counts as having no children.
    return GetItem(&facts) && facts.cChildren != 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, treeCtrlItemParam(item)));
}

BOOL CTreeCtrl::GetItem(TVITEMW* item) const
{
    return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::SetItem(TVITEMW* item)
{
    return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, LPCWSTR text, int image, int selectedImage, UINT state,
                        UINT stateMask, LPARAM param)
{
    std::u16string copy = text ? text : u"";
    TVITEMW facts;
    // TVIF_HANDLE is added here because hItem says which item to change; callers name just the
    // fields they set.
    facts.mask = mask | TVIF_HANDLE;
    facts.hItem = item;
    facts.pszText = copy.data();
    facts.iImage = image;
    facts.iSelectedImage = selectedImage;
    facts.state = state;
    facts.stateMask = stateMask;
    facts.lParam = param;
    return SetItem(&facts);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const
{
    // Here the item travels in WPARAM and the state mask in LPARAM, so treeCtrlItemParam does not
    // fit.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), stateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask)
{
    // The mask chooses the bits to change and the state gives their new values: TVIS_BOLD in both
    // turns bold on, a state of 0 with that mask turns it off.
    return SetItem(item, TVIF_STATE, nullptr, 0, 0, state, stateMask, 0);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Item texts are short; a longer one is read again into room enough.
    for (int room = 256;; room *= 4) {
        std::vector<char16_t> buffer(static_cast<size_t>(room), u'\0');
        TVITEMW facts;
        facts.mask = TVIF_TEXT | TVIF_HANDLE;
        facts.hItem = item;
        facts.pszText = buffer.data();
        facts.cchTextMax = room;
        if (!GetItem(&facts))
            return CString();
        CString text(buffer.data());
        // A text that fills the buffer may have been cut, so it is read again with four times the
        // room. One of 300 units first yields 255, which is not below 255, and then fits in 1024.
        // The room grows from 256 to 1048576 at most; there the loop ends with whatever was read.
        if (text.GetLength() < room - 1 || room >= (1 << 20))
            return text;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    return SetItem(item, TVIF_TEXT, text, 0, 0, 0, 0, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW facts;
    facts.mask = TVIF_PARAM | TVIF_HANDLE;
    facts.hItem = item;
    // A failed read also answers 0, so it looks the same as a stored 0.
    return GetItem(&facts) ? static_cast<DWORD_PTR>(facts.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    return SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    TVITEMW facts;
    facts.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    facts.hItem = item;
    // When the read fails, the caller's two numbers stay as they were.
    if (!GetItem(&facts))
        return FALSE;
    image = facts.iImage;
    selectedImage = facts.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    return SetItem(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selectedImage, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const
{
    if (!rect)
        return FALSE;
    // The message takes the item in the rectangle's place.
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // On success the control replaces the handle with the rectangle; after FALSE, as for an item
    // that is not visible, the contents must not be read as one.
    return static_cast<BOOL>(
        SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}

UINT CTreeCtrl::GetCount() const
{
    return static_cast<UINT>(SendMessage(TVM_GETCOUNT));
}

UINT CTreeCtrl::GetVisibleCount() const
{
    return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT));
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    // The message fills in info.flags, so they can be copied only after this call.
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, treeCtrlItemParam(item)));
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, treeCtrlItemParam(item)));
}

BOOL CTreeCtrl::SetInsertMark(HTREEITEM item, BOOL after)
{
    // A null item takes the insertion mark away.
    return static_cast<BOOL>(SendMessage(TVM_SETINSERTMARK, static_cast<WPARAM>(after), treeCtrlItemParam(item)));
}

HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int kind)
{
    // Only the handle is passed on: the CImageList still owns the images and must outlive their
    // use by the tree. A null list removes the current one.
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                                                    reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}

HIMAGELIST CTreeCtrl::GetImageList(int kind) const
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
}

COLORREF CTreeCtrl::GetBkColor() const
{
    return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR));
}

COLORREF CTreeCtrl::SetBkColor(COLORREF colour)
{
    return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour)));
}

HWND CTreeCtrl::EditLabel(HTREEITEM item)
{
    // The result is the edit window that holds the label during editing, or null when editing
    // cannot start, as in a tree without TVS_EDITLABELS.
    return reinterpret_cast<HWND>(SendMessage(TVM_EDITLABELW, 0, treeCtrlItemParam(item)));
}

HWND CTreeCtrl::GetEditControl() const
{
    return reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    // TRUE throws the typed text away; FALSE ends the editing without cancelling it.
    return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, static_cast<WPARAM>(cancel)));
}
