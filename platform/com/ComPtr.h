#pragma once
// One counted reference to a COM interface: released when replaced or
// destroyed, added when copied.
#include "platform/com/IUnknown.h"

#include <utility>

template <class Interface> class ComPtr {
public:
    ComPtr() = default;
    // Adds a reference to `object`.
    explicit ComPtr(Interface* object) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes over a reference the caller already holds (an out argument's).
    static ComPtr adopt(Interface* object)
    {
        ComPtr ref;
        ref.m_object = object;
        return ref;
    }

    void reset()
    {
        if (Interface* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    // The slot of an out argument; what was held is released first.
    Interface** out()
    {
        reset();
        return &m_object;
    }
    // The object with a reference added for the caller, or null.
    Interface* handOut() const
    {
        if (m_object)
            m_object->AddRef();
        return m_object;
    }

    Interface* get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    Interface& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // `object` asked for `iid`; empty when it does not answer it.
    template <class Other> static ComPtr query(Other* object, REFIID iid)
    {
        ComPtr ref;
        if (object)
            object->QueryInterface(iid, reinterpret_cast<void**>(ref.out()));
        return ref;
    }

private:
    Interface* m_object = nullptr;
};
