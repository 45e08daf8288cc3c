#pragma once
// The state of a drag of a tree node, handed to the tree's parent with each
// drag message: the source tree, where the drag began (client
// coordinates) and where the cursor is now (screen coordinates), the
// capture and cursor taken over while it runs, the node dragged and the
// drag cursors, each loaded on first use.
#include "platform/user/Windows.h"

class CWnd;
class VTreeNode;

struct VDragInfo {
    // The cursor kinds of a VTN_DRAGOVER answer; any other answer shows the no-drop cursor.
    static constexpr LRESULT DragDrop = 0;
    static constexpr LRESULT Move = 1;
    static constexpr LRESULT Remove = 2;
    static constexpr LRESULT Swap = 3;
    // The module's no-drop cursor resource.
    static constexpr uintptr_t NoDropCursorId = 30982;

    CWnd* window = nullptr;
    POINT startPoint;
    POINT currentPoint;
    HCURSOR savedCursor = nullptr;
    BOOL capturing = FALSE;
    HWND savedCapture = nullptr;
    VTreeNode* node = nullptr;
    // No-drop, drag-drop, move, remove, swap.
    HCURSOR cursors[5] = {};

    // Remembers the capture's holder and the cursor, captures the mouse for
    // the source window and marks the drag as capturing.
    void beginCapture();
    // Only while capturing: the cursor back, the capture released and given
    // back to its holder, the mark cleared.
    void endCapture();
    // The cursor of an answer's kind; none when it cannot be loaded.
    HCURSOR cursorFor(LRESULT kind);
};
