/*
 * Checks the translation of storage HRESULTs into status codes against a second, hand-written copy
 * of the mapping. The function is tested row by row, the table behind it is compared as a set of
 * results, and unlisted results must fall back to 14530. A change to the mapping therefore has to
 * be made in kExpected too.
 */
#include "foundation/errors/StorageResultStatus.h"

#include "platform/storage/interfaces/StorageErrors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Row {
    uint32_t result;
    uint32_t status;
};

// The mapping written out once more, by value, from the result codes.
constexpr Row kExpected[] = {
    {0x00000000u, 0},
    {0x00030200u, 0},
    {0x80030002u, 14531},
    {0x80030003u, 14532},
    {0x8007000Fu, 14532},
    {0x80070015u, 14532},
    {0x80030004u, 14533},
    {0x80030005u, 14534},
    {0x80030013u, 14534},
    {0x80030100u, 14534},
    {0x80030006u, 14535},
    {0x80030009u, 14535},
    {0x800300FBu, 14535},
    {0x800300FCu, 14535},
    {0x80030008u, 14594},
    {0x80030012u, 14562},
    {0x80030020u, 14540},
    {0x80030106u, 14540},
    {0x80030021u, 14541},
    {0x80030050u, 14561},
    {0x80030070u, 14542},
    {0x800300FEu, 14593},
};

TEST(StorageResultStatusTest, EveryListedResultHasItsStatus)
{
    for (const Row& row : kExpected)
        EXPECT_EQ(StatusFromStorageResult(MakeHResult(row.result)), row.status) << std::hex << row.result;
}

TEST(StorageResultStatusTest, TheTableListsExactlyTheseResults)
{
    std::set<HRESULT> expected;
    for (const Row& row : kExpected)
        expected.insert(MakeHResult(row.result));
    std::set<HRESULT> listed;
    // Inserting into a set would hide a repeated entry, so the returned flag is checked for each
    // one.
    for (const StorageResultStatus& entry : StorageResultStatusTable())
        EXPECT_TRUE(listed.insert(entry.result).second) << "listed twice: " << std::hex << entry.result;
    EXPECT_EQ(listed, expected);
}

TEST(StorageResultStatusTest, AnythingElseIsADosError)
{
    // S_FALSE and 0x00030201 are success codes, yet they get 14530 as well: only listed results,
    // such as 0 and 0x00030200, map to 0.
    for (HRESULT result : {STG_E_INVALIDFUNCTION, STG_E_DOCFILECORRUPT, STG_E_REVERTED, STG_E_READFAULT, E_FAIL,
             E_OUTOFMEMORY, S_FALSE, MakeHResult(0x00030201u)})
        EXPECT_EQ(StatusFromStorageResult(result), 14530u) << std::hex << result;
}

} // namespace
