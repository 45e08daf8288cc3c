#pragma once
// The saved state of one user function library: its name and the bytes
// the library gave for it. Counted: the formula states and the user
// function manager that hold one each take a reference.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class FLUFLState : public CSObject {
    DECLARE_DYNAMIC(FLUFLState)
public:
    // The library's state without bytes, with no holder yet.
    explicit FLUFLState(const CString& libraryName);
    FLUFLState(const FLUFLState&) = delete;
    FLUFLState& operator=(const FLUFLState&) = delete;

    uint32_t addRef();
    // At 0 the state deletes itself.
    uint32_t release();
    uint32_t getReferenceCount() const { return m_references; }

    const CString& getLibraryName() const { return m_libraryName; }
    const uint8_t* getStateBytes() const { return m_stateBytes.get(); }
    uint32_t getStateSize() const { return m_stateSize; }
    // Keeps a copy of `size` bytes; 14594 when memory runs out (the bytes
    // kept before stay).
    [[nodiscard]] uint32_t setStateBytes(const uint8_t* bytes, uint32_t size);
    bool equals(const FLUFLState& other) const;

private:
    ~FLUFLState() override = default;

    uint32_t m_references = 0;
    CString m_libraryName;
    std::unique_ptr<uint8_t[]> m_stateBytes;
    uint32_t m_stateSize = 0;
};

// Library states each held by one reference of the list.
class FLUFLStateList : public CSObjectArray {
    DECLARE_DYNAMIC(FLUFLStateList)
public:
    FLUFLStateList() = default;
    ~FLUFLStateList() override { releaseAll(); }

    FLUFLState* stateAt(int32_t index) const { return static_cast<FLUFLState*>(getAt(index)); }
    // Takes a reference; false when the list cannot grow.
    bool hold(FLUFLState* state);
    void releaseAll();
    // Holds the states of `other` instead of its own; false (the list then
    // empty) when it cannot grow.
    bool holdAllOf(const FLUFLStateList& other);
};
