#pragma once
// What the check for changes asks of the parts of the engine around the
// report state: the query set-up of the data source (the lists handed to
// the database server, and whether it sorts and selects), the grid
// managers, the data-source manager, and the tests of report objects, area
// pairs and formulas that decide two passes and how far ahead a report is
// formatted. Each answers in its least form until its part is in place:
// nothing to do, no grid, no second pass, formatting ahead unlimited.
#include <cstdint>

class DSReportState;
class RDArea;
class RDAreaPair;
class RDFieldDefinitionInterface;
class RDReportDefinition;
class RDReportObject;

class DSCheckServices {
public:
    virtual ~DSCheckServices() = default;

    // ---- query set-up ----
    [[nodiscard]] virtual uint32_t refreshServerLists(DSReportState&) { return 0; }
    [[nodiscard]] virtual uint32_t decideServerWork(DSReportState&) { return 0; }
    // ---- grid managers ----
    virtual void removeDetailFlaggedGrids() {}
    virtual void discardGrids() {}
    // ---- data-source manager ----
    virtual void stringComparisonChanged() {}
    // A data source of the document (or a sub-document) was saved without
    // the compatibility word: formulas grown wider must be computed again.
    virtual bool holdsIncompatibleDataSource() const { return false; }

    // ---- the report's summary layout ----
    // Prepares the report's own layout of its summaries and answers in
    // `outChanged` whether it changed since the saved data was made; a
    // status.
    [[nodiscard]] virtual uint32_t prepareSummaryLayout(const RDReportDefinition&, bool& outChanged)
    {
        outChanged = false;
        return 0;
    }

    // ---- two passes ----
    virtual bool areaPairNeedsTwoPasses(const RDAreaPair&) const { return false; }
    virtual bool userFunctionNeedsTwoPasses(uint16_t) const { return false; }

    // ---- formatting ahead ----
    // Whether the object can be formatted ahead of its records.
    virtual bool objectFormatsAhead(const RDReportObject&) const { return true; }
    // A formula's look-ahead kind (0 and 2 set no limit) and level (a
    // negative one allows none).
    virtual uint32_t formulaLookAheadKind(const RDFieldDefinitionInterface&) const { return 0; }
    virtual int32_t formulaLookAheadLevel(const RDFieldDefinitionInterface&) const { return -1; }
    // Whether the area's formulas are examined at all, whether it holds
    // placeholders (then only its look-ahead conditions and its string
    // formulas count), and the level its own look-ahead object allows
    // (negative: no limit of its own).
    virtual bool areaExaminesFormulas(const RDArea&) const { return true; }
    virtual bool areaHoldsPlaceholders(const RDArea&) const { return false; }
    virtual int32_t areaLookAheadLevel(const RDArea&) const { return -1; }
    // Whether a formula of the data set's fields is formatted ahead by
    // records, and by how many levels.
    virtual bool formulaEntryLooksAhead(const RDFieldDefinitionInterface&) const { return false; }
    virtual uint16_t formulaEntryLookAheadLevel(const RDFieldDefinitionInterface&) const { return 0; }
};
