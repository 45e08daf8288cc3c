#pragma once
// How a host chooses the export of a report (IExportOptions): a view over
// the one export option record of the report document's printing
// supervisor, made per request, so every object of a document reads and
// writes the same record. It holds nothing but the document.
//
// Every member runs under the automation mutex; without a report
// definition it answers E_POINTER, when the record cannot be had
// E_OUTOFMEMORY. A put (and Reset) while the report prints is
// E_ACCESSDENIED. A BOOL put stores 1 for any non-zero value and a get
// answers VARIANT_TRUE or VARIANT_FALSE; a null BSTR puts an empty text.
#include "automation/export/CMExportOptionRecord.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IExportOptions.h"

class RDReportDocument;

class CMExportOptions : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMExportOptions)
public:
    // The string of an ExcelAreaGroupNumber put beyond the report's groups.
    static constexpr uint32_t InvalidGroupNumberMessage = 30473;
    // The largest page number a put accepts.
    static constexpr LONG LargestPageNumber = 65535;

    explicit CMExportOptions(CSDoc* document);

    GUID getDualIID() const override { return IID_IExportOptions; }
    IExportOptions* getExportOptions() { return &m_xExportOptions; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The report document, none for another kind of document.
    RDReportDocument* reportDocument() const;
    // The document's record: E_POINTER without a report definition,
    // E_OUTOFMEMORY when it cannot be had.
    HRESULT recordOf(CMExportOptionRecord*& record) const;
    // recordOf for a change: E_ACCESSDENIED while the report prints.
    HRESULT changeableRecordOf(CMExportOptionRecord*& record) const;

    HRESULT getText(CString CMExportOptionRecord::*field, BSTR* value) const;
    HRESULT putText(CString CMExportOptionRecord::*field, BSTR value) const;
    HRESULT putPassword(CString CMExportOptionRecord::*field, BSTR value) const;
    HRESULT getFlag(BOOL CMExportOptionRecord::*field, VARIANT_BOOL* value) const;
    HRESULT putFlag(BOOL CMExportOptionRecord::*field, VARIANT_BOOL value) const;
    // A number as stored, 16-bit fields zero-extended; a put cut to the
    // field's width.
    template <class Field, class Value> HRESULT getNumber(Field CMExportOptionRecord::*field, Value* value) const;
    template <class Field, class Value> HRESULT putNumber(Field CMExportOptionRecord::*field, Value value) const;
    // A page number of 0 to LargestPageNumber, else E_INVALIDARG.
    template <class Field> HRESULT putPageNumber(Field CMExportOptionRecord::*field, LONG value) const;
    // Stores `value` when `accepted` says it is good, else E_INVALIDARG.
    template <class Field, class Value>
    HRESULT putChecked(Field CMExportOptionRecord::*field, Value value, bool accepted) const;

    struct XExportOptions final : CSDualPart<CMExportOptions, IExportOptions> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IReport** report) override;
        HRESULT get_FormatType(LMExportFormatType* value) override;
        // 0 to 38, else E_INVALIDARG; the format's library name follows (0 and
        // 15 to 17 keep it); 11 to 13 are stored but answer E_NOTIMPL.
        HRESULT put_FormatType(LMExportFormatType value) override;
        HRESULT get_DestinationType(LMExportDestinationType* value) override;
        // 0 to 6, else E_INVALIDARG; 1 to 6 set the destination's library name.
        HRESULT put_DestinationType(LMExportDestinationType value) override;
        HRESULT get_ExchangeProfile(BSTR* value) override;
        HRESULT put_ExchangeProfile(BSTR value) override;
        HRESULT get_DiskFileName(BSTR* value) override;
        HRESULT put_DiskFileName(BSTR value) override;
        HRESULT get_UseReportDateFormat(VARIANT_BOOL* value) override;
        HRESULT put_UseReportDateFormat(VARIANT_BOOL value) override;
        HRESULT get_UseReportNumberFormat(VARIANT_BOOL* value) override;
        HRESULT put_UseReportNumberFormat(VARIANT_BOOL value) override;
        HRESULT get_CharFieldDelimiter(BSTR* value) override;
        HRESULT put_CharFieldDelimiter(BSTR value) override;
        HRESULT get_CharStringDelimiter(BSTR* value) override;
        HRESULT put_CharStringDelimiter(BSTR value) override;
        HRESULT get_NumberOfLinesPerPage(SHORT* value) override;
        HRESULT put_NumberOfLinesPerPage(SHORT value) override;
        HRESULT get_ODBCDataSourceName(BSTR* value) override;
        HRESULT put_ODBCDataSourceName(BSTR value) override;
        HRESULT get_ODBCDataSourceUserID(BSTR* value) override;
        HRESULT put_ODBCDataSourceUserID(BSTR value) override;
        // The passwords are written only (MailPassword's get is
        // E_ACCESSDENIED); a put wipes the text it replaces.
        HRESULT put_ODBCDataSourcePassword(BSTR value) override;
        HRESULT get_ODBCExportTableName(BSTR* value) override;
        HRESULT put_ODBCExportTableName(BSTR value) override;
        HRESULT get_HTMLFileName(BSTR* value) override;
        HRESULT put_HTMLFileName(BSTR value) override;
        HRESULT put_ExchangePassword(BSTR value) override;
        HRESULT get_ExchangeDestinationType(LMExchangeDestinationType* value) override;
        // 0 or 1011, else E_INVALIDARG.
        HRESULT put_ExchangeDestinationType(LMExchangeDestinationType value) override;
        HRESULT get_ExchangeFolderPath(BSTR* value) override;
        HRESULT put_ExchangeFolderPath(BSTR value) override;
        HRESULT get_MailCcList(BSTR* value) override;
        HRESULT put_MailCcList(BSTR value) override;
        HRESULT get_MailToList(BSTR* value) override;
        HRESULT put_MailToList(BSTR value) override;
        HRESULT get_MailSubject(BSTR* value) override;
        HRESULT put_MailSubject(BSTR value) override;
        HRESULT get_MailMessage(BSTR* value) override;
        HRESULT put_MailMessage(BSTR value) override;
        HRESULT get_MailBccList(BSTR* value) override;
        HRESULT put_MailBccList(BSTR value) override;
        HRESULT get_FormatDllName(BSTR* value) override;
        HRESULT get_DestinationDllName(BSTR* value) override;
        // One field under both names.
        HRESULT get_ExchangeTabHasColumnHeadings(VARIANT_BOOL* value) override;
        HRESULT put_ExchangeTabHasColumnHeadings(VARIANT_BOOL value) override;
        // Every field back to the value of a new record.
        HRESULT Reset() override;
        // The export dialog fills the record; no file is touched (the disk
        // destination replaces its file when it writes). E_ACCESSDENIED while
        // the report prints; E_NOTIMPL while no dialog is installed.
        HRESULT PromptForExportOptions() override;
        HRESULT get_ExcelTabHasColumnHeadings(VARIANT_BOOL* value) override;
        HRESULT put_ExcelTabHasColumnHeadings(VARIANT_BOOL value) override;
        HRESULT get_ExcelUseWorksheetFunctions(VARIANT_BOOL* value) override;
        HRESULT put_ExcelUseWorksheetFunctions(VARIANT_BOOL value) override;
        HRESULT get_ExcelUseConstantColumnWidth(VARIANT_BOOL* value) override;
        HRESULT put_ExcelUseConstantColumnWidth(VARIANT_BOOL value) override;
        HRESULT get_ExcelConstantColumnWidth(double* value) override;
        HRESULT put_ExcelConstantColumnWidth(double value) override;
        HRESULT get_ExcelAreaType(LMAreaKind* value) override;
        // The area kinds 1 to 8 except 6, else E_INVALIDARG.
        HRESULT put_ExcelAreaType(LMAreaKind value) override;
        HRESULT get_ExcelAreaGroupNumber(SHORT* value) override;
        // 0 to the report's number of groups, else error 30473.
        HRESULT put_ExcelAreaGroupNumber(SHORT value) override;
        HRESULT get_ExcelUseTabularFormat(VARIANT_BOOL* value) override;
        HRESULT put_ExcelUseTabularFormat(VARIANT_BOOL value) override;
        HRESULT get_ApplicationFileName(BSTR* value) override;
        HRESULT put_ApplicationFileName(BSTR value) override;
        HRESULT get_LotusDominoDatabaseName(BSTR* value) override;
        HRESULT put_LotusDominoDatabaseName(BSTR value) override;
        HRESULT get_LotusDominoFormName(BSTR* value) override;
        HRESULT put_LotusDominoFormName(BSTR value) override;
        HRESULT get_LotusDominoComments(BSTR* value) override;
        HRESULT put_LotusDominoComments(BSTR value) override;
        HRESULT get_HTMLEnableSeparatedPages(VARIANT_BOOL* value) override;
        HRESULT put_HTMLEnableSeparatedPages(VARIANT_BOOL value) override;
        HRESULT get_HTMLHasPageNavigator(VARIANT_BOOL* value) override;
        HRESULT put_HTMLHasPageNavigator(VARIANT_BOOL value) override;
        HRESULT get_PDFExportAllPages(VARIANT_BOOL* value) override;
        HRESULT put_PDFExportAllPages(VARIANT_BOOL value) override;
        HRESULT get_PDFFirstPageNumber(LONG* value) override;
        // Page numbers are 0 to 65535, else E_INVALIDARG: a job takes them in
        // 16 bits.
        HRESULT put_PDFFirstPageNumber(LONG value) override;
        HRESULT get_PDFLastPageNumber(LONG* value) override;
        HRESULT put_PDFLastPageNumber(LONG value) override;
        HRESULT get_RTFExportAllPages(VARIANT_BOOL* value) override;
        HRESULT put_RTFExportAllPages(VARIANT_BOOL value) override;
        HRESULT get_RTFFirstPageNumber(LONG* value) override;
        HRESULT put_RTFFirstPageNumber(LONG value) override;
        HRESULT get_RTFLastPageNumber(LONG* value) override;
        HRESULT put_RTFLastPageNumber(LONG value) override;
        HRESULT get_XMLFileName(BSTR* value) override;
        HRESULT put_XMLFileName(BSTR value) override;
        HRESULT get_XMLAllowMultipleFiles(VARIANT_BOOL* value) override;
        HRESULT put_XMLAllowMultipleFiles(VARIANT_BOOL value) override;
        HRESULT get_WORDWExportAllPages(VARIANT_BOOL* value) override;
        HRESULT put_WORDWExportAllPages(VARIANT_BOOL value) override;
        HRESULT get_WORDWFirstPageNumber(LONG* value) override;
        HRESULT put_WORDWFirstPageNumber(LONG value) override;
        HRESULT get_WORDWLastPageNumber(LONG* value) override;
        HRESULT put_WORDWLastPageNumber(LONG value) override;
        HRESULT get_UseDefaultCharactersPerInch(VARIANT_BOOL* value) override;
        HRESULT put_UseDefaultCharactersPerInch(VARIANT_BOOL value) override;
        HRESULT get_UserDefinedCharactersPerInch(LONG* value) override;
        HRESULT put_UserDefinedCharactersPerInch(LONG value) override;
        HRESULT put_ExcelPageBreaks(VARIANT_BOOL value) override;
        HRESULT get_ExcelPageBreaks(VARIANT_BOOL* value) override;
        HRESULT put_ExcelConvertDateToString(VARIANT_BOOL value) override;
        HRESULT get_ExcelConvertDateToString(VARIANT_BOOL* value) override;
        HRESULT get_ExcelExportAllPages(VARIANT_BOOL* value) override;
        HRESULT put_ExcelExportAllPages(VARIANT_BOOL value) override;
        HRESULT get_ExcelFirstPageNumber(LONG* value) override;
        HRESULT put_ExcelFirstPageNumber(LONG value) override;
        HRESULT get_ExcelLastPageNumber(LONG* value) override;
        HRESULT put_ExcelLastPageNumber(LONG value) override;
        HRESULT get_MailUserName(BSTR* value) override;
        HRESULT put_MailUserName(BSTR value) override;
        HRESULT get_MailPassword(BSTR* value) override;
        HRESULT put_MailPassword(BSTR value) override;
        HRESULT get_ExcelExportPageAreaPair(LMExcelExportPageAreaPair* value) override;
        // An LMExcelExportPageAreaPair value, else E_INVALIDARG.
        HRESULT put_ExcelExportPageAreaPair(LMExcelExportPageAreaPair value) override;
        HRESULT get_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL* value) override;
        HRESULT put_ExcelMaintainRelativeObjectPosition(VARIANT_BOOL value) override;
        HRESULT get_ExcelShowGridlines(VARIANT_BOOL* value) override;
        HRESULT put_ExcelShowGridlines(VARIANT_BOOL value) override;
        HRESULT get_ExcelChopPageHeader(VARIANT_BOOL* value) override;
        HRESULT put_ExcelChopPageHeader(VARIANT_BOOL value) override;
        HRESULT get_ExcelExportImagesInDataOnly(VARIANT_BOOL* value) override;
        HRESULT put_ExcelExportImagesInDataOnly(VARIANT_BOOL value) override;
        HRESULT get_ExcelUseFormatInDataOnly(VARIANT_BOOL* value) override;
        HRESULT put_ExcelUseFormatInDataOnly(VARIANT_BOOL value) override;
        HRESULT get_ExcelMaintainColumnAlignment(VARIANT_BOOL* value) override;
        HRESULT put_ExcelMaintainColumnAlignment(VARIANT_BOOL value) override;
    };

    XExportOptions m_xExportOptions{this};
    CSSupportErrorInfoPart<CMExportOptions> m_xSupportErrorInfo{this};
};
