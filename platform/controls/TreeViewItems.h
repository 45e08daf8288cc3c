#pragma once
// The tree view's own records and the operations its procedure, its
// painting and its label editing share: each window's items, selection,
// scroll position and image lists, the rows' layout, hit tests, the
// notifications to the parent and the changes of selection and expansion.
#include "platform/controls/ControlStates.h"
#include "platform/controls/TreeView.h"

#include <map>
#include <string>
#include <vector>

namespace treeview {

// The expand button's square, centred in the level's cell, and the room before and after a label's text.
constexpr int treeButtonSide = 9;
constexpr int treeLabelPadding = 2;

struct TreeNode {
    uintptr_t parent = 0;
    std::vector<uintptr_t> children;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    int childrenCount = 0;
    LPARAM param = 0;
};

struct TreeState {
    std::map<uintptr_t, TreeNode> items;
    std::vector<uintptr_t> roots;
    uintptr_t caret = 0;
    uintptr_t drop = 0;
    uintptr_t insertMark = 0;
    bool insertAfter = false;
    // The row of the first visible item.
    int top = 0;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    COLORREF background = CLR_INVALID;
    HWND edit = nullptr;
    uintptr_t editItem = 0;
    WNDPROC editProcedure = nullptr;
};

struct TreeRowLayout {
    RECT row{};
    RECT button{};
    RECT stateIcon{};
    RECT icon{};
    RECT label{};
    bool hasButton = false;
};

ControlStates<TreeState>& treeStates();
HTREEITEM treeHandle(uintptr_t id);
uintptr_t treeId(HTREEITEM item);
TreeNode* treeNode(TreeState& state, uintptr_t id);
std::vector<uintptr_t>& treeSiblings(TreeState& state, uintptr_t id);
bool treeHasStyle(HWND window, DWORD style);
int treeDepth(TreeState& state, uintptr_t id);
bool treeShowsChildren(const TreeNode& node);
// The items shown, in order: each root and, under an expanded item, its children.
std::vector<uintptr_t> treeVisibleItems(TreeState& state);
int treeRowOf(const std::vector<uintptr_t>& rows, uintptr_t id);
int treeItemHeight(const TreeState& state);
int treeVisibleCount(HWND window, const TreeState& state);
HFONT treeFont(HWND window);
// The window's font, made bold when asked; the caller deletes a bold one.
HFONT treeBoldFont(HWND window);
int treeTextWidth(HWND window, const std::u16string& text, bool bold);
TreeRowLayout treeLayoutRow(HWND window, TreeState& state, uintptr_t id, int row);
uintptr_t treeHitTest(HWND window, TreeState& state, POINT point, UINT& flags);
// What a notification tells of an item; the text points into `text`, which the caller keeps.
TVITEMW treeDescribe(TreeState& state, uintptr_t id, std::u16string& text);
LRESULT treeSendToParent(HWND window, NMHDR& header, UINT code);
LRESULT treeNotify(HWND window, UINT code, UINT action, uintptr_t oldItem, uintptr_t newItem,
                   POINT point = {});
void treeInvalidate(HWND window);
bool treeIsAncestor(TreeState& state, uintptr_t ancestor, uintptr_t id);
// Expands, collapses or toggles the item; `notify` sends the expanding
// notifications (a refusal changes nothing). TRUE when the state changed.
bool treeExpand(HWND window, uintptr_t id, WPARAM code, bool notify);
void treeEnsureVisible(HWND window, uintptr_t id);
bool treeSelectCaret(HWND window, uintptr_t id, UINT cause);
void treeSetDropTarget(HWND window, uintptr_t id);
uintptr_t treeNextItem(TreeState& state, WPARAM code, uintptr_t id);
// The fields the item names (TVIF_STATE through its stateMask).
void treeSetItem(TreeNode& node, const TVITEMW& item);
LRESULT treeGetItem(TreeState& state, TVITEMW* item);
LRESULT treeInsertItem(HWND window, TreeState& state, const TVINSERTSTRUCTW* insert);
LRESULT treeDeleteItem(HWND window, HTREEITEM item);
LRESULT treeGetItemRect(HWND window, TreeState& state, WPARAM textOnly, RECT* rect);
void treeSortChildren(TreeState& state, HTREEITEM item);

// Label editing (TreeViewLabelEdit.cpp): the edit control over the item's
// label, null when the parent refuses; ending it tells the parent and takes
// the text when the parent accepts it.
LRESULT treeEditLabel(HWND window, uintptr_t id);
void treeEndEdit(HWND window, bool cancel);

// Paints the shown rows on the context (TreeViewPainting.cpp).
void treePaint(HWND window, HDC dc);

} // namespace treeview
