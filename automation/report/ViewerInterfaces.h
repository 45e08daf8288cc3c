#pragma once
// The custom interfaces through which a report viewer component reaches a
// report document: pages, group trees, searches and drilling through the
// report-source interfaces, results through its ILumoraReportSourceEvents
// sink (ReportEventInterfaces.h), the report's title and the encapsulation
// options through the two property interfaces, printing, printer settings
// and export through the printer-port and export interfaces. None is in
// the type library; each derives from IUnknown and lists its methods in
// their fixed order.
//
// A viewer names its sink by the cookie it got when it advised it on the
// document's report-source connection point, and the view by a view
// context and a subreport context (ViewContextParsing.h). Arguments
// marked "not read" are accepted for their slot alone.
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "typelib/Lumora/LMSearchDirection.h"

// Inline, so that each IID is one object in every translation unit.
inline constexpr IID IID_ILumoraReportSource
    = {0x82D95670, 0x4D7F, 0x4806, {0xA8, 0x49, 0xEC, 0xDA, 0xAA, 0xE4, 0x1D, 0xCE}};
inline constexpr IID IID_ILumoraReportSourceEx
    = {0x24FC5DC2, 0x696F, 0x45CD, {0xBE, 0xE2, 0x77, 0x25, 0xB2, 0x9C, 0x4F, 0xB6}};
inline constexpr IID IID_ILumoraReportSourceEx2
    = {0x88F692B5, 0x0038, 0x4647, {0x82, 0xD4, 0xB3, 0xB9, 0x59, 0xA8, 0x1D, 0xED}};
inline constexpr IID IID_ILumoraReportProperties
    = {0x60B97E99, 0xFA38, 0x48D0, {0xBC, 0x17, 0x72, 0xA2, 0x05, 0x06, 0xB2, 0x2C}};
// The only version of the report-source property interface answered.
inline constexpr IID IID_ILumoraReportSourceProperties4
    = {0xA1F912D5, 0xB95D, 0x4584, {0xBA, 0x2F, 0x3C, 0x99, 0x62, 0xEF, 0x0E, 0x5B}};
inline constexpr IID IID_ILumoraReportPrinterPort
    = {0xE56453D4, 0x79F7, 0x4072, {0x8D, 0xDD, 0x3C, 0xC7, 0x32, 0x0D, 0x4B, 0x3C}};
inline constexpr IID IID_ILumoraReportPrinterPortEx
    = {0x81264D28, 0xEAFD, 0x48D2, {0xA4, 0xCF, 0xC4, 0xA7, 0x29, 0x37, 0x67, 0x33}};
inline constexpr IID IID_ILumoraReportExport
    = {0x4031ADD7, 0xADC9, 0x4687, {0xA5, 0x8E, 0xC7, 0x3B, 0xA4, 0xA6, 0x09, 0x1D}};

// The first report-source interface: the main report only (no subreport
// context). Every request reports through the sink of `cookie` and answers
// S_OK once the view was named well.
struct ILumoraReportSource : IUnknown {
    virtual HRESULT GetPage(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG notRead) = 0;
    virtual HRESULT GetTotaller(LONG cookie, BSTR viewContext, BSTR formula, LONG notRead, LONG startFrom,
        LONG levelsPastRoot, VARIANT maxNodeCount) = 0;
    virtual HRESULT GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR formula, LONG notRead) = 0;
    virtual HRESULT FindGroup(LONG cookie, BSTR viewContext, BSTR formula, BSTR groupPath, LONG notRead) = 0;
    virtual HRESULT FindText(LONG cookie, BSTR viewContext, BSTR formula, LONG fromPage, LONG fromInstance,
        BSTR text, LONG mode, LONG notRead) = 0;
    virtual HRESULT DrillGraph(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG x, LONG y,
        LONG notRead) = 0;
    virtual HRESULT Refresh(LONG cookie) = 0;
    virtual HRESULT Cancel(LONG cookie) = 0;

protected:
    ~ILumoraReportSource() = default;
};

// The report-source interface with subreport contexts, map drilling,
// formula search and the export entries (which answer E_NOTIMPL).
struct ILumoraReportSourceEx : IUnknown {
    virtual HRESULT GetPage(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lPageNumber, VARIANT vtReserved) = 0;
    virtual HRESULT GetTotaller(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lStartFrom, SHORT nLevelsPastRoot, VARIANT vtMaxNodeCount) = 0;
    virtual HRESULT GetLastPageNumber(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext,
        BSTR bstrFormula, VARIANT vtPromptingInfo, VARIANT vtReserved) = 0;
    virtual HRESULT FindGroup(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, BSTR bstrGroupPath, VARIANT vtReserved) = 0;
    virtual HRESULT FindText(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lFromPage, LONG lFromInstance, BSTR bstrText, LMSearchDirection nMode,
        VARIANT vtReserved) = 0;
    virtual HRESULT DrillGraph(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR bstrReserved,
        VARIANT vtReserved, VARIANT vtReserved2) = 0;
    virtual HRESULT DrillMap(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lPageNumber, LONG xOffset, LONG yOffset, BSTR bstrReserved,
        VARIANT vtReserved, VARIANT vtReserved2) = 0;
    virtual HRESULT Search(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, LONG lPageN, LONG lSectionInstN, BSTR bstrSearchFormula, BSTR bstrReserved,
        VARIANT vtReserved) = 0;
    virtual HRESULT Export(LONG lCookie, BSTR bstrViewContext, BSTR bstrSubreportContext, BSTR bstrFormula,
        VARIANT vtPromptingInfo, VARIANT exportFormat, VARIANT pageRange) = 0;
    virtual HRESULT GetExportFormats(LONG lCookie) = 0;
    virtual HRESULT Refresh(LONG lCookie, VARIANT vtPromptingInfo) = 0;
    virtual HRESULT Cancel(LONG lCookie) = 0;

protected:
    ~ILumoraReportSourceEx() = default;
};

// The twelve methods of ILumoraReportSourceEx, then Update: the formatted
// pages are dropped so that the next request formats them anew.
struct ILumoraReportSourceEx2 : ILumoraReportSourceEx {
    virtual HRESULT Update(LONG lCookie) = 0;

protected:
    ~ILumoraReportSourceEx2() = default;
};

struct ILumoraReportProperties : IUnknown {
    // The Title of a main report's summary information; "" for a subreport.
    virtual HRESULT GetReportTitle(BSTR* title) = 0;

protected:
    ~ILumoraReportProperties() = default;
};

// The report-source property interface: the image options and fixed
// answers; the puts 3 to 5 are E_NOTIMPL.
struct ILumoraReportSourceProperties4 : IUnknown {
    virtual HRESULT GetImageOptions(LONG* options) = 0;
    virtual HRESULT GetProperty2(SHORT* value) = 0;
    virtual HRESULT PutProperty3(LONG value) = 0;
    virtual HRESULT PutProperty4(LONG value) = 0;
    virtual HRESULT PutProperty5(LONG value) = 0;
    virtual HRESULT GetProperty6(SHORT* value) = 0;
    virtual HRESULT PutProperty7(LONG value) = 0;
    virtual HRESULT GetProperty8(SHORT* value) = 0;

protected:
    ~ILumoraReportSourceProperties4() = default;
};

// Printing a view and reading the report's printer settings, which answer
// as the IReport members of the same names.
struct ILumoraReportPrinterPort : IUnknown {
    virtual HRESULT PrintReportView(BSTR viewContext, LONG notRead) = 0;
    virtual HRESULT GetPrinterName(BSTR* name) = 0;
    virtual HRESULT GetDriverName(BSTR* name) = 0;
    virtual HRESULT GetPortName(BSTR* name) = 0;
    virtual HRESULT GetPaperOrientation(LONG* orientation) = 0;
    virtual HRESULT GetPaperSize(LONG* size) = 0;

protected:
    ~ILumoraReportPrinterPort() = default;
};

// As ILumoraReportPrinterPort, the view named with a subreport context too.
struct ILumoraReportPrinterPortEx : IUnknown {
    virtual HRESULT PrintReportView(BSTR viewContext, LONG notRead, BSTR subreportContext) = 0;
    virtual HRESULT GetPrinterName(BSTR* name) = 0;
    virtual HRESULT GetDriverName(BSTR* name) = 0;
    virtual HRESULT GetPortName(BSTR* name) = 0;
    virtual HRESULT GetPaperOrientation(LONG* orientation) = 0;
    virtual HRESULT GetPaperSize(LONG* size) = 0;

protected:
    ~ILumoraReportPrinterPortEx() = default;
};

// Exporting a view through the export dialog; the outcome reaches the
// document's ILumoraReportExportEvents sinks. `parentWindow` is a number
// of ViewerWindowRegistry, 0 for the supervisor's own dialog parent. The
// other methods accept their arguments and do nothing.
struct ILumoraReportExport : IUnknown {
    virtual HRESULT AcceptValue1(LONG value) = 0;
    virtual HRESULT ExportReportView(LONG parentWindow, BSTR viewContext, BSTR subreportContext, LONG notRead1,
        LONG notRead2, LONG notRead3, LONG notRead4, LONG notRead5) = 0;
    virtual HRESULT GetZero3(LONG* value) = 0;
    virtual HRESULT AcceptValue4(LONG value) = 0;
    virtual HRESULT GetEmpty5(VARIANT* value, LONG notRead) = 0;
    virtual HRESULT AcceptArguments6(LONG value1, LONG value2, LONG value3, LONG value4, LONG value5, LONG value6,
        LONG value7, LONG value8) = 0;

protected:
    ~ILumoraReportExport() = default;
};
