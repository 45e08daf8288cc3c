#pragma once
// The automation object of one section (the Section coclass: ISection, the
// Format event of ISectionEvent, ICategorizeProperties): its height, width
// and minimum height, its options (suppress, the page breaks, keep
// together, suppress if blank, reset page number, print at bottom,
// underlay, background colour, CSS class), its place in the report's list
// of sections, its area and its report objects.
//
// It holds its section and the section's document by plain pointer; once
// the section is gone every member answers E_POINTER. Puts follow the
// section's state, not the document's: accepted in design (1) and while
// the section's Format event runs (4), refused with E_ACCESSDENIED after
// the event until the printing job ends (2). Every put first asks the
// property-notify sinks (a refusal is S_OK with nothing changed). In
// design a changed put empties the command history, tells the views and
// marks the document modified; inside the Format event it changes only the
// instance being formatted and does none of that.
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSOleConnPtContainer.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ICategorizeProperties.h"
#include "platform/com/IPropertyNotifySink.h"
#include "platform/mfc/core/CString.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IDSection.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISectionEvent.h"

#include <cstdint>

class CSCommand;
class RDFieldDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;
class RDSectionOptions;
struct InsertSubreportChoice;
struct SectionFlagOption;

class RDSectionProxy : public CSProxy {
    DECLARE_DYNAMIC(RDSectionProxy)
public:
    // The hint of a changed option; its record names the section and flags
    // a change of Suppress with 1.
    static constexpr int32_t HintSectionOptions = 1028;
    // The hint of a formula field made for a new unbound field object.
    static constexpr int32_t HintFormulaFieldsChanged = 1010;
    // The Format member of ISectionEvent.
    static constexpr DISPID FormatMember = 1;
    // Members of ISection that the property browser groups apart.
    static constexpr DISPID HeightMember = 0x69;
    static constexpr DISPID BackColorMember = 0x70;
    static constexpr DISPID CssClassMember = 0x225;
    static constexpr DISPID NameMember = -800;
    // "Invalid Name." and "Invalid formula name.".
    static constexpr uint32_t InvalidNameStatus = 31410;
    static constexpr uint32_t InvalidFormulaNameStatus = 30412;

    explicit RDSectionProxy(RDSection* section);

    GUID getDualIID() const override { return IID_ISection; }
    const CSConnectionMap* getConnectionMap() const override;
    // The dual part, without a reference.
    ISection* getSectionInterface() { return &m_xSection; }
    // The designer's part, without a reference.
    IDSection* getDesignerSectionInterface() { return &m_xDesignerSection; }
    // The section; none for an orphan.
    RDSection* getSection() const;

    // Whether every property-notify sink, asked in connection order, lets
    // `member` change; true without sinks.
    bool requestEdit(DISPID member);
    // The options go to the section (its instance copy inside the Format
    // event, where nothing else happens); in design the history is emptied
    // (its failure returned), the views hear hint 1028 with `flag` in the
    // record, and the document is marked modified.
    HRESULT applySectionOptions(const RDSectionOptions& options, uint16_t flag);
    // Places a new object in the section at (left, top) with the given
    // size, appended to its objects: the section grows to hold it (never
    // shrinks), the history is emptied (its failure returned). The section
    // owns the object from the insertion on; an object it could not take
    // stays the caller's.
    HRESULT placeNewObject(RDReportObject* object, LONG left, LONG top, LONG width, LONG height);
    // Invokes Format with `formattingInfo` on every event sink in
    // connection order; a sink's failure or exception is its own and the
    // others still hear the event.
    void fireFormat(IDispatch* formattingInfo);
    // The formula text of condition-formula kind 0 to 8 (the area's for the
    // kinds the area holds), empty when the option has none; 30412 as
    // error information for another kind.
    HRESULT getConditionFormula(int32_t kind, BSTR* text) const;
    // Gives the option of `kind` a formula of `text` (made on first use,
    // named after the option) in the report's syntax. In design, and while
    // the report prints, the history is emptied, the views hear hint 1028
    // and the document is marked modified; inside the Format event only
    // the instance copy changes, and the kinds the area holds are refused
    // (E_ACCESSDENIED). 30412 for another kind or an option the section or
    // its area does not have.
    HRESULT setConditionFormula(int32_t kind, const CString& text);
    // Whether a field placed in the section gets a heading: a detail
    // section of a report of neither kind 1 nor 2, with `insertHeadings`
    // on, that does not underlay the following sections while every
    // section of its area before it does.
    bool wantsFieldHeading(bool insertHeadings) const;
    // Places the subreport the sheet chose 40 twips right of and below
    // (left, top) at the host's default size, through the undoable insert
    // command; the command's status as error information for IDSection.
    HRESULT insertSubreportFromDialog(LONG left, LONG top, const InsertSubreportChoice& choice);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The section and its report document; E_POINTER for an orphan.
    HRESULT reach(RDSection*& section, RDReportDocument*& document) const;
    // As reach, then E_ACCESSDENIED outside states 1 and 4.
    HRESULT reachForChange(RDSection*& section, RDReportDocument*& document) const;
    // As reach, then E_ACCESSDENIED unless the section is in design: the
    // adds and DeleteObject look at the section's own state.
    HRESULT reachForAdd(RDSection*& section, RDReportDocument*& document) const;
    // A field object for `field` in the new-object font of `fontKind`,
    // sized by its sample, for finishAdd to place (a BLOB field's object
    // 1440 by 1440); E_OUTOFMEMORY when it cannot be made.
    HRESULT createFieldObject(RDFieldDefinition* field, int32_t fontKind, RDReportObject*& made);
    // The text object of AddTextObject, measured on the report printer's
    // port, for finishAdd to place.
    HRESULT createTextObject(const CString& text, RDReportObject*& made);
    // The end section of a line or box: an automation object of a section
    // of the same report, a position from 1 in the report's list, or a name
    // as the report's sections collection reads it.
    HRESULT resolveSectionReference(const VARIANT& reference, RDSection*& section) const;
    // The heading text object DeleteObject takes with a details field: the
    // first text of the first page header section showing the field's
    // heading text; none otherwise.
    RDReportObject* findFieldHeadingToDelete(RDReportObject& object) const;
    // The object DeleteObject names: by position from 1, by name (case does
    // not count) or by automation object; it must be one of this section's.
    HRESULT findObjectToDelete(const VARIANT& reference, RDReportObject*& object) const;
    // placeNewObject, then the object's automation object as the result; an
    // object the section did not take is destroyed.
    HRESULT finishAdd(RDReportObject* object, LONG left, LONG top, LONG width, LONG height, IDispatch** result);
    // AddFieldObject, or AddBlobFieldObject (`blob`), which takes only
    // what AddFieldObject refuses.
    HRESULT addFieldObject(const VARIANT& field, bool blob, LONG left, LONG top, IDispatch** result);
    HRESULT addTextObject(BSTR text, LONG left, LONG top, const VARIANT& formatText, IDispatch** result);
    HRESULT addDrawingObject(bool box, LONG left, LONG top, LONG right, LONG bottom, const VARIANT& endSection,
        IDispatch** result);
    HRESULT deleteObject(const VARIANT& reference);
    HRESULT addCrossTabObject(LONG left, LONG top, IDispatch** result);
    HRESULT addUnboundFieldObject(LMFieldValueType valueType, LONG left, LONG top, IDispatch** result);
    HRESULT addGraphObject(LMGraphDataType dataType, LONG left, LONG top, const VARIANT& crossTab, IDispatch** result);
    // Whether AddSummaryFieldObject takes the operation `summaryType` (0 to
    // 19) over `field`: a numeric field takes 0 to 18, any field the
    // maximum, minimum, counts, Nth values and mode, and a percentage only
    // a summary of a sum, average, maximum, minimum or count.
    static bool isSummaryOperationAllowed(int32_t summaryType, RDFieldDefinition& field);
    HRESULT addSummaryFieldObject(const VARIANT& field, LMSummaryType summaryType, LONG left, LONG top,
        const VARIANT& secondFieldOrFactor, IDispatch** result);
    HRESULT addPictureObject(BSTR path, LONG left, LONG top, IDispatch** result);
    HRESULT addSpecialVarFieldObject(LMSpecialVarType type, LONG left, LONG top, IDispatch** result);
    HRESULT getFlag(const SectionFlagOption& option, VARIANT_BOOL* value) const;
    HRESULT putFlag(const SectionFlagOption& option, VARIANT_BOOL value);
    HRESULT putBackColor(LONG colour);
    HRESULT putHeight(LONG height);
    // A subreport object for the new sub-document `subDocument` placed in
    // the section, and its ISubreportObject; every failure removes the
    // object and then the sub-document.
    HRESULT addSubreportObject(RDReportDocument& document, RDReportDocument* subDocument, LONG Left, LONG Top,
        ISubreportObject** subreport);
    // In design only: a valid name that is free in the report's namespace
    // (its own in another case keeps its spelling); the history is
    // emptied, the views hear hint 2000 and the document is marked
    // modified, also when the name stays as it was.
    HRESULT setName(BSTR name);
    // The class name replaces the class's condition formula.
    HRESULT putCssClass(const CString& name);
    // Runs a designer command: one that cannot be undone is confirmed
    // first (declined: S_OK, nothing done); a failing status is error
    // information for IDSection.
    HRESULT runDesignerCommand(CSCommand* command);
    // The insert-subreport sheet with `designers`, then the insertion.
    HRESULT insertSubreport(LONG hWnd, LONG left, LONG top, const VARIANT& designers);
    // The first "Unbound<Type><n>" free among the report's formulas and the
    // document's object names; E_INVALIDARG for a type without unbound
    // fields, E_OUTOFMEMORY when none is free below 16000.
    HRESULT nameUnboundField(LMFieldValueType valueType, CString& name) const;

    // ---- the designer's inserts and deletion ----
    // The document's designer report interface (E_NOINTERFACE without one),
    // which gives the default sizes.
    HRESULT designerReport(IDReport*& report) const;
    // The undoable field insert of `field` at (left, top): the new-object
    // font of the field's kind, a heading when the section wants one, the
    // measured size.
    HRESULT insertFieldObject(RDFieldDefinition* field, LONG left, LONG top);
    HRESULT insertTextObject(LONG left, LONG top);
    HRESULT insertSpecialVarObject(LONG type, LONG left, LONG top);
    HRESULT deleteObjectByCommand(IDispatch* reportObject);
    HRESULT insertOleObject(LONG left, LONG top);
    HRESULT insertCrossTab(LONG hWnd, LONG left, LONG top);
    HRESULT pasteObject(const RECT& rectangle, ISection* endSection, LONG endRight, LONG endBottom);
    HRESULT insertUnboundField(LONG left, LONG top, LONG unboundFieldType);

    // Sinks answering ISectionEvent, or failing that IDispatch. Advising
    // takes the automation lock and nothing else.
    class XEventConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return DIID_ISectionEvent; }
        void OnAdvise(BOOL connected) override;
        HRESULT QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface) override;
    };
    // Sinks asked before each put (OnRequestEdit); never told of changes.
    class XPropertyNotifyConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return IID_IPropertyNotifySink; }
    };

    struct XSection final : CSDualPart<RDSectionProxy, ISection> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IArea** area) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT get_Height(LONG* height) override;
        // Raised to the minimum height; no upper bound.
        HRESULT put_Height(LONG height) override;
        HRESULT get_BackColor(LONG* colour) override;
        // A system colour is stored as the RGB value it stands for; a colour
        // that cannot be translated fails with the translation's HRESULT.
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        // A new collection over the section's objects, per request.
        HRESULT get_ReportObjects(IReportObjects** objects) override;
        // From 0 in the report's list of sections; -1 when not in it.
        HRESULT get_Number(SHORT* number) override;
        HRESULT get_NewPageBefore(VARIANT_BOOL* value) override;
        HRESULT put_NewPageBefore(VARIANT_BOOL value) override;
        HRESULT get_NewPageAfter(VARIANT_BOOL* value) override;
        HRESULT put_NewPageAfter(VARIANT_BOOL value) override;
        HRESULT get_ResetPageNumberAfter(VARIANT_BOOL* value) override;
        HRESULT put_ResetPageNumberAfter(VARIANT_BOOL value) override;
        HRESULT get_PrintAtBottomOfPage(VARIANT_BOOL* value) override;
        HRESULT put_PrintAtBottomOfPage(VARIANT_BOOL value) override;
        HRESULT get_UnderlaySection(VARIANT_BOOL* value) override;
        HRESULT put_UnderlaySection(VARIANT_BOOL value) override;
        HRESULT get_SuppressIfBlank(VARIANT_BOOL* value) override;
        HRESULT put_SuppressIfBlank(VARIANT_BOOL value) override;
        // Counting every guideline of the section.
        HRESULT get_MinimumHeight(LONG* height) override;
        HRESULT get_CssClass(BSTR* name) override;
        // The adds take a position in twips from the section's top-left
        // corner and hand back the new object's automation object; each
        // empties the command history.
        // A field definition's automation object or one field reference in
        // formula form ("{orders.freight}"); not a BLOB field (30468).
        HRESULT AddFieldObject(VARIANT field, LONG left, LONG top, IDispatch** object) override;
        // formatText, when given, must be a boolean; it changes nothing.
        HRESULT AddTextObject(BSTR text, LONG left, LONG top, VARIANT formatText, IDispatch** object) override;
        // A field object of the details takes its heading in the first
        // page header section with it.
        HRESULT DeleteObject(VARIANT reportObject) override;
        // Only in report and group sections (30420); a report holds at most
        // 255 cross-tabs (E_OUTOFMEMORY past them).
        HRESULT AddCrossTabObject(LONG left, LONG top, IDispatch** object) override;
        // A 5760 by 2880 side-by-side bar chart, only in report and group
        // sections; a cross-tab chart names its cross-tab.
        HRESULT AddGraphObject(LMGraphDataType graphDataType, LONG left, LONG top, VARIANT crossTabObject,
            IDispatch** object) override;
        // A field object on a new formula "Unbound<Type><n>" that starts as
        // the type's neutral value while records are read; the object
        // takes the formula's name.
        HRESULT AddUnboundFieldObject(LMFieldValueType valueType, LONG left, LONG top, IDispatch** object) override;
        HRESULT AddLineObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
            IDispatch** object) override;
        HRESULT AddBoxObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
            IDispatch** object) override;
        // A new, empty subreport of that name (names may repeat; an empty
        // one is E_INVALIDARG) shown by a new subreport object at (Left,
        // Top): as wide as the subreport's widest section, 720 high.
        HRESULT AddSubreportObject(BSTR pSubreportName, LONG Left, LONG Top, ISubreportObject** subreport) override;
        // The report file as a new subreport: only a readable regular file
        // that loads as a report, else E_INVALIDARG with nothing left
        // behind. Named by the file's own subreport name, else its summary
        // title when no subreport has it, else the file's name, then that
        // name + " - 01" to " - 99".
        HRESULT ImportSubreport(BSTR subreportFileName, LONG Left, LONG Top, ISubreportObject** subreport) override;
        HRESULT put_CssClass(BSTR name) override;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_ConditionFormula(VARIANT name, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT name, BSTR text) override;
        // Only in report and group sections (30420); the operation must fit
        // the field (30506). The Nth, percentile and percentage operations
        // take an integer factor, the two-field ones a second field. A
        // summary the section already shows adds nothing: S_OK and no
        // object.
        HRESULT AddSummaryFieldObject(VARIANT field, LMSummaryType summaryType, LONG left, LONG top,
            VARIANT secondSummaryFieldOrFactor, IDispatch** object) override;
        // A picture file (a metafile or a picture the decoders read) as a
        // static picture, at its own extent; a file no form reads gives the
        // reader's error.
        HRESULT AddPictureObject(BSTR pImageFilePath, LONG left, LONG top, IDispatch** object) override;
        // A picture field of the report's data (a BLOB field only, else
        // 30468), 1440 by 1440.
        HRESULT AddBlobFieldObject(VARIANT field, LONG left, LONG top, IDispatch** object) override;
        // The report's special field of that type (0 to 17), made on first
        // use; it stays in the report when the add fails later.
        HRESULT AddSpecialVarFieldObject(LMSpecialVarType specialVarType, LONG left, LONG top,
            IDispatch** object) override;
    };
    struct XCategorizeProperties final : ICategorizeProperties, CInterfacePart<RDSectionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Position for Height, appearance for BackColor, behaviour for the
        // options, miscellaneous for the rest; always S_OK.
        HRESULT MapPropertyToCategory(DISPID member, PROPCAT* category) override;
        // The object names no categories of its own: a null name, S_OK.
        HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) override;
    };

    // The designer's section interface. Its IUnknown is the object's.
    struct XDesignerSection final : IDSection, CInterfacePart<RDSectionProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT getLongDescription(BSTR* text) override;
        HRESULT getShortDescription(BSTR* text) override;
        HRESULT getAbbreviation(BSTR* text) override;
        HRESULT insertFieldObject(IFieldDefinition* field, LONG left, LONG top) override;
        // Counting every guideline.
        HRESULT getMinimumSectionHeight(LONG* height) override;
        HRESULT canInsertSummaryField(LONG* answer) override;
        HRESULT canInsertChart(LONG graphType, LONG groupN, LONG* answer) override;
        // Raised to the minimum height; undoable, never confirmed.
        HRESULT changeSectionHeight(LONG height) override;
        HRESULT insertTextObject(LONG left, LONG top) override;
        HRESULT insertSpecialVarObject(LONG type, LONG left, LONG top) override;
        HRESULT DeleteObject(IDispatch* reportObject) override;
        HRESULT insertLineObject(LONG topX, LONG topY, LONG bottomX, LONG bottomY, ISection* endSection) override;
        HRESULT insertBoxObject(LONG topX, LONG topY, LONG bottomX, LONG bottomY, ISection* endSection) override;
        HRESULT insertOleObject(LONG left, LONG top) override;
        HRESULT insertCrossTab(LONG hWnd, LONG left, LONG top) override;
        // `designers` missing, or an array of variants or of IDispatch
        // pointers (also through a variant reference); else
        // DISP_E_TYPEMISMATCH.
        HRESULT insertSubreport(LONG hWnd, LONG left, LONG top, VARIANT designers, IUnknown* components) override;
        HRESULT getFullName(BSTR* text) override;
        HRESULT insertSectionBelow() override;
        HRESULT mergeSectionBelow() override;
        HRESULT deleteSection() override;
        HRESULT showHideSection() override;
        HRESULT pasteObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection, LONG endRight,
            LONG endBottom) override;
        HRESULT insertUnboundField(LONG left, LONG top, LONG unboundFieldType) override;
        // Nothing to do: S_OK, also for an orphan.
        HRESULT insertHyperLinks(LONG hWnd, LONG left, LONG top) override;
        HRESULT insertSubreport2(LONG hWnd, LONG left, LONG top, VARIANT reports) override;
    };

    XSection m_xSection{this};
    XDesignerSection m_xDesignerSection{this};
    CSSupportErrorInfoPart<RDSectionProxy> m_xSupportErrorInfo{this};
    XEventConnPt m_xEventConnPt{static_cast<CSCOMObject*>(this)};
    XPropertyNotifyConnPt m_xPropertyNotifyConnPt{static_cast<CSCOMObject*>(this)};
    XCategorizeProperties m_xCategorizeProperties{this};
    CSConnectionMap m_connectionMap;
};
