/*
 * Builds one font and colour command per object and passes them to the multiple-command base. All
 * children are made before the first is added, so a selection with an unsuitable object leaves the
 * base without any.
 */
#include "commands/formats/RDMultipleObjectFontCommand.h"

#include "commands/formats/RDChangeFieldFontColourCommand.h"
#include "commands/formats/RDChangeTextFontColourCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDMultipleObjectFontCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDMultipleObjectFontCommand::RDMultipleObjectFontCommand(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const CSFontDescription& font, uint32_t colour)
    : RDMultipleCommandSetupPerformTogetherCommand(document, NameId), m_font(font), m_colour(colour),
      m_objects(std::move(objects))
{
}

uint32_t RDMultipleObjectFontCommand::setup()
{
    // Taking the list out of the member empties it on every path, the failing ones included.
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    std::vector<CSCommand*> children;
    uint32_t status = Status::Ok;
    for (RDReportObject* object : objects) {
        CSCommand* child = nullptr;
        // The object's real class decides which command is made. A null entry fails both casts and
        // is refused like an object of another kind.
        if (auto* field = dynamic_cast<RDFieldObject*>(object))
            child = new (std::nothrow) RDChangeFieldFontColourCommand(getDocument(), field, m_font, m_colour);
        else if (auto* text = dynamic_cast<RDTextObject*>(object))
            child = new (std::nothrow) RDChangeTextFontColourCommand(getDocument(), text, m_font, m_colour);
        else {
            status = ReportError(Status::NotSupported);
            break;
        }
        if (!child) {
            status = ReportError(Status::MemoryFull);
            break;
        }
        children.push_back(child);
    }
    // Until addCommand takes them the children are plain pointers owned by this method, so they
    // have to be deleted here. If the third object is refused, the two children already made go.
    if (status != Status::Ok) {
        for (CSCommand* child : children)
            delete child;
        return status;
    }
    for (CSCommand* child : children) {
        if (!addCommand(child))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
