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
#include "automation/report/CMReportPersistence.h"
#include "automation/report/CMViewerPrinting.h"
#include "automation/report/CMViewerReportProperties.h"
#include "automation/report/CMViewerReportSource.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ProvideClassInfo.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/spooler/DevMode.h"
#include "report/definition/RDReportOptions.h"
#include "report/document/RDReportAutomationFace.h"
#include "typelib/Lumora/IReport.h"

#include <memory>
#include <span>

class CMPrintingSupervisor;
class FLFormulaState;
class FLFormulaVariable;
class RDReportDefinition;
class RDReportDocument;

// A part of the face that a higher automation layer supplies, such as the
// designer report interface: made on the first request for it and kept,
// with its state, until the face goes.
class CMReportFacePart {
public:
    virtual ~CMReportFacePart() = default;
    // The part's interface, without a reference.
    virtual void* getInterface() = 0;
};

class CMReportFace final : public RDReportAutomationFace {
public:
    // Makes the designer report part (IDReport) of `face`; null when it
    // cannot be made.
    using DesignerReportMaker = std::unique_ptr<CMReportFacePart> (*)(CMReportFace& face);

    // The change hint of the report options that VerifyOnEveryPrint fires.
    static constexpr int32_t HintReportOptionsChanged = 2003;
    // The hint of the other report-wide settings (FieldMappingType).
    static constexpr int32_t HintReportSettingsChanged = 2004;
    // The hint of the options that change how the database is queried.
    static constexpr int32_t HintQueryOptionsChanged = 1009;
    // The hint of a new print date.
    static constexpr int32_t HintPrintDateChanged = 1028;

    // One entry of the interface map: an interface and the part answering
    // it. An entry whose part comes with later work has none yet and the
    // interface is not found.
    struct InterfaceMapEntry {
        IID iid;
        void* (*part)(CMReportFace& face);
    };
    // The 19 entries, in the order they are searched.
    static std::span<const InterfaceMapEntry> getInterfaceMap();
    // The interfaces answered after the map: IPersistFile, for hosts that
    // hand the report a file by name.
    static std::span<const InterfaceMapEntry> getFurtherInterfaces();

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
    // Installs the maker of every face's designer report part (null: the
    // report answers no IDReport) and returns the previous one.
    static DesignerReportMaker setDesignerReportMaker(DesignerReportMaker maker);
    // The designer report part's IDReport, made on the first request;
    // null without a maker or when it cannot be made.
    void* getDesignerReport();

    // The document's reference operations behind every part's IUnknown.
    // A subreport's document holds and releases its main report's with its
    // own, so that a host holding any part of a subreport keeps the whole
    // report alive.
    HRESULT queryDocument(REFIID iid, void** object);
    ULONG addRefDocument();
    ULONG releaseDocument();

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
        // The options and summary information of the report. Flag options
        // follow the put road; CMReportFaceOptions.cpp and
        // CMReportFaceSummary.cpp have them.
        HRESULT get_Kind(LMReportKind* kind) override;
        // The print date of the main report, today when none is set.
        HRESULT get_PrintDate(DATE* date) override;
        // Fixes the print date (and, when none is set, the print time) of
        // the main report; every put runs in full.
        HRESULT put_PrintDate(DATE date) override;
        HRESULT get_UseIndexForSpeed(VARIANT_BOOL* value) override;
        HRESULT put_UseIndexForSpeed(VARIANT_BOOL value) override;
        // Always false: database texts are not translated; the puts answer
        // E_NOTIMPL rather than accept a translation that never happens.
        HRESULT get_TranslateDosStrings(VARIANT_BOOL* value) override;
        HRESULT put_TranslateDosStrings(VARIANT_BOOL value) override;
        HRESULT get_TranslateDosMemos(VARIANT_BOOL* value) override;
        HRESULT put_TranslateDosMemos(VARIANT_BOOL value) override;
        HRESULT get_ConvertDateTimeType(LMConvertDateTimeType* type) override;
        // The report's fields are verified under the new conversion; when
        // that fails the conversion goes back and the failure is returned.
        HRESULT put_ConvertDateTimeType(LMConvertDateTimeType type) override;
        HRESULT get_ConvertNullFieldToDefault(VARIANT_BOOL* value) override;
        HRESULT put_ConvertNullFieldToDefault(VARIANT_BOOL value) override;
        HRESULT get_CaseInsensitiveSQLData(VARIANT_BOOL* value) override;
        HRESULT put_CaseInsensitiveSQLData(VARIANT_BOOL value) override;
        // The subreport whose name equals `pSubreportName` (case counts);
        // the first open gives it the main report's application. Two opens
        // give the same report. CMReportFaceSaving.cpp has these three.
        HRESULT OpenSubreport(BSTR pSubreportName, IReport** subreport) override;
        // A new areas collection of the document, made per request; without
        // a definition E_POINTER, the out value untouched.
        HRESULT get_Areas(IAreas** areas) override;
        // A new collection of every section of the report, made per request.
        HRESULT get_Sections(ISections** sections) override;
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
        HRESULT get_PrinterDuplex(LMPrinterDuplexType* duplex) override;
        HRESULT put_PrinterDuplex(LMPrinterDuplexType duplex) override;
        HRESULT get_PaperSource(LMPaperSource* source) override;
        HRESULT put_PaperSource(LMPaperSource source) override;
        // A paper of the user's, length and width in tenths of a millimetre.
        HRESULT SetUserPaperSize(SHORT length, SHORT Width) override;
        // The named printer when it is installed, else the system's default
        // printer; 30415 as error info when no printer can be used.
        HRESULT SelectPrinter(BSTR pDriverName, BSTR pPrinterName, BSTR pPortName) override;
        // The host's print setup dialog over `hWnd` (0: no parent; a handle
        // that is no window: 30466); the chosen printer becomes the
        // report's, Cancel keeps it. retVal is 1 when the user cancelled.
        HRESULT PrinterSetup(LONG hWnd) override;
        HRESULT PrinterSetupEx(LONG hWnd, LONG* retVal) override;
        // Printing passed on to the printing supervisor.
        HRESULT CancelPrinting() override;
        HRESULT SetDialogParentWindow(LONG parentWindowHandle) override;
        // The margins in effect, in twips; a put stores all four, the side
        // put bounded by the page (CMReportFaceMargins.cpp).
        HRESULT get_LeftMargin(LONG* twips) override;
        HRESULT put_LeftMargin(LONG twips) override;
        HRESULT get_RightMargin(LONG* twips) override;
        HRESULT put_RightMargin(LONG twips) override;
        HRESULT get_TopMargin(LONG* twips) override;
        HRESULT put_TopMargin(LONG twips) override;
        HRESULT get_BottomMargin(LONG* twips) override;
        HRESULT put_BottomMargin(LONG twips) override;
        // Writes the report to the file: a subreport is refused, then the
        // path is opened for writing (created when missing, never cut), then
        // the report is written beside it and renamed into its place.
        HRESULT Save(BSTR pReportFileName) override;
        // A new parameter fields collection of the document, made per
        // request.
        HRESULT get_ParameterFields(IParameterFieldDefinitions** fields) override;
        // A new page engine of the document, made per request; every
        // engine of the document shares its options.
        HRESULT get_PageEngine(IPageEngine** engine) override;
        HRESULT get_NumberOfGroup(LONG* count) override;
        HRESULT get_MorePrintEngineErrorMessages(VARIANT_BOOL* value) override;
        // The main report sets it for itself and every subreport; a
        // subreport's put does nothing.
        HRESULT put_MorePrintEngineErrorMessages(VARIANT_BOOL value) override;
        // Exports the report through its printing supervisor, as the export
        // options say or, with promptUser true or missing, as the user
        // chooses in the Export dialog; E_ACCESSDENIED while it prints.
        // CMReportFaceExport.cpp has these two.
        HRESULT Export(VARIANT promptUser) override;
        // A new export options object over the document's one export
        // option record, made per request.
        HRESULT get_ExportOptions(IExportOptions** options) override;
        // The field-definition collections come with the automation objects
        // of those field definitions: E_NOTIMPL until then (E_POINTER
        // without a definition), the out value null.
        HRESULT get_FormulaFields(IFormulaFieldDefinitions** fields) override;
        HRESULT get_GroupNameFields(IGroupNameFieldDefinitions** fields) override;
        HRESULT get_SummaryFields(ISummaryFieldDefinitions** fields) override;
        HRESULT get_RunningTotalFields(IRunningTotalFieldDefinitions** fields) override;
        HRESULT get_SQLExpressionFields(ISQLExpressionFieldDefinitions** fields) override;
        HRESULT get_Application(IApplication** application) override;
        // The rows of the database fields the report uses (table by table,
        // each table's fields in the engine's order; no memo, BLOB or
        // picture-like field) and of its qualifying formulas, through the
        // printing supervisor. CMReportFaceRecords.cpp has these five.
        HRESULT GetNextRows(LONG startRowN, LONG* pRowN, VARIANT* pRowset) override;
        HRESULT get_EnableParameterPrompting(VARIANT_BOOL* value) override;
        HRESULT put_EnableParameterPrompting(VARIANT_BOOL value) override;
        HRESULT get_DisplayProgressDialog(VARIANT_BOOL* value) override;
        HRESULT put_DisplayProgressDialog(VARIANT_BOOL value) override;
        // The summary information of the main report's file.
        HRESULT get_ReportTitle(BSTR* text) override;
        HRESULT put_ReportTitle(BSTR text) override;
        HRESULT get_ReportSubject(BSTR* text) override;
        HRESULT put_ReportSubject(BSTR text) override;
        HRESULT get_ReportAuthor(BSTR* text) override;
        HRESULT put_ReportAuthor(BSTR text) override;
        HRESULT get_ReportComments(BSTR* text) override;
        HRESULT put_ReportComments(BSTR text) override;
        HRESULT get_ReportTemplate(BSTR* text) override;
        HRESULT put_ReportTemplate(BSTR text) override;
        HRESULT get_KeywordsInReport(BSTR* text) override;
        HRESULT put_KeywordsInReport(BSTR text) override;
        HRESULT get_ApplicationName(BSTR* text) override;
        HRESULT put_ApplicationName(BSTR text) override;
        HRESULT get_PerformGroupingOnServer(VARIANT_BOOL* value) override;
        // Only while the server can group (CanPerformGroupingOnServer).
        HRESULT put_PerformGroupingOnServer(VARIANT_BOOL value) override;
        HRESULT get_CanPerformGroupingOnServer(VARIANT_BOOL* value) override;
        HRESULT get_EnablePerformQueriesAsynchronously(VARIANT_BOOL* value) override;
        HRESULT put_EnablePerformQueriesAsynchronously(VARIANT_BOOL value) override;
        HRESULT get_EnableSelectDistinctRecords(VARIANT_BOOL* value) override;
        HRESULT put_EnableSelectDistinctRecords(VARIANT_BOOL value) override;
        HRESULT get_ReportFormatStyle(LMReportFormatStyle* style) override;
        // Every put formats the report in the style again and sets its
        // summaries and group names over their detail columns.
        HRESULT put_ReportFormatStyle(LMReportFormatStyle style) override;
        HRESULT get_SavePreviewPicture(VARIANT_BOOL* value) override;
        HRESULT put_SavePreviewPicture(VARIANT_BOOL value) override;
        // The same flag as EnablePerformQueriesAsynchronously.
        HRESULT get_EnableAsyncQuery(VARIANT_BOOL* value) override;
        HRESULT put_EnableAsyncQuery(VARIANT_BOOL value) override;
        // A switch of the main report's document, without the edit guard.
        HRESULT get_EnableGeneratingDataForHiddenObject(VARIANT_BOOL* value) override;
        HRESULT put_EnableGeneratingDataForHiddenObject(VARIANT_BOOL value) override;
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
        // Save without the write test; `fileFormat` must be 0, 1792 or 2048
        // and changes nothing: the one format of this engine is written.
        HRESULT SaveAs(BSTR pFilePath, LMReportFileFormat fileFormat) override;
        HRESULT get_FieldMappingType(LMFieldMappingType* value) override;
        HRESULT put_FieldMappingType(LMFieldMappingType value) override;
        // The document's formula syntax words, also without a definition.
        HRESULT get_FormulaSyntax(LMFormulaSyntax* syntax) override;
        // Stored as it comes, also without a definition and while the
        // report prints: it says how the host writes formulas, not what the
        // report holds.
        HRESULT put_FormulaSyntax(LMFormulaSyntax syntax) override;
        HRESULT get_LastGetFormulaSyntax(LMFormulaSyntax* syntax) override;
        // True while the document keeps no formatted page state, so that
        // the next page request formats the report anew.
        HRESULT get_NeedUpdatePages(VARIANT_BOOL* value) override;
        // A new alerts collection of the document, made per request.
        HRESULT get_ReportAlerts(IReportAlerts** alerts) override;
        // The printing supervisor prints the report with the arguments as
        // they come (CMPrintingSupervisor::printOut); PrintOutEx into the
        // file named, when one is. CMReportFacePrintOut.cpp has these two.
        HRESULT PrintOut(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
            VARIANT stopPageN) override;
        HRESULT PrintOutEx(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated, VARIANT startPageN,
            VARIANT stopPageN, BSTR printFileName) override;
        // The selection formulas and the groups (CMReportFaceSelection.cpp).
        // A selection formula's text is compiled before it is taken: a text
        // that does not compile is refused with the formula error and the
        // old text stays, the data sources not told.
        HRESULT get_RecordSelectionFormula(BSTR* text) override;
        HRESULT put_RecordSelectionFormula(BSTR text) override;
        // The formatted pages are discarded before the syntax test.
        HRESULT get_GroupSelectionFormula(BSTR* text) override;
        HRESULT put_GroupSelectionFormula(BSTR text) override;
        // Of the report and every subreport.
        HRESULT get_HasSavedData(VARIANT_BOOL* value) override;
        // A new group at the 0-based position `GroupNumber` (-1: after the
        // last group).
        HRESULT AddGroup(SHORT GroupNumber, IDispatch* pConditionField, LMGroupCondition Condition,
            LMSortDirection SortDirection) override;
        // Groups numbered from 1, the outermost first.
        HRESULT DeleteGroup(SHORT GroupNumber) override;
        // Also while the report prints; the undo history stays.
        HRESULT SwapGroups(SHORT sourceGroupN, SHORT targetGroupN) override;
        // Report variables, global formula variables whose values a host
        // reads and sets only inside the formatting events
        // (CMReportFaceVariables.cpp).
        HRESULT AddReportVariable(LMReportVariableValueType type, BSTR pName, VARIANT arraySize,
            VARIANT reserved) override;
        HRESULT GetReportVariableValue(BSTR pName, VARIANT* value) override;
        HRESULT SetReportVariableValue(BSTR pName, VARIANT var) override;
        // Binds each unbound field object named as a database field (its
        // letters and digits, case aside) to that field; `matchType` 1 asks
        // for a fitting value type too. bindSubReports true does the same in
        // every subreport (CMReportFaceUnbound.cpp).
        HRESULT AutoSetUnboundFieldSource(LMBindingMatchType matchType, VARIANT bindSubReports) override;
    };
    struct XSupportErrorInfo final : ISupportErrorInfo, CInterfacePart<CMReportFace> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;
    };
    // The class information of the report (CMReportFaceClassInfo.cpp): the
    // Report coclass of the type library, and the coclass made at run time
    // whose dispinterface lists the report's sections as properties.
    struct XProvideDynamicClassInfo final : IProvideDynamicClassInfo, CInterfacePart<CMReportFace> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetClassInfo(ITypeInfo** typeInfo) override;
        HRESULT GetDynamicClassInfo(ITypeInfo** typeInfo, DWORD* cookie) override;
        HRESULT FreezeShape() override;
    };

    // The report definition, null before the document is initialised or
    // loaded.
    RDReportDefinition* definition() const;
    // Whether a change may be made now: not while the report prints.
    bool isEditAllowed() const;
    // The report definition for a change: E_POINTER without one,
    // E_ACCESSDENIED while the document takes no automation changes.
    HRESULT editableDefinition(RDReportDefinition*& report) const;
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
    // What a flag option's put sets off once the history is cleared.
    enum class OptionEffect { ModifiedThenInvalidate, OptionsHintThenModified, QueryHintThenModified };
    HRESULT getOptionFlag(uint16_t RDReportOptions::*flag, VARIANT_BOOL* value);
    HRESULT putOptionFlag(uint16_t RDReportOptions::*flag, VARIANT_BOOL value, OptionEffect effect);
    // The history cleared, then `hint` fired and the document marked
    // modified.
    HRESULT cleanThenNotify(int32_t hint);
    // The summary property `identifier` of the main report's document.
    HRESULT getSummaryText(uint32_t identifier, BSTR* text);
    HRESULT putSummaryText(uint32_t identifier, bool guarded, BSTR text);
    // The document's printing supervisor after the existence check and, for
    // a `change`, the edit guard; E_OUTOFMEMORY when it cannot be made.
    HRESULT supervisorFor(bool change, CMPrintingSupervisor*& supervisor);
    // The existence check and edit guard of a change; S_OK when it may go
    // on.
    HRESULT checkChange() const;
    // PrinterSetup and PrinterSetupEx; `cancelled` may be null.
    HRESULT runPrinterSetup(LONG window, LONG* cancelled);
    // The margins in the order the definition keeps them.
    enum MarginSide { LeftSide, RightSide, TopSide, BottomSide };
    HRESULT getMargin(MarginSide side, LONG* twips);
    HRESULT putMargin(MarginSide side, LONG twips);
    // A new sort-field collection over the list `recordSorts` selects.
    HRESULT makeSortFields(int16_t recordSorts, ISortFields** sortFields);
    // A selection formula's put; the group selection discards the pages.
    HRESULT putSelectionFormula(uint32_t useKind, BSTR text);
    // The global variable a value get or set names, inside a formatting
    // event only; its formula state in `state`.
    HRESULT findEventVariable(BSTR name, FLFormulaVariable*& variable, FLFormulaState*& state);
    // A new field-definition collection over the document, handed out
    // through its `face`; E_POINTER without a report definition.
    template <class Collection, class Fields>
    HRESULT makeFieldCollection(Fields** fields, Fields* (Collection::*face)());
    // What a field-definition collection member answers until it comes.
    template <class Fields>
    HRESULT fieldDefinitionsToCome(Fields** fields) const;

    RDReportDocument& m_document;
    XReport m_xReport{this};
    XSupportErrorInfo m_xSupportErrorInfo{this};
    XProvideDynamicClassInfo m_xProvideDynamicClassInfo{this};
    // IPersist, IPersistStorage, IPersistStreamInit and IPersistFile.
    CMReportPersistence m_persistence{m_document};
    // The report viewer's parts.
    CMViewerReportSource m_viewerSource{*this};
    CMViewerReportProperties m_viewerProperties{*this};
    CMViewerPrinting m_viewerPrinting{*this};
    // IDReport, from the designer layer's maker.
    std::unique_ptr<CMReportFacePart> m_designerReport;
};
