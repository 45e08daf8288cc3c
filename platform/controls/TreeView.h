#pragma once
// The tree view (class "SysTreeView32"): items in a hierarchy, each with a
// text, a normal and a selected image, a state (selected, expanded, bold,
// drop target, state image in bits 12-15), a children count and a value of
// the caller's. It tells its parent what happens with WM_NOTIFY; the
// notifications that can veto (TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW,
// TVN_BEGINLABELEDITW, NM_CLICK) take a nonzero answer as a refusal.
//
// Layout, pinned as the layer has no font engine below it: rows of
// treeViewItemHeight pixels (or the normal images' height plus 2 when
// that is more) from the top, the first row being the first visible item;
// each level indents treeViewIndent pixels (one more level at the root with
// TVS_LINESATROOT). An item's row holds, from its indent on, its expand
// button in the level's cell before it (TVS_HASBUTTONS, for an item with
// children), its state image, its normal image and its label, whose
// rectangle is the text's width plus 4.
//
// Input: a left press on an item's button expands or collapses it; a press
// on the item waits (with the mouse captured) until the button is released,
// then sends NM_CLICK and, unless that is refused, selects the item (a
// click on the selected item's label with TVS_EDITLABELS edits it); a move
// of treeViewDragDistance pixels before the release sends TVN_BEGINDRAGW
// instead, unless TVS_DISABLEDRAGDROP is set. A double click sends
// NM_DBLCLK and, unanswered, toggles the item. The right button sends
// NM_RCLICK and, unanswered, WM_CONTEXTMENU to the tree itself. Every key
// sends TVN_KEYDOWN first; Up, Down, Home, End, Page Up and Page Down move
// the selection over the visible items; Left collapses or goes to the
// parent, Right expands or goes to the first child, Backspace goes to the
// parent and F2 edits the selected item's label.
#include "platform/controls/ImageLists.h"
#include "platform/controls/Notifications.h"

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

inline constexpr LPCWSTR WC_TREEVIEWW = u"SysTreeView32";

constexpr int treeViewItemHeight = 18;
constexpr int treeViewIndent = 19;
constexpr int treeViewDragDistance = 4;

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr UINT TVM_SETINSERTMARK = TV_FIRST + 26;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;
// Common to the common controls: wParam TRUE for Unicode notifications,
// which are the only ones here; the previous setting (always TRUE).
constexpr UINT CCM_SETUNICODEFORMAT = 0x2005;

constexpr WPARAM TVE_COLLAPSE = 0x0001;
constexpr WPARAM TVE_EXPAND = 0x0002;
constexpr WPARAM TVE_TOGGLE = 0x0003;

constexpr WPARAM TVGN_ROOT = 0x0000;
constexpr WPARAM TVGN_NEXT = 0x0001;
constexpr WPARAM TVGN_PREVIOUS = 0x0002;
constexpr WPARAM TVGN_PARENT = 0x0003;
constexpr WPARAM TVGN_CHILD = 0x0004;
constexpr WPARAM TVGN_FIRSTVISIBLE = 0x0005;
constexpr WPARAM TVGN_NEXTVISIBLE = 0x0006;
constexpr WPARAM TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr WPARAM TVGN_DROPHILITE = 0x0008;
constexpr WPARAM TVGN_CARET = 0x0009;
constexpr WPARAM TVGN_LASTVISIBLE = 0x000A;

constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

// How a selection change came about (NMTREEVIEWW's action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

constexpr UINT NM_FIRST = 0;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RCLICK = NM_FIRST - 5;

constexpr UINT TVN_FIRST = static_cast<UINT>(-400);
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;

struct TVITEMW {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCTW {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEMW item;
};

struct TVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    HTREEITEM hItem = nullptr;
};

// TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW
// (action: TVE_EXPAND or TVE_COLLAPSE), TVN_BEGINDRAGW, TVN_DELETEITEMW
// (itemOld); the items carry handle, state, lParam and (new items) text.
struct NMTREEVIEWW {
    NMHDR hdr;
    UINT action = 0;
    TVITEMW itemOld;
    TVITEMW itemNew;
    POINT ptDrag;
};

// TVN_BEGINLABELEDITW and TVN_ENDLABELEDITW: the item, with the edited text
// in pszText at the end (null when the edit was cancelled).
struct NMTVDISPINFOW {
    NMHDR hdr;
    TVITEMW item;
};

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

// Registers the class; calling it again changes nothing.
void RegisterTreeViewClass();

// Messages: TVM_INSERTITEMW (the new item, null for a parent or a position
// that is no item), TVM_DELETEITEM (lParam an item, or TVI_ROOT or null for
// all; the parent hears TVN_DELETEITEMW for each; a selected item that goes
// hands the selection to its next or previous sibling or its parent, with
// the selection notifications), TVM_GETITEMW and TVM_SETITEMW (by hItem,
// the fields the mask names; TVIF_STATE through stateMask),
// TVM_GETITEMSTATE, TVM_GETNEXTITEM, TVM_SELECTITEM (TVGN_CARET with the
// notifications, none when the item is already the caret; TVGN_DROPHILITE;
// TVGN_FIRSTVISIBLE), TVM_EXPAND (the expanding notifications only until
// the item was first expanded), TVM_GETITEMRECT (wParam TRUE: the label),
// TVM_HITTEST, TVM_GETCOUNT, TVM_GETVISIBLECOUNT (whole rows that fit),
// TVM_ENSUREVISIBLE, TVM_SORTCHILDREN (one level, by text ignoring case),
// TVM_SETIMAGELIST and TVM_GETIMAGELIST (the tree does not own the lists),
// TVM_SETBKCOLOR and TVM_GETBKCOLOR (-1: the window colour), TVM_GETINDENT,
// TVM_SETINSERTMARK (lParam the item, null for none; wParam TRUE after it:
// a two-pixel line from the item's indent to the right edge at the bottom
// of its row, else at the top),
// TVM_EDITLABELW (the edit control, null when refused), TVM_GETEDITCONTROL,
// TVM_ENDEDITLABELNOW (wParam TRUE cancels) and CCM_SETUNICODEFORMAT.
// WM_PAINT with a context in wParam paints on that context.
LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
