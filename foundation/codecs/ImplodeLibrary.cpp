#include "foundation/codecs/ImplodeLibrary.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFileFinder.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/module/SystemFolders.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/kernel/Module.h"

#include <new>

IMPLEMENT_DYNAMIC(ImplodeDLL, CSDLL)

namespace {

ImplodeLimits g_limits;
ImplodeDLL* g_library = nullptr;
HMODULE g_module = nullptr;
ImplodeFunction g_implode = nullptr;
ExplodeFunction g_explode = nullptr;
CString g_searchFolders;

const bool shutdownStepRegistered = [] {
    registerShutdownStep(ShutdownStep::UnloadImplode, UnloadImplodeLibrary);
    return true;
}();

template <typename Function>
Function resolve(Function& cached, const char* name)
{
    if (!cached && g_module)
        cached = reinterpret_cast<Function>(GetProcAddress(g_module, name));
    return cached;
}

} // namespace

ImplodeDLL::ImplodeDLL(const CString& path) : CSDLL(path) {}

ImplodeDLL::~ImplodeDLL()
{
    if (g_library != this)
        return;
    g_library = nullptr;
    g_module = nullptr;
    g_implode = nullptr;
    g_explode = nullptr;
}

const ImplodeLimits& GetImplodeLimits()
{
    return g_limits;
}

ImplodeLimits SetImplodeLimits(const ImplodeLimits& limits)
{
    ImplodeLimits previous = g_limits;
    g_limits = limits;
    return previous;
}

void SetImplodeSearchFolders(const CString& folders)
{
    g_searchFolders = folders;
}

bool LoadImplodeLibrary()
{
    (void)shutdownStepRegistered;
    if (g_library)
        return g_library->isLoaded();
    CString folders = g_searchFolders;
    if (folders.IsEmpty())
        GetModuleFolder(folders);
    CSFileFinder finder;
    finder.setup(ImplodeLibraryName, folders, true, false, ProductSettingsKey, u"CommonFiles");
    CString path;
    if (finder.next(path, true) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    g_library = new (std::nothrow) ImplodeDLL(path);
    if (!g_library) {
        (void)ReportError(Status::MemoryFull);
        return false;
    }
    if (g_library->load() != Status::Ok)
        return false;
    g_module = g_library->getHandle();
    g_implode = nullptr;
    g_explode = nullptr;
    return true;
}

void UnloadImplodeLibrary()
{
    // The library object forgets itself and the entry points as it goes.
    delete g_library;
}

int32_t CallImplode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter,
    uint32_t* type, uint32_t* dictionarySize)
{
    ImplodeFunction function = resolve(g_implode, ImplodeEntryName);
    return function ? function(read, write, work, parameter, type, dictionarySize) : -1;
}

int32_t CallExplode(ImplodeReadFunction read, ImplodeWriteFunction write, char* work, void* parameter)
{
    ExplodeFunction function = resolve(g_explode, ExplodeEntryName);
    return function ? function(read, write, work, parameter) : -1;
}
