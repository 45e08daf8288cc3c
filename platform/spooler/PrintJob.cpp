/*
 * Sends a finished PDF to a printer. SubmitPrintJob first checks that a path was given, that the
 * printer exists and that the source is a readable regular file. The job then takes one of three
 * ways: a copy to the caller's output file, a CUPS job, or a copy into the print folder. The
 * helpers hand back error codes, and a nonzero one ends up in SetLastError with a false result.
 */
#include "platform/spooler/Spooler.h"

#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/CupsPrinters.h"
#include "platform/spooler/JobFiles.h"
#include "platform/spooler/PrinterCatalog.h"
#include "platform/spooler/PrinterNames.h"
#include "platform/spooler/SpoolerErrors.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char16_t settingsKey[] = u"Software\\Orvanta\\10.5\\Lumora Reports\\Printing";
constexpr char16_t folderValue[] = u"OutputFolder";

std::string registryFolder()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::string folder;
    if (RegQueryValueExW(key, folderValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size >= sizeof(WCHAR)) {
        // Registry text may be stored without its terminator, so one zeroed WCHAR is added to end
        // it: 10 bytes of data get a buffer of 6 WCHARs, of which the query may fill 5.
        std::vector<WCHAR> text(size / sizeof(WCHAR) + 1, u'\0');
        if (RegQueryValueExW(key, folderValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS)
            folder = ToUtf8(TextOf(text.data()));
    }
    RegCloseKey(key);
    return folder;
}

// Where the built-in printer puts its jobs; empty when there is no home.
std::string printFolder()
{
    // The first source that yields a folder wins: this variable, then the registry, then
    // XDG_DATA_HOME, then HOME. A relative XDG_DATA_HOME is passed over, as the XDG base directory
    // rules ask.
    if (const char* folder = std::getenv("LUMORA_PRINT_OUTPUT_DIR"); folder && *folder)
        return folder;
    if (std::string folder = registryFolder(); !folder.empty())
        return folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/lumora/print";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/lumora/print";
    return {};
}

bool failed(DWORD error)
{
    SetLastError(error);
    return false;
}

DWORD writeIntoPrintFolder(const std::string& source, std::u16string_view title)
{
    std::string folder = printFolder();
    if (DWORD error = MakeFolders(folder))
        return error;
    std::string placed;
    return CopyFileUnderFreeName(source, folder, JobFileName(title), placed);
}

// Checked before anything is made for the job.
bool readableFile(const std::string& path)
{
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes while a directory or a pipe
    // does not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

DWORD printWithCups(const PrinterModel& printer, const std::string& source, std::u16string_view title, int32_t copies)
{
    return PrintFileWithCups(printer, source, title.empty() ? std::string("Document") : ToUtf8(title), copies);
}

} // namespace

bool SubmitPrintJob(const char16_t* device, const char16_t* pdfPath, const char16_t* title, int32_t copies,
                    const char16_t* outputFile)
{
    if (!pdfPath || !*pdfPath)
        return failed(spooler::errorInvalidParameter);
    PrinterModelRef printer = FindPrinter(TextOf(device));
    if (!printer)
        return failed(ERROR_INVALID_PRINTER_NAME);
    std::string source = ToUtf8(pdfPath);
    if (!readableFile(source))
        return failed(spooler::errorFileNotFound);
    DWORD error = 0;
    // An output file takes precedence over the printer's kind, though the printer must have been
    // found even then. The copy count reaches only the CUPS way; the other two write a single
    // file.
    if (outputFile && *outputFile)
        error = CopyFileAtomically(source, ToUtf8(outputFile));
    else if (printer->kind == PrinterKind::cups)
        error = printWithCups(*printer, source, TextOf(title), copies);
    else
        error = writeIntoPrintFolder(source, TextOf(title));
    return error ? failed(error) : true;
}

bool SubmitPrintJob(const char16_t* device, const char16_t* pdfPath, const char16_t* title, const char16_t* outputFile)
{
    return SubmitPrintJob(device, pdfPath, title, 1, outputFile);
}
