#pragma once
// The report's repository services: whether a repository can be reached,
// repository handles for a report's repository object, and the status of a
// repository failure. No repository client ships with this system, so
// until a component is installed the services are unavailable and every
// handle request is refused with access denied.
#include "platform/base/HResult.h"

#include <cstdint>

class RepositoryComponent;
struct IRepositoryAddressResolver;
struct IRepositoryCriteria;
struct IRepositoryHandle;
struct IRepositoryServer;
struct IRepositorySession;
struct IUnknown;

// True only while a repository component is installed.
bool RepositoryServicesAvailable();

// Clears *handle (when given); E_ACCESSDENIED while the services are
// unavailable; E_POINTER for a null `handle`; else the component's handle
// with a reference added, or E_NOTIMPL when it holds none.
HRESULT RequestRepositoryHandle(IRepositoryHandle** handle, IUnknown* repositoryObject);

// The component's new address resolver; E_ACCESSDENIED while unavailable.
HRESULT CreateRepositoryAddressResolver(IRepositoryAddressResolver** resolver);

// The repository session for browsing: clears *session first;
// E_ACCESSDENIED while the services are unavailable; E_POINTER for a null
// `session`; else the component's session with a reference added, or
// E_NOTIMPL when it holds none. `flag` is kept for the callers' form and
// not read.
HRESULT GetRepositorySession(IRepositorySession** session, uint32_t flag);
// A new server object and a new criteria object of the component; the same
// answers as GetRepositorySession.
HRESULT CreateRepositoryServer(IRepositoryServer** server);
HRESULT CreateRepositoryCriteria(IRepositoryCriteria** criteria);

// 0 for success (and for 0x8004700D); a failure is reported with the
// thread's COM error description (and source) as detail and its status
// returned. The last failure result is kept for LastRepositoryFailure.
[[nodiscard]] uint32_t MapRepositoryResult(HRESULT result);
HRESULT LastRepositoryFailure();

// Marks a running refresh of custom functions from a repository.
void SetRepositoryRefreshFlag(bool flag);
bool IsRepositoryRefreshRunning();

// Installs the component (not owned; none uninstalls it) and answers the
// one it replaces. Hosts with a repository client, and tests, call it.
RepositoryComponent* SetRepositoryComponent(RepositoryComponent* component);
