/*
 * Shares numbered streams through holders, which are looked up by number, name and storage.
 * Opening and counting are separate: openPermStream opens the file without raising the open count,
 * addRef raises it without opening anything, and releasePermStream closes the file and drops the
 * holder when the count falls to 0. closeAll and closeWritten close files but keep the holders and
 * their counts, except those of number 0, so a later openPermStream can open the stream again.
 */
#include "data/streams/DSPmtStreamMgr.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/storage/interfaces/IStorage.h"

#include <new>

IMPLEMENT_DYNAMIC(DSPmtStreamMgr, CSObject)

namespace {

// Read, exclusive.
constexpr DWORD ReadStreamFlags = 0x10;
// Create, exclusive, write.
constexpr DWORD CreateStreamFlags = 0x1011;

// Closes and deletes the holder's stream; the status of the close.
uint32_t closeHeldStream(DSPmtStreamMgr::DSPermStreamFileHolder& holder)
{
    uint32_t status = Status::Ok;
    if (holder.file) {
        // An exception becomes a status here, so closeHolders can go on to the remaining holders.
        try {
            status = holder.file->close();
        } catch (...) {
            status = ReportError(Status::FileExceptionBase);
        }
        holder.file.reset();
    }
    // Storage and the written flag have meaning only while a file is open; the open count and
    // object number outlive the close.
    holder.storage = nullptr;
    holder.written = false;
    return status;
}

} // namespace

// Defined here and not in the header because deleting the unique_ptr's file needs the complete
// CSOleStreamFile type.
DSPmtStreamMgr::DSPermStreamFileHolder::DSPermStreamFileHolder() = default;
DSPmtStreamMgr::DSPermStreamFileHolder::~DSPermStreamFileHolder() = default;

DSPmtStreamMgr::DSPmtStreamMgr(CSDoc* document) : m_document(document) {}

DSPmtStreamMgr::~DSPmtStreamMgr() = default;

DSPmtStreamMgr::DSPermStreamFileHolder* DSPmtStreamMgr::findHolder(
    uint32_t number, const CString& name, IStorage* storage) const
{
    // A closed holder matches whatever the storage. One open in storage A is found for A, but not
    // for another storage or for null.
    for (const auto& holder : m_holders)
        if (holder->number == number && holder->name == name && (!holder->file || (storage && holder->storage == storage)))
            return holder.get();
    return nullptr;
}

DSPmtStreamMgr::DSPermStreamFileHolder* DSPmtStreamMgr::findOrCreateHolder(uint32_t number, const CString& name)
{
    // The null storage limits the search to closed holders, so a pair that is open in another
    // storage gets a second holder.
    if (DSPermStreamFileHolder* found = findHolder(number, name, nullptr))
        return found;
    try {
        auto holder = std::make_unique<DSPermStreamFileHolder>();
        holder->number = number;
        holder->name = name;
        m_holders.push_back(std::move(holder));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The list holds pointers, so this address stays good when the vector grows, until the holder
    // itself is erased.
    return m_holders.back().get();
}

CSFileBase* DSPmtStreamMgr::openPermStream(uint32_t number, const CString& name, uint16_t mode, CSDoc* document,
    IStorage* storage)
{
    if (!document)
        document = m_document;
    if (!storage && document)
        storage = document->getRootStorage();
    DSPermStreamFileHolder* holder = findHolder(number, name, storage);
    if (!holder)
        holder = findOrCreateHolder(number, name);
    if (!holder)
        return nullptr;
    if (!holder->file) {
        // The mode matters only for a closed holder; an open one hands back its file whatever mode
        // is asked for.
        if ((mode != ReadMode && mode != CreateMode) || !document || !storage)
            return nullptr;
        std::unique_ptr<CSOleStreamFile> file = document->openNumberedStream(number,
            mode == ReadMode ? ReadStreamFlags : CreateStreamFlags, name.GetString(), storage);
        if (!file)
            return nullptr;
        holder->file = std::move(file);
        holder->storage = storage;
        holder->written = mode == CreateMode;
    }
    // The holder keeps ownership: the pointer is dead once the stream is closed or its last opener
    // releases it.
    return holder->file.get();
}

uint32_t DSPmtStreamMgr::newStreamNumber(const CString& name, IStorage* storage, CSDoc* document)
{
    if (!document)
        document = m_document;
    if (!document)
        return 0;
    // Each holder can take one number at most, so this many tries find a
    // free one.
    uint32_t number = document->nextObjectNumber();
    // With two holders up to three numbers are drawn, and two holders can block only two of them.
    for (size_t tries = 0; tries < m_holders.size() && findHolder(number, name, storage); ++tries)
        number = document->nextObjectNumber();
    return number;
}

uint32_t DSPmtStreamMgr::addRef(uint32_t number, const CString& name, IStorage* storage)
{
    DSPermStreamFileHolder* holder = findHolder(number, name, storage);
    if (!holder)
        holder = findOrCreateHolder(number, name);
    if (!holder)
        return ReportError(Status::MemoryFull);
    ++holder->openCount;
    return Status::Ok;
}

uint32_t DSPmtStreamMgr::getObjectNumber(uint32_t number, const CString& name, IStorage* storage, CSDoc* document,
    bool fresh)
{
    if (!document)
        document = m_document;
    // Fresh requests for one name meet at the holder of number 0, which lasts until the next
    // closeAll or closeWritten; after that a new object number is drawn.
    if (fresh)
        number = 0;
    DSPermStreamFileHolder* holder = findHolder(number, name, storage);
    if (!holder)
        holder = findOrCreateHolder(number, name);
    if (!holder)
        return 0;
    // 0 means no number was taken yet, so a call without a document leaves it open for a later one
    // to fill.
    if (holder->objectNumber == 0 && document)
        holder->objectNumber = document->nextObjectNumber();
    return holder->objectNumber;
}

uint32_t DSPmtStreamMgr::releasePermStream(uint32_t number, const CString& name, IStorage* storage,
    CSDoc* document, bool destroy)
{
    if (!document)
        document = m_document;
    DSPermStreamFileHolder* holder = findHolder(number, name, storage);
    if (!holder)
        return ReportError(Status::NotSupported);
    // A count going from 2 to 1 leaves the stream open, and from 1 to 0 closes it. A count already
    // at 0 is not lowered, which would wrap it round.
    if (holder->openCount > 0 && --holder->openCount == 0) {
        (void)closeHeldStream(*holder);
        for (auto position = m_holders.begin(); position != m_holders.end(); ++position) {
            if (position->get() == holder) {
                m_holders.erase(position);
                break;
            }
        }
        CString element;
        // The holder is gone by now, so the element name is built from the arguments. The stream
        // was closed before its element is taken out of the storage.
        if (destroy && storage && document && CSDoc::makeNamedStreamName(element, name.GetString(), number))
            storage->DestroyElement(element.GetString());
    }
    return Status::Ok;
}

uint32_t DSPmtStreamMgr::closeAll()
{
    return closeHolders(false);
}

uint32_t DSPmtStreamMgr::closeWritten()
{
    return closeHolders(true);
}

uint32_t DSPmtStreamMgr::closeHolders(bool writtenOnly)
{
    uint32_t first = Status::Ok;
    for (const auto& holder : m_holders) {
        if (writtenOnly && !holder->written)
            continue;
        const uint32_t status = closeHeldStream(*holder);
        // A failure does not stop the loop; later holders are still closed, and only the first bad
        // status is kept.
        if (first == Status::Ok)
            first = status;
    }
    // Going backwards, an erase shifts only entries already visited: three holders are checked as
    // 2, 1, 0, and an empty list ends the loop at once.
    for (size_t index = m_holders.size(); index-- > 0;)
        if (m_holders[index]->number == 0)
            m_holders.erase(m_holders.begin() + static_cast<std::ptrdiff_t>(index));
    return first;
}
