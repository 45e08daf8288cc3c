#pragma once
// The controller of the workshop's "Current Formula": a read-only node
// whose context menu offers browsing the data and the property display,
// checked while it shows.
#include "designer/formula/VReadOnlyTreeController.h"

class VCurrentFormulaTreeController : public VReadOnlyTreeController {
public:
    VCurrentFormulaTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree)
        : VReadOnlyTreeController(owner, tree, true, true)
    {
    }
};
