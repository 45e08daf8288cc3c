/*
 * Derives an HRESULT by throwing the status as an error record and reading the code from the
 * caught exception; the catch-all keeps exceptions from reaching the caller.
 */
#include "automation/report/StorageStatusToHResult.h"

#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/CException.h"

#include <new>

HRESULT StorageStatusToHResult(uint32_t status)
{
    if (status == 0)
        return S_OK;
    try {
        ThrowErrorRecord(MakeErrorInfo(status));
    } catch (const COleException& failure) {
        return failure.m_sc;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
    return E_UNEXPECTED;
}
