/*
 * Applies a font change to a list of objects and keeps a snapshot of each one's font and placement
 * for undo. perform completes all snapshots before it changes anything, so none of them shows the
 * effect of the change on another object. undo works through them from last to first.
 */
#include "commands/objects/RDObjectCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDChangeObjectFontsCommand, RDReportCommand)

RDChangeObjectFontsCommand::RDChangeObjectFontsCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const RDFontChange& change)
    : RDReportCommand(document), m_objects(std::move(objects)), m_change(change)
{
}

uint32_t RDChangeObjectFontsCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // Snapshots from an earlier perform would otherwise be replayed by undo along with the new
    // ones.
    m_before.clear();
    for (RDReportObject* object : m_objects) {
        // Null entries and objects without a text font get no snapshot, though the whole list
        // still goes to changeObjectFonts.
        if (LogicalFont* font = object ? object->getTextFont() : nullptr) {
            Before before{object, font, {}};
            before.placement.take(*definition, *object, nullptr);
            m_before.push_back(std::move(before));
        }
    }
    return definition->changeObjectFonts(m_objects, m_change);
}

uint32_t RDChangeObjectFontsCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    for (auto before = m_before.rbegin(); before != m_before.rend(); ++before) {
        RDReportObject* object = before->object;
        // An object that already has its old font skips the font change but still gets its
        // placement back. The placement comes last, so that it overrides any shift caused by the
        // font change.
        if (object->getTextFont() != before->font) {
            if (uint32_t status = definition->changeFieldFontColour(
                    object, [&] { return object->changeTextFont(before->font); }))
                return status;
        }
        if (uint32_t status = before->placement.restore(*definition, *object))
            return status;
    }
    return 0;
}
