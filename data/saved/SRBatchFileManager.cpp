/*
 * Hands out one temporary stream per batch kind, together with the start and length of the region
 * that the kind's batches take up. Lookups map the kind with filedKind and search m_handles; on a
 * miss getFileHandle borrows a stream from m_owner and files a new handle, and getFileInfo and
 * getStream go through it. The region calls act on a handle that already exists and make none.
 * Releasing a handle returns its stream to the owner before the handle is destroyed. m_lock guards
 * the list.
 */
#include "data/saved/SRBatchFileManager.h"

#include "data/streams/DSTempStreamMgr.h"
#include "foundation/object/CSFileBase.h"

#include <new>

IMPLEMENT_DYNAMIC(SRBatchFileHandle, CSObject)
IMPLEMENT_DYNAMIC(SRBatchFileManager, CSObject)

namespace {

// Holds the section for the life of a scope, so that early returns and exceptions leave it too. A
// critical section may be entered again by the thread that holds it, which getFileInfo relies on
// when it calls getFileHandle under the lock.
class SectionHold {
public:
    explicit SectionHold(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~SectionHold() { LeaveCriticalSection(&m_section); }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

} // namespace

SRBatchFileManager::SRBatchFileManager(DSTempStreamMgr* owner) : m_owner(owner)
{
    InitializeCriticalSection(&m_lock);
}

SRBatchFileManager::~SRBatchFileManager()
{
    // releaseAll enters m_lock, so the section is deleted after it.
    releaseAll();
    DeleteCriticalSection(&m_lock);
}

uint32_t SRBatchFileManager::filedKind(uint32_t kind)
{
    if (kind == 3)
        return 2;
    if (kind == 6)
        return 5;
    return kind;
}

uint32_t SRBatchFileManager::tempStreamKind(uint32_t kind)
{
    switch (kind) {
    case 1:
        return 2;
    case 2:
    case 3:
        return 1;
    case 4:
        return 4;
    case 5:
        return 3;
    case 8:
        return 6;
    // The spilled field values of the database and of the formula records.
    case 9:
        return 7;
    case 10:
        return 8;
    default:
        return 0;
    }
}

SRBatchFileHandle* SRBatchFileManager::find(uint32_t kind) const
{
    for (const auto& handle : m_handles)
        if (handle->kind == kind)
            return handle.get();
    return nullptr;
}

bool SRBatchFileManager::getFileHandle(uint32_t kind, SRBatchFileHandle*& handle)
{
    SectionHold hold(m_lock);
    const uint32_t filed = filedKind(kind);
    handle = find(filed);
    if (handle)
        return true;
    if (!m_owner)
        return false;
    uint32_t start = 0;
    // Kind 3 is filed as 2 and so asks for temporary-stream kind 1; kind 6 is filed as 5 and asks
    // for 3.
    CSFileBase* stream = m_owner->getTempStream(tempStreamKind(filed), start, 1);
    if (!stream)
        return false;
    try {
        // If this throws, no handle holds the stream, so the catch returns it to the owner.
        m_handles.push_back(std::make_unique<SRBatchFileHandle>(filed, start, stream));
    } catch (const std::bad_alloc&) {
        (void)m_owner->releaseTempStream(stream, true);
        return false;
    }
    // The handle is allocated on its own, so this pointer survives growth of m_handles and ends
    // when the handle is released.
    handle = m_handles.back().get();
    return true;
}

bool SRBatchFileManager::getFileInfo(uint32_t kind, CSFileBase*& stream, uint32_t& regionStart,
    uint32_t& regionLength)
{
    SectionHold hold(m_lock);
    SRBatchFileHandle* handle = nullptr;
    if (!getFileHandle(kind, handle))
        return false;
    stream = handle->stream;
    regionStart = handle->regionStart;
    regionLength = handle->regionLength;
    return true;
}

bool SRBatchFileManager::getStream(uint32_t kind, CSFileBase*& stream)
{
    SRBatchFileHandle* handle = nullptr;
    stream = nullptr;
    if (!getFileHandle(kind, handle))
        return false;
    stream = handle->stream;
    return true;
}

void SRBatchFileManager::getRegion(uint32_t kind, uint32_t& start, uint32_t& length)
{
    SectionHold hold(m_lock);
    const SRBatchFileHandle* handle = find(filedKind(kind));
    start = handle ? handle->regionStart : 0;
    length = handle ? handle->regionLength : 0;
}

void SRBatchFileManager::setRegionLength(uint32_t kind, uint32_t length)
{
    SectionHold hold(m_lock);
    if (SRBatchFileHandle* handle = find(filedKind(kind)))
        handle->regionLength = length;
}

void SRBatchFileManager::addRegionLength(uint32_t kind, uint32_t growth)
{
    // The sum is made under the lock so that growth added by two threads at once, or by two kinds
    // sharing a region, is not lost.
    SectionHold hold(m_lock);
    if (SRBatchFileHandle* handle = find(filedKind(kind)))
        handle->regionLength += growth;
}

void SRBatchFileManager::giveBack(SRBatchFileHandle& handle)
{
    if (m_owner && handle.stream)
        (void)m_owner->releaseTempStream(handle.stream, true);
    handle.stream = nullptr;
}

void SRBatchFileManager::releaseKind(uint32_t kind)
{
    SectionHold hold(m_lock);
    // The kind is not mapped through filedKind here: 3 or 6 matches nothing, as their handles are
    // filed under 2 and 5, and the shared stream stays.
    for (auto position = m_handles.begin(); position != m_handles.end(); ++position) {
        if ((*position)->kind == kind) {
            giveBack(**position);
            m_handles.erase(position);
            return;
        }
    }
}

void SRBatchFileManager::releaseStream(CSFileBase* stream)
{
    SectionHold hold(m_lock);
    for (auto position = m_handles.begin(); position != m_handles.end(); ++position) {
        if ((*position)->stream == stream) {
            giveBack(**position);
            m_handles.erase(position);
            return;
        }
    }
}

void SRBatchFileManager::releaseAll()
{
    SectionHold hold(m_lock);
    for (const auto& handle : m_handles)
        giveBack(*handle);
    m_handles.clear();
}

size_t SRBatchFileManager::getHandleCount() const
{
    SectionHold hold(m_lock);
    return m_handles.size();
}
