/*
 * Holds one table of class factories for the process, guarded by a mutex. Registration replaces or
 * removes a class's entry, and creation copies the factory's reference under the lock but calls
 * the factory after letting it go.
 */
#include "engines/queryengine/QueryEngineClasses.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "platform/com/ComPtr.h"

#include <mutex>
#include <vector>

namespace {

struct RegisteredClass {
    CLSID clsid;
    ComPtr<IClassFactory> factory;
};

struct ClassTable {
    std::mutex lock;
    std::vector<RegisteredClass> classes;
};

ClassTable& classTable()
{
    static ClassTable table;
    return table;
}

} // namespace

void RegisterQueryEngineClass(REFCLSID clsid, IClassFactory* factory)
{
    ClassTable& table = classTable();
    // Declared before the guard and so destroyed after it: the old factory's release runs with the
    // lock free, and a factory that calls back in here as it goes does not deadlock.
    ComPtr<IClassFactory> released;
    std::lock_guard guard(table.lock);
    for (auto entry = table.classes.begin(); entry != table.classes.end(); ++entry) {
        if (entry->clsid == clsid) {
            released = std::move(entry->factory);
            table.classes.erase(entry);
            break;
        }
    }
    if (factory)
        table.classes.push_back({clsid, ComPtr<IClassFactory>(factory)});
}

HRESULT CreateQueryEngineObject(REFCLSID clsid, REFIID iid, void** object)
{
    return CreateQueryEngineInstance(clsid, CLSCTX_INPROC_SERVER, iid, object);
}

HRESULT CreateQueryEngineInstance(REFCLSID clsid, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Other kinds may be asked for as well; the in-process bit only has to be among them.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return QE_E_CLASS_NOT_REGISTERED;
    // This reference of its own keeps the factory alive if another thread revokes the class before
    // CreateInstance is called.
    ComPtr<IClassFactory> factory;
    {
        ClassTable& table = classTable();
        std::lock_guard guard(table.lock);
        for (const RegisteredClass& entry : table.classes)
            if (entry.clsid == clsid)
                factory = entry.factory;
    }
    if (!factory)
        return QE_E_CLASS_NOT_REGISTERED;
    return factory->CreateInstance(nullptr, iid, object);
}
