/*
 * Keeps a working tree in memory beside the state last written, and moves between them by commit
 * and revert. Both trees hold the sectors they use, so sectors of the written state stay reserved
 * while the working tree changes. create and open set up the sector spaces, the root, the written
 * snapshot and the stream store. Open objects are registered in a list, through which they are
 * invalidated before their elements go away.
 */
#include "platform/storage/compound/CompoundFile.h"

#include "platform/storage/compound/CompoundFileLoader.h"
#include "platform/storage/compound/CompoundFileWriter.h"
#include "platform/storage/compound/OpenElement.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <algorithm>
#include <cstring>

namespace cfb {

namespace {

uint64_t maxStreamSizeOf(const CompoundFileHeader& header)
{
    if (header.majorVersion == Version3)
        return MaxVersion3StreamSize;
    // Other versions are bounded by the number of regular sectors times the sector size.
    return static_cast<uint64_t>(MaxRegularSector) << header.sectorShift;
}

} // namespace

CompoundFile::CompoundFile(ILockBytes* bytes, bool writable) : m_bytes(bytes), m_writable(writable)
{
    // This reference is given back by close() or by the destructor, whichever comes first.
    m_bytes->AddRef();
}

CompoundFile::~CompoundFile()
{
    if (m_bytes)
        m_bytes->Release();
}

HRESULT CompoundFile::create(ILockBytes* bytes, std::shared_ptr<CompoundFile>& file)
{
    std::shared_ptr<CompoundFile> created(new CompoundFile(bytes, true));
    // The old contents are lost from here on, so a caller that wants them must have read them
    // already, as createOn does.
    HRESULT hr = bytes->SetSize(ULARGE_INTEGER{0});
    if (FAILED(hr))
        return hr;
    created->m_sectors.reset(0);
    created->m_miniSectors.reset(0);
    created->m_root = std::make_unique<Element>();
    created->m_root->name = u"Root Entry";
    created->m_root->isStorage = true;
    // The store is given this root element itself. revert refills the same element instead of
    // putting a new one in its place.
    created->m_store = std::make_unique<StreamStore>(*bytes, created->m_header.sectorShift,
        maxStreamSizeOf(created->m_header), created->m_sectors, created->m_miniSectors, *created->m_root);
    // Must exist before the commit, which puts the written state into it.
    created->m_written = created->makeSnapshot();
    // A file just made holds nothing worth a flush to the medium.
    hr = created->commit(STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE);
    if (FAILED(hr))
        return hr;
    file = std::move(created);
    return S_OK;
}

HRESULT CompoundFile::open(ILockBytes* bytes, bool writable, std::shared_ptr<CompoundFile>& file)
{
    LoadedFile loaded;
    HRESULT hr = LoadCompoundFile(*bytes, loaded);
    if (FAILED(hr))
        return hr;
    std::shared_ptr<CompoundFile> opened(new CompoundFile(bytes, writable));
    // The header as found is kept for STGC_ONLYIFCURRENT, which compares it with the array's
    // header at commit.
    hr = opened->readHeaderImage(opened->m_headerImage);
    if (FAILED(hr))
        return hr;
    opened->m_header = loaded.header;
    opened->m_changed = false;
    opened->m_root = std::move(loaded.root);
    Element& root = *opened->m_root;
    // The mini stream is kept a whole number of mini sectors long.
    auto miniSectors = static_cast<uint32_t>((root.size + MiniSectorSize - 1) >> MiniSectorShift);
    root.size = static_cast<uint64_t>(miniSectors) << MiniSectorShift;
    opened->m_sectors.reset(loaded.fileSectors);
    opened->m_miniSectors.reset(miniSectors);
    // The working tree and the written state each hold the sectors, so a stream removed from the
    // working tree does not free what the written state still uses.
    opened->hold(root);
    opened->m_written = opened->makeSnapshot();
    opened->m_written->replace(CopyElementTree(root), std::move(loaded.structureSectors));
    opened->m_store = std::make_unique<StreamStore>(*bytes, opened->m_header.sectorShift,
        maxStreamSizeOf(opened->m_header), opened->m_sectors, opened->m_miniSectors, root);
    file = std::move(opened);
    return S_OK;
}

std::unique_ptr<Element> CompoundFile::committedCopy(const Element& top) const
{
    return CopyElementTree(top, [](const Element& element) -> const Element* {
        return element.transaction ? &element.transaction->tree() : nullptr;
    });
}

void CompoundFile::hold(const Element& tree)
{
    HoldTree(tree, m_sectors, m_miniSectors);
}

void CompoundFile::release(const Element& tree)
{
    ReleaseTree(tree, m_sectors, m_miniSectors);
}

std::unique_ptr<TransactionSnapshot> CompoundFile::makeSnapshot()
{
    return std::make_unique<TransactionSnapshot>(m_sectors, m_miniSectors);
}

HRESULT CompoundFile::readHeaderImage(uint8_t* image)
{
    return ReadExactly(*m_bytes, 0, image, HeaderSize, STG_E_READFAULT);
}

HRESULT CompoundFile::commit(DWORD flags)
{
    if (!m_bytes)
        return STG_E_REVERTED;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    // Tested before m_changed, so a file changed by others is reported even when there is nothing
    // to write here.
    if (flags & STGC_ONLYIFCURRENT) {
        uint8_t image[HeaderSize];
        HRESULT hr = readHeaderImage(image);
        if (FAILED(hr))
            return hr;
        if (std::memcmp(image, m_headerImage, HeaderSize) != 0)
            return STG_E_NOTCURRENT;
    }
    if (!m_changed)
        return S_OK;
    // Comes before the copy, so that the copied root describes the trimmed mini stream.
    HRESULT hr = m_store->trimMiniStream();
    if (FAILED(hr))
        return hr;
    std::unique_ptr<Element> state = committedCopy(*m_root);
    m_sectors.trimEnd();
    // The header and the structure list are built in local variables. If writing fails, the
    // members still describe the last written state and m_changed stays set, so a later commit
    // tries again.
    CompoundFileHeader header = m_header;
    std::vector<uint32_t> structure;
    const bool flush = !(flags & STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE);
    hr = WriteCompoundFile(*m_bytes, header, *state, m_sectors, m_miniSectors.end(), flush, structure);
    if (FAILED(hr))
        return hr;
    m_header = header;
    m_header.serialize(m_headerImage);
    // The written state takes its hold on the structures before the loop below drops the writer's;
    // in the other order they would be free for a moment.
    m_written->replace(std::move(state), structure);
    // The writer's own hold on the structures passes to the written state.
    for (uint32_t sector : structure)
        m_sectors.release(sector);
    m_changed = false;
    shrinkToHeldSectors();
    return S_OK;
}

void CompoundFile::revert(const OpenElement* keep)
{
    // Done first, while the elements the objects point to still exist.
    invalidateWithin(*m_root, keep);
    std::unique_ptr<Element> copy = CopyElementTree(m_written->tree());
    // Held before the old tree is released, so sectors common to both never become free in
    // between.
    hold(*copy);
    release(*m_root);
    replaceContents(*m_root, std::move(copy));
    // The mini space follows the restored root: a size of 128 gives 2 mini sectors.
    m_miniSectors.resize(static_cast<uint32_t>(m_root->size >> MiniSectorShift));
    m_changed = false;
    shrinkToHeldSectors();
}

void CompoundFile::shrinkToHeldSectors()
{
    uint32_t end = m_sectors.trimEnd();
    // Only a smaller file is wanted here; a failure just leaves free sectors.
    uint64_t size = 0;
    // With 512-byte sectors and an end of 3, the header and sectors 0 to 2 fill 2048 bytes; a
    // longer array is cut to that.
    if (SUCCEEDED(SizeOf(*m_bytes, size)) && size > SectorOffset(end, m_header.sectorShift))
        (void)m_bytes->SetSize(ULARGE_INTEGER{SectorOffset(end, m_header.sectorShift)});
}

void CompoundFile::replaceContents(Element& target, std::unique_ptr<Element> source)
{
    // Set aside because CopyElementFields may overwrite it with the name of the source.
    std::u16string name = std::move(target.name);
    CopyElementFields(*source, target);
    target.name = std::move(name);
    target.children = std::move(source->children);
    // The children still point to the source, which is destroyed on return.
    for (auto& entry : target.children)
        entry.second->parent = &target;
}

void CompoundFile::destroy(Element& element)
{
    invalidateWithin(element, nullptr);
    release(element);
    // The element must have a parent, so this is not for the root. The erase destroys it, and the
    // caller's reference is invalid afterwards.
    Element* parent = element.parent;
    parent->children.erase(element.name);
}

void CompoundFile::attach(OpenElement* object)
{
    m_objects.push_back(object);
}

void CompoundFile::detach(OpenElement* object)
{
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
}

void CompoundFile::invalidateWithin(const Element& top, const OpenElement* keep)
{
    // By index and without a copy: invalidating attaches and detaches
    // nothing, and the walk must not allocate, for it also runs when an
    // open storage is released after memory has run out.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        OpenElement* object = m_objects[i];
        // An object already invalidated has a null element and is passed over, so its element's
        // open count is lowered once.
        if (object != keep && object->element() && object->element()->within(&top))
            object->invalidate();
    }
}

void CompoundFile::close()
{
    if (!m_bytes)
        return;
    invalidateWithin(*m_root, nullptr);
    m_bytes->Release();
    // Null makes a second close do nothing, keeps the destructor from releasing again and makes
    // commit answer STG_E_REVERTED.
    m_bytes = nullptr;
}

} // namespace cfb
