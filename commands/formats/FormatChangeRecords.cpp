/*
 * Reports an object's changed bounds to the document's listeners and marks the document modified,
 * after working out whether any lock blocks the object.
 */
#include "commands/formats/FormatChangeRecords.h"

#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

uint16_t isObjectChangeBlocked(const RDReportObject& object)
{
    return object.isRepositoryLocked() || object.isSectionLocked() || object.isReportLocked() ? 1 : 0;
}

void fireObjectBoundsChange(RDReportDocument* document, RDReportObject* object, const RECT& outer, uint16_t blocked)
{
    RDSection* section = object->getSection();
    const int32_t index = section ? section->getReportObjectIndex(object) : -1;
    // The record is a local that is passed by address, so it is valid only while fireChange runs.
    RDChangeObjectBoundsData record(object, section, outer, index, blocked);
    document->fireChange(nullptr, RDEditHints::ObjectBounds, &record);
    markFormatChanged(document);
}

void markFormatChanged(RDReportDocument* document)
{
    document->setModified(TRUE, FALSE);
}
