#pragma once
// A counted reference to a repository interface: released when it goes or
// is reset. `put` hands out the slot an out-parameter call fills.
#include <utility>

template <class Interface>
class RepositoryReference {
public:
    RepositoryReference() = default;
    // Adds a reference of its own.
    explicit RepositoryReference(Interface* pointer) : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    RepositoryReference(const RepositoryReference& other) : RepositoryReference(other.m_pointer) {}
    RepositoryReference(RepositoryReference&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    RepositoryReference& operator=(RepositoryReference other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~RepositoryReference() { reset(); }

    void reset()
    {
        if (Interface* old = std::exchange(m_pointer, nullptr))
            old->Release();
    }
    // Releases what is held and gives the empty slot to fill.
    Interface** put()
    {
        reset();
        return &m_pointer;
    }
    Interface* get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

private:
    Interface* m_pointer = nullptr;
};
