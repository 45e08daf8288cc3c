#include "objects/text/RDTextObjectInCrossTab.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(RDTextObjectInCrossTab, RDTextObject, 0)

RDTextObjectInCrossTab::RDTextObjectInCrossTab(RDSection* section, RDReportObject* gridObject)
    : RDTextObject(section), m_gridObject(gridObject)
{
}

bool RDTextObjectInCrossTab::canResize() const
{
    if (isSectionLocked() || isReportLocked())
        return false;
    const RDReportObjectFormatInterface* format = m_gridObject ? m_gridObject->getObjectFormat() : nullptr;
    return !(format && format->isResizeLocked());
}

uint32_t RDTextObjectInCrossTab::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CrossTabRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeRecord(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storeContent(archive))
        return status;
    if (uint32_t status = archive.beginRecord(CrossTabEndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDTextObjectInCrossTab::loadCrossTabRecord(CSRecordArchive& archive, RDSection* section)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(CrossTabRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = loadTextRecord(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = loadContent(archive, section))
        return status;
    if (uint32_t status = archive.findRecord(CrossTabEndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDTextObjectInCrossTab::serialize(CSArchive& archive)
{
    if (uint32_t status = RDTextObject::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    CObject* grid = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, grid))
        return status;
    // The grid object is the one being read, which the archive knows.
    m_gridObject = dynamic_cast<RDReportObject*>(grid);
    return 0;
}
