// The system colours start as the standard light scheme; SetSysColors
// changes them for the whole process, or refuses a list with an unknown
// element and changes none of it.
#include "platform/user/SystemColors.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Puts the colours of the elements back as they were.
class SystemColorsKept {
public:
    SystemColorsKept() : m_window(GetSysColor(COLOR_WINDOW)), m_text(GetSysColor(COLOR_WINDOWTEXT)) {}
    ~SystemColorsKept()
    {
        const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
        const DWORD colours[] = {m_window, m_text};
        SetSysColors(2, elements, colours);
    }
    SystemColorsKept(const SystemColorsKept&) = delete;
    SystemColorsKept& operator=(const SystemColorsKept&) = delete;

private:
    DWORD m_window;
    DWORD m_text;
};

TEST(SystemColorsTest, SetColoursAreWhatEveryThreadReads)
{
    SystemColorsKept kept;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const DWORD colours[] = {0xFF202020, 0x00E0E0E0};
    ASSERT_TRUE(SetSysColors(2, elements, colours));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x202020u) << "the top byte is not a colour";
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0xE0E0E0u);
    DWORD seen = 0;
    std::thread([&] { seen = GetSysColor(COLOR_WINDOW); }).join();
    EXPECT_EQ(seen, 0x202020u);
}

TEST(SystemColorsTest, AListWithAnUnknownElementChangesNothing)
{
    SystemColorsKept kept;
    const DWORD before = GetSysColor(COLOR_WINDOW);
    struct Case {
        int count;
        int second;
    };
    const Case cases[] = {{2, 31}, {2, -1}, {0, COLOR_WINDOWTEXT}, {-1, COLOR_WINDOWTEXT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.second);
        const int elements[] = {COLOR_WINDOW, c.second};
        const DWORD colours[] = {0x123456, 0x654321};
        EXPECT_FALSE(SetSysColors(c.count, elements, colours));
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), before);
    }
    const int element = COLOR_WINDOW;
    EXPECT_FALSE(SetSysColors(1, &element, nullptr));
    EXPECT_FALSE(SetSysColors(1, nullptr, &before));
    EXPECT_EQ(GetSysColor(42), 0u);
}

} // namespace
