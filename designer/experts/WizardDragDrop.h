#pragma once
// Drags across a report wizard page. A field node of the page's field tree
// pressed and moved (CSTN_BEGINDRAG) is dragged, with the other selected
// fields when it is one of them, the mouse captured by the page until the
// release, which hands the screen point to the page; the right button or a lost capture ends it without a drop.
// A drag of a row of one of the page's drag-and-drop lists reaches the
// page as the list's drag messages (VDDListBox), handed on to the page's
// actions. Either way the page finds the control let go on, and the row
// under the point, with WizardDropPlaceAt.
#include "platform/base/WinTypes.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class VWizardPage;
struct VDragInfo;

struct WizardDragActions {
    // The tree's selected fields let go at the screen point.
    std::function<void(POINT screen)> dropFields;
    // A list's row dragged to the record's current point: the cursor kind
    // (VDragInfo::Move ...; -1 no drop); and let go there.
    std::function<LRESULT(const VDragInfo& drag)> rowDragOver;
    std::function<void(const VDragInfo& drag)> dropRow;
};

struct WizardDropPlace {
    // 0 when the point is over none of the targets.
    int controlId = 0;
    // The list row under the point; -1 below the rows and for a tree.
    int32_t row = -1;
};

// The target among `targets` (the page's child control ids) under the
// screen point, and the row of a list box there.
WizardDropPlace WizardDropPlaceAt(HWND page, POINT screen, std::initializer_list<int> targets);

class WizardFieldDrag {
public:
    // `fieldOf` tells the field index of a tree node, -1 for a branch.
    WizardFieldDrag(CSTreeCtrl& tree, int treeId, std::function<int32_t(HTREEITEM)> fieldOf, WizardDragActions actions)
        : m_tree(tree), m_treeId(treeId), m_fieldOf(std::move(fieldOf)), m_actions(std::move(actions))
    {
    }

    // The page's messages of its drags: true, with the answer in `result`,
    // for one it took.
    bool handle(VWizardPage& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    void end(VWizardPage& page);

    CSTreeCtrl& m_tree;
    int m_treeId;
    std::function<int32_t(HTREEITEM)> m_fieldOf;
    WizardDragActions m_actions;
    // The field being dragged; -1 when none is.
    int32_t m_field = -1;
};
