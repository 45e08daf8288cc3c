#pragma once
// The use count of a format held as an instance copy: the holder takes one
// use when it makes the copy and releases it when it is done; the copy
// deletes itself when the last use goes. Design formats are owned and
// deleted by their holder, and never counted.
#include "foundation/object/CSObject.h"

#include <atomic>
#include <cstdint>

class RDUseCountedFormat : public CSObject {
public:
    void addUse() { m_useCount.fetch_add(1); }
    // Deletes the format when this was its last use.
    void releaseUse()
    {
        if (m_useCount.fetch_sub(1) == 1)
            delete this;
    }
    uint32_t getUseCount() const { return m_useCount.load(); }

protected:
    RDUseCountedFormat() = default;

private:
    std::atomic<uint32_t> m_useCount{0};
};
