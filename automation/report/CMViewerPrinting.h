#pragma once
// The report document's printing and export parts for a report viewer:
// ILumoraReportPrinterPort and ILumoraReportPrinterPortEx print a view
// through the printing supervisor's print dialog and read the report's
// printer settings through the document's own IReport; ILumoraReportExport
// exports a view through the export dialog, owned by the viewer's window
// when it names one, and tells the document's export sinks how the export
// ended. Every method takes the automation mutex; printing and exporting
// are E_POINTER while the document holds no report definition.
#include "automation/report/ViewerInterfaces.h"
#include "platform/mfc/com/CCmdTarget.h"

class CMReportFace;

class CMViewerPrinting {
public:
    // `face` owns the parts and outlives them.
    explicit CMViewerPrinting(CMReportFace& face);
    CMViewerPrinting(const CMViewerPrinting&) = delete;
    CMViewerPrinting& operator=(const CMViewerPrinting&) = delete;

    ILumoraReportPrinterPort* getPrinterPort() { return &m_xLumoraReportPrinterPort; }
    ILumoraReportPrinterPortEx* getPrinterPortEx() { return &m_xLumoraReportPrinterPortEx; }
    ILumoraReportExport* getExport() { return &m_xLumoraReportExport; }

private:
    // The view of the contexts printed after the print dialog, which is
    // always shown; a cancelled dialog or a report without printer is S_OK
    // with nothing printed. No view selection applies.
    HRESULT printReportView(REFIID iid, BSTR viewContext, BSTR subreportContext);
    // The IReport printer members, called with the lock held; their result
    // as it comes. A null out-parameter is E_POINTER.
    HRESULT getPrinterName(BSTR* name);
    HRESULT getDriverName(BSTR* name);
    HRESULT getPortName(BSTR* name);
    HRESULT getPaperOrientation(LONG* orientation);
    HRESULT getPaperSize(LONG* size);
    // E_ACCESSDENIED while the report prints; otherwise the export runs
    // with the dialog parent of `parentWindow` (a ViewerWindowRegistry
    // number; 0 keeps the supervisor's), which is put back afterwards on
    // every path. A failure fires ExportFailed and is returned; otherwise
    // the progress fires ExportCompleted, ExportFailed or ExportCancelled
    // and the sinks' answer is returned.
    HRESULT exportReportView(LONG parentWindow, BSTR viewContext, BSTR subreportContext);
    // The frame of the members that take their arguments and do nothing.
    static HRESULT acceptValues();

    struct XLumoraReportPrinterPort final : ILumoraReportPrinterPort, CInterfacePart<CMViewerPrinting> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT PrintReportView(BSTR viewContext, LONG notRead) override;
        HRESULT GetPrinterName(BSTR* name) override;
        HRESULT GetDriverName(BSTR* name) override;
        HRESULT GetPortName(BSTR* name) override;
        HRESULT GetPaperOrientation(LONG* orientation) override;
        HRESULT GetPaperSize(LONG* size) override;
    };
    struct XLumoraReportPrinterPortEx final : ILumoraReportPrinterPortEx, CInterfacePart<CMViewerPrinting> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT PrintReportView(BSTR viewContext, LONG notRead, BSTR subreportContext) override;
        HRESULT GetPrinterName(BSTR* name) override;
        HRESULT GetDriverName(BSTR* name) override;
        HRESULT GetPortName(BSTR* name) override;
        HRESULT GetPaperOrientation(LONG* orientation) override;
        HRESULT GetPaperSize(LONG* size) override;
    };
    struct XLumoraReportExport final : ILumoraReportExport, CInterfacePart<CMViewerPrinting> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT AcceptValue1(LONG value) override;
        HRESULT ExportReportView(LONG parentWindow, BSTR viewContext, BSTR subreportContext, LONG notRead1,
            LONG notRead2, LONG notRead3, LONG notRead4, LONG notRead5) override;
        HRESULT GetZero3(LONG* value) override;
        HRESULT AcceptValue4(LONG value) override;
        HRESULT GetEmpty5(VARIANT* value, LONG notRead) override;
        HRESULT AcceptArguments6(LONG value1, LONG value2, LONG value3, LONG value4, LONG value5, LONG value6,
            LONG value7, LONG value8) override;
    };

    CMReportFace& m_face;
    XLumoraReportPrinterPort m_xLumoraReportPrinterPort{this};
    XLumoraReportPrinterPortEx m_xLumoraReportPrinterPortEx{this};
    XLumoraReportExport m_xLumoraReportExport{this};
};
