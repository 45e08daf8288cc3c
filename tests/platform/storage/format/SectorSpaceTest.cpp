// The allocator under every write: a sector is handed out again only when
// no state holds it any more, the lowest first, and cutting the space
// never drops a held sector.
#include "platform/storage/format/SectorSpace.h"

#include <gtest/gtest.h>

namespace {

uint32_t allocated(cfb::SectorSpace& space)
{
    uint32_t sector = 0;
    EXPECT_EQ(space.allocate(sector), S_OK);
    return sector;
}

TEST(SectorSpaceTest, HandsOutOnlySectorsNobodyHolds)
{
    cfb::SectorSpace space;
    space.reset(4);
    space.hold(1);
    space.hold(2);
    EXPECT_EQ(allocated(space), 0u);
    EXPECT_EQ(allocated(space), 3u);
    EXPECT_EQ(allocated(space), 4u);
    // A second holder keeps the sector after the first lets go.
    space.hold(1);
    EXPECT_TRUE(space.shared(1));
    space.release(1);
    EXPECT_FALSE(space.shared(1));
    EXPECT_EQ(allocated(space), 5u);
    space.release(1);
    space.release(3);
    EXPECT_EQ(allocated(space), 1u);
    EXPECT_EQ(allocated(space), 3u);
    EXPECT_EQ(allocated(space), 6u);
}

TEST(SectorSpaceTest, CuttingKeepsHeldSectors)
{
    cfb::SectorSpace space;
    space.reset(0);
    for (int i = 0; i < 10; ++i)
        allocated(space);
    space.release(9);
    space.release(8);
    space.release(6);
    EXPECT_EQ(space.trimEnd(), 8u);
    space.resize(3);
    EXPECT_EQ(space.end(), 8u);
    EXPECT_TRUE(space.held(7));
    EXPECT_EQ(allocated(space), 6u);
    EXPECT_EQ(allocated(space), 8u);
    space.resize(12);
    EXPECT_EQ(allocated(space), 9u);
}

} // namespace
