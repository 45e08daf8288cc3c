#include "platform/kernel/SystemLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

SystemLibrary::SystemLibrary(const char* soname) : m_soname(soname)
{
    // Lazy binding: the library's own symbols are resolved as its functions
    // are first called, so opening it costs little more than mapping it.
    m_handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        const char* message = dlerror();
        m_failure = message ? message : m_soname + ": cannot be opened";
    }
}

void* SystemLibrary::symbol(const char* name)
{
    if (!m_handle)
        return nullptr;
    void* found = dlsym(m_handle, name);
    if (!found && m_failure.empty())
        m_failure = m_soname + ": no function " + name;
    return found;
}

void SystemLibrary::exitForFailure(const char* purpose) const
{
    std::fprintf(stderr, "%s (%s)\n", m_failure.c_str(), purpose);
    std::_Exit(127);
}
