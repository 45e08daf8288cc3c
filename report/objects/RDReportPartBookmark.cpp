#include "report/objects/RDReportPartBookmark.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDReportPartBookmark, CSObject)

RDReportPartBookmark::RDReportPartBookmark(RDReportDefinition* definition, RDReportObject* object)
    : m_definition(definition), m_object(object)
{
}

uint32_t RDReportPartBookmark::storeRecord(const RDReportPartBookmark* bookmark, CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (bookmark && !bookmark->m_reportObjectName.IsEmpty()) {
        for (const CString* text : {&bookmark->m_reportURI, &bookmark->m_reportObjectName, &bookmark->m_dataContext}) {
            if (uint32_t status = archive.writeString(*text))
                return status;
        }
    }
    return archive.endRecord();
}

uint32_t RDReportPartBookmark::readRecord(CSRecordArchive& archive, RDReportDefinition* definition,
    RDReportPartBookmark*& bookmark)
{
    bookmark = nullptr;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (archive.bytesLeftInRecord() > 0) {
        std::unique_ptr<RDReportPartBookmark> made(new (std::nothrow) RDReportPartBookmark(definition, nullptr));
        if (!made)
            return ReportError(Status::MemoryFull);
        for (CString* text : {&made->m_reportURI, &made->m_reportObjectName, &made->m_dataContext}) {
            if (uint32_t status = archive.readString(*text))
                return status;
        }
        bookmark = made.release();
    }
    return archive.endRecordRead();
}
