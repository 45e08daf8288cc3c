#pragma once
// A committed state kept beside the working tree: a copy of a subtree as
// it was last committed, with its sectors held so that nothing writes over
// them. Reverting copies it back; committing replaces it with the working
// state. The root's state in the file is one too, with the sectors of the
// file's own structures.
#include "platform/storage/format/Element.h"
#include "platform/storage/format/SectorSpace.h"

#include <memory>
#include <vector>

namespace cfb {

// Holds (or lets go of) every sector of a subtree.
void HoldTree(const Element& tree, SectorSpace& sectors, SectorSpace& miniSectors);
void ReleaseTree(const Element& tree, SectorSpace& sectors, SectorSpace& miniSectors);

class TransactionSnapshot {
public:
    TransactionSnapshot(SectorSpace& sectors, SectorSpace& miniSectors);
    ~TransactionSnapshot();
    TransactionSnapshot(const TransactionSnapshot&) = delete;
    TransactionSnapshot& operator=(const TransactionSnapshot&) = delete;

    // Takes `tree` as the committed state (holding its sectors and those of
    // `structure`) and lets go of the previous one.
    void replace(std::unique_ptr<Element> tree, std::vector<uint32_t> structure = {});
    const Element& tree() const { return *m_tree; }
    const std::vector<uint32_t>& structure() const { return m_structure; }

private:
    void releaseAll();

    SectorSpace& m_sectors;
    SectorSpace& m_miniSectors;
    std::unique_ptr<Element> m_tree;
    std::vector<uint32_t> m_structure;
};

} // namespace cfb
