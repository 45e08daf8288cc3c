#pragma once
// One temporary stream per batch manager kind, with the region of it that
// the kind's batches occupy. Kinds 3 and 6 (memo batches) are filed with 2
// and 5, whose streams they share. A critical section guards the list of
// handles: the data engine's thread and the compression worker both look
// handles up.
#include "foundation/object/CSObject.h"
#include "platform/kernel/Threads.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class DSTempStreamMgr;

class SRBatchFileHandle : public CSObject {
    DECLARE_DYNAMIC(SRBatchFileHandle)
public:
    SRBatchFileHandle(uint32_t kind, uint32_t regionStart, CSFileBase* stream)
        : kind(kind), regionStart(regionStart), stream(stream)
    {
    }

    uint32_t kind;
    uint32_t regionStart;
    uint32_t regionLength = 0;
    // The owner's temporary stream, given back when the handle goes.
    CSFileBase* stream;
};

class SRBatchFileManager : public CSObject {
    DECLARE_DYNAMIC(SRBatchFileManager)
public:
    // Over the data source's temporary streams (not owned; null: no stream
    // can be had).
    explicit SRBatchFileManager(DSTempStreamMgr* owner);
    ~SRBatchFileManager() override;
    SRBatchFileManager(const SRBatchFileManager&) = delete;
    SRBatchFileManager& operator=(const SRBatchFileManager&) = delete;

    // The kind a handle is filed under: 3 as 2, 6 as 5, others as they are.
    static uint32_t filedKind(uint32_t kind);
    // The temporary-stream kind a batch kind's stream is of.
    static uint32_t tempStreamKind(uint32_t kind);

    // The handle of `kind`, made (with a new stream) when there is none;
    // false when none can be had.
    bool getFileHandle(uint32_t kind, SRBatchFileHandle*& handle);
    bool getFileInfo(uint32_t kind, CSFileBase*& stream, uint32_t& regionStart, uint32_t& regionLength);
    bool getStream(uint32_t kind, CSFileBase*& stream);
    // Without making a handle; both 0 when there is none.
    void getRegion(uint32_t kind, uint32_t& start, uint32_t& length);
    void setRegionLength(uint32_t kind, uint32_t length);
    // Adds `growth` to the region length of `kind`, under the lock.
    void addRegionLength(uint32_t kind, uint32_t growth);
    // Removes the handle of exactly `kind`, or of `stream`, and gives its
    // stream back.
    void releaseKind(uint32_t kind);
    void releaseStream(CSFileBase* stream);
    void releaseAll();
    size_t getHandleCount() const;

private:
    SRBatchFileHandle* find(uint32_t kind) const;
    void giveBack(SRBatchFileHandle& handle);

    std::vector<std::unique_ptr<SRBatchFileHandle>> m_handles;
    DSTempStreamMgr* m_owner;
    mutable CRITICAL_SECTION m_lock;
};
