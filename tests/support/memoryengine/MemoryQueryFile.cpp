/*
 * Lets code that creates a query file or query definition by class id get the in-memory one.
 * InstallMemoryQueryObjects registers a factory for each class, or a null one to revoke it, and
 * the factory calls the class's static create for each request.
 */
#include "tests/support/memoryengine/MemoryQueryFile.h"

#include "engines/queryengine/QueryEngineClasses.h"

namespace {

template <class Made> class MemoryObjectFactory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The creation reference is dropped on return and QueryInterface adds the caller's own, so
        // an unsupported `iid` leaves no object behind.
        auto made = ComPtr<Made>::adopt(Made::create());
        return made->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~MemoryObjectFactory() override = default;
};

template <class Made> void registerFactory(REFCLSID clsid, bool install)
{
    if (!install) {
        RegisterQueryEngineClass(clsid, nullptr);
        return;
    }
    auto factory = ComPtr<IClassFactory>::adopt(new MemoryObjectFactory<Made>);
    RegisterQueryEngineClass(clsid, factory.get());
}

} // namespace

HRESULT MemoryQueryDefinition::setQuery(IDispatch* query)
{
    // A refused null leaves the query set earlier in place.
    if (!query)
        return E_INVALIDARG;
    m_query = ComPtr<IDispatch>(query);
    return S_OK;
}

void InstallMemoryQueryObjects(bool install)
{
    registerFactory<MemoryQueryFile>(CLSID_QEQueryFile, install);
    registerFactory<MemoryQueryDefinition>(CLSID_QEQueryDefinition, install);
}
