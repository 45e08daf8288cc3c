/*
 * Writes and reads a single platform code by two routes: store and load use a tagged record, while
 * serialize takes in an older plain sequence of two words. Both readers fill a local first and set
 * m_platform only after their last check.
 */
#include "data/state/DSDataSourcePlatformInfo.h"

#include "data/state/ReportStateStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(DSDataSourcePlatformInfo, CSObject)

uint32_t DSDataSourcePlatformInfo::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writePackedWord(m_platform);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSDataSourcePlatformInfo::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    uint32_t platform = 0;
    if (const uint32_t status = archive.readPackedWord(platform))
        return status;
    // The record is closed before the code is taken over, so a failure here also keeps the earlier
    // code.
    if (const uint32_t status = archive.endRecordRead())
        return status;
    m_platform = platform;
    return Status::Ok;
}

uint32_t DSDataSourcePlatformInfo::serialize(CSArchive& archive)
{
    if (const uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return ReportError(ReportStateStatus::PlatformInfoFailed, status);
    // Exactly one version passes here, where load names a highest one; no read failed, so no cause
    // is attached.
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    int16_t platform = 0;
    if (const uint32_t status = archive.readShortSafe(platform))
        return ReportError(ReportStateStatus::PlatformInfoFailed, status);
    // The short is widened with its sign before it turns unsigned: 2 stays 2, but -1 becomes
    // 0xFFFFFFFF, not 0xFFFF.
    m_platform = static_cast<uint32_t>(static_cast<int32_t>(platform));
    return Status::Ok;
}
