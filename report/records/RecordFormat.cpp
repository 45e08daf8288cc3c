#include "report/records/RecordFormat.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace RecordFormat {

uint32_t readKindHeader(CSRecordArchive& archive, uint16_t& tag, uint32_t& length)
{
    uint16_t version = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    return version > Version ? ReportError(Status::BadVersion) : 0;
}

uint32_t readLegacyVersion(CSArchive& archive)
{
    uint16_t version = 0;
    return readLegacyVersion(archive, LegacyVersion, version);
}

uint32_t readLegacyVersion(CSArchive& archive, uint16_t alternative, uint16_t& version)
{
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    if (version != LegacyVersion && version != alternative)
        return ReportError(Status::BadVersion);
    return 0;
}

uint32_t readLegacyVersionUpTo(CSArchive& archive, uint16_t newest, uint16_t& version)
{
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    if (version < LegacyVersion || version > newest)
        return ReportError(Status::BadVersion);
    return 0;
}

uint32_t requireLoading(CSArchive& archive)
{
    return archive.IsLoading() ? 0 : ReportError(Status::NotSupported);
}

uint32_t beginLegacyLoad(CSArchive& archive, uint16_t newest, uint16_t& version)
{
    return beginLegacyLoad(archive, [] { return uint32_t{0}; }, newest, version);
}

uint32_t beginLegacyLoad(CSArchive& archive)
{
    uint16_t version = 0;
    return beginLegacyLoad(archive, LegacyVersion, version);
}

uint32_t closeArchive(CSArchive& archive)
{
    try {
        archive.Close();
    } catch (const CException& exception) {
        return ErrorCodeFromException(exception);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

RDReportDocument* reportDocument(CSRecordArchive& archive)
{
    CSRecordArchiveDocument* state = archive.getDocument();
    return state ? dynamic_cast<RDReportDocument*>(state->owner) : nullptr;
}

RDReportDefinition* reportDefinition(CSRecordArchive& archive)
{
    RDReportDocument* document = reportDocument(archive);
    if (!document)
        return nullptr;
    RDReportDefinition* reading = document->getDefinitionBeingRead();
    return reading ? reading : document->getReportDefinition();
}

RDReportDocument* reportDocument(CSArchive& archive)
{
    return dynamic_cast<RDReportDocument*>(archive.m_pDocument);
}

RDReportDefinition* reportDefinition(CSArchive& archive)
{
    RDReportDocument* document = reportDocument(archive);
    if (!document)
        return nullptr;
    RDReportDefinition* reading = document->getDefinitionBeingRead();
    return reading ? reading : document->getReportDefinition();
}

} // namespace RecordFormat
