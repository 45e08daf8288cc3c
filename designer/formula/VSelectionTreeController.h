#pragma once
// The controller of the workshop's "Selection Formulas": read-only nodes
// whose context menu offers the property display, checked while it shows.
#include "designer/formula/VReadOnlyTreeController.h"

class VSelectionTreeController : public VReadOnlyTreeController {
public:
    VSelectionTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree)
        : VReadOnlyTreeController(owner, tree, false, true)
    {
    }
};
