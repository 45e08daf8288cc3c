#pragma once
// The data engine's view of the report definition for one data set: the
// definition restricted to the group levels the set reads, with the lists
// the engine walks (area pairs, sections, objects, subreports, OLAP grids,
// record and group sorts in scope), a working set of every field used in
// that scope, the set's temporary and permanent stream managers, and the
// report options, printer and margins the engine asks for. Formatting and
// export read the definition through the same object.
//
// Shared by use count (addUse/releaseUse); the last release deletes it.
// The definition must outlive it; its lists are valid from one build to
// the next.
#include "data/definition/DSGroupLevelRanges.h"
#include "fields/definitions/RDFieldDefinitionList.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct DEVMODEW;
class DSFieldManagerInterface;
class DSPmtStreamMgr;
class DSTempStreamMgr;
class FontManager;
class Printer;
class RDAreaPair;
class RDDataInterfaceBase;
class RDFieldDefinitionInterface;
class RDReportAlert;
class RDReportDocument;
class RDSection;
class RDSummaryFieldDefinition;
class RDReportOptions;

class DSReportDefinitionInterface : public CSObject {
    DECLARE_DYNAMIC(DSReportDefinitionInterface)
public:
    // The kinds of getAreaSection.
    static constexpr uint32_t PageSection = 1;
    static constexpr uint32_t ReportSection = 2;
    static constexpr uint32_t GroupSection = 3;
    static constexpr uint32_t DetailSection = 4;

    // All lists empty, use count 0.
    explicit DSReportDefinitionInterface(RDReportDefinition* definition);
    // Deletes the working set and the temporary-stream manager, closes the
    // permanent streams and deletes their manager.
    ~DSReportDefinitionInterface() override;
    DSReportDefinitionInterface(const DSReportDefinitionInterface&) = delete;
    DSReportDefinitionInterface& operator=(const DSReportDefinitionInterface&) = delete;

    // ---- sharing ----
    uint32_t addUse() { return ++m_useCount; }
    // The count left; the last release deletes the interface.
    uint32_t releaseUse();
    uint32_t getUseCount() const { return m_useCount; }

    // ---- building ----
    // Fills the lists and the working set for levels `first` to `last`
    // (reachesDetail: last is the detail level), with the page area pair
    // when `includePageArea`. 14594 when memory is short.
    [[nodiscard]] uint32_t build(uint16_t first, uint16_t last, bool reachesDetail, bool includePageArea);
    // The ranges of the document's data sets (not owned; none: the single
    // range of every level). Consulted by addLastLevelSummaries.
    void setGroupLevelRanges(const DSGroupLevelRanges* ranges) { m_ranges = ranges; }
    // A set that stops above the details totals the summaries of its
    // deeper levels at its last level: a copy of each on the last level's
    // group area pair joins the working set, unless the last level has a
    // summary of the same field, operation and second field already. The
    // copies' failure (14594 when memory is short); the copies made before
    // it stay. Nothing for a set that reaches the details.
    [[nodiscard]] uint32_t addLastLevelSummaries();
    // Gives back the copies, before the view is built again.
    [[nodiscard]] uint32_t removeLastLevelSummaries();

    // ---- stream managers (made on first request; none when memory is
    // short) ----
    DSTempStreamMgr* getTempStreamMgr();
    DSPmtStreamMgr* getPmtStreamMgr();

    // ---- scope ----
    RDReportDocument* getDocument() const;
    RDReportDefinition* getDefinition() const { return m_definition; }
    DSFieldManagerInterface* getFieldManager() const { return m_fields.get(); }
    uint16_t getFirstLevel() const { return m_firstLevel; }
    uint16_t getLastLevel() const { return m_lastLevel; }
    bool reachesDetail() const { return m_reachesDetail != 0; }
    // The number of groups + 1.
    uint16_t getDetailLevel() const;
    const RDAreaPairList& getAreaPairs() const { return m_areaPairs; }
    const RDSectionList& getSections() const { return m_sections; }
    const RDReportObjectList& getObjects() const { return m_objects; }
    const RDSubreportObjectList& getSubreportObjects() const { return m_subreports; }
    const RDOlapGridObjectList& getOlapGridObjects() const { return m_olapGrids; }
    const RDSortFieldList& getRecordSortFields() const { return m_recordSorts; }
    const RDSortFieldList& getGroupSortFields() const { return m_groupSorts; }
    const RDAreaPairList& getGroupAreaPairs() const { return m_groupPairs; }
    RDAreaPair* getPageAreaPair() const { return m_pagePair; }
    RDAreaPair* getReportAreaPair() const { return m_reportPair; }
    RDAreaPair* getDetailAreaPair() const { return m_detailPair; }
    RDFieldDefinitionInterface* getRecordSelectionFormula() const { return m_recordSelection; }
    // Level 0 the report pair; a group level in scope its group pair; a
    // level past the groups in scope the detail pair; none for a group
    // above the scope.
    RDAreaPair* getAreaPairForLevel(uint16_t level) const;
    // The section `sectionIndex` of the header (or footer) area of the page
    // (1), report (2), scoped group `groupIndex` (3) or detail (4) pair;
    // none otherwise.
    RDSection* getAreaSection(uint32_t kind, int32_t sectionIndex, int32_t groupIndex, bool header) const;
    int32_t findSection(const RDSection* section) const;
    // The condition fields of the groups of levels `first` to `last`;
    // none when `last` is the detail level. False when the list cannot grow.
    bool getGroupConditionFields(uint16_t first, uint16_t last, CSObjectArray& fields) const;
    // The group pairs in scope that keep their records' order.
    int32_t countOriginalOrderGroups() const;
    RDAreaPair* getOriginalOrderGroup(int32_t n) const;
    // Appends the group summaries of the working set (its extra ones
    // included) taken at `level` (one level up for the detail level), only
    // those in use with `inUseOnly`. False when the list cannot grow.
    bool getLastLevelSummaries(uint16_t level, CSObjectArray& summaries, bool inUseOnly) const;
    // Whether the total page count is in use here or in a subreport in
    // scope.
    bool usesPageCountField() const;
    bool hasChartOrMapInScope() const;
    // Hands each section in scope to `visit`, in the order of the section
    // list; 1.
    int32_t forEachSection(const std::function<void(RDSection&)>& visit) const;
    // What the report state's look-ahead test examines: the working set's
    // formulas, and the condition formulas of the sections in scope.
    bool collectLookAheadFormulas(CSObjectArray& formulas) const;
    bool collectLookAheadConditions(CSObjectArray& formulas) const;

    // ---- forwarding to the definition ----
    RDDataInterfaceBase* getDataInterface() const;
    // The main report's printer.
    Printer* getPrinter() const;
    // A copy of the printer's settings; false without printer or settings.
    bool getPrinterSettings(DEVMODEW& settings) const;
    // The four margins, the printer's where one is not set.
    int16_t getPageMargins(std::array<int32_t, 4>& margins) const;
    // The document's report kind (1 mailing label, 2 multi-column).
    int32_t getDefinitionKind() const;
    const RDReportOptions& getReportOptions() const;
    FontManager* getFontManager() const;
    RDFieldDefinitionInterface* getGroupSelectionFormula() const;
    RDFieldDefinitionInterface* getViewTimeSelectionFormula() const;
    int32_t getNReportAlerts(bool includeSubreports) const;
    RDReportAlert* getReportAlert(int32_t index, bool includeSubreports) const;
    bool convertsNullFieldsToDefault() const;
    bool convertsOtherNullsToDefault() const;
    bool isCaseSensitiveSQLData() const;
    bool usesIndexForSpeed() const;
    uint32_t getConvertDateTimeType() const;
    bool selectsDistinctRecords() const;
    bool verifiesOnEveryPrint() const;
    int32_t getStringCompareMode() const;
    // What the first pass reads by: grouping on the server, and sorting
    // locally whatever the server could do.
    bool performsGroupingOnServer() const;
    bool alwaysSortsLocally() const;

private:
    // Appends `pair` and what it holds (see build); false when memory is
    // short.
    bool addAreaPair(RDAreaPair* pair);
    // Keeps a copy made for the last level; false when memory is short
    // (the copy is deleted).
    bool addLastLevelCopy(std::unique_ptr<RDSummaryFieldDefinition> copy);
    void addField(RDFieldDefinitionInterface* field, bool passOn);
    void clearLists();
    // The objects of the sections in scope, in the definition's order.
    bool rebuildObjectLists();
    bool inScope(const RDSection* section) const;

    uint32_t m_useCount = 0;
    uint16_t m_reachesDetail = 0;
    uint16_t m_firstLevel = 0;
    uint16_t m_lastLevel = 0;
    std::unique_ptr<DSTempStreamMgr> m_tempStreams;
    std::unique_ptr<DSPmtStreamMgr> m_pmtStreams;
    std::unique_ptr<DSFieldManagerInterface> m_fields;
    // The summaries addLastLevelSummaries made: the report's field manager
    // does not list them (they are no part of the report), so the view
    // deletes them once the working set has let go of them.
    std::vector<std::unique_ptr<RDSummaryFieldDefinition>> m_lastLevelCopies;
    RDReportDefinition* m_definition;
    RDAreaPairList m_areaPairs;
    RDSectionList m_sections{false};
    RDOlapGridObjectList m_olapGrids;
    RDSubreportObjectList m_subreports;
    RDReportObjectList m_objects;
    RDSortFieldList m_recordSorts; // the definition's; not deleted
    RDSortFieldList m_groupSorts;
    RDFieldDefinitionInterface* m_recordSelection = nullptr;
    RDAreaPairList m_groupPairs;
    RDAreaPair* m_detailPair = nullptr;
    RDAreaPair* m_pagePair = nullptr;
    RDAreaPair* m_reportPair = nullptr;
    // The document's ranges, or none.
    const DSGroupLevelRanges* m_ranges = nullptr;
};
