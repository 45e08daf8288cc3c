#include "tools/lumora/host/LumdesignLibrary.h"

#include "tools/lumora/host/EngineFolders.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* ModuleFileName = "liblumdesign.so";

} // namespace

LumdesignLibrary::~LumdesignLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

bool LumdesignLibrary::load()
{
    if (const char* configured = std::getenv("LUMORA_MODULE"); configured && *configured) {
        m_path = configured;
    } else {
        const std::vector<std::string> folders = EngineFolders();
        std::string searched;
        for (const std::string& folder : folders) {
            const std::string candidate = folder + "/" + ModuleFileName;
            if (access(candidate.c_str(), F_OK) == 0) {
                m_path = candidate;
                break;
            }
            searched += (searched.empty() ? "" : " nor in ") + folder;
        }
        if (m_path.empty()) {
            m_path = ModuleFileName;
            m_error = "found neither in " + searched;
            return false;
        }
    }
    // The module stays loaded until the process ends, whatever the handle
    // does: its registries (of module images, classes, static error
    // records, the registry store) are made as it loads and outlive every
    // static destructor by design, so an unload lost them. A module that
    // the standard library's inline variables make unique under g++ was
    // never unloaded anyway; under clang `lumora --version` unloaded it.
    m_handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char* reason = dlerror();
        m_error = reason ? reason : "unknown error";
        return false;
    }
    return true;
}

void* LumdesignLibrary::entryPoint(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
