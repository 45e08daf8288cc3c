/*
 * Hands out temporary streams that several users can share. A request first searches the holders
 * for the same kind and index and counts one more user on a hit; on a miss it asks the document's
 * manager for a new file and records it. A release finds the holder by file pointer, counts one
 * user off and gives the file back at zero.
 */
#include "data/streams/DSTempStreamMgr.h"

#include "data/streams/RDTempStreamMgr.h"
#include "foundation/object/CSFileBase.h"

#include <new>

IMPLEMENT_DYNAMIC(DSTempStreamMgr, CSObject)

DSTempStreamMgr::DSTempStreamMgr(RDTempStreamMgr* streams) : m_streams(streams) {}

DSTempStreamMgr::~DSTempStreamMgr()
{
    // The files belong to the document's manager, so this object has to go before that manager
    // deletes them.
    for (const auto& holder : m_holders)
        (void)holder->file->close();
}

CSFileBase* DSTempStreamMgr::getTempStream(uint32_t kind, uint32_t& length, uint16_t index)
{
    for (const auto& holder : m_holders) {
        if (holder->kind == kind && holder->index == index) {
            length = holder->file->getLength();
            ++holder->useCount;
            return holder->file;
        }
    }
    if (!m_streams)
        return nullptr;
    // Shared streams are always files of their own, never streams of the
    // compound file.
    CSFileBase* file = m_streams->getStream(false, kind == BufferedKind);
    if (!file)
        return nullptr;
    // If the holder cannot be stored, the new file goes back to the manager at once, as no later
    // release could find it here.
    try {
        auto holder = std::make_unique<DSTempStreamFileHolder>();
        holder->file = file;
        holder->kind = kind;
        holder->index = index;
        m_holders.push_back(std::move(holder));
    } catch (const std::bad_alloc&) {
        (void)m_streams->releaseStream(file, true);
        return nullptr;
    }
    length = file->getLength();
    m_holders.back()->useCount = 1;
    return file;
}

uint16_t DSTempStreamMgr::releaseTempStream(CSFileBase* file, bool destroy)
{
    for (auto position = m_holders.begin(); position != m_holders.end(); ++position) {
        DSTempStreamFileHolder& holder = **position;
        if (holder.file != file)
            continue;
        if (holder.useCount > 0)
            --holder.useCount;
        if (holder.useCount == 0) {
            // Erasing destroys the holder and invalidates the iterator, so what follows uses the
            // parameter `file` and the loop is left.
            m_holders.erase(position);
            if (m_streams)
                (void)m_streams->releaseStream(file, destroy);
        }
        return 1;
    }
    return 0;
}

uint16_t DSTempStreamMgr::renumberStreams()
{
    // Only the index changes; a release still finds its holder by pointer. A stream of kind 4 and
    // index 7 gets index 1, one of kind 5 keeps its index.
    for (const auto& holder : m_holders)
        if (holder->kind >= 1 && holder->kind <= 4)
            holder->index = 1;
    return 1;
}

bool DSTempStreamMgr::isDocumentClosing() const
{
    return m_streams && m_streams->isDocumentClosing();
}

const DSTempStreamMgr::DSTempStreamFileHolder* DSTempStreamMgr::holderOf(const CSFileBase* file) const
{
    for (const auto& holder : m_holders)
        if (holder->file == file)
            return holder.get();
    return nullptr;
}

uint16_t DSTempStreamMgr::getUseCount(const CSFileBase* file) const
{
    const DSTempStreamFileHolder* holder = holderOf(file);
    return holder ? holder->useCount : 0;
}

bool DSTempStreamMgr::getIndex(const CSFileBase* file, uint16_t& index) const
{
    const DSTempStreamFileHolder* holder = holderOf(file);
    if (!holder)
        return false;
    index = holder->index;
    return true;
}
