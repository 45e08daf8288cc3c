// The component's class factories, one per creatable class, and the
// creation of objects by class id through them.
#include "engines/olap/OlapStandInObjects.h"

#include "engines/olap/IOlapCellSet.h"

#include "platform/com/ClassFactory.h"

#include <new>

namespace olap {

namespace {

using Maker = IUnknown* (*)();

// The cast selects the interface whose IUnknown is returned. A null from create() stays null
// through it, which CreateInstance() reports as out of memory.
IUnknown* makeView() { return static_cast<IOlapView*>(ViewObject::create()); }
IUnknown* makeCube() { return static_cast<IOlapCube*>(CubeObject::create()); }
IUnknown* makeUndoUnit() { return CreateUndoUnit(); }
IUnknown* makeUndoManager() { return CreateUndoManager(); }
IUnknown* makeParser() { return CreateConnectionParser(); }
IUnknown* makeHeading() { return CreateHeading(); }
IUnknown* makeAxesExchange() { return CreateAxesExchange(); }

// Class objects live as long as the process; their counts do not free them.
class Factory final : public IClassFactory {
public:
    explicit Factory(Maker maker) : m_maker(maker) {}
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // A successful query needs no AddRef, since the counts do not control this object's
        // lifetime.
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // AddRef and Release return constants and store nothing, so unbalanced calls cannot destroy a
    // factory inside the static table.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The maker returns an object carrying one reference. The query adds the caller's own, and
        // the Release below drops the maker's; if the query fails, that Release frees the object.
        IUnknown* made = m_maker();
        if (!made)
            return E_OUTOFMEMORY;
        const HRESULT result = made->QueryInterface(iid, object);
        made->Release();
        return result;
    }
    // There is no lock count to keep, because the factories stay until the process ends.
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    Maker m_maker;
};

struct ComponentClass {
    CLSID clsid;
    Factory factory;
};

// Makers that already return IUnknown* are named directly; the others go through the small
// wrappers above. Two class ids, CLSID_OlapCube and CLSID_OlapCubeObject, share makeCube and so
// create the same kind of object.
ComponentClass classes[] = {
    {CLSID_OlapQueryView, Factory(makeView)},
    {CLSID_OlapCube, Factory(makeCube)},
    {CLSID_OlapUndoUnit, Factory(makeUndoUnit)},
    {CLSID_OlapUndoManager, Factory(makeUndoManager)},
    {CLSID_OlapAxesExchange, Factory(makeAxesExchange)},
    {CLSID_OlapConnectionParser, Factory(makeParser)},
    {CLSID_OlapHeading, Factory(makeHeading)},
    {CLSID_OlapConnection, Factory(CreateConnection)},
    {CLSID_OlapLogonAgent, Factory(CreateLogonAgent)},
    {CLSID_OlapCubeObject, Factory(makeCube)},
    {CLSID_OlapServerObject, Factory(CreateServerObject)},
    {CLSID_OlapConnectionDialog, Factory(CreateConnectionDialog)},
    {CLSID_OlapViewpointFactory, Factory(CreateViewpointFactory)},
    {CLSID_OlapCellSet, Factory(CreateCellSet)},
};

} // namespace

} // namespace olap

HRESULT CreateOlapComponentObject(REFCLSID clsid, DWORD context, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Only the in-process bit matters: a context that combines it with others is accepted, and one
    // without it is answered as if the class were unknown.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    for (olap::ComponentClass& entry : olap::classes) {
        // A failure from the factory, such as E_NOINTERFACE, goes back unchanged, so the caller
        // can tell it from an unregistered class.
        if (entry.clsid == clsid)
            return entry.factory.CreateInstance(nullptr, iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}
