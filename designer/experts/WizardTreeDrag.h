#pragma once
// The drops of the wizard pages' trees whose items carry their place in
// the page's list plus one (the groups, the filter fields): where a drag
// let go at a point of the page lands, and what the tree and the cursor
// show while it moves.
#include "platform/user/Windows.h"

#include <cstdint>

class CSTreeCtrl;

struct WizardTreeDrop {
    bool onTree = false;
    // The place before which the drop goes; -1 below the rows.
    int32_t before = -1;
};

// Where a drop at the page's client point lands on `tree`.
WizardTreeDrop WizardTreeDropAt(HWND page, const CSTreeCtrl& tree, POINT point);
// The item under the point highlighted as the drop target, and the cursor
// of what a release would do: add (a drag from elsewhere over the tree),
// move (a drag of the tree's own within it, or from elsewhere off it) or
// remove (the tree's own off it).
void ShowWizardTreeDrag(HWND page, CSTreeCtrl& tree, POINT point, bool fromTree);
// The drop highlight cleared and the mouse let go by the page.
void EndWizardTreeDrag(HWND page, CSTreeCtrl& tree);
