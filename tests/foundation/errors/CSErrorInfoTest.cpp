// Error records: chains of any length are freed without recursion, and a
// chain never grows past the length in force, dropping its oldest records.
#include "foundation/errors/CSErrorInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets the chain length in force for one scope.
class ChainLengthInForce {
public:
    // Setting a length hands back the one it replaces, and the destructor puts that one back, so a
    // test that an ASSERT ends early does not pass its limit on to the next.
    explicit ChainLengthInForce(uint32_t length) : m_previous(CSErrorInfo::setMaxChainLength(length)) {}
    ~ChainLengthInForce() { CSErrorInfo::setMaxChainLength(m_previous); }
    ChainLengthInForce(const ChainLengthInForce&) = delete;
    ChainLengthInForce& operator=(const ChainLengthInForce&) = delete;

private:
    uint32_t m_previous;
};

// Pushes records with the codes first, first + 1 … onto `chain`.
void push(CSErrorInfoRef& chain, uint32_t first, uint32_t count)
{
    // Each new record takes the old head as its cause before `chain` lets go of it. Pushing from 2
    // with count 5 onto the chain 1 gives 6, 5, 4, 3, 2, 1.
    for (uint32_t code = first; code < first + count; ++code)
        chain = new CSErrorInfo(code, chain.get(), CString());
}

TEST(CSErrorInfoTest, AChainOfAMillionRecordsIsFreedWithoutExhaustingTheStack)
{
    // Freed by recursion, each record would take several frames of the stack.
    constexpr uint32_t records = 1'000'000;
    // One more than the chain needs, so that no cut frees the root before the release under test.
    ChainLengthInForce unbounded(records + 1);
    bool rootDeleted = false;
    CSErrorInfoRef chain(new TrackedRecord(1, nullptr, rootDeleted));
    push(chain, 2, records - 1);
    ASSERT_EQ(chain.getCode(), records);
    chain = nullptr;
    EXPECT_TRUE(rootDeleted);
}

TEST(CSErrorInfoTest, ReleasingAChainStopsAtARecordHeldElsewhere)
{
    bool rootDeleted = false;
    CSErrorInfoRef chain(new TrackedRecord(1, nullptr, rootDeleted));
    push(chain, 2, 5);
    // Two causes down from 6 is 4. Dropping `chain` then frees 6 and 5 and stops at 4, which
    // `middle` still holds.
    CSErrorInfoRef middle(chain->getCause()->getCause());
    chain = nullptr;
    EXPECT_FALSE(rootDeleted);
    EXPECT_EQ(codesOf(middle), (std::vector<uint32_t>{4, 3, 2, 1}));
    middle = nullptr;
    EXPECT_TRUE(rootDeleted);
}

TEST(CSErrorInfoTest, AFullChainDropsItsOldestRecords)
{
    struct Case {
        const char* name;
        uint32_t limit;
        uint32_t pushed;
        std::vector<uint32_t> kept;
    };
    // With limit 0 the newest record and its cause still stay: 7 and 6.
    const Case cases[] = {
        {"below the limit", 5, 4, {4, 3, 2, 1}},
        {"at the limit", 5, 5, {5, 4, 3, 2, 1}},
        {"one past the limit", 5, 6, {6, 5, 4, 3, 2}},
        {"far past the limit", 5, 40, {40, 39, 38, 37, 36}},
        {"a limit below a failure and its cause", 0, 7, {7, 6}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ChainLengthInForce limit(test.limit);
        bool rootDeleted = false;
        CSErrorInfoRef chain(new TrackedRecord(1, nullptr, rootDeleted));
        // The tracked root counts as the first record pushed. For 6 records the codes 2 to 6
        // follow it, and limit 5 drops code 1, which sets the flag.
        push(chain, 2, test.pushed - 1);
        EXPECT_EQ(codesOf(chain), test.kept);
        EXPECT_EQ(rootDeleted, test.kept.back() != 1);
    }
}

TEST(CSErrorInfoTest, TheDefaultLimitHoldsForALongChain)
{
    ASSERT_EQ(CSErrorInfo::getMaxChainLength(), CSErrorInfo::DefaultMaxChainLength);
    CSErrorInfoRef chain;
    // Codes run from 1 to three times the limit and the newest third stays, so the oldest one kept
    // is twice the limit plus one.
    push(chain, 1, 3 * CSErrorInfo::DefaultMaxChainLength);
    const std::vector<uint32_t> codes = codesOf(chain);
    ASSERT_EQ(codes.size(), CSErrorInfo::DefaultMaxChainLength);
    EXPECT_EQ(codes.front(), 3 * CSErrorInfo::DefaultMaxChainLength);
    EXPECT_EQ(codes.back(), 2 * CSErrorInfo::DefaultMaxChainLength + 1);
}

TEST(CSErrorInfoTest, AChainMadeLongerIsCutWhenItIsNextExtended)
{
    CSErrorInfoRef chain;
    {
        ChainLengthInForce generous(100);
        push(chain, 1, 50);
    }
    // Lowering the limit leaves the 50 records alone; pushing 51 is what cuts them to three.
    ChainLengthInForce strict(3);
    push(chain, 51, 1);
    EXPECT_EQ(codesOf(chain), (std::vector<uint32_t>{51, 50, 49}));
    // The lengths the cut left behind let the next record cut at once.
    push(chain, 52, 1);
    EXPECT_EQ(codesOf(chain), (std::vector<uint32_t>{52, 51, 50}));
}

TEST(CSErrorInfoTest, ACutKeepsDroppedRecordsHeldElsewhereAndShortensChainsThroughIt)
{
    ChainLengthInForce limit(3);
    CSErrorInfoRef chain;
    push(chain, 1, 3);
    CSErrorInfoRef root(chain->getCause()->getCause());
    CSErrorInfoRef sharing(chain);
    // The chain becomes 4, 3, 2, then 5, 4, 3, then 6, 5, 4, then 7, 6, 5. Record 1 outlives its
    // cut through `root` and 3 through `sharing`, while 2 and 4 have no other holder and are
    // freed.
    push(chain, 4, 4);
    EXPECT_EQ(codesOf(chain), (std::vector<uint32_t>{7, 6, 5}));
    EXPECT_EQ(codesOf(root), (std::vector<uint32_t>{1}));
    // The cuts went through the records it shares: 2 went with the root,
    // then 3 lost its cause when 3 became the last record kept.
    EXPECT_EQ(codesOf(sharing), (std::vector<uint32_t>{3}));
}

TEST(CSErrorInfoTest, AStaticRootCauseDroppedFromAChainKeepsItsCount)
{
    TestModule module;
    CSErrorInfo* memoryFull = StaticErrorRecord(Status::MemoryFull);
    ASSERT_NE(memoryFull, nullptr);
    const uint16_t countBefore = memoryFull->getRefCount();
    {
        ChainLengthInForce limit(3);
        CSErrorInfoRef chain(memoryFull);
        // Record 3 would be the fourth in the chain, so the static root is cut off there and the
        // reference that record 1 held on it must be given back.
        push(chain, 1, 5);
        EXPECT_EQ(codesOf(chain), (std::vector<uint32_t>{5, 4, 3}));
    }
    EXPECT_EQ(memoryFull->getRefCount(), countBefore);
    EXPECT_EQ(memoryFull->getCode(), Status::MemoryFull);
}

TEST(CSErrorInfoTest, TheCurrentErrorKeepsTheLatestFailuresWhenReportedOverAndOver)
{
    TestModule module;
    ChainLengthInForce limit(4);
    ASSERT_EQ(ReportError(Status::FileNotFound), Status::FileNotFound);
    // Each cause named is already the head, so each report adds one record: 41 in all, of which
    // the last four stay.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(ReportError(Status::EndOfFile, Status::FileNotFound), Status::EndOfFile);
        ASSERT_EQ(ReportError(Status::FileNotFound, Status::EndOfFile), Status::FileNotFound);
    }
    EXPECT_EQ(codesOf(GetCurrentError()),
        (std::vector<uint32_t>{Status::FileNotFound, Status::EndOfFile, Status::FileNotFound, Status::EndOfFile}));
    ClearCurrentError();
}

} // namespace
