#pragma once
// The temporary streams of one data set, shared among their users by a kind
// code and an index and counted: the stream goes back to the document's
// temporary-stream manager when its last user releases it.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSFileBase;
class RDTempStreamMgr;

class DSTempStreamMgr : public CSObject {
    DECLARE_DYNAMIC(DSTempStreamMgr)
public:
    // The kind whose streams are buffered.
    static constexpr uint32_t BufferedKind = 4;

    // Over the document's manager (not owned, may be null: then no stream
    // can be had).
    explicit DSTempStreamMgr(RDTempStreamMgr* streams);
    // Closes every shared stream; the file objects stay with the document's
    // manager, which deletes them.
    ~DSTempStreamMgr() override;
    DSTempStreamMgr(const DSTempStreamMgr&) = delete;
    DSTempStreamMgr& operator=(const DSTempStreamMgr&) = delete;

    // The stream of (kind, index), shared when one is held already, else a
    // new temporary file (buffered for kind 4); `length` receives its
    // length. Null when none can be had.
    CSFileBase* getTempStream(uint32_t kind, uint32_t& length, uint16_t index);
    // One user fewer of `file`; the last one hands it back (with `destroy`).
    // 1 when the file was shared here, else 0.
    uint16_t releaseTempStream(CSFileBase* file, bool destroy);
    // Gives every stream of kinds 1 to 4 the index 1; returns 1.
    uint16_t renumberStreams();
    bool isDocumentClosing() const;

    // The users of `file`, 0 when it is not shared here.
    uint16_t getUseCount(const CSFileBase* file) const;
    // The index `file` is shared under; false when it is not shared here.
    bool getIndex(const CSFileBase* file, uint16_t& index) const;
    size_t getStreamCount() const { return m_holders.size(); }

private:
    struct DSTempStreamFileHolder {
        CSFileBase* file = nullptr; // the document manager's
        uint32_t kind = 0;
        uint16_t index = 0;
        uint16_t useCount = 0;
    };
    using DSTempFileHolderList = std::vector<std::unique_ptr<DSTempStreamFileHolder>>;
    const DSTempStreamFileHolder* holderOf(const CSFileBase* file) const;

    DSTempFileHolderList m_holders;
    RDTempStreamMgr* m_streams;
};
