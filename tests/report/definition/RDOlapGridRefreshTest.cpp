// The OLAP grid refresh walk with doubles of cubes and grids: every grid of
// every cube refreshed after its cube's information, the losses told once
// at the end (29464, then 29478 chained after it), and a failure ending the
// walk at once.
#include "report/definition/RDOlapGridRefresh.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Call log shared by the doubles: every refreshed grid and every cube asked for its information
// appends its one-letter name, so a single string shows both which calls were made and in what
// order.
std::string g_calls;

// A grid that reports fixed losses and, if given a failure code, fails. The losses are written
// even when it fails, as an implementation may do both.
class RefreshTargetDouble : public RDOlapGridRefreshTarget {
public:
    RefreshTargetDouble(char name, uint32_t losses, uint32_t failure = 0) : m_name(name), m_losses(losses), m_failure(failure) {}
    uint32_t refreshFromServer(uint32_t& losses) override
    {
        g_calls += m_name;
        losses = m_losses;
        return m_failure ? ReportError(m_failure) : 0;
    }

private:
    char m_name;
    uint32_t m_losses;
    uint32_t m_failure;
};

// A cube that logs the request for its information and hands out a fixed list of grids. It keeps
// plain pointers, so the grids must outlive it; the tests declare them first.
class CubeDouble : public RDOlapCubeRefreshTarget {
public:
    CubeDouble(char name, std::vector<RDOlapGridRefreshTarget*> grids, uint32_t failure = 0)
        : m_name(name), m_grids(std::move(grids)), m_failure(failure)
    {
    }
    uint32_t makeInfoAvailable() override
    {
        g_calls += m_name;
        return m_failure ? ReportError(m_failure) : 0;
    }
    std::vector<RDOlapGridRefreshTarget*> getGrids() override { return m_grids; }

private:
    char m_name;
    std::vector<RDOlapGridRefreshTarget*> m_grids;
    uint32_t m_failure;
};

// Lists the codes of the current error chain from the newest record back to its oldest cause. With
// no current error the list is empty.
std::vector<uint32_t> chainCodes()
{
    std::vector<uint32_t> codes;
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

class OlapGridRefresh : public ::testing::Test {
protected:
    // Log and current error are both global state, so they are reset here; tests that walk more
    // than once repeat the reset themselves.
    void SetUp() override
    {
        g_calls.clear();
        ClearCurrentError();
    }
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(OlapGridRefresh, EveryGridOfEveryCubeIsRefreshedAfterItsCube)
{
    RefreshTargetDouble a('a', 0);
    RefreshTargetDouble b('b', 0);
    RefreshTargetDouble c('c', 0);
    CubeDouble first('1', {&a, &b});
    CubeDouble second('2', {&c});
    EXPECT_EQ(RefreshOlapGrids({&first, &second}), 0u);
    EXPECT_EQ(g_calls, "1ab2c");
    EXPECT_TRUE(chainCodes().empty());
}

TEST_F(OlapGridRefresh, LossesAreToldAfterTheLastGridMissingDimensionsFirst)
{
    struct Case {
        uint32_t first;
        uint32_t second;
        uint32_t status;
        std::vector<uint32_t> chain;
    };
    // The missing dimensions are reported first and become the cause of the removed slice
    // dimension, so with both losses the chain reads 29478, 29464 and the status is the later
    // code, 29478. The third row spreads the losses over two grids and the fourth puts both on
    // one: the outcome is the same, because losses are gathered over the whole walk.
    const Case cases[] = {
        {RDOlapGridRefreshTarget::DimensionsMissing, 0, 29464, {29464}},
        {0, RDOlapGridRefreshTarget::SliceDimensionRemoved, 29478, {29478}},
        {RDOlapGridRefreshTarget::DimensionsMissing, RDOlapGridRefreshTarget::SliceDimensionRemoved, 29478,
            {29478, 29464}},
        {RDOlapGridRefreshTarget::SliceDimensionRemoved | RDOlapGridRefreshTarget::DimensionsMissing, 0, 29478,
            {29478, 29464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        g_calls.clear();
        ClearCurrentError();
        RefreshTargetDouble a('a', c.first);
        RefreshTargetDouble b('b', c.second);
        CubeDouble cube('1', {&a, &b});
        EXPECT_EQ(RefreshOlapGrids({&cube}), c.status);
        EXPECT_EQ(g_calls, "1ab");
        EXPECT_EQ(chainCodes(), c.chain);
    }
}

TEST_F(OlapGridRefresh, AFailureEndsTheWalkAtOnce)
{
    RefreshTargetDouble lost('a', RDOlapGridRefreshTarget::DimensionsMissing);
    RefreshTargetDouble failing('b', 0, 14594);
    RefreshTargetDouble after('c', 0);
    CubeDouble cube('1', {&lost, &failing, &after});
    EXPECT_EQ(RefreshOlapGrids({&cube}), 14594u);
    EXPECT_EQ(g_calls, "1ab");
    // The loss already reported by the first grid is dropped: 29464 does not appear in the chain,
    // neither before the failure nor as its cause.
    EXPECT_EQ(chainCodes(), std::vector<uint32_t>{14594});

    g_calls.clear();
    ClearCurrentError();
    RefreshTargetDouble untouched('x', 0);
    // When a cube cannot supply its information, its own grids are skipped along with the cubes
    // after it, so the log holds nothing but the first cube's name.
    CubeDouble unavailable('1', {&untouched}, 14596);
    CubeDouble next('2', {&after});
    EXPECT_EQ(RefreshOlapGrids({&unavailable, &next}), 14596u);
    EXPECT_EQ(g_calls, "1");
}

} // namespace
