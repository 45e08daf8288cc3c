#include "platform/storage/compound/TransactionSnapshot.h"

namespace cfb {

void HoldTree(const Element& tree, SectorSpace& sectors, SectorSpace& miniSectors)
{
    ForEachElement(tree, [&](const Element& element) {
        SectorSpace& space = element.mini ? miniSectors : sectors;
        for (uint32_t sector : element.sectors)
            space.hold(sector);
    });
}

void ReleaseTree(const Element& tree, SectorSpace& sectors, SectorSpace& miniSectors)
{
    ForEachElement(tree, [&](const Element& element) {
        SectorSpace& space = element.mini ? miniSectors : sectors;
        for (uint32_t sector : element.sectors)
            space.release(sector);
    });
}

TransactionSnapshot::TransactionSnapshot(SectorSpace& sectors, SectorSpace& miniSectors)
    : m_sectors(sectors), m_miniSectors(miniSectors)
{
}

TransactionSnapshot::~TransactionSnapshot()
{
    releaseAll();
}

void TransactionSnapshot::replace(std::unique_ptr<Element> tree, std::vector<uint32_t> structure)
{
    HoldTree(*tree, m_sectors, m_miniSectors);
    for (uint32_t sector : structure)
        m_sectors.hold(sector);
    releaseAll();
    m_tree = std::move(tree);
    m_structure = std::move(structure);
}

void TransactionSnapshot::releaseAll()
{
    if (m_tree)
        ReleaseTree(*m_tree, m_sectors, m_miniSectors);
    for (uint32_t sector : m_structure)
        m_sectors.release(sector);
    m_tree.reset();
    m_structure.clear();
}

} // namespace cfb
