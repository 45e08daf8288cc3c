#pragma once
// The engine module of the build tree, loaded once for the whole test
// program the way a host loads it, and its entry points.
#include "platform/com/ClassFactory.h"
#include "platform/com/TypeInfo.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

class LoadedModule {
public:
    using GetClassObject = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
    using CanUnloadNow = HRESULT (*)();
    using RegisterServer = HRESULT (*)();
    using GetDocumentation = HRESULT (*)(ITypeLib*, ITypeInfo*, LCID, DWORD, BSTR*);
    using ShutdownCount = uint32_t (*)();

    // Loaded on first use, so that the test environment (the registry of
    // the run) is in place first.
    static LoadedModule& get()
    {
        static LoadedModule module;
        return module;
    }

    bool loaded() const { return m_handle != nullptr; }

    GetClassObject getClassObject = nullptr;
    CanUnloadNow canUnloadNow = nullptr;
    RegisterServer registerServer = nullptr;
    RegisterServer unregisterServer = nullptr;
    GetDocumentation getDocumentation = nullptr;
    // The module's diagnostic count of engine tear-downs.
    ShutdownCount shutdownCount = nullptr;

    // A new object of `clsid` answering IUnknown, through the module's class
    // object; null on failure.
    IUnknown* create(REFCLSID clsid) const
    {
        IClassFactory* factory = nullptr;
        if (FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
            return nullptr;
        IUnknown* object = nullptr;
        HRESULT result = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object));
        factory->Release();
        return SUCCEEDED(result) ? object : nullptr;
    }

private:
    LoadedModule() : m_handle(dlopen(LUMORA_MODULE_FILE, RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_handle)
            return;
        getClassObject = entry<GetClassObject>("DllGetClassObject");
        canUnloadNow = entry<CanUnloadNow>("DllCanUnloadNow");
        registerServer = entry<RegisterServer>("DllRegisterServer");
        unregisterServer = entry<RegisterServer>("DllUnregisterServer");
        getDocumentation = entry<GetDocumentation>("DLLGetDocumentation");
        shutdownCount = entry<ShutdownCount>("LumoraShutdownEngineCount");
    }
    ~LoadedModule()
    {
        if (m_handle)
            dlclose(m_handle);
    }

    template <typename Function>
    Function entry(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(m_handle, name));
    }

    void* m_handle;
};

// Every test starts from the loaded module with all entry points present.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.loaded()) << dlerror();
        ASSERT_NE(module.getClassObject, nullptr);
        ASSERT_NE(module.canUnloadNow, nullptr);
        ASSERT_NE(module.registerServer, nullptr);
        ASSERT_NE(module.unregisterServer, nullptr);
        ASSERT_NE(module.getDocumentation, nullptr);
        ASSERT_NE(module.shutdownCount, nullptr);
    }

    const LoadedModule& module = LoadedModule::get();
};
