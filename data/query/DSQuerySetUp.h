#pragma once
// What the query of one data source asks of the database server: the
// fields to return, the sort order, the group fields, the condition made
// from the record selection, distinct records and the top-N settings of
// groups; and whether the records then come sorted from the server and
// whether the server applies the record selection.
//
// The data source reads the group levels `first` to `last` of the report;
// it reaches the details when `last` is G + 1.
#include "data/ranges/FieldRangeTree.h"

#include <cstdint>
#include <utility>
#include <vector>

class CString;
class DSDataSourceParameters;
class FLFormulaInterface;
class RDReportAlert;
class RDReportDefinition;

// The query engine's query definition, as the set-up fills it; each
// operation answers a status.
class DSQueryDefinition {
public:
    virtual ~DSQueryDefinition() = default;
    [[nodiscard]] virtual uint32_t start() = 0;
    [[nodiscard]] virtual uint32_t addResultField(RDFieldDefinitionInterface* field) = 0;
    [[nodiscard]] virtual uint32_t addSortField(RDFieldDefinitionInterface* field, bool ascending) = 0;
    [[nodiscard]] virtual uint32_t addGroupField(RDFieldDefinitionInterface* field) = 0;
    // The selection term made by the tree (FieldRangeTree::buildCondition).
    [[nodiscard]] virtual uint32_t setCondition(IDispatch* condition) = 0;
    [[nodiscard]] virtual uint32_t addTablesAndLinks() = 0;
    [[nodiscard]] virtual uint32_t addSummarisedField(RDFieldDefinitionInterface* field) = 0;
    [[nodiscard]] virtual uint32_t setDistinct(bool distinct) = 0;
    struct GroupTopN {
        RDFieldDefinitionInterface* condition = nullptr;
        RDFieldDefinitionInterface* sortSummary = nullptr;
        bool ascending = false;
        int32_t count = -1;
        float percentage = 0;
        int16_t othersOption = 0;
        int16_t noTies = 0;
    };
    [[nodiscard]] virtual uint32_t addGroupTopN(const GroupTopN& descriptor) = 0;
};

struct DSSortCriterion {
    RDFieldDefinitionInterface* field = nullptr;
    bool ascending = true;
    bool operator==(const DSSortCriterion& other) const
    {
        return field == other.field && ascending == other.ascending;
    }
};

class DSQuerySetUp {
public:
    // `server` and `factory` answer for the report's data interface;
    // `rangeCount` is the number of group-level ranges of the document's
    // data sets. All must outlive the set-up.
    DSQuerySetUp(RDReportDefinition& definition, uint16_t first, uint16_t last, int32_t rangeCount,
        DSServerCapabilities& server, DSSelectionFactory& factory);

    // The requested fields, the server group fields and the sort criteria
    // anew. 14596 when a level of the range is no group.
    [[nodiscard]] uint32_t refreshServerLists();
    const std::vector<RDFieldDefinitionInterface*>& getRequestedFields() const { return m_requested; }
    const std::vector<RDFieldDefinitionInterface*>& getServerGroupFields() const { return m_groupFields; }
    const std::vector<DSSortCriterion>& getSortCriteria() const { return m_sortCriteria; }
    bool isSortingIncomplete() const { return m_sortingIncomplete; }
    bool isSelectionIncomplete() const { return m_selectionIncomplete; }

    // Whether the records come sorted from the server.
    [[nodiscard]] uint32_t decideSortingOnServer(bool& onServer);
    // Whether the server applies the whole record selection, so that the
    // reading pass need not: no selection at all; or a selection its field
    // ranges express completely, a server that takes selections, and
    // data sets that read group records (more than one group-level range).
    // With one range the reading pass evaluates the selection itself.
    [[nodiscard]] uint32_t decideSelectionOnServer(bool& onServer);

    // The alerts the data source shows the records of (those that
    // triggered); the server's selection then reads only records that
    // meet some alert's condition. Not owned; they must outlive the set-up.
    void setTriggeredAlerts(std::vector<const RDReportAlert*> alerts) { m_triggeredAlerts = std::move(alerts); }

    // The parameter values of the data source that reads (none: no
    // values): the server's selection compares with them as with constants,
    // bound to the statement as the values of every other range are. Not
    // owned; they must outlive the set-up.
    void setParameterValues(const DSDataSourceParameters* parameters) { m_parameters = parameters; }

    // Whether a selection's ranges read from its compiled form
    // (CompiledSelectionRanges.h) replace those of its parsed text where
    // they let fewer records through; on unless set off (the parsed path
    // alone, as without an installed reader).
    void useCompiledRanges(bool use) { m_compiledRanges = use; }

    // The database tree of the record selection (and view-time
    // selection), cut to the server; selectionIncomplete when it does not
    // express them fully. Empty when the report does not use the
    // database's indexes for speed.
    [[nodiscard]] uint32_t buildServerFieldRanges(DatabaseFieldRangeTree& tree);

    // Fills `query`: nothingRequested when no field is requested (nothing
    // else is then done); neverTrue when no record can pass the selection,
    // in which case the term that selects nothing is the condition.
    [[nodiscard]] uint32_t setUpQuery(DSQueryDefinition& query, bool& nothingRequested, bool& neverTrue);

    // The tree of the last set-up.
    const DatabaseFieldRangeTree& getTree() const { return m_tree; }

private:
    bool reachesDetails() const;
    uint32_t sortCriteria();
    // Parses `text` (the text of `formula` when given; `context` is the
    // field in whose report the simplification works) and merges its
    // ranges under "and"; a text its ranges do not express fully makes the
    // selection incomplete.
    // The triggered alerts' conditions joined by "or", under "and".
    [[nodiscard]] uint32_t addTriggeredAlertRanges(DatabaseFieldRangeTree& tree, FLFormulaInterface& fallback);
    [[nodiscard]] uint32_t addSelectionRanges(DatabaseFieldRangeTree& tree, const CString& text,
        RDFieldDefinitionInterface* formula, RDFieldDefinitionInterface* context, FLFormulaInterface& fallback);
    // Replaces `ranges` (those of `parsed`, not yet cut) by the ranges of
    // `formula`'s compiled form when, both cut to the server, these imply
    // them and not the other way round; a formula naming a parameter
    // without values here keeps the parsed ranges.
    [[nodiscard]] uint32_t takeTighterCompiledRanges(DatabaseFieldRangeTree& ranges, const FLParseTreeNode* parsed,
        RDFieldDefinitionInterface* formula);

    RDReportDefinition& m_definition;
    uint16_t m_first;
    uint16_t m_last;
    int32_t m_rangeCount;
    DSServerCapabilities& m_server;
    DSSelectionFactory& m_factory;
    std::vector<RDFieldDefinitionInterface*> m_requested;
    std::vector<RDFieldDefinitionInterface*> m_groupFields;
    std::vector<DSSortCriterion> m_sortCriteria;
    bool m_sortingIncomplete = false;
    bool m_selectionIncomplete = false;
    DatabaseFieldRangeTree m_tree;
    std::vector<const RDReportAlert*> m_triggeredAlerts;
    const DSDataSourceParameters* m_parameters = nullptr;
    bool m_compiledRanges = true;
};
