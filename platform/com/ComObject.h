#pragma once
// One IUnknown for the platform's counted objects: QueryInterface over a
// list of interfaces, each answering for its ids, and a reference count that
// deletes the object when the last reference goes.
#include "platform/com/IUnknown.h"

#include <atomic>

// An interface of an object and the ids that reach it: its own and those of
// its bases that the object answers with it. IID_IUnknown needs no entry;
// the first interface of the list answers it.
template <class Interface, IID... Ids>
struct ComInterface {
    using Type = Interface;
    static bool answers(REFIID iid) { return ((iid == Ids) || ...); }
};

// QueryInterface of `self` over the list: *object becomes the first
// interface whose ids hold `iid` (the first interface for IID_IUnknown), with
// a reference added through `self`'s AddRef; null with E_NOINTERFACE when
// none does. E_POINTER when `object` is null.
template <class First, class... Rest, class Object>
HRESULT QueryComInterface(Object* self, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    void* found = nullptr;
    if (iid == IID_IUnknown || First::answers(iid))
        found = static_cast<typename First::Type*>(self);
    else
        (void)((Rest::answers(iid) && (found = static_cast<typename Rest::Type*>(self))) || ...);
    *object = found;
    if (!found)
        return E_NOINTERFACE;
    self->AddRef();
    return S_OK;
}

// The base of an object implementing the interfaces of the list: made with
// one reference for its maker, deleted by the Release that drops the last.
// Counts are atomic, as objects may be handed between threads.
template <class First, class... Rest>
class ComObject : public First::Type, public Rest::Type... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return QueryComInterface<First, Rest...>(this, iid, object);
    }

    ULONG AddRef() override { return m_references.fetch_add(1) + 1; }

    ULONG Release() override
    {
        const ULONG remaining = m_references.fetch_sub(1) - 1;
        if (remaining == 0)
            delete this;
        return remaining;
    }

protected:
    ComObject() = default;
    // Virtual so that Release reaches the object's own destructor, which
    // stays private to the object.
    virtual ~ComObject() = default;

private:
    std::atomic<ULONG> m_references{1};
};
