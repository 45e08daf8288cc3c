/*
 * Pins down how printers are stored and read back, in the tagged record form and in the older form
 * that goes through CSArchive. Most tests build a stream, either from a real printer or by hand
 * through the archive's write calls, then read it and compare class, names and settings. The
 * hand-written builders are kept apart from the printers' own store code, so the expected layout
 * does not follow a change made there. Names are resolved against the installed printer that the
 * PrinterTest fixture provides, so the results depend on that setup.
 */
#include "foundation/object/CSArchive.h"
#include "foundation/printers/DefaultPrinter.h"
#include "foundation/printers/PrinterFactory.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/mfc/files/CFile.h"
#include "tests/foundation/printers/PrinterTestSupport.h"
#include "tests/foundation/records/RecordArchiveTestSupport.h"
#include "tests/platform/mfc/files/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace printertest;
using recordtest::Bytes;
using recordtest::Kind;
using recordtest::Writer;

namespace {

// The portable 16-bit fields in the order the records give them.
struct StoredField {
    DWORD bit;
    SHORT DEVMODEW::*member;
};

// The order is that of rising mask bits, and both the writer helper and the field comparison walk
// it. These thirteen bits add up to 0xFF1F; the form name, bit 0x10000, is a string and is handled
// apart, which gives the full portable mask 0x1FF1F.
constexpr StoredField storedOrder[] = {
    {0x1, &DEVMODEW::dmOrientation},   {0x2, &DEVMODEW::dmPaperSize},    {0x4, &DEVMODEW::dmPaperLength},
    {0x8, &DEVMODEW::dmPaperWidth},    {0x10, &DEVMODEW::dmScale},       {0x100, &DEVMODEW::dmCopies},
    {0x200, &DEVMODEW::dmDefaultSource}, {0x400, &DEVMODEW::dmPrintQuality}, {0x800, &DEVMODEW::dmColor},
    {0x1000, &DEVMODEW::dmDuplex},     {0x2000, &DEVMODEW::dmYResolution}, {0x4000, &DEVMODEW::dmTTOption},
    {0x8000, &DEVMODEW::dmCollate},
};

// Every portable field with a value that survives normalising, plus
// fields that are not portable.
DevModePtr everyField()
{
    DevModePtr devmode = NewPublicDevMode();
    devmode->dmFields = 0x0001FF1F | DM_LOGPIXELS | DM_ICMMETHOD;
    // Counting up from 2 gives each field its own value, from orientation 2 to collate 14, so two
    // fields swapped in the stream cannot go unnoticed. The three paper fields are overwritten
    // below.
    SHORT value = 2;
    for (const StoredField& field : storedOrder)
        devmode.get()->*field.member = value++;
    // A user-defined size of 150 by 100 mm, in tenths of a millimetre, so that length and width
    // stay in use instead of being folded into a standard paper size.
    devmode->dmPaperSize = DMPAPER_USER;
    devmode->dmPaperLength = 1500;
    devmode->dmPaperWidth = 1000;
    const std::u16string form = u"Invoice form";
    // The copy adds no terminator, so the name ends properly only if the rest of dmFormName is
    // already zero.
    std::copy(form.begin(), form.end(), devmode->dmFormName);
    devmode->dmLogPixels = 300;
    devmode->dmICMMethod = 3;
    return devmode;
}

// The DEVMODE record as the layout gives it, written field by field.
void writeDevModeRecord(CSRecordArchive& archive, const DEVMODEW& devmode)
{
    // Bits outside the portable mask are dropped before the mask is written, so the stored mask
    // announces exactly the values that follow. With DM_ORIENTATION | DM_COPIES, for example, the
    // body is the dword 0x101 and two shorts, orientation first.
    const DWORD mask = devmode.dmFields & 0x0001FF1F;
    ASSERT_EQ(archive.beginRecord(7, 0x700, 2), 0u);
    ASSERT_EQ(archive.writeDword(mask), 0u);
    for (const StoredField& field : storedOrder) {
        if (mask & field.bit) {
            ASSERT_EQ(archive.writeShort(devmode.*field.member), 0u);
        }
    }
    if (mask & 0x10000) {
        ASSERT_EQ(archive.writeString(devmode.dmFormName), 0u);
    }
    ASSERT_EQ(archive.endRecord(), 0u);
}

// What differs between the printer classes in the record form: the tag of the opening record, the
// size argument it is begun with, and the tag of the empty record that closes the printer.
struct PrinterLayout {
    uint16_t tag;
    uint16_t lengthSize;
    uint16_t endTag;
};

// The DEVMODE record is a sibling that follows the opening record, not a part nested in it; the
// short 1 or 0 in the opening record tells the reader whether to expect it. If names is not null
// it must point to three strings, in the order driver, device, port.
Bytes expectedRecords(const PrinterLayout& layout, const DEVMODEW* devmode, const std::u16string* names)
{
    Writer writer(Kind::plain);
    CSRecordArchive& archive = *writer.archive;
    // EXPECT_ is used here because the ASSERT_ macros return without a value and so compile only
    // in functions that return void.
    EXPECT_EQ(archive.beginRecord(layout.tag, 0x700, layout.lengthSize), 0u);
    EXPECT_EQ(archive.writeShort(devmode ? 1 : 0), 0u);
    if (names) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(archive.writeString(names[i].c_str()), 0u);
        }
    }
    EXPECT_EQ(archive.endRecord(), 0u);
    if (devmode)
        writeDevModeRecord(archive, *devmode);
    EXPECT_EQ(archive.beginRecord(layout.endTag, 0x700, 0), 0u);
    EXPECT_EQ(archive.endRecord(), 0u);
    return writer.bytes();
}

Bytes storedPrinter(Printer& printer)
{
    Writer writer(Kind::plain);
    EXPECT_EQ(printer.store(*writer.archive), 0u);
    return writer.bytes();
}

// Tests that expect a failure can pass in a printer that is already set, to see that
// readPrinterRecord clears it.
uint32_t readBack(const Bytes& bytes, std::unique_ptr<Printer>& printer)
{
    auto archive = recordtest::reader(Kind::plain, bytes);
    return readPrinterRecord(*archive, printer);
}

// Compares settings that went through a stream with the ones that were stored. Fields are compared
// whether or not their bit is set, so an unset field must also come back equal. The pixel density
// and ICM method given by everyField are not portable and must read as zero.
void expectSameFields(const DEVMODEW& read, const DEVMODEW& written)
{
    // 220 is the size of a complete DEVMODEW, so a block that was read has the full public
    // structure and no driver data behind it.
    EXPECT_EQ(read.dmSize, 220);
    EXPECT_EQ(read.dmDriverExtra, 0);
    EXPECT_EQ(read.dmFields, written.dmFields & 0x0001FF1F);
    for (const StoredField& field : storedOrder)
        EXPECT_EQ(read.*field.member, written.*field.member) << field.bit;
    EXPECT_EQ(std::u16string(read.dmFormName), std::u16string(written.dmFormName));
    EXPECT_EQ(read.dmLogPixels, 0);
    EXPECT_EQ(read.dmICMMethod, 0u);
}

class PrinterRecordsTest : public PrinterTest {};

TEST_F(PrinterRecordsTest, EachClassWritesItsLayout)
{
    const std::u16string names[] = {BuiltInDriver, BuiltInDevice, BuiltInPort};
    DevModePtr devmode = everyField();
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Printer>(const DEVMODEW*)> make;
        PrinterLayout layout;
        bool withNames;
    };
    const Case cases[] = {
        {"default", [](const DEVMODEW* d) { return std::make_unique<DefaultPrinter>(nullptr, nullptr, nullptr, d); },
         {1, 1, 2}, false},
        {"specific",
         [&](const DEVMODEW* d) {
             return std::make_unique<SpecificPrinter>(BuiltInDriver, BuiltInDevice, BuiltInPort, d);
         },
         {3, 2, 4}, true},
        {"none", [](const DEVMODEW* d) { return std::make_unique<UnPrinter>(d); }, {5, 1, 6}, false},
    };
    for (const Case& c : cases) {
        for (const DEVMODEW* settings : {static_cast<const DEVMODEW*>(devmode.get()), (const DEVMODEW*)nullptr}) {
            SCOPED_TRACE(std::string(c.name) + (settings ? " with settings" : " without settings"));
            std::unique_ptr<Printer> printer = c.make(settings);
            // The expected bytes are built from the block the printer holds and not from the one
            // passed in, so any change the constructor makes to the settings appears on both sides
            // of the comparison.
            const DEVMODEW* kept = printer->getDevModeBlock();
            EXPECT_EQ(storedPrinter(*printer), expectedRecords(c.layout, kept, c.withNames ? names : nullptr));
        }
    }
}

TEST_F(PrinterRecordsTest, APlainPrinterStoresNothing)
{
    // The block from everyField is freed at the end of this statement, so the printer can use the
    // pointer only during construction. Even with settings to keep, the base class must write no
    // bytes at all.
    Printer printer(everyField().get());
    EXPECT_TRUE(storedPrinter(printer).empty());
}

TEST_F(PrinterRecordsTest, RoundTripsKeepClassAndSettings)
{
    DevModePtr devmode = everyField();
    struct Case {
        const char* name;
        std::unique_ptr<Printer> printer;
        const CRuntimeClass* expected;
    };
    Case cases[] = {
        {"default", std::make_unique<DefaultPrinter>(nullptr, nullptr, nullptr, devmode.get()),
         RUNTIME_CLASS(DefaultPrinter)},
        {"specific", std::make_unique<SpecificPrinter>(BuiltInDriver, BuiltInDevice, BuiltInPort, devmode.get()),
         RUNTIME_CLASS(SpecificPrinter)},
        {"none", std::make_unique<UnPrinter>(devmode.get()), RUNTIME_CLASS(UnPrinter)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Printer> read;
        ASSERT_EQ(readBack(storedPrinter(*c.printer), read), 0u);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetRuntimeClass(), c.expected);
        ASSERT_NE(read->getDevModeBlock(), nullptr);
        // The written side is again the block held by the stored printer, not the devmode local it
        // was built from.
        expectSameFields(*read->getDevModeBlock(), *c.printer->getDevModeBlock());
    }
}

TEST_F(PrinterRecordsTest, SpecificPrinterNamesAreCheckedAgainstTheProfile)
{
    struct Case {
        const char* name;
        const char16_t* driver;
        const char16_t* device;
        const char16_t* port;
        const char16_t* expectedDriver;
        const char16_t* expectedDevice;
        const char16_t* expectedPort;
    };
    // The device name is the key for the lookup. If it is installed, a wrong driver or port is
    // replaced, but a port that differs only in case keeps its stored spelling. If it is not
    // installed, all three names come back empty, and the read still succeeds.
    const Case cases[] = {
        {"installed", BuiltInDriver, BuiltInDevice, BuiltInPort, BuiltInDriver, BuiltInDevice, BuiltInPort},
        {"port in another case", BuiltInDriver, BuiltInDevice, u"file:", BuiltInDriver, BuiltInDevice, u"file:"},
        {"driver and port corrected", u"Old Driver", BuiltInDevice, u"LPT1:", BuiltInDriver, BuiltInDevice,
         BuiltInPort},
        {"not installed: names cleared", u"Some Driver", u"Ghost Printer", u"LPT1:", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecificPrinter printer(c.driver, c.device, c.port, nullptr);
        std::unique_ptr<Printer> read;
        ASSERT_EQ(readBack(storedPrinter(printer), read), 0u);
        auto* specific = dynamic_cast<SpecificPrinter*>(read.get());
        ASSERT_NE(specific, nullptr);
        EXPECT_EQ(specific->getStoredDriverName(), CString(c.expectedDriver));
        EXPECT_EQ(specific->getStoredDeviceName(), CString(c.expectedDevice));
        EXPECT_EQ(specific->getStoredPortName(), CString(c.expectedPort));
        EXPECT_EQ(read->getDevModeBlock(), nullptr);
    }
}

TEST_F(PrinterRecordsTest, DefaultPrinterTakesTheSystemNamesOnlyWithSettings)
{
    std::unique_ptr<Printer> read;
    // Stored without names, this printer comes back with the system's names because it has
    // settings. The one without settings below keeps its stored names empty, yet getDeviceName
    // still answers with the system's default printer.
    DefaultPrinter withSettings(nullptr, nullptr, nullptr, everyField().get());
    ASSERT_EQ(readBack(storedPrinter(withSettings), read), 0u);
    auto* printer = dynamic_cast<DefaultPrinter*>(read.get());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->getStoredDeviceName(), CString(BuiltInDevice));
    EXPECT_EQ(printer->getStoredDriverName(), CString(BuiltInDriver));
    EXPECT_EQ(printer->getStoredPortName(), CString(BuiltInPort));

    DefaultPrinter withoutSettings;
    ASSERT_EQ(readBack(storedPrinter(withoutSettings), read), 0u);
    // The second read replaced the object that read owned, so the earlier raw pointer is no longer
    // valid and has to be fetched again.
    printer = dynamic_cast<DefaultPrinter*>(read.get());
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(printer->getStoredDeviceName().IsEmpty());
    EXPECT_EQ(printer->getDeviceName(), CString(BuiltInDevice));
}

// Record 5 with has-DEVMODE set, the DEVMODE record `writeDevMode` gives,
// and the closing record.
Bytes unPrinterWith(const std::function<void(CSRecordArchive&)>& writeDevMode)
{
    // The callback runs between the two records, after the opening one has ended, so it must begin
    // and end its own record. This lets a test give a DEVMODE body that no printer here would
    // write.
    Writer writer(Kind::plain);
    CSRecordArchive& archive = *writer.archive;
    EXPECT_EQ(archive.beginRecord(5, 0x700, 1), 0u);
    EXPECT_EQ(archive.writeShort(1), 0u);
    EXPECT_EQ(archive.endRecord(), 0u);
    writeDevMode(archive);
    EXPECT_EQ(archive.beginRecord(6, 0x700, 0), 0u);
    EXPECT_EQ(archive.endRecord(), 0u);
    return writer.bytes();
}

TEST_F(PrinterRecordsTest, ReadSettingsHaveTheirPaperSizeTidied)
{
    const Bytes bytes = unPrinterWith([](CSRecordArchive& archive) {
        // A length of 2970 and a width of 2100 tenths of a millimetre are A4. Reading has to turn
        // the pair into DMPAPER_A4, clear both size bits and zero both values, which leaves
        // DM_PAPERSIZE as the only bit.
        writeDevModeRecord(archive, *makeDevMode(DM_PAPERLENGTH | DM_PAPERWIDTH, 0, 0, 2970, 2100));
    });
    std::unique_ptr<Printer> read;
    ASSERT_EQ(readBack(bytes, read), 0u);
    const DEVMODEW* devmode = read->getDevModeBlock();
    ASSERT_NE(devmode, nullptr);
    EXPECT_EQ(devmode->dmFields, DWORD{DM_PAPERSIZE});
    EXPECT_EQ(devmode->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(devmode->dmPaperLength, 0);
    EXPECT_EQ(devmode->dmPaperWidth, 0);
}

TEST_F(PrinterRecordsTest, ValuesOfOtherWritersAreSkipped)
{
    // Orientation is the one portable bit here. The other three lie outside 0x1FF1F, and each may
    // have a dword in the stream, hence the three extra values in "present".
    constexpr DWORD mask = DM_ORIENTATION | DM_PANNINGWIDTH | DM_DITHERTYPE | 0x40000000;
    struct Case {
        const char* name;
        int extraValues;
    };
    // The values may be there or, at the end of the record, missing.
    for (const Case& c : {Case{"present", 3}, Case{"missing", 0}}) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = unPrinterWith([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(7, 0x700, 2), 0u);
            ASSERT_EQ(archive.writeDword(mask), 0u);
            ASSERT_EQ(archive.writeShort(DMORIENT_LANDSCAPE), 0u);
            for (int i = 0; i < c.extraValues; ++i)
                ASSERT_EQ(archive.writeDword(0xDEAD0000u + i), 0u);
            ASSERT_EQ(archive.endRecord(), 0u);
        });
        std::unique_ptr<Printer> read;
        ASSERT_EQ(readBack(bytes, read), 0u);
        const DEVMODEW* devmode = read->getDevModeBlock();
        ASSERT_NE(devmode, nullptr);
        // The mask comes back whole, including the bits whose values were thrown away, so a set
        // bit does not mean that its field was read. The skipped fields stay zero and never show
        // the 0xDEAD0000 patterns.
        EXPECT_EQ(devmode->dmFields, mask);
        EXPECT_EQ(devmode->dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(devmode->dmPanningWidth, 0u);
        EXPECT_EQ(devmode->dmDitherType, 0u);
    }
}

TEST_F(PrinterRecordsTest, ALongFormNameKeeps31Characters)
{
    // dmFormName has room for 32 characters including the terminator, so 40 characters must be cut
    // to 31 without failing the read.
    const std::u16string longName(40, u'F');
    const Bytes bytes = unPrinterWith([&](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(7, 0x700, 2), 0u);
        ASSERT_EQ(archive.writeDword(DM_FORMNAME), 0u);
        ASSERT_EQ(archive.writeString(longName.c_str()), 0u);
        ASSERT_EQ(archive.endRecord(), 0u);
    });
    std::unique_ptr<Printer> read;
    ASSERT_EQ(readBack(bytes, read), 0u);
    ASSERT_NE(read->getDevModeBlock(), nullptr);
    EXPECT_EQ(std::u16string(read->getDevModeBlock()->dmFormName), longName.substr(0, 31));
}

TEST_F(PrinterRecordsTest, UnknownTagIsNotSupported)
{
    Writer writer(Kind::plain);
    ASSERT_EQ(writer.archive->beginRecord(8, 0x700, 1), 0u);
    ASSERT_EQ(writer.archive->writeShort(0), 0u);
    ASSERT_EQ(writer.archive->endRecord(), 0u);
    // Starts with a printer so that the null check below proves the failed read cleared it.
    std::unique_ptr<Printer> read = std::make_unique<UnPrinter>();
    EXPECT_EQ(readBack(writer.bytes(), read), Status::NotSupported);
    EXPECT_EQ(read, nullptr);
    // The failure must be recorded as the current error as well as returned.
    EXPECT_EQ(recordtest::currentErrorCode(), Status::NotSupported);
}

TEST_F(PrinterRecordsTest, ALaterVersionIsRefused)
{
    Writer writer(Kind::plain);
    // Record 5 is a valid opening tag and its body is well formed, so the version 0x701, one above
    // the 0x700 used elsewhere, is the only reason to refuse it.
    ASSERT_EQ(writer.archive->beginRecord(5, 0x701, 1), 0u);
    ASSERT_EQ(writer.archive->writeShort(0), 0u);
    ASSERT_EQ(writer.archive->endRecord(), 0u);
    std::unique_ptr<Printer> read;
    EXPECT_EQ(readBack(writer.bytes(), read), Status::BadVersion);
    EXPECT_EQ(read, nullptr);
}

TEST_F(PrinterRecordsTest, DamagedStreamsFailWithoutAPrinter)
{
    SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, everyField().get());
    const Bytes whole = storedPrinter(printer);
    // Tries each proper prefix, from the empty stream to one byte short, so a cut inside the
    // closing record must fail too. The full length is left out because it would succeed.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::unique_ptr<Printer> read = std::make_unique<UnPrinter>();
        EXPECT_NE(readBack(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)), read), 0u);
        EXPECT_EQ(read, nullptr);
    }
    // Settings announced but missing: the closing record is no DEVMODE record.
    Writer writer(Kind::plain);
    ASSERT_EQ(writer.archive->beginRecord(1, 0x700, 1), 0u);
    ASSERT_EQ(writer.archive->writeShort(1), 0u);
    ASSERT_EQ(writer.archive->endRecord(), 0u);
    ASSERT_EQ(writer.archive->beginRecord(2, 0x700, 0), 0u);
    ASSERT_EQ(writer.archive->endRecord(), 0u);
    // This further record keeps the stream from ending right after the closing record, so the
    // status has to come from finding the wrong tag and not from running out of bytes.
    ASSERT_EQ(writer.archive->beginRecord(101, 0x700, 0), 0u);
    ASSERT_EQ(writer.archive->endRecord(), 0u);
    std::unique_ptr<Printer> read;
    EXPECT_EQ(readBack(writer.bytes(), read), Status::TslvRecordNotFound);
    EXPECT_EQ(read, nullptr);
}

// The legacy form through the framework archive.
class LegacyPrinterTest : public PrinterTest {
protected:
    std::vector<BYTE> storedLegacy(const std::function<void(CSArchive&)>& write)
    {
        CMemFile file;
        CSArchive archive(&file, CArchive::store);
        write(archive);
        // The archive buffers its output, and it is still alive when the bytes are collected, so
        // it must be closed first or the file may lack the last part.
        archive.Close();
        return contentsOf(file);
    }

    // The file and the archive exist only during the callback, so read must do all its loading and
    // checking there and keep no reference to the archive.
    template <typename F> void loadedLegacy(const std::vector<BYTE>& bytes, F read)
    {
        FixedMemFile file(bytes);
        CSArchive archive(&file, CArchive::load);
        read(archive);
    }
};

TEST_F(LegacyPrinterTest, ObjectsRoundTripThroughTheirRunTimeClasses)
{
    DevModePtr devmode = everyField();
    struct Case {
        std::unique_ptr<Printer> printer;
        const char* className;
    };
    Case cases[] = {
        {std::make_unique<Printer>(devmode.get()), "Printer"},
        {std::make_unique<SpecificPrinter>(BuiltInDriver, BuiltInDevice, u"LPT9:", devmode.get()), "SpecificPrinter"},
        {std::make_unique<DefaultPrinter>(nullptr, nullptr, nullptr, devmode.get()), "DefaultPrinter"},
        {std::make_unique<UnPrinter>(devmode.get()), "UnPrinter"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.className);
        // writeObjectSafe stores the class along with the object. The reader asks only for a
        // Printer and must still get the derived class back, which the class name check confirms.
        const std::vector<BYTE> bytes =
            storedLegacy([&](CSArchive& archive) { ASSERT_EQ(archive.writeObjectSafe(c.printer.get()), 0u); });
        loadedLegacy(bytes, [&](CSArchive& archive) {
            CObject* object = nullptr;
            ASSERT_EQ(archive.readObjectSafe(RUNTIME_CLASS(Printer), object), 0u);
            // From here on the object that readObjectSafe created is owned by this pointer and
            // freed when the callback ends.
            std::unique_ptr<Printer> read(dynamic_cast<Printer*>(object));
            ASSERT_TRUE(read);
            EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, c.className);
            ASSERT_NE(read->getDevModeBlock(), nullptr);
            expectSameFields(*read->getDevModeBlock(), *c.printer->getDevModeBlock());
            if (auto* specific = dynamic_cast<SpecificPrinter*>(read.get())) {
                // Both come back with the installed printer's names: the
                // specific one by the profile's check (its port corrected),
                // the default one from the system's default printer.
                EXPECT_EQ(specific->getStoredDeviceName(), CString(BuiltInDevice));
                EXPECT_EQ(specific->getStoredDriverName(), CString(BuiltInDriver));
                EXPECT_EQ(specific->getStoredPortName(), CString(BuiltInPort));
            }
        });
    }
}

TEST_F(LegacyPrinterTest, BytesFollowTheLegacyLayout)
{
    // Only an orientation is given although three bits are set, so the scale is stored as 0 and
    // the form name as an empty string: a set bit has its value written even when that value is
    // empty.
    SpecificPrinter printer(u"Drv", u"Dev", u"Prt",
                            makeDevMode(DM_ORIENTATION | DM_SCALE | DM_FORMNAME, DMORIENT_LANDSCAPE).get());
    const std::vector<BYTE> bytes = storedLegacy([&](CSArchive& archive) { ASSERT_EQ(printer.serialize(archive), 0u); });
    const std::vector<BYTE> expected = storedLegacy([](CSArchive& archive) {
        ASSERT_EQ(archive.writeWordSafe(uint16_t{0x500}), 0u);
        ASSERT_EQ(archive.writeShortSafe(1), 0u);
        ASSERT_EQ(archive.writeDwordSafe(DM_ORIENTATION | DM_SCALE | DM_FORMNAME), 0u);
        ASSERT_EQ(archive.writeShortSafe(DMORIENT_LANDSCAPE), 0u);
        ASSERT_EQ(archive.writeShortSafe(0), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString()), 0u);
        // The derived part begins with a version word of its own. Its names come after the
        // settings here, while in the record form they stand before them.
        ASSERT_EQ(archive.writeWordSafe(uint16_t{0x500}), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(u"Drv")), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(u"Dev")), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(u"Prt")), 0u);
    });
    EXPECT_EQ(bytes, expected);
}

TEST_F(LegacyPrinterTest, SkipsValuesOfOtherWritersAndTidiesThePaper)
{
    const std::vector<BYTE> bytes = storedLegacy([](CSArchive& archive) {
        ASSERT_EQ(archive.writeWordSafe(uint16_t{0x500}), 0u);
        ASSERT_EQ(archive.writeShortSafe(1), 0u);
        ASSERT_EQ(archive.writeDwordSafe(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_ICMMETHOD | DM_PANNINGHEIGHT), 0u);
        ASSERT_EQ(archive.writeShortSafe(2970), 0u);
        ASSERT_EQ(archive.writeShortSafe(2100), 0u);
        // These two dwords belong to the ICM method and the panning height. The reader must step
        // over both, or it would take 0xAAAA for the version word of the part that follows.
        ASSERT_EQ(archive.writeDwordSafe(0xAAAA), 0u);
        ASSERT_EQ(archive.writeDwordSafe(0xBBBB), 0u);
        ASSERT_EQ(archive.writeWordSafe(uint16_t{0x500}), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(BuiltInDriver)), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(BuiltInDevice)), 0u);
        ASSERT_EQ(archive.writeStringSafe(CString(BuiltInPort)), 0u);
    });
    loadedLegacy(bytes, [](CSArchive& archive) {
        SpecificPrinter printer;
        // The same serialize call stores or loads according to the mode of the archive, which is
        // opened for loading here.
        ASSERT_EQ(printer.serialize(archive), 0u);
        ASSERT_NE(printer.getDevModeBlock(), nullptr);
        EXPECT_EQ(printer.getDevModeBlock()->dmPaperSize, DMPAPER_A4);
        EXPECT_EQ(printer.getDevModeBlock()->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0u);
        EXPECT_EQ(printer.getStoredDeviceName(), CString(BuiltInDevice));
    });
}

TEST_F(LegacyPrinterTest, AnotherVersionWordIsRefused)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Printer>()> make;
        // Words before the one that is wrong, for the part that reads it.
        bool secondWord;
    };
    const Case cases[] = {
        {"printer part", [] { return std::make_unique<UnPrinter>(); }, false},
        {"specific part", [] { return std::make_unique<SpecificPrinter>(); }, true},
        {"default part", [] { return std::make_unique<DefaultPrinter>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = storedLegacy([&](CSArchive& archive) {
            // For the derived classes the printer part must be valid to get past it: version 0x500
            // and a 0 for "no settings". The 0x501 that follows is then read as the version of the
            // second part; for UnPrinter it is the very first word.
            if (c.secondWord) {
                ASSERT_EQ(archive.writeWordSafe(uint16_t{0x500}), 0u);
                ASSERT_EQ(archive.writeShortSafe(0), 0u);
            }
            ASSERT_EQ(archive.writeWordSafe(uint16_t{0x501}), 0u);
            ASSERT_EQ(archive.writeShortSafe(0), 0u);
        });
        loadedLegacy(bytes, [&](CSArchive& archive) {
            std::unique_ptr<Printer> printer = c.make();
            EXPECT_EQ(printer->serialize(archive), Status::BadVersion);
        });
    }
}

TEST_F(LegacyPrinterTest, TruncatedBytesFail)
{
    SpecificPrinter printer(BuiltInDriver, BuiltInDevice, BuiltInPort, everyField().get());
    const std::vector<BYTE> whole =
        storedLegacy([&](CSArchive& archive) { ASSERT_EQ(printer.serialize(archive), 0u); });
    // Each shorter length is tried with a new archive and a new printer, so one failed load cannot
    // affect the next. Only the failure is required, since the status may differ with the place of
    // the cut.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        loadedLegacy(std::vector<BYTE>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)),
                     [](CSArchive& archive) {
                         SpecificPrinter read;
                         EXPECT_NE(read.serialize(archive), 0u);
                     });
    }
}

} // namespace
