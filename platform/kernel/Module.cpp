/*
 * Represents loaded shared libraries and registered images by the same handle, a record with a
 * path and a string table. Loading goes through dlopen and counts the loads per library, and the
 * library is closed when FreeLibrary has matched them all. An image has no library behind it, so
 * it cannot be freed or searched for symbols. String lookups work on both: an image brings its
 * table along, while a library is asked for it on the first lookup. One lock guards the two
 * collections of records.
 */
#include "platform/kernel/Module.h"

#include "platform/base/Utf.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct HINSTANCE__ {
    void* library = nullptr; // dlopen handle; null for a registered image
    std::u16string path;
    const ResourceTable* resources = nullptr;
    bool resourcesLooked = false;
    int loads = 0;
};

namespace {

// The records are held by pointer, so a handle stays valid while the collections grow. libraries
// is keyed by the dlopen handle.
struct ModuleList {
    std::mutex lock;
    std::vector<std::unique_ptr<HINSTANCE__>> images;
    std::map<void*, std::unique_ptr<HINSTANCE__>> libraries;
};

ModuleList& modules()
{
    static ModuleList* list = new ModuleList; // lives past every static destructor
    return *list;
}

std::atomic<UINT> errorMode{0};

// Turns a .dll ending in any case into .so: \"Engine.DLL\" becomes \"Engine.so\". Other names pass
// unchanged.
std::string sharedObjectName(std::u16string_view path)
{
    std::string name = ToUtf8(path);
    if (name.size() >= 4) {
        std::string ending = name.substr(name.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ending == ".dll")
            name = name.substr(0, name.size() - 4) + ".so";
    }
    return name;
}

// resourcesLooked is set even when the library exports no table, so dlsym is asked only once. An
// image arrives with the flag set.
const ResourceTable* resourcesOf(HINSTANCE__* module)
{
    if (!module->resourcesLooked && module->library) {
        auto function = reinterpret_cast<ResourceTableFunction>(dlsym(module->library, ResourceTableSymbol));
        module->resources = function ? function() : nullptr;
        module->resourcesLooked = true;
    }
    return module->resources;
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR path)
{
    return LoadLibraryExW(path, nullptr, 0);
}

HMODULE LoadLibraryExW(LPCWSTR path, void*, DWORD)
{
    if (!path || !*path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::u16string_view text(path);
    void* library = dlopen(sharedObjectName(text).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleList& list = modules();
    std::lock_guard guard(list.lock);
    // dlopen gives the same handle for a library that is already open, so a second load finds the
    // record here. The new entry is empty until it is filled below.
    auto& record = list.libraries[library];
    if (record) {
        dlclose(library); // one reference is enough: the record counts the loads
    } else {
        record = std::make_unique<HINSTANCE__>();
        record->library = library;
        // The path as the caller wrote it, not the converted or resolved one; later loads of the
        // library do not change it.
        record->path = text;
    }
    ++record->loads;
    return record.get();
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module || !module->library)
        return FALSE;
    ModuleList& list = modules();
    std::lock_guard guard(list.lock);
    auto found = list.libraries.find(module->library);
    if (found == list.libraries.end() || found->second.get() != module)
        return FALSE;
    // The last release also destroys the record, so the handle must not be used afterwards.
    if (--module->loads == 0) {
        dlclose(module->library);
        list.libraries.erase(found);
    }
    return TRUE;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !module->library || !name) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(module->library, name);
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return symbol;
}

// Each call makes a new handle, even for a path seen before. The table is not copied and must
// outlive the handle's use.
HMODULE RegisterModuleImage(std::u16string_view path, const ResourceTable* resources)
{
    ModuleList& list = modules();
    std::lock_guard guard(list.lock);
    auto record = std::make_unique<HINSTANCE__>();
    record->path = path;
    record->resources = resources;
    record->resourcesLooked = true;
    list.images.push_back(std::move(record));
    return list.images.back().get();
}

// Finds the loaded object that contains the address and resolves its path through links; empty
// when no object contains it or its file cannot be resolved.
std::u16string ModulePathOfAddress(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        return {};
    // The main program has no name of its own in the link map; dladdr would
    // give the name it was started by.
    if (!map->l_name || !map->l_name[0])
        return FromUtf8(RunningProgramPath());
    // realpath allocates the result with malloc, hence the deleter.
    std::unique_ptr<char, decltype(&std::free)> full(realpath(map->l_name, nullptr), &std::free);
    return full ? FromUtf8(full.get()) : std::u16string();
}

const std::string& RunningProgramPath()
{
    static const std::string path = [] {
        std::error_code failed;
        // The link in /proc leads to the executable whatever name it was started by. The result,
        // even an empty one, is kept for later calls.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
        return failed ? std::string() : program.string();
    }();
    return path;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    if (!module || !buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& path = module->path;
    // One place is kept for the terminator: a size of 5 takes 4 characters of a longer path,
    // returns 4 and sets the error. A path of exactly 4 fits without one.
    DWORD length = static_cast<DWORD>(std::min<size_t>(path.size(), size - 1));
    std::copy_n(path.data(), length, buffer);
    buffer[length] = 0;
    if (length < path.size())
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return length;
}

std::u16string GetModulePath(HMODULE module)
{
    return module ? module->path : std::u16string();
}

// The result points into the module's own table, so it is valid only while the module stays
// loaded.
const char16_t* FindStringResource(HMODULE module, UINT id)
{
    if (!module || id > 0xFFFF)
        return nullptr;
    const ResourceTable* table = resourcesOf(module);
    if (!table)
        return nullptr;
    const StringResource* end = table->strings + table->count;
    // The binary search needs the entries in rising id order. With ids 10, 20 and 30, a search for
    // 15 stops at 20, and the comparison below turns that into null.
    const StringResource* found = std::lower_bound(table->strings, end, id,
        [](const StringResource& entry, UINT wanted) { return entry.id < wanted; });
    return found != end && found->id == id ? table->texts + found->text : nullptr;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int size)
{
    const char16_t* text = FindStringResource(module, id);
    if (!text || !buffer || size <= 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    std::u16string_view view(text);
    // A longer text is cut without an error: \"Hello\" with a size of 4 gives \"Hel\" and returns
    // 3.
    int length = static_cast<int>(std::min<size_t>(view.size(), static_cast<size_t>(size - 1)));
    std::copy_n(view.data(), length, buffer);
    buffer[length] = 0;
    return length;
}

UINT SetErrorMode(UINT mode)
{
    // Stores the new mode and returns the old one in a single atomic step, so that a caller can
    // restore it.
    return errorMode.exchange(mode);
}
