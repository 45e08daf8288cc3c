#pragma once
// The report document's IReport face: the XReport part (IReport, also the
// document's IUnknown and IDispatch) and the XSupportErrorInfo part, and the
// document's interface map, searched in its order. Every IUnknown call goes
// to the document's one reference count (a subreport's holds its main
// report too); IDispatch goes to the document's own dispatch operations,
// which know the report's section and object names before those of the
// type library.
//
// Members follow the automation call road: the automation mutex for the
// whole call, E_POINTER while the document has no report definition, the
// edit guard (E_ACCESSDENIED while the report prints) on every put, and a
// put that changes nothing is S_OK at once.
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/spooler/DevMode.h"
#include "report/document/RDReportAutomationFace.h"
#include "typelib/Lumora/IReport.h"

#include <span>

class CMPrintingSupervisor;
class RDReportDefinition;
class RDReportDocument;

class CMReportFace final : public RDReportAutomationFace {
public:
    // The change hint of the report options that VerifyOnEveryPrint fires.
    static constexpr int32_t HintReportOptionsChanged = 2003;
    // The hint of the other report-wide settings (FieldMappingType).
    static constexpr int32_t HintReportSettingsChanged = 2004;

    // One entry of the interface map: an interface and the part answering
    // it. An entry whose part comes with later work has none yet and the
    // interface is not found.
    struct InterfaceMapEntry {
        IID iid;
        void* (*part)(CMReportFace& face);
    };
    // The 19 entries, in the order they are searched.
    static std::span<const InterfaceMapEntry> getInterfaceMap();

    explicit CMReportFace(RDReportDocument& document);
    CMReportFace(const CMReportFace&) = delete;
    CMReportFace& operator=(const CMReportFace&) = delete;

    // The part of the first map entry that names `iid`; IUnknown is the
    // first entry's part, the document's identity.
    void* getInterface(REFIID iid) override;
    IID getDispatchIID() const override { return IID_IReport; }

    RDReportDocument& getDocument() const { return m_document; }
    IReport* getReport() { return &m_xReport; }

    // Makes every new report document's face (RDReportAutomationFace's
    // maker).
    static void install();

private:
    struct XReport final : IReport, CInterfacePart<CMReportFace> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetTypeInfoCount(UINT* count) override;
        HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) override;
        HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
        HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
            EXCEPINFO* exception, UINT* argumentError) override;

        HRESULT get_Parent(IReport** report) override;
        // A new areas collection of the document, made per request; without
        // a definition E_POINTER, the out value untouched.
        HRESULT get_Areas(IAreas** areas) override;
        HRESULT get_VerifyOnEveryPrint(VARIANT_BOOL* value) override;
        HRESULT put_VerifyOnEveryPrint(VARIANT_BOOL value) override;
        HRESULT get_Database(IDatabase** database) override;
        // The main report's printer: its names (empty for the default
        // printer) and device settings. CMReportFacePrinter.cpp has these.
        HRESULT get_PrinterName(BSTR* name) override;
        HRESULT get_DriverName(BSTR* name) override;
        HRESULT get_PortName(BSTR* name) override;
        HRESULT get_PaperOrientation(LMPaperOrientation* orientation) override;
        HRESULT put_PaperOrientation(LMPaperOrientation orientation) override;
        HRESULT get_PaperSize(LMPaperSize* size) override;
        HRESULT put_PaperSize(LMPaperSize size) override;
        // A new parameter fields collection of the document, made per
        // request.
        HRESULT get_ParameterFields(IParameterFieldDefinitions** fields) override;
        // A new page engine of the document, made per request; every
        // engine of the document shares its options.
        HRESULT get_PageEngine(IPageEngine** engine) override;
        HRESULT get_Application(IApplication** application) override;
        // The rows of the database fields the report uses (table by table,
        // each table's fields in the engine's order; no memo, BLOB or
        // picture-like field) and of its qualifying formulas, through the
        // printing supervisor. CMReportFaceRecords.cpp has these five.
        HRESULT GetNextRows(LONG startRowN, LONG* pRowN, VARIANT* pRowset) override;
        HRESULT get_EnableParameterPrompting(VARIANT_BOOL* value) override;
        HRESULT put_EnableParameterPrompting(VARIANT_BOOL value) override;
        // A new collection of the record (or group) sort fields, made per
        // request.
        HRESULT get_RecordSortFields(ISortFields** sortFields) override;
        HRESULT get_GroupSortFields(ISortFields** sortFields) override;
        // A new printing status of the document, made per request.
        HRESULT get_PrintingStatus(IPrintingStatus** status) override;
        HRESULT DiscardSavedData() override;
        HRESULT ReadRecords() override;
        HRESULT get_SQLQueryString(BSTR* text) override;
        // The host's text goes to the query only as clauses the engine
        // checks; the undo history is emptied first.
        HRESULT put_SQLQueryString(BSTR text) override;
        HRESULT get_FieldMappingType(LMFieldMappingType* value) override;
        HRESULT put_FieldMappingType(LMFieldMappingType value) override;
        // A new alerts collection of the document, made per request.
        HRESULT get_ReportAlerts(IReportAlerts** alerts) override;
        // The printing supervisor prints the report with the arguments as
        // they come (CMPrintingSupervisor::printOut); PrintOutEx into the
        // file named, when one is. CMReportFacePrintOut.cpp has these two.
        HRESULT PrintOut(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
            VARIANT stopPageN) override;
        HRESULT PrintOutEx(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
            VARIANT stopPageN, BSTR printFileName) override;
    };
    struct XSupportErrorInfo final : ISupportErrorInfo, CInterfacePart<CMReportFace> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
    };

    // The report definition, null before the document is initialised or
    // loaded.
    RDReportDefinition* definition() const;
    // The document's reference operations behind every part's IUnknown.
    // A subreport's document holds and releases its main report's with its
    // own, so that a host holding any part of a subreport keeps the whole
    // report alive.
    HRESULT queryDocument(REFIID iid, void** object);
    ULONG addRefDocument();
    ULONG releaseDocument();
    // Whether a change may be made now: not while the report prints.
    bool isEditAllowed() const;
    // Which of the printer's names a name get answers.
    enum class PrinterNamePart { Printer, Driver, Port };
    HRESULT getPrinterNamePart(PrinterNamePart part, BSTR* name);
    // A field of the printer's device settings, `absent` when it has none;
    // `guarded` gets are refused while the report prints.
    HRESULT getDeviceSetting(bool guarded, SHORT DEVMODEW::*field, SHORT absent, SHORT& value);
    // A new printer from the current one's names and a settings copy (new
    // with dmFields `newFields` when it has none) that `write` changed.
    template <typename Write> HRESULT putDeviceSettings(DWORD newFields, Write write);
    // The printing supervisor of a report that may be changed now: E_POINTER
    // without a definition, E_ACCESSDENIED while the report prints, or the
    // failure to make the supervisor.
    HRESULT changingSupervisor(CMPrintingSupervisor*& supervisor);
    // A new sort-field collection over the list `recordSorts` selects.
    HRESULT makeSortFields(int16_t recordSorts, ISortFields** sortFields);

    RDReportDocument& m_document;
    XReport m_xReport{this};
    XSupportErrorInfo m_xSupportErrorInfo{this};
};
