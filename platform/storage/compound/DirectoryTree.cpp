/*
 * Converts between the flat array of directory entries and the tree of Elements. Reading walks the
 * child and sibling links from entry 0 with a stack of pending entries, gives each one to its
 * storage and lists the streams with their first sectors. Writing goes storage by storage: the
 * children get a block of consecutive entries, which linkBalanced then joins into a tree whose top
 * becomes the storage's child link. Both directions use an explicit stack for nested storages, so
 * deep nesting does not use up the call stack.
 */
#include "platform/storage/compound/DirectoryTree.h"

#include "platform/storage/interfaces/StorageErrors.h"

#include <bit>

namespace cfb {

namespace {

// Links the entries [first, first + count) as a balanced tree and returns
// the number of its top. The middle of each range goes on top, so every
// level but the deepest is full; colouring that deepest level red when it
// is not full keeps the black height the same on every path.
uint32_t linkBalanced(std::vector<DirectoryEntry>& entries, uint32_t first, uint32_t low, uint32_t high,
    uint32_t depth, uint32_t redDepth)
{
    // An empty range ends the recursion and becomes an absent link.
    if (low >= high)
        return NoStream;
    // The range is relative to `first`. With 4 entries, 2 goes on top, 1 and 3 below it, and 0
    // alone on the third level, coloured red.
    uint32_t middle = low + (high - low) / 2;
    DirectoryEntry& entry = entries[first + middle];
    entry.colour = depth == redDepth ? ColourRed : ColourBlack;
    entry.left = linkBalanced(entries, first, low, middle, depth + 1, redDepth);
    entry.right = linkBalanced(entries, first, middle + 1, high, depth + 1, redDepth);
    return first + middle;
}

void fillEntry(const Element& element, DirectoryEntry& entry)
{
    entry.name = element.name;
    entry.clsid = element.clsid;
    entry.stateBits = element.stateBits;
    entry.created = element.created;
    entry.modified = element.modified;
    // Only the root has no parent. It passes on to the lines below, because its entry carries the
    // start and size of the mini stream.
    if (element.isStorage && element.parent) {
        entry.type = EntryTypeStorage;
        entry.startSector = 0;
        entry.size = 0;
        return;
    }
    entry.startSector = element.sectors.empty() ? EndOfChain : element.sectors.front();
    entry.size = element.size;
}

} // namespace

HRESULT ReadDirectoryTree(const uint8_t* directory, uint32_t count, uint16_t majorVersion,
    std::unique_ptr<Element>& root, std::vector<ReadElement>& streams)
{
    if (count == 0)
        return STG_E_DOCFILECORRUPT;
    // Marks entries already used. As none is taken twice, the loop ends after at most `count`
    // entries, whatever the links say.
    std::vector<bool> reached(count, false);
    DirectoryEntry entry;
    HRESULT hr = entry.parse(directory, majorVersion);
    if (FAILED(hr))
        return hr;
    if (entry.type != EntryTypeRoot)
        return STG_E_DOCFILECORRUPT;
    reached[0] = true;
    root = std::make_unique<Element>();
    root->name = entry.name;
    root->isStorage = true;
    root->clsid = entry.clsid;
    root->stateBits = entry.stateBits;
    root->created = entry.created;
    root->modified = entry.modified;
    root->size = entry.size;
    // The root must be the first in the list; the loader takes its mini stream from front().
    streams.push_back({root.get(), entry.startSector});

    // Pending entries with the storage they belong to.
    std::vector<std::pair<uint32_t, Element*>> pending;
    if (entry.child != NoStream)
        pending.emplace_back(entry.child, root.get());
    while (!pending.empty()) {
        auto [index, storage] = pending.back();
        pending.pop_back();
        if (index >= count || reached[index])
            return STG_E_DOCFILECORRUPT;
        reached[index] = true;
        hr = entry.parse(directory + static_cast<size_t>(index) * DirectoryEntrySize, majorVersion);
        if (FAILED(hr))
            return hr;
        if (entry.type != EntryTypeStorage && entry.type != EntryTypeStream)
            return STG_E_DOCFILECORRUPT;
        // The name has to be checked before the element is adopted, or it would find itself.
        if (storage->child(entry.name))
            return STG_E_DOCFILECORRUPT;
        auto element = std::make_unique<Element>();
        element->name = entry.name;
        element->isStorage = entry.type == EntryTypeStorage;
        element->clsid = entry.clsid;
        element->stateBits = entry.stateBits;
        element->created = entry.created;
        element->modified = entry.modified;
        Element* added = storage->adopt(std::move(element));
        // The child link counts only for a storage, the size and first sector only for a stream.
        if (added->isStorage) {
            if (entry.child != NoStream)
                pending.emplace_back(entry.child, added);
        } else {
            added->size = entry.size;
            streams.push_back({added, entry.startSector});
        }
        // Siblings belong to the same storage as this entry, while a child link leads into the
        // entry's own storage.
        if (entry.left != NoStream)
            pending.emplace_back(entry.left, storage);
        if (entry.right != NoStream)
            pending.emplace_back(entry.right, storage);
    }
    return S_OK;
}

std::vector<DirectoryEntry> BuildDirectoryEntries(const Element& root)
{
    std::vector<DirectoryEntry> entries(1);
    fillEntry(root, entries[0]);
    entries[0].type = EntryTypeRoot;
    entries[0].colour = ColourBlack;
    // The format wants the root's creation time to be zero.
    entries[0].created = 0;

    std::vector<std::pair<const Element*, uint32_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [storage, index] = pending.back();
        pending.pop_back();
        auto count = static_cast<uint32_t>(storage->children.size());
        if (count == 0)
            continue;
        auto first = static_cast<uint32_t>(entries.size());
        // Growing the vector moves the entries, so references are taken only after this line and
        // the parent is reached by its index.
        entries.resize(entries.size() + count);
        uint32_t position = first;
        for (const auto& child : storage->children) {
            const Element& element = *child.second;
            DirectoryEntry& entry = entries[position];
            entry.type = element.isStorage ? EntryTypeStorage : EntryTypeStream;
            fillEntry(element, entry);
            if (element.isStorage)
                pending.emplace_back(&element, position);
            ++position;
        }
        // A tree of 2^k - 1 entries is full and all black.
        uint32_t deepest = std::bit_width(count) - 1;
        uint32_t redDepth = std::has_single_bit(count + 1) ? NoStream : deepest;
        // The links and colours are set after the entries are filled; fillEntry leaves them alone.
        entries[index].child = linkBalanced(entries, first, 0, count, 0, redDepth);
    }
    return entries;
}

} // namespace cfb
