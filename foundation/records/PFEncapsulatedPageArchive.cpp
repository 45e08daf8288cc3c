#include "foundation/records/PFEncapsulatedPageArchive.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(PFEncapsulatedPageArchive, CSRecordArchive)

PFEncapsulatedPageArchive::PFEncapsulatedPageArchive(CSFileBase* file) : CSRecordArchive(file, DefaultVersion, 0) {}

uint32_t PFEncapsulatedPageArchive::writeHeader()
{
    return Status::Ok;
}
