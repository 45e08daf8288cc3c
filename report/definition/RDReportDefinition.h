#pragma once
// The whole layout and logic of one report: its area pairs with their
// areas, sections and objects, the field manager, the selection formulas,
// record and group sorting, bursting fields, alerts, page margins, the
// report options and the report's own switches. One definition per report
// document; the main report's and each subreport's document own one.
//
// This form holds what the report structure needs; the printer, the font
// manager, the database definition and the OLAP cubes join it with their
// subsystems.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "report/sections/RDArea.h"
#include "report/fields/RDBurstingField.h"
#include "report/alerts/RDReportAlert.h"
#include "report/objects/RDReportObject.h"
#include "report/definition/RDReportOptions.h"
#include "report/fields/RDSortField.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CSChangeData;
class CSOleItem;
class CSMapStringToString;
class CSRecordArchive;
class FontManager;
class Printer;
class RDOLAPCubeManager;
class RDReportPartBookmark;
class RDAreaPair;
class RDDataInterfaceBase;
class RDFieldDefinitionSet;
class RDFieldManagerInterface;
class RDFieldDefinitionInterface;
class RDGroupAreaPair;
class RDGroupOptions;
class RDGuideline;
class RDAdornmentTypeInterface;
class RDReportObjectFormatInterface;
class RDHorizontalRulerDefinition;
class RDPerformanceStatsCategoryList;
class RDReportDocument;
class RDSection;
class RDSubreportObject;
class RDSubreportPromptingVarLinkObject;
class RDXmlTag;
class RDReportInfo;
struct RDFontChange;
struct RDGuidelinePositions;

// Multi-column and mailing-label layout.
struct RDMultiColumnInfo {
    CString name;
    CString secondText;
    int32_t detailWidth = 0;
    int32_t detailHeight = 0;
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    // 1 down then across, 0 across then down.
    int32_t printingDirection = 1;
    int16_t formatGroupsWithMultipleColumns = 0;
};

// A warning shown at most once per definition, and only for files written
// by a version older than its threshold.
class VSingleWarning {
public:
    VSingleWarning(uint32_t messageId, uint16_t major, uint16_t minor, uint8_t third);
    virtual ~VSingleWarning() = default;

    virtual void show(RDReportDocument* document);
    bool wasShown() const { return m_shown != 0; }
    uint32_t getMessageId() const { return m_messageId; }
    // The threshold's third byte is kept but never compared.
    uint8_t getThresholdThird() const { return m_third; }

private:
    uint32_t m_messageId;
    uint16_t m_major;
    uint16_t m_minor;
    uint8_t m_third;
    uint16_t m_shown = 0;
};

class MissingTexturesWarning : public VSingleWarning {
public:
    MissingTexturesWarning() : VSingleWarning(26563, 10, 3, 0) {}
};

class ImplodeDLLWarning : public VSingleWarning {
public:
    ImplodeDLLWarning() : VSingleWarning(26562, 7, 0, 0) {}
};

// The definition's area pairs in order; owns them.
class RDAreaPairList : public CSObjectArray {
    DECLARE_DYNAMIC(RDAreaPairList)
public:
    RDAreaPairList() = default;
    RDAreaPair* pair(int32_t index) const;
};

class RDSubreportObjectList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSubreportObjectList)
public:
    RDSubreportObjectList() = default;
};

class RDOlapGridObjectList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapGridObjectList)
public:
    RDOlapGridObjectList() = default;
};

// Every line, or every box, of the report in section order, as the
// definition fills them (getLineObjects, getBoxObjects); they own nothing.
class RDLineObjectList : public CSObjectArray {
    DECLARE_DYNAMIC(RDLineObjectList)
public:
    RDLineObjectList() = default;
    RDReportObject* object(int32_t index) const { return static_cast<RDReportObject*>(getAt(index)); }
};

class RDBoxObjectList : public CSObjectArray {
    DECLARE_DYNAMIC(RDBoxObjectList)
public:
    RDBoxObjectList() = default;
    RDReportObject* object(int32_t index) const { return static_cast<RDReportObject*>(getAt(index)); }
};

class RDReportLinkList : public CSObjectArray {
    DECLARE_DYNAMIC(RDReportLinkList)
public:
    RDReportLinkList() = default;
};

// The counts and presence flags of record 102 that steer the reading of
// the owned items after it.
struct RDStoredDefinitionFlags {
    int16_t olap = 0;
    int16_t printer = 0;
    int16_t recordSelection = 0;
    int16_t groupSelection = 0;
    int16_t recordSearch = 0;
    int16_t groupSearch = 0;
    int16_t ruler = 0;
    int16_t groupingOnServer = 0;
    uint16_t recordSortFields = 0;
    uint16_t groupSortFields = 0;
    uint16_t areaPairs = 0;
    uint16_t burstingFields = 0;
    uint16_t alerts = 0;
};

class RDReportDefinition : public CSObject {
    DECLARE_DYNCREATE(RDReportDefinition)
public:
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);
    // View-update hints of the setters.
    static constexpr int32_t SectionHeightHint = 1000;
    static constexpr int32_t StringCompareHint = 1046;
    static constexpr int32_t SuppressPrintingHint = 1051;
    static constexpr int32_t GroupingOnServerHint = 1064;
    static constexpr int32_t ShowAllHeadersHint = 1070;
    static constexpr int32_t GuidelinesHint = 1019;
    static constexpr int32_t PrinterHint = 1034;
    static constexpr int32_t PageMarginsHint = 1035;
    // The margin used wherever the printer reports 0.
    static constexpr int32_t DefaultMargin = 360;
    static constexpr uint32_t ReportTextId = 25213;
    // Records of the definition.
    static constexpr uint16_t HeaderTag = 102;
    static constexpr uint16_t EndTag = 103;
    static constexpr uint16_t MultiColumnTag = 108;
    // Versions of the legacy form.
    static constexpr uint16_t LegacyFirstVersion = 0x500;
    static constexpr uint16_t LegacyLastVersion = 0x503;

    // For run-time creation: no document.
    RDReportDefinition();
    explicit RDReportDefinition(RDReportDocument* document);
    ~RDReportDefinition() override;
    RDReportDefinition(const RDReportDefinition&) = delete;
    RDReportDefinition& operator=(const RDReportDefinition&) = delete;
    // Whether the destructor runs: every section, object and field goes
    // with it, so none needs to be removed from the report on its own.
    bool isBeingDestroyed() const { return m_beingDestroyed; }

    // Only hint 2 of a sort or bursting field is handled: it leaves its
    // list and is deleted.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // ---- ownership ----
    RDReportDocument* getDocument() const { return m_document; }
    // The manager of the report's field definitions; none until initNew
    // or the reading of the definition's records makes one.
    RDFieldManagerInterface* getFieldManager() const { return m_fieldManager.get(); }
    // Takes ownership.
    void setFieldManager(RDFieldManagerInterface* manager);
    // The report's link to the query engine; none while the database layer
    // has installed no maker.
    RDDataInterfaceBase* getDataInterface() const { return m_dataInterface.get(); }
    // Makes the definition's data interface through the installed maker;
    // the maker's failure leaves the definition without one.
    [[nodiscard]] uint32_t createDataInterface();
    // The data interface's part of the definition's records, with the
    // engine's session in the document's storage; nothing without one.
    [[nodiscard]] uint32_t storeDatabase(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadDatabase(CSRecordArchive& archive);
    // Finishes the engine's session once the records are written.
    [[nodiscard]] uint32_t releaseSessionWriter();
    RDXmlTag* getXmlTag() const { return m_xmlTag; }
    RDHorizontalRulerDefinition* getHorizontalRuler() const { return m_horizontalRuler.get(); }
    // The ruler of the vertical guidelines, made on first use.
    RDHorizontalRulerDefinition* ensureHorizontalRuler();

    // ---- printer (main reports) ----
    // The printer and font manager of the report family: those of the
    // top-level definition. These and the two below first settle the
    // printer check that a structure change leaves pending
    // (replacePrinterIfNotReady).
    Printer* getPrinter();
    FontManager* getFontManager();
    // The same manager for reading font records, the printer check left
    // pending: the manager runs it before it realises a font.
    FontManager* getFontManagerForReading();
    // This definition's own; none in a subreport.
    Printer* getOwnPrinter();
    // This definition's own printer as it was read or set, the pending
    // check left alone: for describing the report without asking the
    // print system.
    Printer* peekPrinter() const { return m_printer.get(); }
    Printer* getSavedPrinter();
    // Replaces this definition's own printer (none allowed) as it is, with
    // no notice to the objects; the font manager measures on the new one.
    void setOwnPrinter(std::unique_ptr<Printer> printer);
    void setFontManager(std::unique_ptr<FontManager> manager);
    RDReportPartBookmark* getReportPartLink() const { return m_reportPartLink.get(); }
    // The report's cube informations, made empty on first use; none when
    // memory is short.
    RDOLAPCubeManager* getOlapCubeManager();
    // Whether the file keeps the cube manager: the report has OLAP grids,
    // or the manager still lists a cube something uses.
    bool storesOlapCubeManager() const;
    // Takes ownership; the previous bookmark is deleted.
    void setReportPartLink(RDReportPartBookmark* bookmark);

    // ---- records ----
    // Record 102, then the owned items in their fixed order, then record
    // 103; the first failure. Refused (14596) before anything is written
    // when checkStorable refuses.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // A new definition of the archive's document read from its records and,
    // once the read succeeded, attached to the document (the document's
    // previous definition goes); none and the status on failure, the
    // document left as it was.
    [[nodiscard]] static uint32_t readDefinition(CSRecordArchive& archive, RDReportDefinition*& definition);
    // Everything store writes, read into this definition. Stored selection
    // formulas are read, stored search formulas read and dropped; missing
    // selections and the search formulas are made empty, as is the cube
    // manager when the file has none.
    [[nodiscard]] uint32_t readRecords(CSRecordArchive& archive);
    // The stored cube manager (records 104 to 105) when `stored`, else an
    // empty one.
    [[nodiscard]] uint32_t readOlapCubeManager(CSRecordArchive& archive, bool stored);
    // 14596 when the definition holds something the file cannot keep yet:
    // OLAP grids, fields without records of their own.
    [[nodiscard]] uint32_t checkStorable();
    // Whether the field manager holds a field that only its own records
    // could keep (any field but the formulas without text every report
    // has); those records do not exist yet, so such a report cannot be
    // saved without losing the fields.
    bool holdsFieldsWithoutRecords() const;
    // Whether one of the area pairs is the details'.
    bool holdsDetailAreaPair() const;
    // Record 102 alone, with `recordSelection` as the record selection
    // flag.
    [[nodiscard]] uint32_t storeHeaderRecord(CSRecordArchive& archive, bool recordSelection);
    // Finds and reads record 102: the members it holds and, in `flags`,
    // what follows it. Optional fields missing from an older record keep
    // their defaults.
    [[nodiscard]] uint32_t readHeaderRecord(CSRecordArchive& archive, RDStoredDefinitionFlags& flags);
    // Record 108, the multi-column layout.
    [[nodiscard]] uint32_t storeMultiColumnRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readMultiColumnRecord(CSRecordArchive& archive);
    // The record selection the file keeps: the record and view-time
    // selections joined by AND when both have text, else the one that has
    // text, else the record selection itself. A joined formula is new and
    // the caller deletes it (`made` true).
    RDFieldDefinitionInterface* chooseStoredRecordSelection(bool& made);
    // A new empty formula of the use kind held as that selection or search
    // formula; 14594 when it cannot be made.
    [[nodiscard]] uint32_t createEmptySelectionFormula(uint32_t useKind);
    // Reads a stored selection or search formula (record 119) into the
    // field manager and `kept`, or, without `kept`, reads and drops it.
    [[nodiscard]] uint32_t readSelectionFormula(CSRecordArchive& archive, RDFieldDefinitionInterface** kept);
    // The legacy reading's parts, in the order it reads them.
    [[nodiscard]] uint32_t readLegacyLayout(CSArchive& archive, uint16_t version);
    [[nodiscard]] uint32_t readLegacyFormulas(CSArchive& archive);
    [[nodiscard]] uint32_t readLegacyStructure(CSArchive& archive, uint16_t version);
    // A formula of the use kind in its legacy form, read in place into a
    // new formula of the field manager; kept as that selection formula, or
    // dropped without `keep`.
    [[nodiscard]] uint32_t readLegacyFormula(CSArchive& archive, uint32_t useKind, bool keep);

    // The legacy load of an older report (versions 0x500 to 0x503): 14596
    // on a storing archive, 14598 for another version. The database
    // definition comes from the "Database (TLV)" stream beside the archive;
    // then the kinds, the multi-column layout, printer and fonts, the field
    // manager and the formulas, margins, sort fields, area pairs, ruler,
    // links and the cross-tab and OLAP grid lists. The definition and its
    // field manager are entered in the archive's map, so that the objects
    // read later refer back to them.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // ---- structure changes ----
    bool isChangingStructure() const { return m_changingStructure != 0; }
    void setChangingStructure(bool changing) { m_changingStructure = changing ? 1 : 0; }
    void beginChangingStructure() { m_changingStructure = 1; }
    // Ends the change: compiles every formula in use, checks the SQL
    // expression fields and lets every object fix itself up; unless
    // `noRefresh`, replaces a main report's printer that is not ready,
    // re-snaps and then removes every guideline. The compile result when it
    // is not 0, else the SQL expression check's; later failures are dropped.
    [[nodiscard]] uint32_t endChangingStructure(uint16_t noRefresh);
    // Compiles the formulas in use that are not compiled and the record,
    // group and view-time selections; the last failing code.
    [[nodiscard]] uint32_t compileAllFormulas();
    // Resolves the SQL expression fields in use that are not resolved; the
    // last failing code.
    [[nodiscard]] uint32_t checkSqlExpressionFields();
    // Whether the value of `field` can be judged over the fields of
    // `fields` at the place where `field` is evaluated: constant fields
    // always can, special variables never, summaries and group names over
    // the groups they lie in, recurring formulas through what they refer to.
    bool checkFormulaDependencies(const RDFieldDefinitionInterface* field, const RDFieldDefinitionSet& fields) const;
    // Whether `a` keeps its value while `b` changes: `a` is constant or a
    // custom function, or `b` is constant, or `a` is a summary or group
    // name over a group whose condition field (or an outer one's) is `b`.
    bool sameGroupScope(const RDFieldDefinitionInterface* a, const RDFieldDefinitionInterface* b) const;

    // Sets up a new, empty report: the printer (the given one, else a new
    // default printer; main reports only) and its font manager, the default
    // options, the selection formulas, the area pairs (the page pair only
    // `withPageAreaPair`) and their first sections. Without a given printer
    // the structure change is ended here; with one the caller ends it.
    // 14594 when something cannot be made.
    [[nodiscard]] uint32_t initNew(std::unique_ptr<Printer> printer, bool withPageAreaPair, bool resetOptions);
    // A new field manager and the five empty selection and search formulas
    // (use kinds 1, 2, 10, 3, 4); 14594 when one cannot be made.
    [[nodiscard]] uint32_t createSelectionFormulas();

    // ---- page margins and printer ----
    // Stores the four margins (left, right, top, bottom; 0x80000000 = not
    // set, following the printer), marks the document modified and updates
    // the views with hint 1035.
    void setPageMargins(const std::array<int32_t, 4>& margins);
    // The margins in effect: the stored ones where set, the printer's (360
    // where it gives 0) elsewhere. 1 when all four are stored, else the
    // printer's success.
    int16_t getPageMargins(std::array<int32_t, 4>& margins);
    // The printer's margins with 360 where it gives 0; its success.
    int16_t getPrinterMargins(std::array<int32_t, 4>& margins);
    // The printer's page size; with a page width multiplier of 2 to 9 the
    // printable width is multiplied and the side margins added once.
    void getPrintablePageWidth(SIZE& size);
    // Replaces the printer (nothing for none or the same one): the font
    // manager follows, stored margins are rescaled when asked, every object
    // hears of it and guidelines re-snap; views hear hint 1034 with
    // `notify`. With mode 0 the first replaced printer is kept as the saved
    // printer the file keeps; with another mode the saved and the old
    // printer are deleted.
    void setPrinter(std::unique_ptr<Printer> printer, int32_t mode, bool notify);
    // A main report on the default printer takes the system's current
    // default printer.
    virtual void refreshDefaultPrinter();
    // A main report whose printer cannot make its information context takes
    // another: an UnPrinter with the public settings for the default
    // printer, else one made from its settings. Run once the printer is
    // first asked for after a structure change rather than at its end:
    // finding out asks the print system and makes a device context, which a
    // report that is only opened and described never needs.
    void replacePrinterIfNotReady();
    // The stored margins rescaled from one printer's page to another's,
    // which must both be ready; false and `margins` untouched otherwise.
    static bool rescaleMargins(Printer& oldPrinter, Printer& newPrinter, std::array<int32_t, 4>& margins);

    // ---- switches ----
    int32_t getReportKind() const { return m_reportKind; }
    void setReportKind(int32_t kind) { m_reportKind = kind; }
    RDMultiColumnInfo& getMultiColumnInfo() { return m_multiColumnInfo; }
    const RDMultiColumnInfo& getMultiColumnInfo() const { return m_multiColumnInfo; }
    const std::array<int32_t, 4>& getPageMargins() const { return m_pageMargins; }
    uint16_t getPerformGroupingOnServer() const { return m_performGroupingOnServer; }
    void setPerformGroupingOnServer(bool value, bool notify);
    uint16_t getSuppressPrintingIfNoRecords() const { return m_suppressPrintingIfNoRecords; }
    void setSuppressPrintingIfNoRecords(bool value);
    uint16_t getShowAllHeadersOnDrillDown() const { return m_showAllHeadersOnDrillDown; }
    void setShowAllHeadersOnDrillDown(bool value);
    uint16_t getAlwaysSortLocally() const { return m_alwaysSortLocally; }
    void setAlwaysSortLocally(bool value) { m_alwaysSortLocally = value ? 1 : 0; }
    uint16_t getDisplayAlertsOnRefresh() const { return m_displayAlertsOnRefresh; }
    void setDisplayAlertsOnRefresh(bool value) { m_displayAlertsOnRefresh = value ? 1 : 0; }
    uint16_t getRetainOriginalImageColorDepth() const { return m_retainOriginalImageColorDepth; }
    void setRetainOriginalImageColorDepth(bool value) { m_retainOriginalImageColorDepth = value ? 1 : 0; }
    int32_t getStringCompareMode() const { return m_stringCompareMode; }
    void setStringCompareMode(int32_t mode);
    // The routine comparing two strings as the mode says, and its context
    // (0); none until the mode was first set.
    using StringCompareRoutine = int32_t (*)(const char16_t* left, const char16_t* right, uintptr_t context);
    StringCompareRoutine getStringCompareRoutine(uintptr_t& context) const;
    uint16_t getCompatibilityFlag() const { return m_compatibilityFlag; }
    int32_t getFontSizePercent() const { return m_fontSizePercent; }
    uint16_t getComplexScriptSupport() const { return m_complexScriptSupport; }
    uint16_t getPageWidthMultiplier() const { return m_pageWidthMultiplier; }
    uint16_t getConvertReportPartLinks() const { return m_convertReportPartLinks; }
    // Once per definition, while the flag is set (read step 14): links into
    // a report object of kind 8 that name an object of the page header or
    // footer become undefined links, and the group values of the other
    // links' data contexts gain the ",0" that numeric, date and boolean
    // groups now carry. Clears the flag.
    void convertReportPartLinks();
    // One object's link; whether its data context gained an index.
    bool convertReportPartLink(RDReportObject* object, const RDAreaPair* page) const;
    uint16_t getXmlUseObjectNames() const { return m_xmlUseObjectNames; }
    void setXmlUseObjectNames(bool value) { m_xmlUseObjectNames = value ? 1 : 0; }
    RDReportOptions& getReportOptions() { return m_reportOptions; }
    const RDReportOptions& getReportOptions() const { return m_reportOptions; }
    bool isCaseSensitiveSQLData() const { return m_reportOptions.caseSensitiveSQLData != 0; }
    // The zoom preview pages start with (RDReportOptions::ZoomFitPage,
    // ZoomFitWidth or ZoomFullSize); encapsulated pages carry it.
    uint16_t getZoomModeOption() const { return m_reportOptions.getZoomMode(); }
    // ---- the OLE item waiting to be inserted ----
    // The definition owns at most one; a new one (or none) deletes the one
    // held.
    void setPendingOleItem(CSOleItem* item);
    CSOleItem* getPendingOleItem() const { return m_pendingOleItem; }
    // The held item, which the caller now owns; none when none waits.
    CSOleItem* takePendingOleItem();
    // On a main report, for it and every subreport; nothing on a subreport.
    void setMorePrintEngineErrorMessages(bool value);
    // Resets the report options when asked, then takes the string compare
    // mode and the designer's defaults of the switches.
    void applyDefaultOptions(bool resetOptions);
    // 1 and clears the flag when it was set, else 0.
    int32_t takeOlapGridRefreshPending();
    // The same for the one rewrite of the OLAP group conditions to the
    // server's member texts.
    int32_t takeOlapGroupUpdateFlag();
    CSObject* getPendingOleObject() const { return m_pendingOleObject; }
    void setPendingOleObject(CSObject* object, bool deletePrevious);
    // 1 and the value when the map holds the key, else 0.
    int32_t lookupString(const CString& key, CString& value) const;
    bool insertString(const CString& key, const CString& value);
    // The font new text objects take; false without a font manager.
    bool getNewTextFontMetrics(int32_t& ascent, int32_t& descent) const;

    // ---- area pairs ----
    const RDAreaPairList& getAreaPairs() const { return m_areaPairs; }
    int32_t getAreaPairCount() const { return m_areaPairs.getSize(); }
    RDAreaPair* getAreaPair(int32_t index) const;
    int32_t getAreaPairIndex(const RDAreaPair* pair) const;
    // Takes ownership and appends; false when the list cannot grow.
    bool appendAreaPair(RDAreaPair* pair);
    // Without a detail area: a page pair, a report pair and a detail area,
    // appended in that order, and the first sections of the report header,
    // page header, detail, report footer and page footer appended to the
    // section list. 14594 when one cannot be made (what was made stays).
    [[nodiscard]] uint32_t createDefaultAreaPairs();
    RDAreaPair* getPageAreaPair() const;
    // Turns the report into a subreport, which has no pages of its own:
    // each page header (footer) section gives a new report header (footer)
    // section of its height after the existing ones, its objects moving
    // there; then the page pair goes with its sections. 14594 when a
    // section cannot be made. Nothing for a report without a page pair.
    [[nodiscard]] uint32_t convertToSubreport();
    // The greatest width among the report's sections; 0 without sections.
    int32_t getMaxSectionWidth() const;
    RDAreaPair* getReportAreaPair() const;
    RDAreaPair* getDetailArea() const;
    int32_t getNGroups() const;
    RDGroupAreaPair* getGroupAreaPair(int32_t n) const;
    // 0 the report pair, 1 to N a group pair, above N the detail pair.
    RDAreaPair* getAreaPairByLevel(int32_t level) const;
    // Empties the section list, tells each pair's dependants it goes (hint 2)
    // and deletes every pair.
    void clearAreaPairs();

    // ---- sections ----
    const RDSectionList& getSections() const { return m_sections; }
    int32_t getSectionIndex(const RDSection* section) const;
    // The section of (pair kind, group number, section index, header), or none.
    RDSection* getSection(uint32_t pairKind, int32_t groupNumber, int32_t index, bool header) const;
    // Lists every section in display order.
    void rebuildSectionList();
    // Every section hands its objects their first (second) refresh, in
    // display order.
    void broadcastFirstObjectRefresh();
    void broadcastSecondObjectRefresh();
    // The object an identity names, or none.
    RDReportObject* resolveObject(const RDObjectIdentity& identity) const;

    // ---- editing operations (report/editing) ----
    // Each changes the model, hands the views its hint with a change record
    // built from the state before the change (RDChangeData.h, hints in
    // RDEditHints.h) and marks the document modified. Nothing is undone on
    // failure: undoing is the commands' (commands/).
    //
    // Sets a section's height: at least its minimum height unless forced;
    // an unchanged height does nothing.
    void changeSectionHeight(RDSection* section, int32_t height, bool force);
    // Adds the section to its area (at its number) and to the section list
    // (placeSectionInList); hint 1028.
    [[nodiscard]] uint32_t insertSection(RDSection* section);
    // Puts a section already in its area into the section list: at `index`
    // unless it is -1, else by the area's place in the report and the
    // section's `positionInArea` (-1: after the area's last section).
    void placeSectionInList(RDSection* section, int32_t index, int32_t positionInArea);
    // Takes a section out of the section list (not out of its area).
    void unlistSection(RDSection* section);
    // Takes the section out of its area and the section list; hint 1029.
    // With `withObjects` its objects are removed first (last first) and the
    // section is deleted; without, the caller owns the section with its
    // objects.
    [[nodiscard]] uint32_t removeSection(RDSection* section, bool withObjects);
    // Inverts the section's printed flag; hints 1049 then 1028.
    [[nodiscard]] uint32_t showHideSection(RDSection* section);
    // Inverts the area's drill-down visibility where its options allow it;
    // hint 1031 always, 1027 when it changed.
    [[nodiscard]] uint32_t showHideArea(RDArea* area);
    // A new group pair placed last among the groups (before the detail
    // area); it joins the section list. With `notify`, hint 1027. False when
    // it cannot be placed.
    bool insertGroupAreaPair(RDGroupAreaPair* pair, bool notify = false);
    // A group pair put (back) at group index `groupIndex`; the following
    // groups are renumbered up.
    bool restoreGroupAreaPair(RDGroupAreaPair* pair, int32_t groupIndex);
    // Takes a group pair out (not deleted); the following groups are
    // renumbered down and tell their dependants (hint 11, the old number).
    bool removeGroupAreaPair(RDGroupAreaPair* pair);
    // The editing form: hint 1030 with its record, the pair leaves the
    // report, its dependants hear hint 2, the later groups are renumbered,
    // hint 1027. The pair is deleted, or with `keep` handed to the caller.
    [[nodiscard]] uint32_t deleteGroupAreaPair(RDGroupAreaPair* pair, bool keep = false);
    // Moves every page header (footer) section into a new report header
    // (footer) section appended to its area, with its height, options and
    // objects; the document's pages are invalidated for regeneration (its
    // layout changed); then the page area pair is removed. The first
    // failure ends it (14594 when a section cannot be made).
    [[nodiscard]] uint32_t foldPageAreaIntoReportArea();
    // Puts the group pairs in `newOrder` (every group pair once) and
    // rebuilds the section list; hint 1027. 14596 for another set of pairs.
    [[nodiscard]] uint32_t reorderGroups(const std::vector<RDGroupAreaPair*>& newOrder);

    // The object index that appends an object to its section.
    static constexpr uint32_t AppendObjectIndex = 0xFFFF;
    // The object takes the bounds and joins the section, appended or at
    // `index` (0xFFFF appends); hint 1001. The section owns it.
    [[nodiscard]] uint32_t insertReportObject(RDReportObject* object, RDSection* section, const RECT& bounds,
        uint32_t index);
    // The object moves to (x, y) of `section` keeping its size, and to
    // `index` in its section unless that is 0xFFFF; hint 1001.
    [[nodiscard]] uint32_t moveReportObject(RDReportObject* object, RDSection* section, int32_t x, int32_t y,
        uint32_t index, uint16_t flag);
    // Moves the object in its section's drawing order (RDSection::
    // moveObjectInZOrder's modes); hint 1001. The new index, -1 when it
    // cannot move.
    int32_t moveObjectOrder(RDReportObject* object, int32_t mode);
    [[nodiscard]] uint32_t changeObjectBounds(RDReportObject* object, const RECT& bounds, uint16_t flag);
    // Moves an object to `section` and `bounds`: the section grows to hold
    // it (not for lines and boxes), an object past the right edge of a
    // mailing-label or multi-column section is clipped (a grid is moved
    // left instead); hint 1003 with the old section and bounds.
    [[nodiscard]] uint32_t changeObjectBoundsAndSection(RDReportObject* object, RDSection* section,
        const RECT& bounds, uint16_t flag);
    // Detaches the object's guideline connections, hint 1002, and takes it
    // out of its section; it is destroyed, or with `keep` handed to the
    // caller. `withSection` flags the record (the section goes too).
    [[nodiscard]] uint32_t removeReportObject(RDReportObject* object, bool withSection, bool keep = false);
    // The object takes the name (RDReportObject::setName); hint 2000 with
    // the old name. An unchanged name does nothing; 14596 for an empty
    // name or one another object of the report has.
    [[nodiscard]] uint32_t renameObject(RDReportObject* object, const CString& name);
    // The object takes the format; hint 1021.
    [[nodiscard]] uint32_t changeObjectFormat(RDReportObject* object, const RDReportObjectFormatInterface& format);
    // The object takes the border, a part of its format: hint 1021 too.
    [[nodiscard]] uint32_t changeObjectBorder(RDReportObject* object, const RDAdornmentTypeInterface& border);
    // The changes of an object's own content that its kind makes (`change`,
    // whose status is returned): the field kinds' format (hint 1018; none
    // while the section is in instance mode; `oldFormat` is recorded) and
    // font colour (1020), a text's alignment (1026), a picture's format
    // (1004, only when the change succeeded).
    [[nodiscard]] uint32_t changeFieldFormat(RDReportObject* object, const CSObject* oldFormat,
        const std::function<uint32_t()>& change);
    [[nodiscard]] uint32_t changeFieldFontColour(RDReportObject* object, const std::function<uint32_t()>& change);
    [[nodiscard]] uint32_t changeTextAlignment(RDReportObject* object, const std::function<uint32_t()>& change);
    [[nodiscard]] uint32_t changePictureFormat(RDReportObject* object, const std::function<uint32_t()>& change);
    // Places the object, keeping its size, on the guideline: on a section's
    // horizontal guideline by its baseline (its bottom without one) `offset`
    // from the left, on a vertical guideline `offset` from the top. The
    // section grows to hold it (changeSectionHeight without force), the
    // object is appended (insertReportObject) and connected to the
    // guideline. 14596 for an object that would rise above the section.
    [[nodiscard]] uint32_t placeObjectOnGuideline(RDReportObject* object, RDSection* section, RDGuideline* guideline,
        int32_t offset);
    // The guidelines an object at `bounds` of `section` would meet, by
    // equal positions: the report's vertical ones at the left edge, the
    // centre or the right edge, the section's horizontal ones at
    // top + `baseline` (tested first; none with 0x80000000), else at the
    // top, the middle or the bottom. A later guideline of a ruler replaces
    // an earlier one in the same entry; the rest stay unset.
    void findGuidelineAttachments(const RECT& bounds, int32_t baseline, const RDSection* section,
        RDGuidelinePositions& record) const;
    // The report wizard's field object: a new object of the installed field
    // kind of `size` showing the field named "@formula" or "table.field",
    // placed on the guideline as above (`made`, owned by the section).
    // 14596 when no field kind is installed or the name names no field.
    [[nodiscard]] uint32_t placeFieldObjectOnGuideline(const CString& fieldName, RDSection* section,
        RDGuideline* guideline, int32_t offset, const SIZE& size, RDReportObject*& made);
    // Changes one part of the font of every object of `objects` that shows
    // a text (field and text objects; others are passed over): its size,
    // face or style, each object keeping the rest of its font. An object
    // whose font already has the value is skipped. The report's font
    // manager makes the font (14596 without one); the object takes it
    // (hint 1020), grows to the font's height when lower (changeObjectBounds)
    // and hears fontChanged. The first failure ends it.
    [[nodiscard]] uint32_t changeObjectFonts(const std::vector<RDReportObject*>& objects, const RDFontChange& change);
    // The largest right edge of any object's outer bounds; 0 without any.
    int32_t getWidestExtent() const;

    // A formula's text, compiled; hint 1012. A formula of use kind 10 or 2
    // in a subreport flags the record (the subreport's parameters change).
    [[nodiscard]] uint32_t changeFormulaText(RDFieldDefinitionInterface* formula, const CString& text,
        uint32_t syntax);
    // A custom function's text and syntax, compiled; nothing when both are
    // unchanged; hint 1075.
    [[nodiscard]] uint32_t changeCustomFunctionText(RDFieldDefinitionInterface* function, const CString& text,
        uint32_t syntax);
    // An SQL expression's text; hint 1062.
    [[nodiscard]] uint32_t changeSQLExpressionText(RDFieldDefinitionInterface* expression, const CString& text);
    // Renames a formula (1013), custom function (1076), running total
    // (1059), parameter field (1017) or SQL expression (1063) by the
    // field's kind; 14596 for another kind. The field manager rewrites the
    // formulas that name the field (custom functions are the formula
    // language's); the field hears the rename start before and its end
    // after.
    [[nodiscard]] uint32_t renameNamedField(RDFieldDefinitionInterface* field, const CString& name);

    // A new vertical guideline of the report's ruler at `position`; hint
    // 1019. None when it cannot be made.
    RDGuideline* addVerticalGuideline(int32_t position);
    // Deletes a vertical guideline (and the ruler when it is left empty);
    // hint 1019. False when it is not one of the ruler's.
    bool removeVerticalGuideline(RDGuideline* guideline);
    // Lays the report's guidelines out again: the vertical guidelines go
    // (hint 1019), every section refreshes its own (refreshGuidelines),
    // and the installed column alignment (RDColumnAlignment.h) lines the
    // columns up with the modes given, making one vertical guideline per
    // column.
    void rebuildGuidelines(int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode);
    // Every section refreshes its guidelines (RDSection::refreshGuidelines).
    void refreshGuidelines();
    // Moves a section's horizontal guideline to `position`: what lies below
    // it in the section (guidelines and objects) shifts with it, the
    // objects on it go with it (changeObjectBounds), and the views hear
    // hint 1019. 14596 for a guideline of no section's ruler.
    [[nodiscard]] uint32_t moveHorizontalGuideline(RDGuideline* guideline, int32_t position);
    int32_t getVerticalGuidelineIndex(const RDGuideline* guideline) const;
    RDGuideline* getVerticalGuidelineAt(int32_t index) const;

    // The guideline positions a rectangle of `section` snaps to, 0x80000000
    // where none matches: of the vertical guidelines the first of 0 at
    // `left`, 3 at `right`, 1 at the middle; of the section's guidelines the
    // first of 6 at top + `baseline` (0x80000000: none), 4 at `top`, 7 at
    // `bottom`, 5 at the middle. Entry 2 is never filled here.
    std::array<int32_t, 8> getSnapPoints(const RECT& rectangle, int32_t baseline, const RDSection* section) const;

    // Word 0 the section's index (0xFFFF when the object's section is not
    // in the list, and then word 1 is -1), word 1 on from the section; 1
    // when the object was found.
    int32_t getObjectLocation(const RDReportObject* object, RDObjectIdentity& location) const;
    // The object a location names; none when its section index names no
    // section, its object index is negative or its path leads nowhere.
    RDReportObject* findObjectAtLocation(const RDObjectIdentity& location) const;

    // With a main-report field, the subreport's link of the target field's
    // link id (its parameter number) takes the main and subreport fields,
    // or such a link is added; without one, that link is removed. Then hint
    // 1033, the document marked modified and the subreport's parameters
    // taken again before its next read. 14596 when the object has no
    // document.
    [[nodiscard]] uint32_t setSubreportLink(RDFieldDefinitionInterface* targetField,
        RDFieldDefinitionInterface* mainField, RDFieldDefinitionInterface* subreportField, RDSubreportObject* object);

    // ---- report-wide walks ----
    // Whether a group area pair sorts its groups hierarchically.
    bool hasHierarchicalGroupSorting() const;
    // Whether the detail value grid may take the groups in their natural
    // order: no group sort fields and no hierarchical grouping.
    bool mayUseNaturalGroupOrder() const;
    // With `withSubreports`, every subreport object must have a loaded
    // definition, whose own subreports are checked in turn: 14596 when one
    // has none. 0 otherwise.
    [[nodiscard]] uint32_t checkSubreportsLoaded(bool withSubreports);
    // 1 when `test` accepts every object in section order.
    int32_t forEveryObject(const std::function<bool(RDReportObject&)>& test) const;
    // Appends every line (box) object of the report, in section order, to
    // the list; false when the list cannot grow.
    bool getLineObjects(RDLineObjectList& lines) const;
    bool getBoxObjects(RDBoxObjectList& boxes) const;
    // Removes every cross-tab using `field` and every object showing it.
    [[nodiscard]] uint32_t removeObjectsUsingField(const RDFieldDefinitionInterface* field);
    // After the report's database changed: every subreport object drops
    // the links that no longer hold (RDSubreportObject::removeInvalidLinks);
    // the first failure, 14596 for an object without its subreport.
    [[nodiscard]] uint32_t refreshSubreportObjects();

    // After `field` was renamed from `oldName`: every field heading whose
    // text is the old name and that heads a field object showing the field
    // takes the new name; the first failure.
    [[nodiscard]] uint32_t renameFieldHeadings(const RDFieldDefinitionInterface* field, const CString& oldName,
        const CString& newName);
    // Each cross-tab re-validates its definition; the first failure.
    [[nodiscard]] uint32_t revalidateCrossTabs();
    // Whether a cross-tab fails its validation.
    bool anyCrossTabFailsValidation();
    // The grid (a cross-tab or an OLAP grid, registered in its list) takes
    // the first byte from `start` up, 255 wrapping to 0, that no other grid
    // of its list uses; false when every byte is used or it is no grid.
    bool assignGridIdentifier(RDReportObject* grid, uint8_t start);
    // The same from a random byte, as a new grid is given one.
    bool assignGridIdentifier(RDReportObject* grid);
    RDReportObject* findGridByIdentifier(bool olapGrid, uint8_t identifier) const;
    // Every section checks its grid objects, in section order; the first
    // failure.
    [[nodiscard]] uint32_t checkSections() const;
    // Whether a section is in the state `test` asks about.
    bool anySection(const std::function<bool(const RDSection&)>& test) const;
    // Every field object showing `field` takes its format again through
    // `apply`, in section order; the first failure ends it.
    [[nodiscard]] uint32_t reapplyFieldFormat(const RDFieldDefinitionInterface* field,
        const std::function<uint32_t(RDReportObject&)>& apply);
    // A change of a group condition (a renamed field in the named groups,
    // a new sort direction) on every group area pair's group options, then
    // on the groups of every cross-tab and chart.
    void applyGroupConditionChange(const std::function<void(RDGroupOptions&)>& change);

    // The lines and boxes that end in another section than their own.
    std::vector<RDReportObject*> collectSectionSpanningDrawings() const;
    // The lines and boxes of the sections up to `section` (in section
    // order) that cross `y` of it: they start above it (in an earlier
    // section, or higher in this one) and end below it (in a later
    // section, or lower in this one), as a section split at `y` finds them.
    std::vector<RDReportObject*> collectDrawingsCrossing(const RDSection* section, int32_t y) const;
    // Marks in `info` the kinds of object the report holds: charts, maps
    // and field objects showing an interpreted string.
    void noteObjectKinds(RDReportInfo& info) const;
    // The fix-ups after the whole report was read: every subreport object
    // drops its incomplete links, the field manager finishes its loading
    // and every cross-tab re-validates its definition; the first failure.
    [[nodiscard]] uint32_t finishAfterLoad();

    // ---- what the report's walks ask of its database ----
    // For a BLOB field, the first of its first 100 database values that is
    // not empty and reads as a picture; `picture` stays empty when none
    // does or the field holds no BLOBs. 0, or the database's failure.
    [[nodiscard]] uint32_t getSampleBlobValue(const RDFieldDefinitionInterface* field,
        std::vector<uint8_t>& picture) const;
    // Whether a parameter field takes ranges of values.
    bool hasRangeParameterField() const;
    // Whether a parameter field stands for a command, stored-procedure or
    // connection parameter (the field manager's answer; false without one).
    bool hasDatabaseParameterFields() const;
    // The number of tables of the report's data interface (0 without one).
    int32_t getNumberOfDatabaseTables() const;
    // Whether the server of the report's data can do the grouping.
    bool canGroupOnServer() const;

    // ---- report format styles (report/styles) ----
    // Rebuilds the report's decoration for `reportStyle` (0 to 9); hint
    // 1040. 0, or the first failure of an edit.
    [[nodiscard]] uint32_t applyReportStyle();

    // ---- the report's documents ----
    RDReportDefinition* getTopLevelDefinition();
    RDReportDefinition* getParentDefinition() const;

    // ---- object lists ----
    void addLinkedObject(RDReportObject* object);
    // The objects whose hyperlink kind is defined (not owned); an object
    // is entered once.
    void addHyperlinkedObject(RDReportObject* object);
    void removeHyperlinkedObject(RDReportObject* object);
    const RDReportObjectList& getHyperlinkedObjects() const { return m_hyperlinkedObjects; }
    // The report's lock option: its objects can be neither moved nor resized.
    bool isReportLocked() const { return m_lockOption != 0; }
    void setReportLocked(bool locked) { m_lockOption = locked ? 1 : 0; }
    const RDReportObjectList& getLinkedObjects() const { return m_linkedObjects; }
    // Enters the object once.
    void addSubreportObject(RDSubreportObject* object);
    void removeSubreportObject(RDSubreportObject* object);
    const RDSubreportObjectList& getSubreportObjects() const { return m_subreportObjects; }
    void addOlapGridObject(RDReportObject* object);
    void removeOlapGridObject(RDReportObject* object);
    void addChartObject(RDReportObject* object);
    void removeChartObject(RDReportObject* object);
    void addCrossTabObject(RDReportObject* object);
    void removeCrossTabObject(RDReportObject* object);
    void addToAllObjects(RDReportObject* object);
    void removeFromAllObjects(RDReportObject* object);
    const RDReportObjectList& getAllObjects() const { return m_allObjects; }
    // A cross-tab object takes part in the report's grouping.
    bool hasCrossTabForOrderFormula() const { return !m_crossTabObjects.isEmpty(); }
    bool hasOlapGrids() const { return !m_olapGridObjects.isEmpty(); }
    int32_t getOlapGridObjectCount() const { return m_olapGridObjects.getSize(); }
    // None outside 0 .. count - 1.
    RDReportObject* getOlapGridObjectAt(int32_t i) const
    {
        return i >= 0 && i < m_olapGridObjects.getSize() ? dynamic_cast<RDReportObject*>(m_olapGridObjects.getAt(i))
                                                         : nullptr;
    }
    int32_t getChartObjectCount() const { return m_chartObjects.getSize(); }
    RDReportObject* getChartObjectAt(int32_t i) const
    {
        return i >= 0 && i < m_chartObjects.getSize() ? m_chartObjects.object(i) : nullptr;
    }
    // Appends a collected "Report Definition" category of the document
    // (report/statistics); nothing when it cannot be made.
    void collectPerformanceStats(RDPerformanceStatsCategoryList& list) const;
    bool hasCrossTabs() const { return !m_crossTabObjects.isEmpty(); }
    int32_t getCrossTabObjectCount() const { return m_crossTabObjects.getSize(); }
    // None outside 0 .. count - 1.
    RDReportObject* getCrossTabObjectAt(int32_t i) const
    {
        return i >= 0 && i < m_crossTabObjects.getSize() ? m_crossTabObjects.object(i) : nullptr;
    }

    // ---- subreports ----
    RDSubreportObject* findSubreportObject(const RDReportDocument* document) const;
    bool hasSubreportObject(const RDReportDocument* document) const;
    RDSubreportPromptingVarLinkObject* getLinkObject(const RDReportDocument* document) const;
    bool areAllLinksComplete() const;
    // The first failure of the link checks; 14596 for a missing link object.
    [[nodiscard]] uint32_t checkLinkObjects() const;
    // The report's OLAP grids refreshed from their server
    // (report/definition/RDOlapGridRefresh.h); 0 without an OLAP layer.
    [[nodiscard]] uint32_t refreshOlapGrids();
    // Once per definition: a report of the OLAP wizard written before
    // version 8 whose database fields have names of the older form has its
    // grids refreshed and its database verified, after the user agreed
    // (14597, still pending, when not). Afterwards getDatabaseVerified is 1.
    [[nodiscard]] uint32_t verifyOldOlapReport();

    // ---- table locations (RDReportDefinitionTableLocation.cpp) ----
    // The location of the data interface's table at `index`: its name, or
    // for a connection of an Access-style driver its data file (else its
    // database name, else its server), or the table's own location text for
    // a driver that keeps one per table; the sub-location is the table's
    // name, the stored one the text it is found by. False, the outputs
    // unchanged, without a table; false too when its connection or connect
    // buffer cannot be read. `asked` is the caller's and not read.
    bool getTableLocation(uint16_t index, CString& location, CString& storedSubLocation, CString& subLocation,
        CString& connectBuffer, bool asked) const;
    // Points the table at `index` at `location` (a file path, or the name of
    // a table), `subLocation` (the table to take there) and the connect
    // buffer: a per-table-location driver takes the location as the
    // table's; a connection not yet open is changed in place when the
    // location is a path and the table stays the same; otherwise the table
    // moves to a connection made with the buffer (and the path as its file).
    // 14596 without a table; the document is marked modified unless the
    // per-table path was taken.
    [[nodiscard]] uint32_t setTableLocation(uint16_t index, const CString& location, const CString& subLocation,
        const CString& connectBuffer);

    // In every subreport object, the links that lost their main-report or
    // parameter field are removed (RDSubreportObject::removeLink); 14596
    // when some subreport object has no link list, the others still pruned.
    [[nodiscard]] uint32_t pruneSubreportLinks();
    void resolveLinkObjects();
    // The first selected object, asking every pair in order.
    RDReportObject* findFirstSelectedObject() const;
    // The field heading that labels the field object of that name; none.
    // Object names are unique ignoring case, so the match ignores it too.
    RDReportObject* findFieldHeadingFor(const CString& fieldObjectName) const;

    // ---- formulas ----
    // The formula of a use kind 1, 2, 3, 4 or 10, or none.
    RDFieldDefinitionInterface* getSelectionFormula(uint32_t useKind) const;
    void setSelectionFormula(uint32_t useKind, RDFieldDefinitionInterface* formula);
    bool requiresTotalPageCount();

    // ---- sort and bursting fields ----
    // The lists own their entries. An insertion at an index below the count
    // replaces (and deletes) the entry there, at the count appends; a
    // refused one (0) leaves the list as it was and the field the caller's.
    // The setters copy every entry of `fields`; on failure (14594) the old
    // list is kept as it was.
    RDSortField* getRecordSortField(int32_t index) const;
    int32_t insertRecordSortField(int32_t index, RDSortField* field);
    int32_t deleteRecordSortField(int32_t index);
    [[nodiscard]] uint32_t setRecordSortFields(const RDSortFieldList& fields);
    int32_t getNRecordSortFields() const { return m_recordSortFields.getSize(); }
    RDSortField* getGroupSortField(int32_t index) const;
    int32_t insertGroupSortField(int32_t index, RDSortField* field);
    // With `resetGroup`, a group left without group sort field gets its
    // group sort options reset.
    int32_t deleteGroupSortField(int32_t index, bool resetGroup);
    [[nodiscard]] uint32_t setGroupSortFields(const RDSortFieldList& fields);
    int32_t getNGroupSortFields() const { return m_groupSortFields.getSize(); }
    RDBurstingField* getBurstingField(int32_t index) const;
    int32_t insertBurstingField(int32_t index, RDBurstingField* field);
    [[nodiscard]] uint32_t setBurstingFields(const RDBurstingFieldList& fields);
    int32_t getNBurstingFields() const { return m_burstingFields.getSize(); }
    const RDBurstingFieldList& getBurstingFields() const { return m_burstingFields; }

    // ---- alerts ----
    int32_t getNReportAlerts(bool includeSubreports) const;
    RDReportAlert* getReportAlert(int32_t index, bool includeSubreports) const;
    // Names compared as CompareNamesIgnoringCase compares them.
    RDReportAlert* findAlert(const CString& name) const;
    int32_t addAlert(RDReportAlert* alert);
    int32_t removeAlert(RDReportAlert* alert);
    void sortAlerts();

    // ---- XML names ----
    void makeUniqueXmlName(CString& name, const CString& base, bool clean) const;
    int32_t isXmlNameUnused(const CString& name) const;
    int32_t addXmlName(const CString& name);
    const CSStringArray& getXmlNames() const { return m_xmlNames; }
    [[nodiscard]] uint32_t prepareXmlNames();
    void clearXmlTags();
    // Applies `operation` to the report's tag, then each pair's, its header
    // area's, its footer area's (when that holds sections), each section's
    // and each object's; the first failure ends it, 14596 for a missing tag.
    [[nodiscard]] uint32_t forEachXmlTag(const std::function<uint32_t(RDXmlTag&)>& operation);

    // Stored values nothing in the structure interprets.
    uint16_t getRefreshingPrinter() const { return m_refreshingPrinter; }
    uint16_t getDatabaseVerified() const { return m_databaseVerified; }
    uint16_t getRescaleMarginsWithPrinter() const { return m_rescaleMarginsWithPrinter; }
    int32_t getReportStyle() const { return m_reportStyle; }
    int32_t getCreationWizardKind() const { return m_creationWizardKind; }
    uint16_t getReportObjectSwitch() const { return m_reportObjectSwitch; }
    uint16_t getReservedOption() const { return m_reservedOption; }
    uint16_t getTextCompatibility() const { return m_textCompatibility; }
    uint16_t getXmlOption() const { return m_xmlOption; }
    int32_t getXmlNumber() const { return m_xmlNumber; }
    const CString& getXmlText() const { return m_xmlText; }
    uint16_t getVerifyStoredProceduresPending() const { return m_verifyStoredProceduresPending; }
    uint16_t getPageHyperlinkInfo() const { return m_pageHyperlinkInfo; }
    // Stored values, set without notification.
    void setReportStyle(int32_t style) { m_reportStyle = style; }
    void setCreationWizardKind(int32_t kind) { m_creationWizardKind = kind; }
    void setCompatibilityFlag(uint16_t flag) { m_compatibilityFlag = flag; }
    void setTextCompatibility(uint16_t mode) { m_textCompatibility = mode; }
    void setFontSizePercent(int32_t percent) { m_fontSizePercent = percent; }
    void setPageWidthMultiplier(uint16_t multiplier) { m_pageWidthMultiplier = multiplier; }
    void setXmlOption(uint16_t option) { m_xmlOption = option; }
    void setXmlNumber(int32_t number) { m_xmlNumber = number; }
    void setXmlText(const CString& text) { m_xmlText = text; }
    void setReservedOption(uint16_t option) { m_reservedOption = option; }
    void setRescaleMarginsWithPrinter(uint16_t value) { m_rescaleMarginsWithPrinter = value; }
    void setVerifyStoredProceduresPending(uint16_t value) { m_verifyStoredProceduresPending = value; }
    void setConvertReportPartLinks(uint16_t value) { m_convertReportPartLinks = value; }
    // Stores the four margins (left, right, top, bottom; 0x80000000 = not
    // set) without telling anyone.
    void storePageMargins(const std::array<int32_t, 4>& margins) { m_pageMargins = margins; }

    MissingTexturesWarning& getMissingTexturesWarning() { return m_missingTexturesWarning; }
    ImplodeDLLWarning& getImplodeWarning() { return m_implodeWarning; }

private:
    // A change of the object's format or border made by `change`, told to
    // the views (hint 1021) and marking the report modified when it works.
    [[nodiscard]] uint32_t changeObjectFormatting(RDReportObject* object, const std::function<uint32_t()>& change);
    // Each connected guideline of a section whose objects are not placed
    // freely brings its objects back onto it; nothing while the printer is
    // being refreshed.
    void resnapGuidelines();
    // Deletes every guideline of the report's and the sections' rulers.
    void removeAllGuidelines();
    void markModified();
    void updateViews(int32_t hint, CSChangeData* record = nullptr);
    void deleteSortFields(RDSortFieldList& list);
    // The index in the pair list of group index `groupIndex` (the place
    // after the last group for the group count).
    int32_t groupInsertPosition(int32_t groupIndex) const;
    // The group area pairs in group order, found in one walk of the pairs
    // (a lookup by group index walks them each time).
    std::vector<RDGroupAreaPair*> groupAreaPairs() const;
    void renumberGroups(int32_t fromGroup, int32_t delta);
    // Every line and box ending in `from` ends in `to` instead.
    void repointDrawingObjectsEndingIn(RDSection* from, RDSection* to);
    int32_t binarySearchXmlName(const CString& name, bool& found) const;

    ImplodeDLLWarning m_implodeWarning;
    MissingTexturesWarning m_missingTexturesWarning;
    RDReportDocument* m_document;
    uint16_t m_changingStructure = 1;
    uint16_t m_refreshingPrinter = 0;
    bool m_beingDestroyed = false;
    uint16_t m_printerCheckPending = 0;
    int32_t m_reportKind = 0;
    RDMultiColumnInfo m_multiColumnInfo;
    uint16_t m_databaseVerified = 0;
    uint16_t m_olapGridRefreshPending = 1;
    uint16_t m_olapGroupUpdatePending = 1;
    std::unique_ptr<RDFieldManagerInterface> m_fieldManager;
    std::unique_ptr<RDDataInterfaceBase> m_dataInterface;
    std::array<int32_t, 4> m_pageMargins{NotSet, NotSet, NotSet, NotSet};
    uint16_t m_rescaleMarginsWithPrinter = 0;
    std::unique_ptr<RDHorizontalRulerDefinition> m_horizontalRuler;
    RDAreaPairList m_areaPairs;
    RDSectionList m_sections{false};
    CSOleItem* m_pendingOleItem = nullptr;
    RDReportObjectList m_linkedObjects;
    RDReportObjectList m_hyperlinkedObjects;
    int16_t m_lockOption = 0;
    RDReportObjectList m_crossTabObjects;
    RDReportObjectList m_chartObjects;
    RDOlapGridObjectList m_olapGridObjects;
    RDSubreportObjectList m_subreportObjects;
    RDReportLinkList m_reportLinks;
    RDReportObjectList m_allObjects;
    // Use kinds 1, 2, 10, 3, 4.
    RDFieldDefinitionInterface* m_recordSelectionFormula = nullptr;
    RDFieldDefinitionInterface* m_groupSelectionFormula = nullptr;
    RDFieldDefinitionInterface* m_viewTimeSelectionFormula = nullptr;
    RDFieldDefinitionInterface* m_recordSearchFormula = nullptr;
    RDFieldDefinitionInterface* m_groupSearchFormula = nullptr;
    RDSortFieldList m_recordSortFields;
    RDSortFieldList m_groupSortFields;
    int32_t m_stringCompareMode = 0;
    StringCompareRoutine m_stringCompare = nullptr;
    uintptr_t m_stringCompareContext = 0;
    int32_t m_reportStyle = 0;
    int32_t m_creationWizardKind = 0;
    CSObject* m_pendingOleObject = nullptr;
    uint16_t m_performGroupingOnServer = 0;
    uint16_t m_compatibilityFlag = 1;
    uint16_t m_suppressPrintingIfNoRecords = 0;
    uint16_t m_showAllHeadersOnDrillDown = 0;
    uint16_t m_alwaysSortLocally = 0;
    uint16_t m_displayAlertsOnRefresh = 1;
    uint16_t m_retainOriginalImageColorDepth = 0;
    uint16_t m_reportObjectSwitch = 0;
    uint16_t m_reservedOption = 0;
    uint16_t m_textCompatibility = 0;
    int32_t m_fontSizePercent = 100;
    RDBurstingFieldList m_burstingFields;
    RDReportAlertList m_alerts;
    CSStringArray m_xmlNames;
    RDXmlTag* m_xmlTag;
    uint16_t m_xmlUseObjectNames = 0;
    uint16_t m_xmlOption = 0;
    int32_t m_xmlNumber = 0;
    CString m_xmlText;
    uint16_t m_pageWidthMultiplier = 1;
    RDReportOptions m_reportOptions;
    uint16_t m_verifyStoredProceduresPending = 0;
    uint16_t m_pageHyperlinkInfo = 0;
    std::unique_ptr<CSMapStringToString> m_stringMap;
    uint16_t m_convertReportPartLinks = 1;
    uint16_t m_complexScriptSupport;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Printer> m_savedPrinter;
    // Built on the printer; declared after it so that it goes first.
    std::unique_ptr<FontManager> m_fontManager;
    std::unique_ptr<RDReportPartBookmark> m_reportPartLink;
    std::unique_ptr<RDOLAPCubeManager> m_olapCubeManager;
};
