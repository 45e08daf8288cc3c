#pragma once
// The directory as a tree: each storage's children form a red-black tree of
// entries linked by their left and right siblings.
#include "platform/storage/format/DirectoryEntry.h"
#include "platform/storage/format/Element.h"

#include <memory>
#include <vector>

namespace cfb {

// An element read from the directory and the entry it came from.
struct ReadElement {
    Element* element;
    uint32_t startSector;
};

// Builds the element tree from the raw directory (`count` entries of
// DirectoryEntrySize bytes). Every entry reached from the root entry is
// used once: a link out of range, an entry reached twice (a cycle or two
// trees sharing it), an empty or second root entry, a bad entry and two
// names that compare equal in one storage give STG_E_DOCFILECORRUPT.
// `streams` receives the root and every stream with its first sector.
[[nodiscard]] HRESULT ReadDirectoryTree(const uint8_t* directory, uint32_t count, uint16_t majorVersion,
    std::unique_ptr<Element>& root, std::vector<ReadElement>& streams);

// Lays the tree out as entries: the root first, then each storage's children
// with consecutive numbers, linked as a balanced red-black tree in name
// order. Sizes and first sectors come from the elements.
std::vector<DirectoryEntry> BuildDirectoryEntries(const Element& root);

} // namespace cfb
