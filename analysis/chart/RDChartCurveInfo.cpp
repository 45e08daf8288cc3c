/*
 * Writes and reads one set of curve settings field by field in a fixed order, and reads past such
 * sets at the end of a chart's record.
 */
#include "analysis/chart/RDChartCurveInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(RDChartCurveInfo, CSObject)

uint32_t RDChartCurveInfo::store(CSRecordArchive& archive)
{
    // Tested before anything is written, so a refused word leaves no partial body in the archive.
    if (word > MostWord)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writePackedWord(word))
        return status;
    for (uint16_t value : unsignedValues) {
        if (uint32_t status = archive.writeWord(value))
            return status;
    }
    for (int16_t value : signedValues) {
        if (uint32_t status = archive.writeShort(value))
            return status;
    }
    return 0;
}

uint32_t RDChartCurveInfo::load(CSRecordArchive& archive)
{
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    for (uint16_t& value : unsignedValues) {
        if (uint32_t status = archive.readWord(value))
            return status;
    }
    for (int16_t& value : signedValues) {
        if (uint32_t status = archive.readShort(value))
            return status;
    }
    return 0;
}

uint32_t readChartCurveTail(CSRecordArchive& archive)
{
    int16_t count = 0;
    if (uint32_t status = archive.readShort(count))
        return status;
    // Each entry takes 6 bytes plus a body of 15 or 16, so a count of 2 reads 42 to 44 bytes. The
    // counter stops at count, at most 32767, and cannot overflow.
    for (int16_t entry = 0; entry < count; ++entry) {
        for (int i = 0; i < 3; ++i) {
            int16_t ignored = 0;
            if (uint32_t status = archive.readShort(ignored))
                return status;
        }
        RDChartCurveInfo dropped;
        if (uint32_t status = dropped.load(archive))
            return status;
    }
    return 0;
}
