#pragma once
// The designer's tree control, the base of every tree in its dialogs. It
// tells its owner what happens through the private CSTN_ messages (none
// while m_notifyParent is 0), offers each event to a virtual operation
// that derived trees override, draws items with their own text colour and
// underline over the tree view's painting, keeps check marks in the state
// image or the normal image of an item, searches items ignoring case,
// numbers them in pre-order, saves and restores which branches are
// expanded by their paths, and can be read-only (m_interactive 0) or
// refuse the keyboard focus (m_acceptFocus 0).
#include "platform/mfc/collections/CHashMap.h"
#include "platform/mfc/collections/CTypedArrays.h"
#include "platform/mfc/controls/CImageList.h"
#include "widgets/trees/CSTreeNotifications.h"
#include "widgets/trees/CTreeCtrlEx.h"

#include <cstdint>

class CBitmap;
class CMenu;
class CSStringArray;

class CSTreeCtrl : public CTreeCtrlEx {
    DECLARE_DYNAMIC(CSTreeCtrl)
public:
    // An item's own look; CLR_NONE draws the text in the window text colour.
    struct CTreeColorFont {
        COLORREF color = CLR_NONE;
        BYTE underline = 0;
        BYTE dottedUnderline = 0;
        BYTE italic = 0;
    };

    CSTreeCtrl();
    ~CSTreeCtrl() override;

    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect);
    BOOL createEx(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect);
    // Multiple selection for a control taken from a dialog template.
    void enableMultiSelect();
    void useImageChecks(BOOL on) { m_imageChecks = on ? 1 : 0; }
    // The state images from a bitmap resource of the module, each cx wide.
    BOOL loadStateImages(UINT bitmapId, int cx, int grow, COLORREF maskColor);
    // Adds a 16 x 16 image to the item images (made on first use, with a
    // blank image 0); its index, -1 when the list cannot be made.
    int addImage(CBitmap* bitmap);

    // The item carries its text always; `check` is its images (image checks)
    // or its state image (unless -1); hasChildren shows the expand button
    // before any child exists; a nonzero data is the item data.
    HTREEITEM insertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter, int check, BOOL hasChildren,
                         LPARAM data);
    HTREEITEM insertItem(LPCWSTR text, int check, BOOL hasChildren = FALSE, LPARAM data = 0);
    HTREEITEM insertItem(HTREEITEM parent, LPCWSTR text, int check, BOOL hasChildren = FALSE, LPARAM data = 0);
    void setItemHasChildren(HTREEITEM item, BOOL hasChildren);
    void setItemData(HTREEITEM item, LPARAM data) { SetItemData(item, static_cast<DWORD_PTR>(data)); }
    LPARAM getItemData(HTREEITEM item) const { return static_cast<LPARAM>(GetItemData(item)); }
    void setItemText(HTREEITEM item, LPCWSTR text) { SetItemText(item, text); }
    CString getItemText(HTREEITEM item) const { return GetItemText(item); }
    void setStateImage(HTREEITEM item, int index);
    int getCheck(HTREEITEM item) const;
    void setCheck(HTREEITEM item, int value);

    BOOL isSelected(HTREEITEM item) const { return GetItemState(item, TVIS_SELECTED) != 0; }
    BOOL isBold(HTREEITEM item) const { return GetItemState(item, TVIS_BOLD) != 0; }
    BOOL isExpanded(HTREEITEM item) const { return GetItemState(item, TVIS_EXPANDED) != 0; }
    BOOL isItemVisible(HTREEITEM item) const;
    BOOL itemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    // Its children count says it has children, but no child item exists yet.
    BOOL childrenNotLoaded(HTREEITEM item) const;
    int getChildCount(HTREEITEM item) const;
    BOOL getItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const { return GetItemRect(item, rect, textOnly); }

    HTREEITEM getRootItem() const { return GetRootItem(); }
    HTREEITEM getSelectedItem() const { return GetSelectedItem(); }
    HTREEITEM getParentItem(HTREEITEM item) const { return GetParentItem(item); }
    HTREEITEM getChildItem(HTREEITEM item) const { return GetChildItem(item); }
    HTREEITEM getNextSiblingItem(HTREEITEM item) const { return GetNextSiblingItem(item); }
    HTREEITEM getPrevSiblingItem(HTREEITEM item) const { return GetPrevSiblingItem(item); }
    UINT getCount() const { return GetCount(); }
    BOOL ensureVisible(HTREEITEM item) { return EnsureVisible(item); }
    // One level, by the tree view's own order.
    BOOL sortChildren(HTREEITEM item) { return SortChildren(item); }

    void expandItem(HTREEITEM item, BOOL expand);
    // Expands (collapses) the item and, with recurse, every descendant that
    // has children; nothing for an item without children.
    void expandBranch(HTREEITEM item, BOOL recurse, BOOL expand);

    void selectItem(HTREEITEM item, BOOL select);
    // The next sibling, else the first child of the parent's next sibling,
    // becomes the selection, and the item is unselected.
    void selectNextItem(HTREEITEM item);
    int getSelectedItems(CPtrArray& items) const;
    UINT getSelectedCount() const { return GetSelectedCount(); }
    HTREEITEM getFirstSelectedItem() const { return GetFirstSelectedItem(); }
    HTREEITEM getNextSelectedItem(HTREEITEM item) const { return GetNextSelectedItem(item); }
    HTREEITEM getPrevSelectedItem(HTREEITEM item) const { return GetPrevSelectedItem(item); }
    HTREEITEM getLastSelectedItem() const { return GetLastSelectedItem(); }

    BOOL deleteItem(HTREEITEM item) { return DeleteItem(item); }
    // Deletes every item without telling the owner.
    void deleteAllItemsSilently();
    BOOL DeleteAllItems() override;
    BOOL DeleteItem(HTREEITEM item) override;

    void setItemColor(HTREEITEM item, COLORREF color);
    void setItemUnderline(HTREEITEM item, BOOL on);
    void setItemDottedUnderline(HTREEITEM item, BOOL on);
    void setItemItalic(HTREEITEM item, BOOL on);
    // The look of the item; FALSE when it has none of its own.
    BOOL getItemLook(HTREEITEM item, CTreeColorFont& look) const;

    // The item's text, leading white space left out, matches the pattern
    // ignoring case: wholly, or with partial anywhere in it.
    BOOL matchItem(const CString& pattern, HTREEITEM item, BOOL partial) const;
    HTREEITEM findChildByText(const CString& text, HTREEITEM parent, BOOL withChildrenOnly) const;
    HTREEITEM findInSubtree(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren);
    // Pre-order from the item (included) to the end of the tree, without wrapping round.
    HTREEITEM findFromItem(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren);
    HTREEITEM findItemOrInSubtree(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren);
    HTREEITEM findFirst(const CString& pattern, BOOL partial, BOOL loadChildren);

    // Pre-order over the whole tree, collapsed branches included, from 0; -1 or null when there is none.
    int getItemIndex(HTREEITEM item) const;
    HTREEITEM getItemAtIndex(int index) const;

    // The item's text, then "." and each ancestor's text upwards ("X.Y.Z").
    CString getItemPath(HTREEITEM item) const;
    void saveExpandedState(CSStringArray& list) const;
    void restoreExpandedState(const CSStringArray& list);

    virtual HTREEITEM hitTest(int x, int y, UINT& flags);
    virtual BOOL onItemExpanding(HTREEITEM item, BOOL expanding);
    virtual void onItemExpanded(HTREEITEM item, BOOL expanded);
    virtual BOOL onSelChanging(HTREEITEM oldItem, HTREEITEM newItem);
    virtual void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem);
    virtual BOOL onBeginLabelEdit(HTREEITEM item);
    virtual BOOL onEndLabelEdit(HTREEITEM item, CString text);
    virtual void onItemClicked(HTREEITEM item, UINT hitFlags);
    virtual void onRightClick(HTREEITEM item);
    virtual void onDoubleClick(HTREEITEM item);
    virtual void onBeginDrag(HTREEITEM item);
    virtual void onInputBlocked();
    // Offers each item of the popup that opens no sub-menu to updateMenuItem.
    virtual void updatePopupMenu(CMenu* popup);
    // A menu item's update; the default leaves it as it is, so items without a handler stay enabled.
    virtual void updateMenuItem(CMenu* popup, int position, UINT id);

    BOOL PreTranslateMessage(MSG* msg) override;

    int16_t m_notifyParent = 1;
    int16_t m_acceptFocus = 1;
    int16_t m_multiSelect = 0;
    int16_t m_interactive = 1;
    int16_t m_imageChecks = 0;
    CImageList m_imageList;
    CImageList m_stateImageList;
    COLORREF m_maskColor = 0xFFFFFF;
    CMap<void*, void*, CTreeColorFont, const CTreeColorFont&> m_colorFontMap;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // What WM_CREATE does after the window is made: the parent's font (the
    // default dialog font when it has none) and Unicode notifications.
    void setUpCreatedWindow();

    // Sends or posts a CSTN_ message to the owner; 0 while m_notifyParent is 0.
    LRESULT sendNotify(UINT message, HTREEITEM item);
    void postNotify(UINT message, HTREEITEM item);

private:
    BOOL reflectTreeNotify(const NMHDR& header, LPARAM lParam, LRESULT* result);
    void onClick();
    // The tree view's painting with each item's own look drawn over it.
    void paintWithLooks();
    void overPaintItem(HDC dc, HTREEITEM item, const CTreeColorFont& look, bool focused, bool enabled);
    BOOL searchSiblingsFrom(const CString& pattern, HTREEITEM item, BOOL partial, BOOL loadChildren,
                            HTREEITEM& found);
    void restoreBranch(HTREEITEM item, const CSStringArray& list);
    void expandDescendants(HTREEITEM item, BOOL expand);
};
