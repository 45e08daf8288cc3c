/*
 * Hands the list and the one font change to the report definition in a single call, then sends a
 * hint and marks the document modified. Both happen only when the definition reports success.
 */
#include "commands/formats/RDMultipleObjectFontChange.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <utility>

IMPLEMENT_DYNAMIC(RDMultipleObjectFontChange, RDReportCommand)

RDMultipleObjectFontChange::RDMultipleObjectFontChange(RDReportDocument* document,
    std::vector<RDReportObject*> objects, const RDFontChange& change)
    : RDReportCommand(document), m_objects(std::move(objects)), m_change(change)
{
}

uint32_t RDMultipleObjectFontChange::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The member is emptied before the change, so no object pointers stay behind even on failure,
    // and a second perform would work on an empty list.
    const std::vector<RDReportObject*> objects = std::exchange(m_objects, {});
    if (uint32_t status = definition->changeObjectFonts(objects, m_change))
        return status;
    getDocument()->fireChange(nullptr, FontsChangedHint, nullptr);
    getDocument()->setModified(TRUE, FALSE);
    return Status::Ok;
}
