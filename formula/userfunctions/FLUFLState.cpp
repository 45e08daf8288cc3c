/*
 * Keeps a user function library's saved bytes in a reference-counted object, and lists of such
 * objects in which every entry accounts for one reference. A state starts with no holder, and the
 * list's hold takes the first reference or a further one. Clearing a list gives its references
 * back, which deletes the states nobody else holds.
 */
#include "formula/userfunctions/FLUFLState.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(FLUFLState, CSObject)
IMPLEMENT_DYNAMIC(FLUFLStateList, CSObjectArray)

FLUFLState::FLUFLState(const CString& libraryName) : m_libraryName(libraryName) {}

uint32_t FLUFLState::addRef()
{
    return ++m_references;
}

uint32_t FLUFLState::release()
{
    if (m_references > 0)
        --m_references;
    // Copied to a local because the member is gone once the object has deleted itself. A release
    // with no holder also ends in the deletion.
    const uint32_t count = m_references;
    if (count == 0)
        delete this;
    return count;
}

uint32_t FLUFLState::setStateBytes(const uint8_t* bytes, uint32_t size)
{
    std::unique_ptr<uint8_t[]> copy;
    if (size > 0) {
        copy.reset(new (std::nothrow) uint8_t[size]);
        if (!copy)
            return ReportError(Status::MemoryFull);
        std::memcpy(copy.get(), bytes, size);
    }
    m_stateBytes = std::move(copy);
    m_stateSize = size;
    return 0;
}

bool FLUFLState::equals(const FLUFLState& other) const
{
    // Sizes are compared before the bytes, so memcmp reads no further than either buffer, and two
    // empty states are equal without their null pointers being read.
    return m_libraryName == other.m_libraryName && m_stateSize == other.m_stateSize
        && (m_stateSize == 0 || std::memcmp(m_stateBytes.get(), other.m_stateBytes.get(), m_stateSize) == 0);
}

bool FLUFLStateList::hold(FLUFLState* state)
{
    if (!state || !add(state))
        return false;
    // Counted only after the list has grown, so on false the caller still has the state with its
    // count unchanged.
    state->addRef();
    return true;
}

void FLUFLStateList::releaseAll()
{
    // Emptied first: a state released here may be the last reference.
    CSObArray held;
    held.swap(*this);
    for (int32_t i = 0; i < held.getSize(); ++i)
        static_cast<FLUFLState*>(held.getAt(i))->release();
}

bool FLUFLStateList::holdAllOf(const FLUFLStateList& other)
{
    if (&other == this)
        return true;
    // Taken before the old ones go, so that a state both lists hold lives on.
    FLUFLStateList taken;
    for (int32_t i = 0; i < other.getSize(); ++i) {
        if (!taken.hold(other.stateAt(i))) {
            // The references gathered so far go back when `taken` is destroyed.
            releaseAll();
            return false;
        }
    }
    releaseAll();
    swap(taken);
    return true;
}
