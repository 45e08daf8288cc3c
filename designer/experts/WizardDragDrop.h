#pragma once
// Drags across a report wizard page. A field node of the page's field tree
// pressed and moved (CSTN_BEGINDRAG) is dragged with the mouse captured by
// the page until the release, which hands the field and the screen point
// to the page; the right button or a lost capture ends it without a drop.
// A drag of a row of one of the page's drag-and-drop lists reaches the
// page as the list's drag messages. Either way the page finds the control
// let go on, and the row under the point, with WizardDropPlaceAt.
#include "platform/base/WinTypes.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

class VWizardPage;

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
    WizardFieldDrag(CSTreeCtrl& tree, int treeId, std::function<int32_t(HTREEITEM)> fieldOf)
        : m_tree(tree), m_treeId(treeId), m_fieldOf(std::move(fieldOf))
    {
    }

    bool isDragging() const { return m_field >= 0; }
    // The page's messages of a field drag: true for one it took. A release
    // calls `drop` with the dragged field and the screen point.
    bool handle(VWizardPage& page, UINT message, WPARAM wParam, LPARAM lParam,
        const std::function<void(int32_t field, POINT screen)>& drop);

private:
    void end(VWizardPage& page);

    CSTreeCtrl& m_tree;
    int m_treeId;
    std::function<int32_t(HTREEITEM)> m_fieldOf;
    // The field being dragged; -1 when none is.
    int32_t m_field = -1;
};
