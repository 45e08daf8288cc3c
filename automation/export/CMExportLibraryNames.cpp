#include "automation/export/CMExportLibraryNames.h"

#include <array>

namespace {

constexpr const char16_t* Lumora = u"XRFLM.DLL";
constexpr const char16_t* Separated = u"XRFSEPV.DLL";
constexpr const char16_t* Text = u"XRFTEXT.DLL";
constexpr const char16_t* Spreadsheet = u"XRFXLS.DLL";
constexpr const char16_t* Html = u"XRFHTML.DLL";
constexpr const char16_t* RichText = u"XRFRTF.DLL";

constexpr std::array<const char16_t*, LastExportFormatType + 1> FormatLibraries = {
    nullptr, Lumora, u"XRFDIF.DLL", u"XRFREC.DLL", RichText, Separated, Separated, Separated, Text, Text, Text,
    // 11 to 13: the old spreadsheet formats, not made.
    nullptr, nullptr, nullptr, u"XRFWORDW.DLL",
    // 15 to 17 name no format.
    nullptr, nullptr, nullptr, Spreadsheet, Spreadsheet, Spreadsheet, Spreadsheet, Spreadsheet, u"XRFODBC.DLL", Html,
    Html, Html, Spreadsheet, Spreadsheet, Spreadsheet, Spreadsheet, u"XRFPDF.DLL", Html, Lumora, u"XRFRDEF.DLL",
    RichText, Spreadsheet, u"XRFXML.DLL", Spreadsheet};

constexpr std::array<const char16_t*, LastExportDestinationType + 1> DestinationLibraries = {
    nullptr, u"XRDDISK.DLL", u"XRDMAPI.DLL", u"XRDVIM.DLL", u"XRDPOST.DLL", u"XRDAPP.DLL", u"XRDNOTES.DLL"};

} // namespace

const char16_t* ExportFormatLibraryName(uint32_t formatType)
{
    return formatType < FormatLibraries.size() ? FormatLibraries[formatType] : nullptr;
}

bool IsUnsupportedExportFormat(uint32_t formatType)
{
    return formatType >= 11 && formatType <= 13;
}

const char16_t* ExportDestinationLibraryName(uint32_t destinationType)
{
    return destinationType < DestinationLibraries.size() ? DestinationLibraries[destinationType] : nullptr;
}
