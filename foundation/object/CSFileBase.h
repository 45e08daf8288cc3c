#pragma once
// The engine's file interface: disk files, compound-file streams and memory
// behind one set of operations that never throw. Every operation returns 0
// or a status code and leaves the details in the calling thread's current
// error. Positions and lengths are 32-bit; 0xFFFFFFFF means none.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CFile;

class CSFileBase : public CSObject {
    DECLARE_DYNAMIC(CSFileBase)
public:
    static constexpr uint32_t InvalidPosition = 0xFFFFFFFF;

    enum SeekOrigin : uint32_t { begin = 0, current = 1, end = 2 };

    // Reads up to `count` bytes; `countRead` may be less at the end.
    [[nodiscard]] virtual uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) = 0;
    [[nodiscard]] virtual uint32_t write(const void* buffer, uint32_t count) = 0;
    [[nodiscard]] virtual uint32_t close() = 0;
    // Closes without writing anything back that a close would.
    [[nodiscard]] virtual uint32_t abort() = 0;
    [[nodiscard]] virtual uint32_t seek(int32_t offset, uint32_t origin, uint32_t& newPosition) = 0;
    [[nodiscard]] virtual uint32_t seekToBegin() = 0;
    // `length` receives the new position, which is the length.
    [[nodiscard]] virtual uint32_t seekToEnd(uint32_t& length) = 0;
    virtual uint32_t getPosition() = 0;
    virtual uint32_t getLength() = 0;
    [[nodiscard]] virtual uint32_t setLength(uint32_t length) = 0;
    // A second file object on the same file, which the caller owns.
    // Default: 14593 "Not implemented.".
    [[nodiscard]] virtual uint32_t duplicate(CSFileBase*& newFile, UINT openFlags);
    // The file's own lock, for callers that share the object between
    // threads; the operations themselves do not take it. Default: no lock,
    // false.
    virtual bool lock();
    virtual bool unlock();
    // The framework file an archive can be built on; default: none.
    virtual CFile* getCFile();
    // The framework file member of the concrete class, or null.
    virtual CFile* getFileObject() = 0;
    // Default: false.
    virtual bool isOpen();

protected:
    CSFileBase() = default;
};
