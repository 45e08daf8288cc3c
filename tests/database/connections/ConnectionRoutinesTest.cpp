/*
 * Checks the small helpers for connection data: bytes turned into a BSTR, and the look-up of a
 * connection's extension.
 */
#include "database/connections/ConnectionRoutines.h"

#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConnectionRoutinesTest, BytesBecomeABstrOfWholeCharacters)
{
    const uint8_t bytes[] = {'H', 0, 'i', 0, '!'};
    const struct {
        uint32_t count;
        // Two bytes make one character and an odd last byte is dropped: 5 bytes give 2 characters
        // without the '!', and 1 byte gives an empty string, not a null one.
        std::u16string text;
    } cases[] = {{5, u"Hi"}, {4, u"Hi"}, {3, u"H"}, {1, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        BSTR out = nullptr;
        ASSERT_EQ(MakeBstrFromBytes(bytes, c.count, out), Status::Ok);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(SysStringLen(out), c.text.size());
        EXPECT_EQ(std::u16string(out), c.text);
        SysFreeString(out);
    }
}

TEST(ConnectionRoutinesTest, NoBytesLeaveTheOutValue)
{
    const uint8_t bytes[] = {'a', 0};
    // A real string, so that a replaced pointer would show. Both names refer to it, hence the
    // single free at the end.
    BSTR kept = SysAllocString(u"kept");
    BSTR out = kept;
    EXPECT_EQ(MakeBstrFromBytes(nullptr, 2, out), Status::Ok);
    EXPECT_EQ(out, kept);
    EXPECT_EQ(MakeBstrFromBytes(bytes, 0, out), Status::Ok);
    EXPECT_EQ(out, kept);
    SysFreeString(kept);
}

TEST(ConnectionRoutinesTest, TheConnectionHasNoExtension)
{
    int someObject = 0;
    // Not a real COM object, so the routine has to overwrite the pointer without calling through
    // it.
    IUnknown* extension = reinterpret_cast<IUnknown*>(&someObject);
    EXPECT_EQ(QueryConnectionExtension(extension), 0u);
    EXPECT_EQ(extension, nullptr);
}

} // namespace
