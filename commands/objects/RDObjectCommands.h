#pragma once
// Commands on report objects.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDObjectPlacement.h"
#include "commands/framework/RDReportCommand.h"
#include "platform/base/WinTypes.h"
#include "report/editing/RDFontChange.h"

#include <utility>
#include <vector>

class LogicalFont;
class RDReportObject;
class RDSection;

// Changes one part of the font of several objects
// (RDReportDefinition::changeObjectFonts); undo gives each its old font
// back and puts it where it was, with the heights of its section.
class RDChangeObjectFontsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeObjectFontsCommand)
public:
    RDChangeObjectFontsCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        const RDFontChange& change);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    struct Before {
        RDReportObject* object;
        // Owned by the report's font manager, which outlives the command.
        LogicalFont* font;
        RDObjectPlacement placement;
    };

    std::vector<RDReportObject*> m_objects;
    RDFontChange m_change;
    std::vector<Before> m_before;
};
