/*
 * Supplies the defaults a concrete file inherits unless it overrides them: duplication clears the
 * result and reports an error, the rest answer null or false.
 */
#include "foundation/object/CSFileBase.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSFileBase, CSObject)

uint32_t CSFileBase::duplicate(CSFileBase*& newFile, UINT)
{
    newFile = nullptr;
    return ReportError(Status::NotImplemented);
}

CFile* CSFileBase::getCFile()
{
    return nullptr;
}

bool CSFileBase::lock()
{
    return false;
}

bool CSFileBase::unlock()
{
    return false;
}

bool CSFileBase::isOpen()
{
    return false;
}
