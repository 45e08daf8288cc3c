#pragma once
// The report document's designer part (IDReport): the interface a designer
// host drives the designer through. It undoes and redoes, moves and resizes
// the objects the user drags, changes a selection's font or alignment,
// opens the designer's dialogs and experts, inserts, saves and answers
// default sizes and view options. Its changes are commands run through the
// top-level document's history, never direct changes of the model.
//
// Every member takes the automation mutex for its whole call and answers
// E_POINTER while the document has no report definition (the members that
// say otherwise excepted); a failing status becomes error information for
// IDReport; boolean out-parameters are written 1 for true, not -1.
#include "automation/report/CMReportFace.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "typelib/Lumora/IDReport.h"

#include <cstdint>
#include <memory>

class CSCommand;
class CSOleItem;
class RDMoveMultipleObjectsCommand;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDReportObjectList;
class RDSection;

class CMDesignerReport final : public CMReportFacePart {
public:
    // `face` owns the part and outlives it.
    explicit CMDesignerReport(CMReportFace& face);
    ~CMDesignerReport() override;
    CMDesignerReport(const CMDesignerReport&) = delete;
    CMDesignerReport& operator=(const CMDesignerReport&) = delete;

    // Gives every report document's face this part (CMReportFace's designer
    // report maker); returns the maker that was installed.
    static CMReportFace::DesignerReportMaker install();

    void* getInterface() override { return static_cast<IDReport*>(&m_xDesignerReport); }
    IDReport* getDesignerReport() { return &m_xDesignerReport; }
    RDReportDocument& getDocument() const;

    // The road's definition check: the document's report definition, or
    // E_POINTER while it has none.
    HRESULT reachDefinition(RDReportDefinition*& definition) const;
    // Runs a command the member made through the document's designer-command
    // run: a command that cannot be undone is first confirmed in the
    // "Confirm Command" box, and No deletes it and is S_OK. A null command
    // (its allocation failed) is E_OUTOFMEMORY; a failing status is error
    // information for IDReport. The command is taken over in every case.
    HRESULT runWithConfirmation(CSCommand* command);
    // The same without the confirmation.
    HRESULT run(CSCommand* command);
    // The selection an objectList argument names: its report objects in the
    // array's order (ReportObjectListFromVariant over this report). An
    // empty selection is E_INVALIDARG, so that no member runs a command or
    // opens an editor for nothing.
    HRESULT selectionFromVariant(const VARIANT& objectList, RDReportObjectList& list) const;
    // The report object (section) behind an object (section) argument: the
    // model object of one of this report's automation objects; null for a
    // null pointer, any other interface, or an object of another report.
    RDReportObject* reportObjectOf(IUnknown* object) const;
    RDSection* sectionOf(IUnknown* section) const;
    // A boolean out-parameter's value: 1 or 0.
    static VARIANT_BOOL designerBool(bool value) { return value ? 1 : 0; }

private:
    struct XDesignerReport final : IDReport, CInterfacePart<CMDesignerReport> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;

        // Undo and redo, batches of moves and resizes, changes to several objects
        // (CMDesignerReportChanges.cpp).
        HRESULT canUndo(VARIANT_BOOL* canUndo, BSTR* description) override;
        HRESULT canRedo(VARIANT_BOOL* canRedo, BSTR* description) override;
        HRESULT performUndo() override;
        HRESULT performRedo() override;
        HRESULT deleteReportObjects(VARIANT objectList) override;
        HRESULT changeMultipleObjectFont(VARIANT objectList, IFontDisp* font) override;
        HRESULT changeMultipleObjectAlignment(VARIANT objectList, LMAlignment alignment) override;
        HRESULT startChangingReportObjects(LMChangeObjectType changeType) override;
        HRESULT endChangingReportObjects() override;
        HRESULT moveOneReportObject(IReportObject* object, ISection* section, LONG xOffset, LONG yOffset,
            ISection* endSection, LONG xEndOffset, LONG yEndOffset) override;
        HRESULT resizeOneReportObject(IReportObject* object, LONG Left, LONG Top, LONG Right, LONG Bottom,
            ISection* section, ISection* endSection, LONG xEndOffset, LONG yEndOffset) override;
        HRESULT canUndoEx(VARIANT_BOOL* canUndo, VARIANT* descriptions) override;
        HRESULT canRedoEx(VARIANT_BOOL* canRedo, VARIANT* descriptions) override;
        HRESULT performUndoEx(LONG Count) override;
        HRESULT performRedoEx(LONG Count) override;
        HRESULT changeMultipleObjectFontName(VARIANT objectList, BSTR fontName) override;
        HRESULT changeMultipleObjectFontSize(VARIANT objectList, SHORT fontSize) override;
        HRESULT changeMultipleObjectFontStyle(VARIANT objectList, LMChangeFontStyle style, VARIANT_BOOL bl) override;
        // Inserting groups, summaries, running totals, charts and fields, and the
        // experts (CMDesignerReportInserts.cpp).
        HRESULT insertGroup() override;
        HRESULT insertSummary(IDispatch* pFieldObject) override;
        HRESULT editReportRecordSortOrder(LONG hWnd) override;
        HRESULT editGroupSortOrder(LONG hWnd, IReportObject* pReportObject) override;
        HRESULT reportExpert(LONG hWnd, IDispatch* pData, VARIANT designers, VARIANT_BOOL* pCancelled) override;
        HRESULT DeleteGroup(LONG hWnd) override;
        HRESULT insertChart(LONG hWnd, IDispatch* pCrossTabObject) override;
        HRESULT changeGroupExpert(LONG hWnd) override;
        HRESULT getNSummaryFieldsInGroup(LONG* nSummaryFields) override;
        HRESULT editRecordSelectionFormula(LONG hWnd) override;
        HRESULT editGroupSelectionFormula(LONG hWnd) override;
        HRESULT newFormula(LONG hWnd) override;
        HRESULT newParameterField(LONG hWnd) override;
        HRESULT deleteGroupByGroupSection(ISection* pSection) override;
        HRESULT selectExpert(LONG hWnd, IDispatch* pFieldObject) override;
        HRESULT reenterReportExpert(LONG hWnd, IDispatch* pVBComponents, VARIANT designers) override;
        HRESULT styleExpert(LONG hWnd) override;
        HRESULT newRunningTotalField(LONG hWnd) override;
        HRESULT needSQLExpressions(VARIANT_BOOL* need) override;
        HRESULT newSQLExpressionField(LONG hWnd) override;
        HRESULT insertRunningTotal(IDispatch* pFieldObject) override;
        HRESULT changeReportHierarchicalOptions(LONG hWnd) override;
        HRESULT enableInsertSummary(VARIANT_BOOL* enable) override;
        HRESULT isOLAPReport(VARIANT_BOOL* isOLAP) override;
        HRESULT setReportAlerts(LONG hWnd) override;
        HRESULT formulaWorkshop(LONG hWnd) override;
        // Database, printer, options and saving (CMDesignerReportDatabase.cpp).
        HRESULT setPrintDate() override;
        HRESULT changeSummaryInfo(LONG hWnd) override;
        HRESULT setDatabaseLocation(LONG hWnd, IDispatch* pData) override;
        HRESULT canEnableLogOffServer(VARIANT_BOOL* canLogOff) override;
        HRESULT LogOnServer() override;
        HRESULT LogOffServer() override;
        HRESULT setAliasName(LONG hWnd) override;
        HRESULT canDoDatabaseVisualLink(VARIANT_BOOL* canLink) override;
        HRESULT canDoDatabaseSetAliasName(VARIANT_BOOL* canSetAlias) override;
        HRESULT doDatabaseVisualLink(LONG hWnd) override;
        HRESULT changeReportOptions(LONG hWnd) override;
        HRESULT fileOptions(LONG hWnd) override;
        HRESULT getDesignerStartOptions(VARIANT_BOOL* pAddViewer, VARIANT_BOOL* pSetViewerStartPage,
            VARIANT_BOOL* pPromptToAddViewer) override;
        HRESULT setDesignerStartOptions(VARIANT_BOOL promptToAddViewer) override;
        HRESULT verifyDatabase(LONG hWnd, IDispatch* pData) override;
        HRESULT changePageSetup(LONG hWnd) override;
        HRESULT addDatabase(LONG hWnd, IDispatch* pData) override;
        HRESULT showSQLQuery(LONG hWnd) override;
        HRESULT canShowSQLQuery(VARIANT_BOOL* canShow) override;
        HRESULT PrinterSetup(LONG hWnd) override;
        HRESULT storeProcParam(LONG hWnd) override;
        HRESULT canStoreProcParam(VARIANT_BOOL* canStore) override;
        HRESULT doSaveCopyAs(IUnknown* pStgSave) override;
        HRESULT ConvertDatabaseDriver() override;
        HRESULT addDataEnvironment(IDispatch* pData, BSTR pString) override;
        HRESULT getReportInfoStream(IUnknown** stream) override;
        HRESULT SaveAs() override;
        HRESULT Save(IUnknown* pStgSave) override;
        HRESULT getStorage(IUnknown** storage) override;
        HRESULT IsFileVersionCompatible(VARIANT_BOOL* compatible) override;
        HRESULT doFullSave() override;
        HRESULT handsOffStorage() override;
        HRESULT PrinterSetupEx(LONG hWnd, LONG* retVal) override;
        HRESULT setSaveDataWithReport(VARIANT_BOOL bl) override;
        HRESULT updateUseDummyData() override;
        // Default sizes, view options, text search and fonts (CMDesignerReportSizes.cpp).
        HRESULT getFieldDefaultSize(IFieldDefinition* pFieldDefinition, LONG* pWidth, LONG* pHeight) override;
        HRESULT getTextObjectDefaultSize(LONG* pWidth, LONG* pHeight) override;
        HRESULT getSpecialVarDefaultSize(LMSpecialVarType specialVarType, LONG* pWidth, LONG* pHeight) override;
        HRESULT getReportViewOptions(VARIANT_BOOL* pShowRuler, VARIANT_BOOL* pShowGrid, VARIANT_BOOL* pSnapToGrid,
            LONG* pGridSize, VARIANT_BOOL* pShowFieldView, VARIANT_BOOL* pShowHiddenSection,
            VARIANT_BOOL* pShowFieldsAlphabetically, VARIANT_BOOL* pShowTablesAlphabetically) override;
        HRESULT getPictureSize(LONG hWnd, LONG* pWidth, LONG* pHeight, VARIANT_BOOL* pCancel) override;
        HRESULT cancelInsertOleObject() override;
        HRESULT getOleSize(LONG* pWidth, LONG* pHeight, VARIANT_BOOL* pCancel) override;
        HRESULT getCrossTabDefaultSize(LONG* pWidth, LONG* pHeight) override;
        HRESULT getSubreportDefaultSize(LONG* pWidth, LONG* pHeight) override;
        HRESULT getUnboundFieldDefaultSize(LMFieldValueType unboundFieldType, LONG* pWidth, LONG* pHeight) override;
        HRESULT findTextInDesigner(IReportObject* pObject, LONG hWnd) override;
        HRESULT canFindTextInDesigner(VARIANT_BOOL* pBool) override;
        HRESULT MarkAll(BSTR pSearchString, LONG options, LONG* results) override;
        HRESULT findTextInDesignerInVS(IReportObject* pStartObject, IReportObject* pCurrentObject,
            VARIANT_BOOL skipEndOfDoc, BSTR pSearchString, LONG options, LONG* results) override;
        HRESULT EnumFontFamilies(VARIANT* fontfaceNames) override;
        HRESULT EnumFontSizes(BSTR faceName, VARIANT* fontSizes) override;
        HRESULT setDialogFont(BSTR faceName, SHORT fontSize) override;
        HRESULT setReportViewOptions(VARIANT_BOOL bShowRuler, VARIANT_BOOL bShowGrid, VARIANT_BOOL bSnapToGrid,
            LONG lGridSize, VARIANT_BOOL bShowFieldView, VARIANT_BOOL bShowHiddenSection,
            VARIANT_BOOL bShowFieldsAlphabetically, VARIANT_BOOL bShowTablesAlphabetically) override;
        HRESULT getZoomModeOption(LONG* retVal) override;
        // Formatting through the designer's editors (CMDesignerReportFormatting.cpp).
        HRESULT formatSections(ISection* pSection) override;
        HRESULT formatReportObjects(VARIANT objectList, LONG hWnd) override;
        HRESULT SetCssClass(LONG hWnd) override;
        // The clipboard of several objects (CMDesignerReportClipboard.cpp).
        HRESULT copyMultiObjectsToClipboard(VARIANT objectList, VARIANT sectionOffsetList) override;
        HRESULT pasteMultiObjectsFromClipboard(VARIANT sectionList, VARIANT endSectionList, VARIANT contentRectList,
            VARIANT undroppableObjectIndexList, VARIANT docPtX, VARIANT docPtY) override;
        // Members the document serves directly (CMDesignerReportDocument.cpp).
        HRESULT insertGrandTotal(IDispatch* pFieldObject) override;
        HRESULT insertSubtotal(IDispatch* pFieldObject) override;
        HRESULT setWorkingEnvironment(LMWorkingEnvironment workingEnv) override;
        HRESULT getSaveDataWithReport(VARIANT_BOOL* bl) override;
    };

    CMReportFace& m_face;
    XDesignerReport m_xDesignerReport{this};

    // ---- database, printer, options and saving ----
    // LogOnServer and LogOffServer: the database explorer in its log-on
    // mode; the user's cancel is S_OK.
    HRESULT runLogOnExplorer();
    // PrinterSetup and PrinterSetupEx: the print setup dialog for the main
    // report's printer, whose choice the main report takes; `cancelled`
    // (may be null) becomes 1 when the user cancelled.
    HRESULT runPrinterSetup(LONG window, LONG* cancelled);

    // ---- undo, redo and changes to several objects ----
    // Adds a move or resize of one object to the open batch; without a
    // batch the command is deleted and nothing moves. Null: E_OUTOFMEMORY.
    HRESULT addToBatch(CSCommand* command);
    // The batch that startChangingReportObjects opened, null when none is
    // open; endChangingReportObjects runs it, a new start deletes it.
    std::unique_ptr<RDMoveMultipleObjectsCommand> m_openBatch;

public:
    // ---- default sizes, view options, text search and fonts ----
    // Makes `item` the definition's pending OLE item (the one held before is
    // deleted) and writes its size in twips: its extent, or 360 x 360.
    HRESULT pendItem(CSOleItem* item, LONG* pWidth, LONG* pHeight);
};
