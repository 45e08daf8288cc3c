#pragma once
// How a report document's next export runs: the format, the destination
// and the options of each, as IExportOptions reads and writes them. One
// record per report document, owned by its printing supervisor and made
// with the reset values on first use; it is working state only, never
// saved with the report.
//
// The field names are those of the IExportOptions properties. BOOL fields
// hold 0 or 1. The texts are wide strings that stay where they are until
// the field is written again, so an option block built from the record
// may refer to a text by the field that holds it for the length of a job.
// The three passwords are wiped (their characters overwritten, not only
// forgotten) whenever they are replaced, by wipePasswords, by reset and
// when the record is destroyed.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string_view>

struct CMExportOptionRecord {
    CMExportOptionRecord() = default;
    ~CMExportOptionRecord();
    CMExportOptionRecord(const CMExportOptionRecord&) = delete;
    CMExportOptionRecord& operator=(const CMExportOptionRecord&) = delete;

    // Every field back to its reset value, the passwords wiped first.
    void reset();
    // Overwrites and empties MailPassword, ODBCDataSourcePassword and
    // ExchangePassword: after a job has used them and before the record
    // goes.
    void wipePasswords();
    // Replaces a password field, wiping the text it held; the new text is
    // written into the field itself, leaving no copy elsewhere.
    static void replacePassword(CString& field, std::u16string_view text);

    int32_t FormatType = 0;
    BOOL UseReportNumberFormat = 0;
    BOOL UseReportDateFormat = 0;
    CString HTMLFileName;
    // ExchangeTabHasColumnHeadings and ExcelTabHasColumnHeadings: one field.
    BOOL TabHasColumnHeadings = 1;
    BOOL ExcelUseWorksheetFunctions = 0;
    BOOL ExcelUseConstantColumnWidth = 1;
    double ExcelConstantColumnWidth = 720.0;
    // An LMAreaKind value.
    uint16_t ExcelAreaType = 4;
    int16_t ExcelAreaGroupNumber = 1;
    BOOL ExcelUseTabularFormat = 0;
    BOOL ExcelPageBreaks = 1;
    BOOL ExcelConvertDateToString = 0;
    BOOL ExcelExportAllPages = 1;
    uint16_t ExcelFirstPageNumber = 0;
    uint16_t ExcelLastPageNumber = 0;
    // An LMExcelExportPageAreaPair value.
    int32_t ExcelExportPageAreaPair = 1;
    BOOL ExcelMaintainRelativeObjectPosition = 1;
    BOOL ExcelShowGridlines = 0;
    BOOL ExcelChopPageHeader = 1;
    BOOL ExcelExportImagesInDataOnly = 0;
    BOOL ExcelUseFormatInDataOnly = 0;
    BOOL ExcelMaintainColumnAlignment = 0;
    CString ODBCDataSourceName;
    CString ODBCDataSourceUserID;
    CString ODBCDataSourcePassword;
    CString ODBCExportTableName;
    CString CharStringDelimiter;
    CString CharFieldDelimiter;
    int16_t NumberOfLinesPerPage = 0;
    int32_t UserDefinedCharactersPerInch = 0;
    BOOL UseDefaultCharactersPerInch = 1;
    CString FormatDllName;
    CString DestinationDllName;
    // An LMExportDestinationType value.
    int32_t DestinationType = 0;
    CString DiskFileName;
    CString MailToList;
    CString MailCcList;
    CString MailSubject;
    CString MailMessage;
    CString MailBccList;
    CString MailUserName;
    CString MailPassword;
    CString ExchangeProfile;
    CString ExchangePassword;
    // An LMExchangeDestinationType value.
    int32_t ExchangeDestinationType = 0;
    CString ExchangeFolderPath;
    CString ApplicationFileName;
    CString LotusDominoDatabaseName;
    CString LotusDominoFormName;
    CString LotusDominoComments;
    BOOL HTMLEnableSeparatedPages = 0;
    BOOL HTMLHasPageNavigator = 0;
    BOOL PDFExportAllPages = 1;
    int32_t PDFFirstPageNumber = 1;
    int32_t PDFLastPageNumber = 1;
    BOOL RTFExportAllPages = 1;
    int32_t RTFFirstPageNumber = 1;
    int32_t RTFLastPageNumber = 1;
    BOOL WORDWExportAllPages = 1;
    int32_t WORDWFirstPageNumber = 1;
    int32_t WORDWLastPageNumber = 1;
    CString XMLFileName;
    BOOL XMLAllowMultipleFiles = 1;

private:
    // reset's way to the initialisers above, so the reset values are
    // written once.
    CMExportOptionRecord& operator=(CMExportOptionRecord&&) = default;
};
