/*
 * Runs file operations on the framework object that a derived class supplies through
 * getFileObject, and gives callers status codes in place of exceptions. Operations that report
 * their failures go through runGuarded; position and length queries go through queryQuietly, which
 * answers a failure with InvalidPosition alone. A derived class with a real closed state overrides
 * isOpen, which reads, writes and seeks ask before they touch the object. The critical section
 * stands apart: no operation here takes it, so a caller that needs several steps to run as one
 * brackets them with lock and unlock.
 */
#include "foundation/files/CSFileImpl.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CFile.h"

#include <limits>
#include <new>

IMPLEMENT_DYNAMIC(CSFileImpl, CSFileBase)

namespace {

// The >= tests refuse this bound itself, because 0xFFFFFFFF is also the InvalidPosition answer;
// the largest position or length that can be returned is 4294967294.
constexpr ULONGLONG kLargest32 = std::numeric_limits<uint32_t>::max();

// Runs one framework file operation; 0, or the status of what it threw.
template <typename Operation> uint32_t runGuarded(CFile* file, Operation&& operation)
{
    if (!file)
        return ReportError(Status::InvalidFileHandle);
    try {
        return operation(*file);
    } catch (const CException& exception) {
        return ErrorCodeFromException(exception);
    } catch (const std::bad_alloc&) {
        // An allocation failure from the standard library gets the same status as the framework's
        // own memory exception.
        return ErrorCodeFromException(CMemoryException());
    }
}

} // namespace

template <typename Query> uint32_t CSFileImpl::queryQuietly(Query&& query)
{
    CFile* file = isOpen() ? getCFile() : nullptr;
    if (!file)
        return InvalidPosition;
    try {
        const ULONGLONG value = query(*file);
        return value >= kLargest32 ? InvalidPosition : static_cast<uint32_t>(value);
    } catch (const CException&) {
        return InvalidPosition;
    }
}

CSFileImpl::CSFileImpl()
{
    InitializeCriticalSection(&m_lock);
}

CSFileImpl::~CSFileImpl()
{
    DeleteCriticalSection(&m_lock);
}

uint32_t CSFileImpl::read(void* buffer, uint32_t count, uint32_t& countRead)
{
    // Cleared first, so that every failure leaves 0. With 10 bytes left, a request for 64 gives 10
    // and Ok, and the next one gives 0 and EndOfFile.
    countRead = 0;
    if (!isOpen())
        return ReportError(Status::InvalidFileHandle);
    return runGuarded(getCFile(), [&](CFile& file) {
        countRead = file.Read(buffer, count);
        if (count != 0 && countRead == 0)
            return ReportError(Status::EndOfFile);
        return Status::Ok;
    });
}

uint32_t CSFileImpl::write(const void* buffer, uint32_t count)
{
    if (!isOpen())
        return ReportError(Status::InvalidFileHandle);
    return runGuarded(getCFile(), [&](CFile& file) {
        file.Write(buffer, count);
        return Status::Ok;
    });
}

uint32_t CSFileImpl::memoryRoom(uint8_t*& room, uint32_t& count)
{
    room = nullptr;
    auto* memory = isOpen() ? dynamic_cast<CMemFile*>(getCFile()) : nullptr;
    if (!memory)
        return Status::Ok;
    return runGuarded(memory, [&](CFile&) {
        // RoomAt works on a local, so when it throws, `count` keeps the caller's value and `room`
        // stays null.
        UINT size = count;
        room = memory->RoomAt(size);
        count = size;
        return Status::Ok;
    });
}

void CSFileImpl::keepWritten(uint32_t count)
{
    if (auto* memory = isOpen() ? dynamic_cast<CMemFile*>(getCFile()) : nullptr)
        memory->KeepWritten(count);
}

uint32_t CSFileImpl::close()
{
    return runGuarded(getCFile(), [](CFile& file) {
        file.Close();
        return Status::Ok;
    });
}

uint32_t CSFileImpl::abort()
{
    // A missing file object means there is nothing to abort, so unlike close it is not reported.
    if (CFile* file = getCFile())
        file->Abort();
    return Status::Ok;
}

uint32_t CSFileImpl::seek(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    newPosition = InvalidPosition;
    if (!isOpen())
        return ReportError(Status::InvalidFileHandle);
    return runGuarded(getCFile(), [&](CFile& file) {
        const ULONGLONG position = file.Seek(offset, origin);
        if (position >= kLargest32)
            return ReportError(Status::InvalidSeekAddress);
        newPosition = static_cast<uint32_t>(position);
        return Status::Ok;
    });
}

uint32_t CSFileImpl::seekToBegin()
{
    uint32_t position = 0;
    return seek(0, begin, position);
}

uint32_t CSFileImpl::seekToEnd(uint32_t& length)
{
    // The position reached by moving 0 bytes from the end is the length; the file stays positioned
    // there.
    return seek(0, end, length);
}

uint32_t CSFileImpl::getPosition()
{
    return queryQuietly([](CFile& file) { return file.GetPosition(); });
}

uint32_t CSFileImpl::getLength()
{
    return queryQuietly([](CFile& file) { return file.GetLength(); });
}

uint32_t CSFileImpl::setLength(uint32_t length)
{
    if (!isOpen())
        return ReportError(Status::InvalidFileHandle);
    return runGuarded(getCFile(), [&](CFile& file) {
        file.SetLength(length);
        return Status::Ok;
    });
}

bool CSFileImpl::lock()
{
    // The thread that holds the section may enter it again, and each lock then needs its own
    // unlock from that thread.
    EnterCriticalSection(&m_lock);
    return true;
}

bool CSFileImpl::unlock()
{
    LeaveCriticalSection(&m_lock);
    return true;
}

CFile* CSFileImpl::getCFile()
{
    return getFileObject();
}

bool CSFileImpl::isOpen()
{
    // The default for files without a closed state; a derived class that can be closed must
    // override it, or the checks above let every call through.
    return true;
}
