/*
 * Passes repository requests on to one process-wide component and turns HRESULTs into report
 * statuses. The five request functions share one shape: clear the caller's slot, load the
 * component, refuse if there is none, refuse a null slot, then forward. SetRepositoryComponent
 * swaps the pointer they load, so they are refused until it has run.
 */
#include "report/repository/RepositoryServices.h"

#include "report/document/RDReportDocument.h"
#include "report/repository/RepositoryComponent.h"

#include <atomic>

namespace {

// The repository failure result that "counts as success".
constexpr HRESULT RepositoryNothingToDo = MakeHResult(0x8004700Du);

// The atomic covers the pointer, not the object: whoever installs a component must keep it alive
// until it is swapped out and calls already under way have returned.
std::atomic<RepositoryComponent*> installedComponent{nullptr};
std::atomic<HRESULT> lastFailure{S_OK};
std::atomic<bool> refreshRunning{false};

} // namespace

bool RepositoryServicesAvailable()
{
    return installedComponent.load() != nullptr;
}

HRESULT RequestRepositoryHandle(IRepositoryHandle** handle, IUnknown* repositoryObject)
{
    if (handle)
        *handle = nullptr;
    // One load serves both the test and the call, so a swap in between cannot turn the tested
    // pointer into null.
    RepositoryComponent* component = installedComponent.load();
    if (!component)
        return E_ACCESSDENIED;
    if (!handle)
        return E_POINTER;
    return component->getHandle(repositoryObject, handle);
}

HRESULT CreateRepositoryAddressResolver(IRepositoryAddressResolver** resolver)
{
    if (resolver)
        *resolver = nullptr;
    RepositoryComponent* component = installedComponent.load();
    if (!component)
        return E_ACCESSDENIED;
    if (!resolver)
        return E_POINTER;
    return component->createAddressResolver(resolver);
}

HRESULT GetRepositorySession(IRepositorySession** session, uint32_t)
{
    if (session)
        *session = nullptr;
    RepositoryComponent* component = installedComponent.load();
    if (!component)
        return E_ACCESSDENIED;
    if (!session)
        return E_POINTER;
    return component->getSession(session);
}

HRESULT CreateRepositoryServer(IRepositoryServer** server)
{
    if (server)
        *server = nullptr;
    RepositoryComponent* component = installedComponent.load();
    if (!component)
        return E_ACCESSDENIED;
    if (!server)
        return E_POINTER;
    return component->createServer(server);
}

HRESULT CreateRepositoryCriteria(IRepositoryCriteria** criteria)
{
    if (criteria)
        *criteria = nullptr;
    RepositoryComponent* component = installedComponent.load();
    if (!component)
        return E_ACCESSDENIED;
    if (!criteria)
        return E_POINTER;
    return component->createCriteria(criteria);
}

uint32_t MapRepositoryResult(HRESULT result)
{
    // 0x8004700D has the failure bit set, so SUCCEEDED alone would treat it as an error.
    if (SUCCEEDED(result) || result == RepositoryNothingToDo)
        return 0;
    // Shared by all threads: the latest failure wins, and a later success does not clear it.
    lastFailure.store(result);
    const uint32_t status = RDReportDocument::repositoryStatus(result);
    RDReportDocument::reportRepositoryFailure(status);
    return status;
}

HRESULT LastRepositoryFailure()
{
    return lastFailure.load();
}

void SetRepositoryRefreshFlag(bool flag)
{
    refreshRunning.store(flag);
}

bool IsRepositoryRefreshRunning()
{
    return refreshRunning.load();
}

RepositoryComponent* SetRepositoryComponent(RepositoryComponent* component)
{
    return installedComponent.exchange(component);
}
