#pragma once
// Drags across a report wizard page. A field node of the page's field tree
// pressed and moved (CSTN_BEGINDRAG) is dragged, with the other selected
// fields when it is one of them, the mouse captured by the page until the
// release, which hands the screen point to the page; the right button or a lost capture ends it without a drop.
// A row of one of the page's target trees (its item data the row's place
// plus one) pressed and moved is dragged the same way, the page's actions
// telling at each move the cursor of a release there and taking the
// release. Either way the page finds the control let go on, and the row
// under the point, with WizardDropPlaceAt.
#include "platform/base/WinTypes.h"
#include "widgets/trees/CSTreeCtrl.h"
#include "widgets/trees/VDragInfo.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class VWizardPage;

// A row of a target tree being dragged.
struct WizardRowDrag {
    // The tree's control id and the row's place in it.
    int fromId = 0;
    int32_t row = -1;
    // Where the cursor is now, in screen coordinates.
    POINT current{};
};

struct WizardDragActions {
    // The tree's selected fields let go at the screen point.
    std::function<void(POINT screen)> dropFields;
    // A tree's row dragged to the current point: the cursor kind
    // (VDragInfo::Move ...; -1 no drop); and let go there.
    std::function<LRESULT(const WizardRowDrag& drag)> rowDragOver;
    std::function<void(const WizardRowDrag& drag)> dropRow;
};

struct WizardDropPlace {
    // 0 when the point is over none of the targets.
    int controlId = 0;
    // The place of the row under the point (a tree's item data less one); -1 below the rows.
    int32_t row = -1;
};

// The target among `targets` (the page's child control ids) under the
// screen point, and the row of the tree there.
WizardDropPlace WizardDropPlaceAt(HWND page, POINT screen, const std::vector<int>& targets);

class WizardFieldDrag {
public:
    // `fieldOf` tells the field index of a tree node, -1 for a branch.
    WizardFieldDrag(CSTreeCtrl& tree, int treeId, std::function<int32_t(HTREEITEM)> fieldOf, WizardDragActions actions)
        : m_tree(tree), m_treeId(treeId), m_fieldOf(std::move(fieldOf)), m_actions(std::move(actions))
    {
    }

    // The page's tree whose rows are dragged too.
    void addRowTree(int treeId) { m_rowTrees.push_back(treeId); }

    // The page's messages of its drags: true, with the answer in `result`,
    // for one it took.
    bool handle(VWizardPage& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    bool beginRowDrag(VWizardPage& page, int treeId, HTREEITEM item);
    // The tree under the point shows the row it is over as the drop target.
    void showDropTarget(VWizardPage& page, POINT screen);
    void end(VWizardPage& page);

    CSTreeCtrl& m_tree;
    int m_treeId;
    std::function<int32_t(HTREEITEM)> m_fieldOf;
    WizardDragActions m_actions;
    std::vector<int> m_rowTrees;
    // The field being dragged; -1 when none is.
    int32_t m_field = -1;
    // The row being dragged; its row -1 when none is.
    WizardRowDrag m_row;
    // The tree showing a drop target; 0 for none.
    int m_highlighted = 0;
    // Only its cursors are used.
    VDragInfo m_cursors{};
};
