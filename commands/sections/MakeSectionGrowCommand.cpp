/*
 * Prepares, but does not perform, the height command an object needs when its section is too short
 * for it.
 */
#include "commands/sections/MakeSectionGrowCommand.h"

#include "commands/sections/RDSectionCommands.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

uint32_t makeSectionGrowCommand(RDReportDocument* document, RDSection* section, int32_t requiredHeight,
    RDChangeSectionHeightCommand*& command)
{
    command = nullptr;
    // The comparison is strict: a section 500 high asked for 500 gets no command, while 501 makes
    // one. A null section gives the same quiet result.
    if (!section || requiredHeight <= section->getHeight())
        return 0;
    // The object that needs the room keeps the guidelines in step itself.
    std::unique_ptr<RDChangeSectionHeightCommand> grow(
        new (std::nothrow) RDChangeSectionHeightCommand(document, section, requiredHeight, false));
    if (!grow)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = grow->setup())
        return status;
    command = grow.release();
    return 0;
}
