#include "platform/spooler/SpoolerErrors.h"

#include "platform/spooler/Spooler.h"

#include <cerrno>

DWORD spooler::ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return errorFileNotFound;
    case ENOTDIR:
        return errorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return errorAccessDenied;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return errorNotEnoughMemory;
    default:
        return ERROR_WRITE_FAULT;
    }
}
