/*
 * Paints the tree view from its TreeState. treePaint fills the client area and walks the shown
 * rows from the scroll position, taking each row's rectangles from treeLayoutRow. Within a row the
 * parts go on in a fixed order, lines, button, images, label, focus frame and insert mark, so that
 * later parts cover earlier ones. The fonts it selects are taken out of the context again before
 * it returns.
 */
#include "platform/controls/TreeViewItems.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>

namespace treeview {

namespace {

constexpr int treeInsertMarkWidth = 2;

void treeFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Filling the box first hides the connecting lines beneath it, which treePaint draws earlier. A
// box from 0 to 9 gets a bar from 2 to 7 at pixel 4; a collapsed item gets the upright bar too,
// which makes a plus.
void treePaintButton(HDC dc, const RECT& box, bool expanded)
{
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    treeFill(dc, box, GetSysColor(COLOR_WINDOW));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    const int midX = (box.left + box.right) / 2;
    const int midY = (box.top + box.bottom) / 2;
    treeFill(dc, RECT{box.left + 2, midY, box.right - 2, midY + 1}, GetSysColor(COLOR_WINDOWTEXT));
    if (!expanded)
        treeFill(dc, RECT{midX, box.top + 2, midX + 1, box.bottom - 2}, GetSysColor(COLOR_WINDOWTEXT));
}

void treePaintLines(HWND window, HDC dc, TreeState& state, uintptr_t id, const TreeRowLayout& layout)
{
    TreeNode* node = treeNode(state, id);
    const int depth = treeDepth(state, id);
    // Without TVS_LINESATROOT, a depth of 0 leaves no cell to draw in, and nothing is painted.
    const int levels = depth + (treeHasStyle(window, TVS_LINESATROOT) ? 1 : 0);
    if (!node || levels == 0)
        return;
    const COLORREF colour = GetSysColor(COLOR_GRAYTEXT);
    const int midY = (layout.row.top + layout.row.bottom) / 2;
    // The middle of the item's last indent cell: two levels put it one and a half indents from the
    // left.
    const int x = levels * treeViewIndent - treeViewIndent / 2;
    const bool last = treeNextItem(state, TVGN_NEXT, id) == 0;
    const bool first = node->parent == 0 && treeNextItem(state, TVGN_PREVIOUS, id) == 0;
    // The upright line starts at mid-row for the first root and stops there for a last sibling;
    // otherwise it spans the row and joins its neighbours.
    treeFill(dc, RECT{x, first ? midY : layout.row.top, x + 1, last ? midY + 1 : layout.row.bottom}, colour);
    treeFill(dc, RECT{x, midY, x + treeViewIndent / 2, midY + 1}, colour);
    // The lines of the ancestors that have siblings below run on through this row.
    const int rootLevels = levels - depth;
    for (uintptr_t up = node->parent; TreeNode* upNode = treeNode(state, up); up = upNode->parent) {
        const int upLevels = treeDepth(state, up) + rootLevels;
        if (upLevels > 0 && treeNextItem(state, TVGN_NEXT, up)) {
            const int lineX = upLevels * treeViewIndent - treeViewIndent / 2;
            treeFill(dc, RECT{lineX, layout.row.top, lineX + 1, layout.row.bottom}, colour);
        }
    }
}

} // namespace

void treePaint(HWND window, HDC dc)
{
    TreeState& state = treeStates().of(window);
    RECT client;
    GetClientRect(window, &client);
    const COLORREF background = state.background != CLR_INVALID ? state.background : GetSysColor(COLOR_WINDOW);
    treeFill(dc, client, background);
    HFONT font = treeFont(window);
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == window;
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const std::vector<uintptr_t> rows = treeVisibleItems(state);
    // One row past treeVisibleCount is painted too, as far as the list of rows reaches.
    const int count = treeVisibleCount(window, state) + 1;
    for (int row = state.top; row < static_cast<int>(rows.size()) && row < state.top + count; ++row) {
        const uintptr_t id = rows[static_cast<size_t>(row)];
        TreeNode* node = treeNode(state, id);
        if (!node)
            continue;
        const TreeRowLayout layout = treeLayoutRow(window, state, id, row);
        if (treeHasStyle(window, TVS_HASLINES))
            treePaintLines(window, dc, state, id, layout);
        if (layout.hasButton)
            treePaintButton(dc, layout.button, (node->state & TVIS_EXPANDED) != 0);
        // The state image index sits in bits 12 to 15, so 0x2000 gives 2; 0 means that no state
        // image is drawn.
        const int stateIndex = static_cast<int>((node->state & TVIS_STATEIMAGEMASK) >> 12);
        if (state.stateImages && stateIndex > 0)
            ImageList_Draw(state.stateImages, stateIndex, dc, layout.stateIcon.left,
                           layout.stateIcon.top + (treeItemHeight(state) - 16) / 2, ILD_NORMAL);
        const bool marked = (node->state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0;
        if (state.normalImages) {
            // A drop target that is not selected keeps its normal image, though its label can be
            // highlighted.
            const int image = marked && (node->state & TVIS_SELECTED) ? node->selectedImage : node->image;
            ImageList_Draw(state.normalImages, image, dc, layout.icon.left, layout.icon.top + 1, ILD_NORMAL);
        }
        COLORREF textColour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (marked && enabled) {
            // A drop target shows the strong highlight even without focus; a selected item in an
            // unfocused tree gets the other fill and keeps its normal text colour.
            const bool strong = focused || (node->state & TVIS_DROPHILITED);
            treeFill(dc, layout.label, GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_INACTIVEBORDER));
            if (strong)
                textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(dc, textColour);
        HFONT bold = (node->state & TVIS_BOLD) ? treeBoldFont(window) : nullptr;
        HGDIOBJ before = bold ? SelectObject(dc, bold) : nullptr;
        TextOutW(dc, layout.label.left + treeLabelPadding, layout.label.top + 1, node->text.c_str(),
                 static_cast<int32_t>(node->text.size()));
        // The bold font is this caller's to delete, and it must leave the context before that.
        if (bold) {
            SelectObject(dc, before);
            DeleteObject(bold);
        }
        if (focused && id == state.caret)
            DrawFocusRect(dc, &layout.label);
        if (id == state.insertMark) {
            const int y = state.insertAfter ? layout.row.bottom - treeInsertMarkWidth : layout.row.top;
            const int left = layout.hasButton ? layout.button.left : layout.icon.left;
            treeFill(dc, RECT{std::min(left, layout.label.left), y, layout.row.right, y + treeInsertMarkWidth},
                     GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    if (previousFont)
        SelectObject(dc, previousFont);
}

} // namespace treeview
