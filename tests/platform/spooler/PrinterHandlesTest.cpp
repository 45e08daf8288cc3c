/*
 * Exercises the printer calls of the Win32 spooler interface against the built-in printer: opening
 * and closing handles, driver data, enumeration and the default printer's name. Calls that return
 * data follow a two-step pattern: a first call without a buffer fails but reports the size needed,
 * and a second call fills a buffer of that size. Structures and their strings share that one
 * buffer, so pointers read from it hold only as long as the buffer does.
 */
#include "tests/platform/spooler/SpoolerFixture.h"

#include "platform/spooler/PaperSizes.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class PrinterHandles : public SpoolerFixture {};

TEST_F(PrinterHandles, OpenByAnyCaseAndClose)
{
    for (const char16_t* name : {u"Lumora Default Printer", u"LUMORA DEFAULT PRINTER", u"lumora default printer"}) {
        HPRINTER printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(name, &printer, nullptr));
        ASSERT_NE(printer, nullptr);
        EXPECT_TRUE(ClosePrinter(printer));
    }
}

TEST_F(PrinterHandles, UnknownNamesAreRefused)
{
    // Opening by name needs the full name: a trailing space, an empty name and null are all
    // refused, although GetPrinterGeometry takes the last two as the default printer.
    for (const char16_t* name :
         {u"No Such Printer", u"", u"Lumora Default Printer ", static_cast<const char16_t*>(nullptr)}) {
        // Starts as a non-null value to show that a failed open sets the handle to null.
        HPRINTER printer = reinterpret_cast<HPRINTER>(1);
        SetLastError(0);
        EXPECT_FALSE(OpenPrinterW(name, &printer, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
        EXPECT_EQ(printer, nullptr);
    }
}

TEST_F(PrinterHandles, ClosingTwiceOrAStrangeHandleFails)
{
    HPRINTER printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(builtInName, &printer, nullptr));
    ASSERT_TRUE(ClosePrinter(printer));
    SetLastError(0);
    // The variable still holds the old value after closing; 6 is ERROR_INVALID_HANDLE.
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), 6u);
    EXPECT_FALSE(ClosePrinter(nullptr));
}

TEST_F(PrinterHandles, DriverAtLevelsOneAndTwo)
{
    HPRINTER printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(builtInName, &printer, nullptr));

    DWORD needed = 0;
    SetLastError(0);
    EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 1, nullptr, 0, &needed));
    // 122 is ERROR_INSUFFICIENT_BUFFER, the normal answer to a call that only asks for the size.
    EXPECT_EQ(GetLastError(), 122u);
    // The structure is followed directly by its string. sizeof counts the terminator, so the name
    // takes 11 units or 22 bytes.
    EXPECT_EQ(needed, sizeof(DRIVER_INFO_1W) + sizeof(u"Lumora PDF"));
    std::vector<BYTE> buffer(needed);
    // One byte too few must fail. The call also writes needed again, and the next line relies on
    // it still being the full size.
    EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 1, buffer.data(), needed - 1, &needed));
    ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 1, buffer.data(), needed, &needed));
    EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_1W*>(buffer.data())->pName), u"Lumora PDF");

    ASSERT_FALSE(GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed));
    // Level 2 needs more room than level 1, so the buffer is resized to the new answer.
    buffer.assign(needed, 0);
    ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
    const auto* info = reinterpret_cast<DRIVER_INFO_2W*>(buffer.data());
    EXPECT_EQ(info->cVersion, 3u);
    EXPECT_EQ(std::u16string(info->pName), u"Lumora PDF");
    // Every string lies inside the buffer.
    for (LPWSTR text : {info->pName, info->pEnvironment, info->pDriverPath, info->pDataFile, info->pConfigFile}) {
        auto* at = reinterpret_cast<BYTE*>(text);
        // The strings must start behind the structure, and with their two-byte terminator must end
        // within the buffer.
        EXPECT_GE(at, buffer.data() + sizeof(DRIVER_INFO_2W));
        EXPECT_LE(at + (std::u16string(text).size() + 1) * 2, buffer.data() + buffer.size());
    }

    SetLastError(0);
    // Handle and buffer are good here, so the level alone is the cause of the failure.
    EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    ClosePrinter(printer);
    SetLastError(0);
    // A closed handle is refused even with a valid level and a large enough buffer.
    EXPECT_FALSE(GetPrinterDriverW(printer, nullptr, 1, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), 6u);
}

TEST_F(PrinterHandles, EnumerationAtEachLevel)
{
    for (DWORD level : {1u, 2u, 4u}) {
        for (DWORD flags : {PRINTER_ENUM_LOCAL, PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, PRINTER_ENUM_DEFAULT,
                            PRINTER_ENUM_NAME}) {
            DWORD needed = 0;
            // Starts at 7 to show that a failed call sets the count to 0.
            DWORD returned = 7;
            SetLastError(0);
            EXPECT_FALSE(EnumPrintersW(flags, nullptr, level, nullptr, 0, &needed, &returned));
            EXPECT_EQ(GetLastError(), 122u);
            EXPECT_EQ(returned, 0u);
            std::vector<BYTE> buffer(needed);
            EXPECT_FALSE(EnumPrintersW(flags, nullptr, level, buffer.data(), needed - 1, &needed, &returned));
            ASSERT_TRUE(EnumPrintersW(flags, nullptr, level, buffer.data(), needed, &needed, &returned))
                << "level " << level;
            ASSERT_EQ(returned, 1u);
            // The structure differs by level and keeps the name in a different member, so the cast
            // has to match the level asked for.
            std::u16string name = level == 1   ? reinterpret_cast<PRINTER_INFO_1W*>(buffer.data())->pName
                                  : level == 2 ? reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pPrinterName
                                               : reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())->pPrinterName;
            EXPECT_EQ(name, builtInName) << "level " << level;
        }
    }
}

TEST_F(PrinterHandles, EnumerationDetails)
{
    DWORD needed = 0;
    DWORD returned = 0;
    // The result is not looked at: this call is expected to fail and serves only to set needed.
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
    const auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    EXPECT_EQ(std::u16string(info->pPortName), u"FILE:");
    EXPECT_EQ(std::u16string(info->pDriverName), u"Lumora PDF");
    EXPECT_EQ(info->Attributes, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_EQ(info->pDevMode->dmSize, sizeof(DEVMODEW));
    EXPECT_EQ(info->pDevMode->dmDriverExtra, LUMORA_DRIVER_EXTRA);
    // The driver's private data follows the public part, so the end is dmSize plus dmDriverExtra
    // bytes from the start.
    auto* devmodeEnd = reinterpret_cast<BYTE*>(info->pDevMode) + info->pDevMode->dmSize + info->pDevMode->dmDriverExtra;
    EXPECT_LE(devmodeEnd, buffer.data() + buffer.size());
    PrinterDevMode defaults = settingsOf();
    // Compares raw bytes, private part and padding included, so both sides must be built from
    // zeroed memory or a copy.
    EXPECT_EQ(std::memcmp(info->pDevMode, &defaults, sizeof defaults), 0);

    // Succeeds even without a buffer, because the built-in printer is local and there is nothing
    // to return.
    EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned));
    EXPECT_EQ(returned, 0u);

    SetLastError(0);
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, buffer.data(), needed, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    // The parameter is a pointer to writable text, which a string literal cannot supply.
    std::u16string server = u"\\\\server";
    SetLastError(0);
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_NAME, server.data(), 4, buffer.data(), needed, &needed, &returned));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(PrinterHandles, DefaultPrinterName)
{
    DWORD size = 0;
    SetLastError(0);
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), 122u);
    const DWORD wanted = static_cast<DWORD>(std::u16string(builtInName).size() + 1);
    // This size counts characters with the terminator, not bytes: a name of 22 characters needs
    // 23.
    EXPECT_EQ(size, wanted);
    // The filler shows that a call with too small a buffer writes no part of the name.
    std::vector<WCHAR> name(size, u'#');
    size = wanted - 1;
    EXPECT_FALSE(GetDefaultPrinterW(name.data(), &size));
    EXPECT_EQ(size, wanted);
    EXPECT_EQ(name[0], u'#');
    // The failed call has put the full size back into size, so it can be passed on as it is.
    ASSERT_TRUE(GetDefaultPrinterW(name.data(), &size));
    EXPECT_EQ(std::u16string(name.data()), builtInName);
}

// Without the switch, a CUPS server that cannot be reached leaves the
// built-in printer alone.
TEST_F(PrinterHandles, UnreachableServerLeavesTheBuiltInPrinter)
{
    // Lifts the setting for this test only, so that the CUPS server is really asked.
    ScopedEnvironment cups("LUMORA_CUPS", nullptr);
    TemporaryFolder folder;
    std::string socket = (folder.path() / "no-server.sock").string();
    // CUPS takes a value that begins with a slash as the path of a local socket. The folder is
    // new, so nothing can be listening there.
    ScopedEnvironment server("CUPS_SERVER", socket.c_str());
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 1u);
    EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())->pPrinterName), builtInName);
}

} // namespace
