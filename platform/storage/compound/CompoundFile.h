#pragma once
// One open compound file: the byte array under it, the working tree that
// its storage and stream objects change, the state last written to the
// array, and the objects open on it. Every object of the file shares it
// and takes its lock for each call.
#include "platform/storage/compound/StreamStore.h"
#include "platform/storage/compound/TransactionSnapshot.h"
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/format/Element.h"
#include "platform/storage/format/SectorSpace.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <memory>
#include <mutex>
#include <vector>

namespace cfb {

class OpenElement;

class CompoundFile {
public:
    // Writes a new, empty compound file (version 3) over whatever `bytes`
    // held. The file takes a reference on `bytes`.
    [[nodiscard]] static HRESULT create(ILockBytes* bytes, std::shared_ptr<CompoundFile>& file);
    // Reads the compound file in `bytes`; `writable` lets it be changed.
    [[nodiscard]] static HRESULT open(ILockBytes* bytes, bool writable, std::shared_ptr<CompoundFile>& file);
    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    std::recursive_mutex& mutex() { return m_mutex; }
    bool writable() const { return m_writable; }
    Element& root() { return *m_root; }
    StreamStore& store() { return *m_store; }
    // The byte array, null once the file is closed.
    ILockBytes* bytes() { return m_bytes; }

    // A copy of a subtree as its parent sees it: below the top, each
    // element with a transacted storage open on it is taken from that
    // storage's last commit.
    std::unique_ptr<Element> committedCopy(const Element& top) const;
    void hold(const Element& tree);
    void release(const Element& tree);
    // A new holder of committed states within this file's sectors.
    std::unique_ptr<TransactionSnapshot> makeSnapshot();

    // Notes that the working tree differs from the state last written.
    void markChanged() { m_changed = true; }
    // Writes the working tree to the byte array, when it changed, and makes
    // it the state to revert to. STG_E_NOTCURRENT with STGC_ONLYIFCURRENT
    // when the array's header changed since it was last read or written
    // (every commit moves the FAT and the directory, so it changes the
    // header).
    [[nodiscard]] HRESULT commit(DWORD flags);
    // Takes the working tree back to the state last written; every object
    // open on it but `keep` (the root's own) becomes unusable.
    void revert(const OpenElement* keep);
    // Replaces the contents and fields of `target` (which keeps its place
    // and name) by `source`, whose sectors must already be held.
    void replaceContents(Element& target, std::unique_ptr<Element> source);
    // Removes an element and its subtree from the working tree; open
    // objects on them become unusable.
    void destroy(Element& element);

    void attach(OpenElement* object);
    void detach(OpenElement* object);
    // Every object open on `top` or below it, but `keep`, becomes unusable.
    void invalidateWithin(const Element& top, const OpenElement* keep);
    // Invalidates every object and lets go of the byte array.
    void close();

private:
    CompoundFile(ILockBytes* bytes, bool writable);
    HRESULT readHeaderImage(uint8_t* image);
    void shrinkToHeldSectors();

    std::recursive_mutex m_mutex;
    ILockBytes* m_bytes;
    bool m_writable;
    // A file just made is written at once, so it starts as changed.
    bool m_changed = true;
    CompoundFileHeader m_header;
    uint8_t m_headerImage[HeaderSize] = {};
    SectorSpace m_sectors;
    SectorSpace m_miniSectors;
    std::unique_ptr<Element> m_root;
    std::unique_ptr<StreamStore> m_store;
    // The state in the byte array, with its FAT, DIFAT, mini FAT and directory.
    std::unique_ptr<TransactionSnapshot> m_written;
    std::vector<OpenElement*> m_objects;
};

} // namespace cfb
