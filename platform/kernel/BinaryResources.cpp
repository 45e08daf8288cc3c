/*
 * Stores copies of resource bytes under module, type and name, and hands out the address of the
 * stored object as the HRSRC. A registrar can be queued for a module; the module's first lookup or
 * registration runs it before doing its own work. Two locks share the job: one guards the map and
 * the queue, the other is held while registrars run, so that other threads wait for their result.
 * The second is taken first.
 */
#include "platform/kernel/BinaryResources.h"

#include "platform/kernel/Module.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A type or name: an integer id, or an upper-cased string.
struct ResourceKey {
    uintptr_t id = 0;
    std::u16string text;

    // Folds ASCII letters to upper case while copying, so that \"Logo\" and \"LOGO\" give the same
    // key.
    static ResourceKey of(LPCWSTR name)
    {
        ResourceKey key;
        if (IS_INTRESOURCE(name)) {
            key.id = reinterpret_cast<uintptr_t>(name);
            return key;
        }
        // An integer id fits in 16 bits, so this value keeps a string key from ever equaling an
        // integer one.
        key.id = static_cast<uintptr_t>(-1);
        for (const char16_t* c = name; *c; ++c)
            key.text.push_back(*c >= u'a' && *c <= u'z' ? static_cast<char16_t>(*c - u'a' + u'A') : *c);
        return key;
    }

    bool operator<(const ResourceKey& other) const { return std::tie(id, text) < std::tie(other.id, other.text); }
};

// Held through a unique_ptr in the map, so its address, which serves as the HRSRC, stays the same
// while other entries come and go.
struct Resource {
    std::vector<unsigned char> bytes;
};

using ResourceMap = std::map<std::tuple<HMODULE, ResourceKey, ResourceKey>, std::unique_ptr<Resource>>;

struct ResourceStore {
    std::mutex lock;
    ResourceMap resources;
    // Held while the registrars run, on a module's first use; a registrar
    // registers through the store again.
    std::recursive_mutex registering;
    // The queue of modules and their registrars; one module may have several, and they run in the
    // order they were added.
    std::vector<std::pair<HMODULE, void (*)(HMODULE)>> registrars;
};

// Never destroyed: modules may look resources up during static tear-down.
ResourceStore& store()
{
    static auto* instance = new ResourceStore;
    return *instance;
}

Resource* resourceOf(HRSRC handle)
{
    return reinterpret_cast<Resource*>(handle);
}

// Runs the registrars of module that wait for its first use.
void registerWaiting(ResourceStore& resources, HMODULE module)
{
    // Recursive, because a registrar calls RegisterBinaryResource, which enters here again on the
    // same thread.
    std::lock_guard<std::recursive_mutex> registering(resources.registering);
    std::vector<void (*)(HMODULE)> due;
    {
        std::lock_guard<std::mutex> guard(resources.lock);
        if (resources.registrars.empty())
            return;
        // The entries leave the queue before they run, so the nested call finds none due and the
        // recursion ends.
        std::erase_if(resources.registrars, [&](const auto& waiting) {
            if (waiting.first != module)
                return false;
            due.push_back(waiting.second);
            return true;
        });
    }
    // The store's lock is released by now; a registrar needs it to register, and it is not
    // recursive.
    for (void (*registrar)(HMODULE) : due)
        registrar(module);
}

} // namespace

bool RegisterBinaryResource(HMODULE module, LPCWSTR type, LPCWSTR name, const void* data, DWORD size)
{
    // An empty resource may come with null data; a size above zero may not.
    if (!module || !type || !name || (size > 0 && !data))
        return false;
    auto resource = std::make_unique<Resource>();
    const auto* bytes = static_cast<const unsigned char*>(data);
    resource->bytes.assign(bytes, bytes + size);
    ResourceStore& resources = store();
    // What waits to be registered comes first, so that this replaces it.
    registerWaiting(resources, module);
    std::lock_guard<std::mutex> guard(resources.lock);
    auto key = std::make_tuple(module, ResourceKey::of(type), ResourceKey::of(name));
    auto found = resources.resources.find(key);
    // Only the bytes are exchanged, so an HRSRC found earlier stays valid and sees the new data. A
    // pointer LoadResource gave before does not survive this.
    if (found != resources.resources.end())
        found->second->bytes = std::move(resource->bytes);
    else
        resources.resources.emplace(std::move(key), std::move(resource));
    return true;
}

// Destroys the stored objects, which ends the life of each HRSRC and data pointer of the module.
void UnregisterBinaryResources(HMODULE module)
{
    ResourceStore& resources = store();
    std::lock_guard<std::mutex> guard(resources.lock);
    std::erase_if(resources.registrars, [&](const auto& waiting) { return waiting.first == module; });
    for (auto entry = resources.resources.begin(); entry != resources.resources.end();) {
        if (std::get<0>(entry->first) == module)
            entry = resources.resources.erase(entry);
        else
            ++entry;
    }
}

void RegisterBinaryResourcesOnFirstUse(HMODULE module, void (*registrar)(HMODULE))
{
    if (!module || !registrar)
        return;
    ResourceStore& resources = store();
    std::lock_guard<std::mutex> guard(resources.lock);
    resources.registrars.emplace_back(module, registrar);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    if (module && name && type) {
        ResourceStore& resources = store();
        registerWaiting(resources, module);
        std::lock_guard<std::mutex> guard(resources.lock);
        // The key holds type before name, the reverse of the parameters.
        auto found = resources.resources.find(std::make_tuple(module, ResourceKey::of(type), ResourceKey::of(name)));
        if (found != resources.resources.end())
            return reinterpret_cast<HRSRC>(found->second.get());
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// The module is not needed, as the handle itself leads to the bytes; they stay in the store and
// the caller must not free them.
HGLOBAL_RESOURCE LoadResource(HMODULE, HRSRC resource)
{
    return resource ? resourceOf(resource)->bytes.data() : nullptr;
}

const void* LockResource(HGLOBAL_RESOURCE data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? static_cast<DWORD>(resourceOf(resource)->bytes.size()) : 0;
}
