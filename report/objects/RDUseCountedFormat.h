#pragma once
// The one use count of every format. Each holder of a format takes a use
// (addUse) and drops it (releaseUse); a format that deletes itself when
// unused (an instance copy made while evaluating or in instance mode) goes
// with its last use. A design format is owned and deleted by its holder and
// survives any count: a swap or a use taken and released never deletes it.
// Only the count is safe across threads.
//
// It is a virtual base: a format class of the formats subsystem and the
// report's interface for it both derive from it, and the two paths meet in
// one object with one count.
#include "foundation/object/CSObject.h"

#include <atomic>
#include <cstdint>

class RDFieldFormat;

class RDUseCountedFormat : public CSObject {
public:
    ~RDUseCountedFormat() override = default;

    // The new count.
    virtual int32_t addUse() { return m_useCount.fetch_add(1) + 1; }
    // The new count; at 0 a format that deletes itself when unused is
    // deleted (the caller must not touch it afterwards).
    virtual int32_t releaseUse()
    {
        const int32_t count = m_useCount.fetch_sub(1) - 1;
        if (count == 0 && m_deleteWhenUnused != 0)
            delete this;
        return count;
    }
    int32_t getUseCount() const { return m_useCount.load(); }
    // The whole field format this is, else null: what a cast would find,
    // at the cost of one call, for paths that ask it once a value.
    virtual RDFieldFormat* asFieldFormat() { return nullptr; }
    bool deletesWhenUnused() const { return m_deleteWhenUnused != 0; }
    // The holder gives the format up to its users: from now on it is
    // deleted with its last use.
    void deleteWithLastUse() { m_deleteWhenUnused = 1; }

protected:
    RDUseCountedFormat() = default;
    // A copy starts unused and deletes itself when unused until its class
    // says otherwise. Being a virtual base, it is built by the copy
    // constructor of the most derived class, which names it.
    RDUseCountedFormat(const RDUseCountedFormat&) : CSObject() {}
    RDUseCountedFormat& operator=(const RDUseCountedFormat&) { return *this; }
    void setDeleteWhenUnused(bool deletes) { m_deleteWhenUnused = deletes ? 1 : 0; }

private:
    std::atomic<int32_t> m_useCount{0};
    uint16_t m_deleteWhenUnused = 1;
};
