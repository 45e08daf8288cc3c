#include "foundation/CSFileBase.h"

#include "foundation/ErrorReporting.h"
#include "foundation/StatusCodes.h"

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
