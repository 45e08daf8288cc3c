/*
 * Checks the printer entries that GetProfileStringW reports when the built-in printer is the one
 * installed. A helper passes it a buffer with one spare element, so each call made that way also
 * shows whether the given size was kept to. Single values come first, then values cut to a small
 * buffer, then the zero-separated lists that a null key or section asks for.
 */
#include "platform/spooler/Profile.h"

#include "tests/platform/spooler/SpoolerFixture.h"

#include <string>
#include <vector>

namespace {

class PrinterProfile : public SpoolerFixture {
protected:
    static std::u16string read(const char16_t* section, const char16_t* key, DWORD size = 256,
                               const char16_t* fallback = u"none")
    {
        // The last element lies outside the size passed on, so a changed '#' betrays a write past
        // the end.
        std::vector<WCHAR> buffer(size + 1, u'#');
        DWORD count = GetProfileStringW(section, key, fallback, buffer.data(), size);
        EXPECT_EQ(buffer[size], u'#') << "wrote past the buffer";
        // Built from the count rather than up to the first zero, because a list holds zeros
        // between its names.
        return std::u16string(buffer.data(), count);
    }
};

TEST_F(PrinterProfile, Entries)
{
    struct EntryCase {
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    };
    const EntryCase cases[] = {
        {u"windows", u"device", u"Lumora Default Printer,Lumora PDF,FILE:"},
        {u"WINDOWS", u"Device", u"Lumora Default Printer,Lumora PDF,FILE:"},
        {u"devices", u"Lumora Default Printer", u"Lumora PDF,FILE:"},
        {u"Devices", u"lumora default printer", u"Lumora PDF,FILE:"},
        {u"PrinterPorts", u"Lumora Default Printer", u"Lumora PDF,FILE:,15,45"},
        {u"devices", u"Nobody", u"none"},
        {u"devices", u"", u"none"},
        {u"windows", u"load", u"none"},
        {u"intl", u"sLanguage", u"none"},
    };
    for (const EntryCase& each : cases)
        EXPECT_EQ(read(each.section, each.key), each.expected) << std::u16string(each.section).size();
}

TEST_F(PrinterProfile, CutValuesAndNullDefault)
{
    // The size includes the ending zero: 7 leaves room for six characters, and 1 for none.
    EXPECT_EQ(read(u"windows", u"device", 7), u"Lumora");
    EXPECT_EQ(read(u"windows", u"device", 1), u"");
    EXPECT_EQ(read(u"windows", u"nothing", 10, nullptr), u"");
    EXPECT_EQ(GetProfileStringW(u"windows", u"device", u"", nullptr, 0), 0u);
}

TEST_F(PrinterProfile, KeyAndSectionLists)
{
    // The count takes in the zero after each name, but not the final one: 22 characters and a zero
    // make 23.
    EXPECT_EQ(read(u"devices", nullptr), std::u16string(u"Lumora Default Printer\0", 23));
    EXPECT_EQ(read(u"windows", nullptr), std::u16string(u"device\0", 7));
    EXPECT_EQ(read(u"other", nullptr), u"");
    EXPECT_EQ(read(nullptr, nullptr), std::u16string(u"windows\0devices\0PrinterPorts\0", 29));

    // A list that does not fit is cut and ends in two zeros.
    std::vector<WCHAR> buffer(11, u'#');
    // A cut list reports the size less two: 10 gives 8, so "windows" and its zero stay, and the
    // last two places hold zeros instead of "de".
    EXPECT_EQ(GetProfileStringW(nullptr, nullptr, nullptr, buffer.data(), 10), 8u);
    EXPECT_EQ(std::u16string(buffer.data(), 10), std::u16string(u"windows\0de\0\0", 10).substr(0, 8) + u'\0' + u'\0');
    EXPECT_EQ(buffer[10], u'#');
    // Room for exactly one whole name and its zero, but not the final zero.
    buffer.assign(11, u'#');
    // Here 8 gives 6, which costs "windows" its last letter.
    EXPECT_EQ(GetProfileStringW(nullptr, nullptr, nullptr, buffer.data(), 8), 6u);
    EXPECT_EQ(buffer[6], u'\0');
    EXPECT_EQ(buffer[7], u'\0');
}

} // namespace
