#include "tools/lumora/LumdesignLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string programFolder()
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return ".";
    std::string path(buffer.data(), static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

LumdesignLibrary::~LumdesignLibrary()
{
    if (m_handle)
        dlclose(m_handle);
}

bool LumdesignLibrary::load()
{
    const char* configured = std::getenv("LUMORA_MODULE");
    m_path = configured && *configured ? configured : programFolder() + "/liblumdesign.so";
    m_handle = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
