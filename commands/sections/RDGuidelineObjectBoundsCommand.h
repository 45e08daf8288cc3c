#pragma once
// New bounds, in its own section, for an object a horizontal guideline
// carries or stretches. The guideline command keeps the object's
// connections itself (it saves and restores them, and attaches what lies
// on the moved guideline), so this step leaves them as they are; undo puts
// the object and the heights of the sections it grew back.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDObjectPlacement.h"
#include "platform/base/WinTypes.h"

class RDReportObject;

class RDGuidelineObjectBoundsCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDGuidelineObjectBoundsCommand)
public:
    RDGuidelineObjectBoundsCommand(RDReportDocument* document, RDReportObject* object, const RECT& bounds);
    BOOL isUndoable() const override { return TRUE; }
    // 14596 when the object or its section is gone.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RECT m_bounds;
    RDObjectPlacement m_placement;
};
