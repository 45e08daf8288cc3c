/*
 * Builds a fresh default field format, switches percent on or off in it and hands it to the
 * object, so the format passed on holds nothing of the earlier one.
 */
#include "objects/formats/fieldformats/FieldObjectPercentFormat.h"

#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"

#include <memory>
#include <new>

uint32_t ResetPercentFieldFormat(RDFieldObject& object, bool percentage)
{
    std::unique_ptr<RDFieldFormat> fresh(new (std::nothrow) RDFieldFormat);
    if (!fresh || !fresh->isComplete())
        return ReportError(Status::MemoryFull);
    SetPercentFormat(*fresh, percentage ? 1 : 0);
    return object.setFieldFormat(*fresh);
}
