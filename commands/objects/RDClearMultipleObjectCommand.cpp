#include "commands/objects/RDClearMultipleObjectCommand.h"

#include "commands/objects/RDClearGridObjectCommand.h"
#include "commands/objects/RDClearObjectCommand.h"
#include "commands/objects/RDClearSubreportCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDClearMultipleObjectCommand, RDMultipleCommandReverseUndoCommand)

RDClearMultipleObjectCommand::RDClearMultipleObjectCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects)
    : RDMultipleCommandReverseUndoCommand(document, ClearObjectsNameId), m_objects(objects)
{
    for (size_t i = 1; i < m_objects.size(); ++i) {
        RDReportObject* object = m_objects[i];
        if (object && (object->isFieldHeadingObject() || object->isAnalysisObject())) {
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
            m_objects.insert(m_objects.begin(), object);
        }
    }
}

namespace {

CSCommand* makeClearOfObject(RDReportDocument* document, RDReportObject* object)
{
    if (object->isTextObject() || object->isFieldHeadingObject())
        return new (std::nothrow) RDClearTextObjectCommand(document, object, 0);
    if (object->isSubreportObject())
        return new (std::nothrow) RDClearSubreportCommand(document, object, 0);
    if (object->isCrossTabObject() || object->isOlapGridObject())
        return new (std::nothrow) RDClearGridObjectCommand(document, object, 0);
    return new (std::nothrow) RDClearObjectCommand(document, object, 0);
}

} // namespace

uint32_t RDClearMultipleObjectCommand::perform()
{
    for (RDReportObject* object : m_objects) {
        if (!object)
            return ReportError(Status::NotSupported);
        CSCommand* clear = makeClearOfObject(getDocument(), object);
        if (!clear)
            return ReportError(Status::MemoryFull);
        uint32_t status = clear->setup();
        if (status == 0)
            status = clear->perform();
        if (status) {
            delete clear;
            return status;
        }
        if (!addCommand(clear)) {
            delete clear;
            return ReportError(Status::MemoryFull);
        }
    }
    m_objects.clear();
    return 0;
}
