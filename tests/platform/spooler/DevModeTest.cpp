/*
 * Pins down two binary layouts shared with other programs: the public part of DEVMODEW, and the
 * global memory block that carries driver, device and port names. The first is checked by writing
 * one field at a time and inspecting the raw bytes. The second goes through a round trip, where
 * CreateDevNames builds a block and ReadDevNames takes it apart, with the header offsets also read
 * by hand in between. Damaged blocks are then built unit by unit to show that reading fails and
 * leaves the caller's names alone.
 */
#include "platform/spooler/DevMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Each field written through the structure must land at the byte offset and
// width other programs read it from, little-endian.
struct FieldCase {
    const char* name;
    size_t offset;
    size_t width;
    std::function<void(DEVMODEW&)> write; // writes the field's test value
    uint32_t value;
};

TEST(DevModeLayout, FieldsLieAtThePublicOffsets)
{
    // Values are compared as raw unsigned bits, so a negative 16-bit field is listed by its
    // pattern: a print quality of -4 is read back as 0xFFFC, not sign-extended to 32 bits.
    const FieldCase cases[] = {
        {"dmSpecVersion", 64, 2, [](DEVMODEW& d) { d.dmSpecVersion = 0x0401; }, 0x0401},
        {"dmDriverVersion", 66, 2, [](DEVMODEW& d) { d.dmDriverVersion = 0x1234; }, 0x1234},
        {"dmSize", 68, 2, [](DEVMODEW& d) { d.dmSize = 220; }, 220},
        {"dmDriverExtra", 70, 2, [](DEVMODEW& d) { d.dmDriverExtra = 16; }, 16},
        {"dmFields", 72, 4, [](DEVMODEW& d) { d.dmFields = 0x0001FF1F; }, 0x0001FF1F},
        {"dmOrientation", 76, 2, [](DEVMODEW& d) { d.dmOrientation = 2; }, 2},
        {"dmPaperSize", 78, 2, [](DEVMODEW& d) { d.dmPaperSize = 9; }, 9},
        {"dmPaperLength", 80, 2, [](DEVMODEW& d) { d.dmPaperLength = 2970; }, 2970},
        {"dmPaperWidth", 82, 2, [](DEVMODEW& d) { d.dmPaperWidth = 2100; }, 2100},
        {"dmScale", 84, 2, [](DEVMODEW& d) { d.dmScale = 100; }, 100},
        {"dmCopies", 86, 2, [](DEVMODEW& d) { d.dmCopies = 3; }, 3},
        {"dmDefaultSource", 88, 2, [](DEVMODEW& d) { d.dmDefaultSource = 7; }, 7},
        {"dmPrintQuality", 90, 2, [](DEVMODEW& d) { d.dmPrintQuality = -4; }, 0xFFFC},
        {"dmColor", 92, 2, [](DEVMODEW& d) { d.dmColor = 2; }, 2},
        {"dmDuplex", 94, 2, [](DEVMODEW& d) { d.dmDuplex = 3; }, 3},
        {"dmYResolution", 96, 2, [](DEVMODEW& d) { d.dmYResolution = 600; }, 600},
        {"dmTTOption", 98, 2, [](DEVMODEW& d) { d.dmTTOption = 4; }, 4},
        {"dmCollate", 100, 2, [](DEVMODEW& d) { d.dmCollate = 1; }, 1},
        {"dmFormName[0]", 102, 2, [](DEVMODEW& d) { d.dmFormName[0] = u'A'; }, u'A'},
        {"dmFormName[31]", 164, 2, [](DEVMODEW& d) { d.dmFormName[31] = u'Z'; }, u'Z'},
        {"dmLogPixels", 166, 2, [](DEVMODEW& d) { d.dmLogPixels = 96; }, 96},
        {"dmBitsPerPel", 168, 4, [](DEVMODEW& d) { d.dmBitsPerPel = 24; }, 24},
        {"dmPelsWidth", 172, 4, [](DEVMODEW& d) { d.dmPelsWidth = 1920; }, 1920},
        {"dmPelsHeight", 176, 4, [](DEVMODEW& d) { d.dmPelsHeight = 1080; }, 1080},
        {"dmNup", 180, 4, [](DEVMODEW& d) { d.dmNup = 2; }, 2},
        {"dmDisplayFrequency", 184, 4, [](DEVMODEW& d) { d.dmDisplayFrequency = 60; }, 60},
        {"dmICMMethod", 188, 4, [](DEVMODEW& d) { d.dmICMMethod = 0x11; }, 0x11},
        {"dmICMIntent", 192, 4, [](DEVMODEW& d) { d.dmICMIntent = 0x22; }, 0x22},
        {"dmMediaType", 196, 4, [](DEVMODEW& d) { d.dmMediaType = 0x33; }, 0x33},
        {"dmDitherType", 200, 4, [](DEVMODEW& d) { d.dmDitherType = 0x44; }, 0x44},
        {"dmReserved1", 204, 4, [](DEVMODEW& d) { d.dmReserved1 = 0x55; }, 0x55},
        {"dmReserved2", 208, 4, [](DEVMODEW& d) { d.dmReserved2 = 0x66; }, 0x66},
        {"dmPanningWidth", 212, 4, [](DEVMODEW& d) { d.dmPanningWidth = 0x77; }, 0x77},
        {"dmPanningHeight", 216, 4, [](DEVMODEW& d) { d.dmPanningHeight = 0x88; }, 0x88},
    };
    for (const FieldCase& each : cases) {
        DEVMODEW devmode;
        // With every byte zero beforehand, a nonzero byte found later can come only from the one
        // write.
        std::memset(&devmode, 0, sizeof devmode);
        each.write(devmode);
        unsigned char bytes[sizeof(DEVMODEW)];
        std::memcpy(bytes, &devmode, sizeof bytes);
        // The value is put together from the lowest byte up: 0x0401 at offset 64 is byte 0x01 at
        // 64 plus 0x04 at 65 shifted left by 8.
        uint32_t read = 0;
        for (size_t at = 0; at < each.width; ++at)
            read |= static_cast<uint32_t>(bytes[each.offset + at]) << (8 * at);
        EXPECT_EQ(read, each.value) << each.name;
        // All bytes outside the field must still be zero, which catches a member that is wider
        // than listed or overlaps its neighbour.
        for (size_t at = 0; at < sizeof bytes; ++at) {
            if (at < each.offset || at >= each.offset + each.width) {
                EXPECT_EQ(bytes[at], 0) << each.name << " also wrote byte " << at;
            }
        }
    }
    // The last field starts at 216 and takes 4 bytes, so 220 also means there is no padding at the
    // end.
    EXPECT_EQ(sizeof(DEVMODEW), 220u);
}

TEST(DevModeLayout, DisplayFlagsShareTheSlotOfNup)
{
    DEVMODEW devmode{};
    devmode.dmDisplayFlags = 0xABCD;
    EXPECT_EQ(devmode.dmNup, 0xABCDu);
}

// The offset counts 16-bit units from the start of the block, not bytes, and the text there must
// end in a zero. The string is copied out before the unlock, since the pointer is good only while
// the block is locked.
std::u16string textAt(HGLOBAL block, WORD offset)
{
    auto* units = static_cast<const char16_t*>(GlobalLock(block));
    std::u16string text(units + offset);
    GlobalUnlock(block);
    return text;
}

TEST(DevNames, NamesFollowTheHeaderAtTheirOffsets)
{
    HGLOBAL block = CreateDevNames(u"Lumora PDF", u"Lumora Default Printer", u"FILE:", DN_DEFAULTPRN, 40);
    ASSERT_NE(block, nullptr);
    // driver at 4, device after the driver's 10 characters and terminator,
    // port after the device's 22 characters and terminator.
    DEVNAMES header;
    std::memcpy(&header, GlobalLock(block), sizeof header);
    GlobalUnlock(block);
    EXPECT_EQ(header.wDriverOffset, 4);
    EXPECT_EQ(header.wDeviceOffset, 15);
    EXPECT_EQ(header.wOutputOffset, 38);
    EXPECT_EQ(header.wDefault, DN_DEFAULTPRN);
    EXPECT_EQ(textAt(block, header.wDriverOffset), u"Lumora PDF");
    EXPECT_EQ(textAt(block, header.wDeviceOffset), u"Lumora Default Printer");
    EXPECT_EQ(textAt(block, header.wOutputOffset), u"FILE:");
    // The port starts at unit 38 and takes 6 units with its terminator, so the names end at (38 +
    // 6) * 2 = 88 bytes. The 40 extra bytes asked for follow them, 128 in all.
    EXPECT_EQ(GlobalSize(block), (38u + 6u) * 2u + 40u);

    DevNamesText names;
    ASSERT_TRUE(ReadDevNames(block, names));
    EXPECT_EQ(names.driver, u"Lumora PDF");
    EXPECT_EQ(names.device, u"Lumora Default Printer");
    EXPECT_EQ(names.output, u"FILE:");
    EXPECT_EQ(names.flags, DN_DEFAULTPRN);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(DevNames, EmptyNamesAndNullNames)
{
    HGLOBAL block = CreateDevNames(u"", u"", u"", 0);
    ASSERT_NE(block, nullptr);
    // The fields start out filled, so the checks below show that ReadDevNames overwrites them even
    // when a name is empty.
    DevNamesText names{u"x", u"y", u"z", 9};
    ASSERT_TRUE(ReadDevNames(block, names));
    EXPECT_EQ(names.driver, u"");
    EXPECT_EQ(names.device, u"");
    EXPECT_EQ(names.output, u"");
    EXPECT_EQ(names.flags, 0);
    GlobalFree(block);
    // A null name yields no block at all, unlike an empty one.
    EXPECT_EQ(CreateDevNames(nullptr, u"d", u"p", 0), nullptr);
    EXPECT_EQ(CreateDevNames(u"d", u"d", nullptr, 0), nullptr);
}

TEST(DevNames, NamesPastSixteenBitOffsetsAreRefused)
{
    // With 65536 characters in the driver name, the device would start at 4 + 65536 + 1 = 65541,
    // more than a 16-bit offset can hold. The second block just fits: its device starts at 6 and
    // its port at 6 + 65520 + 1 = 65527.
    std::u16string longName(0x10000, u'n');
    EXPECT_EQ(CreateDevNames(longName.c_str(), u"device", u"port", 0), nullptr);
    HGLOBAL fits = CreateDevNames(u"d", longName.substr(0, 0xFFF0).c_str(), u"p", 0);
    ASSERT_NE(fits, nullptr);
    GlobalFree(fits);
}

// A damaged block handed in is refused without reading past its end.
TEST(DevNames, DamagedBlocksAreRefused)
{
    struct Damage {
        const char* what;
        std::u16string units; // the whole block, header included
    };
    // The four leading units are the driver, device and port offsets and the flags. The lengths
    // are explicit because the text contains zeros. The literals are split before the letter a,
    // which would otherwise be read as another hex digit of the escape. In the last case the
    // device at unit 6 runs to the end of the block without a zero.
    const Damage cases[] = {
        {"shorter than the header", std::u16string(u"\x0004\x0005", 2)},
        {"offset past the end", std::u16string(u"\x0004\x0005\x0050\x0000"
                                               u"a\0b\0",
                                               8)},
        {"offset into the header", std::u16string(u"\x0002\x0005\x0006\x0000"
                                                  u"a\0b\0",
                                                  8)},
        {"no terminator", std::u16string(u"\x0004\x0006\x0007\x0000"
                                         u"a\0bc",
                                         8)},
    };
    for (const Damage& damage : cases) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, damage.units.size() * 2);
        ASSERT_NE(block, nullptr);
        std::memcpy(GlobalLock(block), damage.units.data(), damage.units.size() * 2);
        GlobalUnlock(block);
        // A refused block must not leave half-read names behind, so the old driver name has to
        // survive.
        DevNamesText names{u"kept", u"kept", u"kept", 7};
        EXPECT_FALSE(ReadDevNames(block, names)) << damage.what;
        EXPECT_EQ(names.driver, u"kept") << damage.what;
        GlobalFree(block);
    }
    DevNamesText names;
    EXPECT_FALSE(ReadDevNames(nullptr, names));
}

} // namespace
