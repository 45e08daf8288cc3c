/*
 * Builds the report object for an OLE insertion and hands it the item the command has held since
 * construction. The item can be handed over once, so a second successful createObject on the same
 * command is impossible.
 */
#include "commands/objects/RDInsertOleObjectCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertOleObjectCommand, RDInsertObjectCommand)

RDInsertOleObjectCommand::RDInsertOleObjectCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle, RDOleItem* item)
    : RDInsertObjectCommand(document, InsertObjectNameId, section, rectangle), m_item(item)
{
}

RDInsertOleObjectCommand::~RDInsertOleObjectCommand()
{
    delete m_item;
}

uint32_t RDInsertOleObjectCommand::createObject(RDReportObject*& object)
{
    object = nullptr;
    RDSection* section = getTargetSection();
    if (!m_item || !section)
        return ReportError(Status::NotSupported);
    object = new (std::nothrow) RDOleObject(section, m_item);
    if (!object)
        return ReportError(Status::MemoryFull);
    // Cleared only after the object exists. If the allocation fails, the command still owns the
    // item and its destructor frees it.
    m_item = nullptr;
    return 0;
}
