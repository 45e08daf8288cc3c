// The text the export libraries take from the engine's table and give to
// their files: a wide string read up to its terminator, and UTF-16 turned
// into UTF-8 after whatever the output already held.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/ExportRecordBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExportLibraryTextTest, EachCodePointTakesItsUtf8BytesAfterWhatTheOutputHeld)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", u"", ""},
        {"ASCII", u"Blue Cheese, 22", "Blue Cheese, 22"},
        {"two bytes", u"\u00e9", "\xC3\xA9"},
        {"three bytes", u"\u20ac", "\xE2\x82\xAC"},
        {"a surrogate pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"ASCII around others", u"a\u00e9b\u20acc", "a\xC3\xA9" "b\xE2\x82\xAC" "c"},
        {"a lone high surrogate", u"\xD800x", "\xEF\xBF\xBDx"},
        {"a lone low surrogate", u"x\xDC00", "x\xEF\xBF\xBD"},
        {"a high surrogate at the end", u"ab\xDBFF", "ab\xEF\xBF\xBD"},
        {"the last unit under two bytes and the first of them", u"\u007f\u0080", "\x7F\xC2\x80"},
    };
    for (const Case& c : cases) {
        std::string out = "held;";
        exportlibs::AppendUtf8(c.text, out);
        EXPECT_EQ(out, "held;" + c.bytes) << c.what;
        EXPECT_EQ(exportlibs::Utf16ToUtf8(c.text), c.bytes) << c.what;
    }
}

TEST(ExportLibraryTextTest, AWideStringReadsUpToItsTerminatorAndOneWithoutItIsRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        std::u16string text;
    };
    const Case cases[] = {
        {"a text", {'h', 0, 'i', 0, 0, 0}, true, u"hi"},
        {"units after the terminator", {'a', 0, 0, 0, 'b', 0}, true, u"a"},
        {"a unit past the low byte", {0xAC, 0x20, 0, 0}, true, u"\u20ac"},
        {"a unit with a zero low byte", {0, 0x01, 'x', 0, 0xFF, 0xFF, 0, 0}, true, u"\u0100x\uffff"},
        {"only the terminator", {0, 0}, true, u""},
        {"no terminator", {'h', 0, 'i', 0}, false, u""},
        {"an odd byte after the units", {'h', 0, 0}, false, u""},
        {"an empty block", {}, false, u""},
    };
    for (const Case& c : cases) {
        // The block is read where it lies, at an even address or an odd one.
        for (const size_t shift : {size_t{0}, size_t{1}}) {
            std::vector<uint8_t> room(shift, 0xEE);
            room.insert(room.end(), c.bytes.begin(), c.bytes.end());
            // An empty block still needs bytes to resolve to.
            const uint8_t none = 0;
            const XRBlock block{c.bytes.empty() ? &none : room.data() + shift, static_cast<uint32_t>(c.bytes.size())};
            const XRObjectTable table{1, &block, 0, nullptr};
            std::u16string text = u"held before";
            bool present = false;
            EXPECT_EQ(exportlibs::ResolveWideString(&table, 1, text, &present), c.read) << c.what << " +" << shift;
            EXPECT_EQ(text, c.text) << c.what << " +" << shift;
            EXPECT_TRUE(present) << c.what << " +" << shift;
            // Seen where it lies: the same units, read from the block.
            exportlibs::WideTextView seen{room.data(), 9};
            EXPECT_EQ(exportlibs::ResolveWideText(&table, 1, seen), c.read) << c.what << " +" << shift;
            ASSERT_EQ(seen.size(), c.text.size()) << c.what << " +" << shift;
            if (c.read) {
                EXPECT_EQ(seen.bytes, block.bytes) << c.what << " +" << shift;
            }
            for (uint32_t i = 0; i < seen.size(); ++i)
                EXPECT_EQ(seen[i], c.text[i]) << c.what << " +" << shift << " unit " << i;
        }
    }
    std::u16string text = u"held before";
    bool present = true;
    EXPECT_TRUE(exportlibs::ResolveWideString(nullptr, 0, text, &present));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(present);
    exportlibs::WideTextView seen{reinterpret_cast<const uint8_t*>("x"), 1};
    EXPECT_TRUE(exportlibs::ResolveWideText(nullptr, 0, seen, &present));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(present);
}

} // namespace

TEST(ExportLibraryTextTest, AWideStringEndsAtItsFirstZeroUnitWhereverThatLies)
{
    // Units near the edges of a lane: a zero test that confuses a unit's
    // high or low byte with a zero unit, or takes a borrow for a zero,
    // stops early or late.
    const char16_t fillers[] = {u'a', 0x0001, 0x0100, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x00FF};
    for (const char16_t filler : fillers) {
        for (uint32_t place = 0; place < 11; ++place) {
            // Units after the terminator are a zero's neighbours: ones,
            // which a borrow from the zero turns into flagged lanes. A
            // terminator may also end the block, or come one unit before
            // its end, after any number of whole words.
            const std::u16string ends[] = {{0, 0x0001, 0, 0x8000, 0x0001}, {0}, {0, 0x0001}, {}};
            for (const std::u16string& end : ends) {
                const bool terminated = !end.empty();
                const std::u16string units = std::u16string(place, filler) + end;
                for (const size_t shift : {size_t{0}, size_t{1}, size_t{3}}) {
                    std::vector<uint8_t> room(shift, 0xEE);
                    for (const char16_t unit : units) {
                        room.push_back(static_cast<uint8_t>(unit & 0xFF));
                        room.push_back(static_cast<uint8_t>(unit >> 8));
                    }
                    room.push_back(0xEE);
                    const uint8_t none = 0;
                    const XRBlock block{
                        units.empty() ? &none : room.data() + shift, static_cast<uint32_t>(2 * units.size())};
                    const XRObjectTable table{1, &block, 0, nullptr};
                    std::u16string text = u"held before";
                    const bool read = exportlibs::ResolveWideString(&table, 1, text);
                    EXPECT_EQ(read, terminated) << int(filler) << " at " << place << " +" << shift;
                    EXPECT_EQ(text, terminated ? std::u16string(place, filler) : std::u16string())
                        << int(filler) << " at " << place << " +" << shift;
                }
            }
        }
    }
}
