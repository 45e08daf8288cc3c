/*
 * Checks how the process's clipboard works with a desktop clipboard behind a ClipboardBackend,
 * using a fake that keeps its offers in memory. Copied blocks stay in the process, and those with
 * a MIME type are handed over as offers, at once or, if the clipboard is open, at its close. Reads
 * are answered from the process while the backend reports the content as its own, and from the
 * backend's offers once takenBy has changed that. The installed backend, the limits and the blocks
 * outlive a test, so the fixture resets them.
 */
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardBackend.h"
#include "platform/user/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A desktop clipboard in memory: what the process set on it, or what
// "another program" put there, with a record of every call.
class FakeClipboardBackend : public ClipboardBackend {
public:
    bool empty() override
    {
        calls.push_back("empty");
        offered.clear();
        owned = true;
        return true;
    }
    // Replaces the whole list; nothing from an earlier call is merged in, so the caller must pass
    // every offer that is to remain.
    bool set(const std::vector<ClipboardOffer>& offers) override
    {
        calls.push_back("set " + std::to_string(offers.size()));
        offered = offers;
        owned = true;
        return true;
    }
    // Tries the wanted types in the caller's order, so the caller's preference wins over the order
    // of the offers. The result is emptied first and filled only when Read is returned.
    ClipboardReadStatus read(const std::vector<std::string>& mimeTypes, const ClipboardLimits& limits,
        std::vector<uint8_t>& bytes) override
    {
        bytes.clear();
        lastLimits = limits;
        for (const std::string& type : mimeTypes) {
            calls.push_back("read " + type);
            for (const ClipboardOffer& offer : offered) {
                if (offer.mimeType != type)
                    continue;
                // A forced answer applies only to a type that is on offer; a read that matches
                // none still ends in NotOffered.
                if (answer != ClipboardReadStatus::Read)
                    return answer;
                // The limit itself is allowed: 8 bytes pass a limit of 8 and fail one of 7.
                if (offer.bytes.size() > limits.maxBlockBytes)
                    return ClipboardReadStatus::TooLarge;
                bytes = offer.bytes;
                return ClipboardReadStatus::Read;
            }
        }
        return ClipboardReadStatus::NotOffered;
    }
    std::vector<std::string> offeredTypes() override
    {
        std::vector<std::string> types;
        for (const ClipboardOffer& offer : offered)
            types.push_back(offer.mimeType);
        return types;
    }
    bool ownsContent() override { return owned; }

    // Another program copies these.
    void takenBy(std::vector<ClipboardOffer> offers)
    {
        offered = std::move(offers);
        owned = false;
    }
    std::string offeredText(const std::string& type) const
    {
        for (const ClipboardOffer& offer : offered)
            if (offer.mimeType == type)
                return std::string(offer.bytes.begin(), offer.bytes.end());
        // Tells a type that is not offered from one offered with no bytes.
        return "<none>";
    }

    std::vector<ClipboardOffer> offered;
    bool owned = false;
    ClipboardReadStatus answer = ClipboardReadStatus::Read;
    ClipboardLimits lastLimits;
    std::vector<std::string> calls;
};

class ClipboardBackendTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetClipboardBackend(&desktop); }
    void TearDown() override
    {
        // The fake is taken out before it is destroyed with the fixture, so the clearing below
        // acts on the previous backend.
        SetClipboardBackend(m_previous);
        SetClipboardLimits(ClipboardLimits{});
        EmptyClipboard();
    }

    // Gives the UTF-16 units as the bytes they occupy in memory, to compare with a CF_UNICODETEXT
    // block. A terminator is included only if the text holds one.
    static std::vector<uint8_t> units(std::u16string_view text)
    {
        std::vector<uint8_t> block(text.size() * sizeof(char16_t));
        if (!block.empty())
        std::memcpy(block.data(), text.data(), block.size());
        return block;
    }
    static std::vector<uint8_t> bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

    FakeClipboardBackend desktop;

private:
    ClipboardBackend* m_previous = nullptr;
};

TEST_F(ClipboardBackendTest, WhatIsCopiedIsOfferedUnderItsMimeTypes)
{
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    // The explicit length keeps the terminator in the string: 5 + 2 + 6 + 1 = 14 units, 28 bytes.
    const std::u16string text(u"first\r\nsecond\0", 14);
    const uint8_t picture[] = {'B', 'M', 0, 1};
    const uint8_t archive[] = {0, 0xFF, 7, 0};
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardBytes(CF_UNICODETEXT, text.data(), text.size() * sizeof(char16_t)));
    // The bitmap adds no offer but still counts as a change: it causes the second "set 1", which
    // carries the text alone.
    ASSERT_TRUE(SetClipboardBytes(CF_DIB, picture, sizeof picture));
    ASSERT_TRUE(SetClipboardBytes(object, archive, sizeof archive));

    // Each change is handed over whole; the bitmap stays in the process.
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"empty", "set 1", "set 1", "set 2"}));
    ASSERT_EQ(desktop.offered.size(), 2u);
    // On the way out CR LF becomes LF and the terminator is dropped.
    EXPECT_EQ(desktop.offeredText("text/plain;charset=utf-8"), "first\nsecond");
    // A registered name goes into the type in lower case with its spaces as %20. The archive's
    // zero bytes must survive, hence the string built with a size.
    EXPECT_EQ(desktop.offeredText("application/x-lumora-lumora%20reports%20object"),
        std::string(reinterpret_cast<const char*>(archive), sizeof archive));

    // While the desktop holds what the process set, the process's own blocks answer.
    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardBytes(CF_DIB, read));
    EXPECT_EQ(read, std::vector<uint8_t>(picture, picture + sizeof picture));
    ASSERT_TRUE(GetClipboardBytes(CF_UNICODETEXT, read));
    EXPECT_EQ(read, units(text));
    EXPECT_EQ(CountClipboardFormats(), 3u);
    EXPECT_EQ(std::count_if(desktop.calls.begin(), desktop.calls.end(), [](const std::string& call) {
        return call.starts_with("read");
    }), 0);
}

TEST_F(ClipboardBackendTest, AnOpenClipboardHandsItsChangesOverOnceAtClose)
{
    const UINT object = RegisterClipboardFormatW(u"MultiLumoraObjects");
    const uint8_t block[] = {1, 2, 3};
    HWND owner = reinterpret_cast<HWND>(0x10);
    HWND other = reinterpret_cast<HWND>(0x20);
    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(OpenClipboard(other));
    // The owner may open again, but opens are not counted: one close ends it, and the second close
    // below fails.
    EXPECT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardBytes(object, block, sizeof block));
    ASSERT_TRUE(SetClipboardBytes(CF_UNICODETEXT, u"x", 4));
    EXPECT_TRUE(desktop.calls.empty());
    // What is held open is read back from the process.
    std::vector<uint8_t> read;
    EXPECT_TRUE(GetClipboardBytes(object, read));
    ASSERT_TRUE(CloseClipboard());
    // The clearing and both blocks arrive as one call, with no separate "empty".
    EXPECT_EQ(desktop.calls, std::vector<std::string>{"set 2"});
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(other));
    EXPECT_TRUE(CloseClipboard());
    // A close with nothing changed hands nothing over.
    EXPECT_EQ(desktop.calls.size(), 1u);
}

TEST_F(ClipboardBackendTest, WhatAnotherProgramCopiedIsReadFromTheDesktop)
{
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    // Five types are offered but three count as formats: text/html has none here, and %zz is not a
    // valid escape.
    desktop.takenBy({{"text/html", bytes("<b>x</b>")}, {"text/plain;charset=utf-8", bytes("a\nb \xC3\xA9")},
        {"application/x-lumora-lumora%20reports%20object", bytes(std::string("\0\1\2", 3))},
        {"application/x-lumora-lumora%20reports%20object%20descriptor", bytes("d")},
        {"application/x-lumora-%zz", bytes("refused")}});

    std::vector<uint8_t> read;
    ASSERT_TRUE(GetClipboardBytes(CF_UNICODETEXT, read));
    // On the way in LF becomes CR LF, the bytes C3 A9 become U+00E9 and a terminator is added, 7
    // units in all.
    EXPECT_EQ(read, units(std::u16string(u"a\r\nb \u00e9\0", 7)));
    ASSERT_TRUE(GetClipboardBytes(object, read));
    EXPECT_EQ(read, bytes(std::string("\0\1\2", 3)));
    EXPECT_FALSE(GetClipboardBytes(CF_DIB, read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(GetClipboardBytes(RegisterClipboardFormatW(u"Not Offered Here"), read));

    // The desktop's order; a type that stands for no format is left out.
    const UINT descriptor = RegisterClipboardFormatW(u"Lumora Reports Object Descriptor");
    EXPECT_EQ(CountClipboardFormats(), 3u);
    // Passing 0 starts the walk, each result asks for the next, and 0 ends it. A format that is
    // not offered also gives 0.
    EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_UNICODETEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), object);
    EXPECT_EQ(EnumClipboardFormats(object), descriptor);
    EXPECT_EQ(EnumClipboardFormats(descriptor), 0u);
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), 0u);
    EXPECT_TRUE(IsClipboardFormatAvailable(object));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

    // What the process still held of its own is not offered once another program took the clipboard.
    EmptyClipboard();
    const uint8_t picture[] = {9};
    ASSERT_TRUE(SetClipboardBytes(CF_DIB, picture, 1));
    desktop.takenBy({{"text/plain", bytes("plain")}});
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(GetClipboardBytes(CF_DIB, read));
    // Text offered without a charset serves when the UTF-8 type is absent.
    ASSERT_TRUE(GetClipboardBytes(CF_UNICODETEXT, read));
    EXPECT_EQ(read, units(std::u16string(u"plain\0", 6)));
}

TEST_F(ClipboardBackendTest, AFailedOrOversizedReadGivesNothing)
{
    struct Case {
        ClipboardReadStatus answer;
        size_t limit;
        bool read;
    };
    // The block is 8 bytes, so a limit of 64 lets it through and 7 does not. The last three rows
    // force a failure under a limit the block would fit.
    const Case cases[] = {
        {ClipboardReadStatus::Read, 64, true},
        {ClipboardReadStatus::Read, 7, false},
        {ClipboardReadStatus::TimedOut, 64, false},
        {ClipboardReadStatus::Failed, 64, false},
        {ClipboardReadStatus::TooLarge, 64, false},
    };
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    for (const Case& c : cases) {
        desktop.takenBy({{"application/x-lumora-lumora%20reports%20object", bytes("12345678")}});
        desktop.answer = c.answer;
        ClipboardLimits limits;
        limits.maxBlockBytes = c.limit;
        SetClipboardLimits(limits);
        // Starts with a byte in it, so that a refusal is seen to empty it.
        std::vector<uint8_t> read{1};
        EXPECT_EQ(GetClipboardBytes(object, read), c.read) << c.limit << " " << int(c.answer);
        EXPECT_EQ(read.empty(), !c.read);
        EXPECT_EQ(desktop.lastLimits.maxBlockBytes, c.limit);
    }
    // Text that grows past the limit as it becomes UTF-16 is refused too: 4 bytes, 14 as text.
    desktop.answer = ClipboardReadStatus::Read;
    desktop.takenBy({{"text/plain;charset=utf-8", bytes("a\nb\n")}});
    ClipboardLimits limits;
    // 9 lies between the two sizes: the fake lets the 4 bytes through, so the refusal comes from
    // the conversion to 7 units.
    limits.maxBlockBytes = 9;
    SetClipboardLimits(limits);
    std::vector<uint8_t> read;
    EXPECT_FALSE(GetClipboardBytes(CF_UNICODETEXT, read));
    // A block past the limit is refused before it is kept.
    const uint8_t big[10] = {};
    EXPECT_FALSE(SetClipboardBytes(object, big, sizeof big));
}

TEST_F(ClipboardBackendTest, WithoutABackendTheClipboardStaysInTheProcess)
{
    const uint8_t block[] = {4, 5};
    const UINT object = RegisterClipboardFormatW(u"Lumora Reports Object");
    SetClipboardBackend(nullptr);
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardBytes(object, block, sizeof block));
    ASSERT_TRUE(SetClipboardBytes(CF_DIB, block, 1));
    // CF_DIB comes first although it was set second, so the walk does not follow the order of
    // setting.
    EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_DIB));
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), object);
    EXPECT_EQ(EnumClipboardFormats(object), 0u);
    EXPECT_TRUE(desktop.calls.empty());
    // Installing a backend forgets the process's blocks: the desktop's answer from then on.
    SetClipboardBackend(&desktop);
    // The fake has no offers and does not own the content, so neither block set above shows
    // through.
    EXPECT_EQ(CountClipboardFormats(), 0u);
}

} // namespace
