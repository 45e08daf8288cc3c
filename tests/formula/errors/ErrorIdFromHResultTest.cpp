// Complex-script results become status codes: the two named failures keep
// their meaning, every other failure is "Not implemented." and a success
// other than S_OK is "User cancelled.".
#include "formula/errors/ErrorIdFromHResult.h"

#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

TEST(ErrorIdFromHResultTest, EachResultMapsToItsStatus)
{
    const struct {
        HRESULT result;
        uint32_t status;
    } cases[] = {
        {E_OUTOFMEMORY, Status::MemoryFull},
        {E_INVALIDARG, Status::NotSupported},
        {S_OK, Status::Ok},
        {S_FALSE, Status::UserCancelled},
        {static_cast<HRESULT>(0x7FFFFFFF), Status::UserCancelled},
        {E_FAIL, Status::NotImplemented},
        {E_POINTER, Status::NotImplemented},
        {static_cast<HRESULT>(0x80040200), Status::NotImplemented},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ErrorIdFromHResult(item.result), item.status) << std::hex << item.result;
}
