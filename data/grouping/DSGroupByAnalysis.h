#pragma once
// Whether the database server can hand over one record per group: level
// by level, down to which group level the records must come from the
// database (the data-set ranges) and down to which level the formatted
// objects need them (the formatting ranges). Group levels run from 1 (the
// outermost group) to G; D = G + 1 is the detail level.
//
// The data-source manager owns the ranges, the flags and the data sets;
// the analysis reaches them through DSGroupByManager, which the manager
// implements.
#include "data/definition/DSGroupLevelRanges.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RDAreaPair;
class RDFieldDefinitionInterface;
class RDReportDefinition;

// What the analysis asks of the data-source manager of a document.
class DSGroupByManager {
public:
    virtual ~DSGroupByManager() = default;
    virtual RDReportDefinition* getDefinition() const = 0;
    // A subreport's document, rather than a main report's.
    virtual bool isSubreportDocument() const = 0;
    virtual bool usesDummyValues() const = 0;
    virtual bool isOverrideGroupBy() const = 0;
    virtual bool isAnalysisNeeded() const = 0;
    // The record selection formula's mark that grouping on the server was
    // analysed for it.
    virtual bool isSelectionMarkedForServerGrouping() const = 0;
    virtual void clearAnalysisNeeded() = 0;
    // Fixes the document's print date and time where they are not fixed.
    virtual void fixPrintDateAndTime() = 0;
    // Compiles the formulas the analysis reads (the manager's
    // checkFormulas, without all); its failure.
    [[nodiscard]] virtual uint32_t compileFormulas() = 0;
    // Resolves every SQL-expression field in use against the database.
    [[nodiscard]] virtual uint32_t resolveSqlExpressions() = 0;
    // Whether the document and its subreports still hold only the data
    // read with the file.
    virtual bool holdsOnlyLoadedData() const = 0;
    // The data interface's connection-kind test of the first table.
    [[nodiscard]] virtual uint32_t testConnectionKind(bool& answer) = 0;
    // Whether the record selection can be handed to the server whole
    // (field ranges of the selection, DatabaseFieldRangeTree).
    [[nodiscard]] virtual uint32_t canPushDownSelection(bool& whole) = 0;
    virtual DSGroupLevelRanges& dataSetRanges() = 0;
    virtual DSGroupLevelRanges& formattingRanges() = 0;
    // The number of data sets, and giving the one data set new levels.
    virtual int32_t getDataSetCount() const = 0;
    virtual void setOnlyDataSetLevels(uint16_t first, uint16_t last) = 0;
    // Drops every data source whose level + 1 is not below `start`.
    virtual void dropDataSourcesFrom(uint16_t start) = 0;
};

// What one analysis says: the diagnostic log's lines ("Analyzing report
// for group by", ...) and every rule that raised the level, with its
// reason ("Grouping on a formula"), in order.
struct DSGroupByTrace {
    struct Step {
        // A logged line (level 0), or a raise of the level to `level`.
        std::string text;
        uint16_t level = 0;
    };
    std::vector<Step> steps;

    void log(const std::string& text, uint16_t value = 0);
    void raise(uint16_t level, const char* reason, const RDFieldDefinitionInterface* field);
    std::string describe() const;
};

// Built per analysis: the formulas of each level, the pre-reading
// formulas, the deepest level at which a formula assigns each variable,
// the group condition fields in group order, and the deepest level of a
// call of each user function with side effects.
struct DSGroupByAnalysisContext {
    uint16_t detailLevel = 1;
    std::vector<std::vector<RDFieldDefinitionInterface*>> levelFormulas;
    std::vector<RDFieldDefinitionInterface*> preReadingFormulas;
    std::map<CString, uint16_t> variableLevels;
    std::vector<RDFieldDefinitionInterface*> groupConditionFields;
    std::vector<uint16_t> userFunctionLevels;

    // From the report's formulas and groups. Formulas read before any
    // record go to the pre-reading list; every other formula is evaluated
    // for each record, at the detail level.
    static DSGroupByAnalysisContext build(const RDReportDefinition& definition);
};

// One set of ranges (the formatting ranges with `forFormatting`), written
// into `out`; the trace gets the log lines and reasons. Always 0.
[[nodiscard]] uint32_t AnalyzeGroupByPushDown(DSGroupByManager& manager, const DSGroupByAnalysisContext& context,
    bool forFormatting, DSGroupLevelRanges& out, DSGroupByTrace& trace);

// The driver: fixes the print date and time of a main report, compiles the
// formulas, resolves the SQL expressions (unless dummy values are used;
// their failure as 29706 with that cause), and when an analysis is needed
// computes and applies the data-set ranges and the formatting ranges.
[[nodiscard]] uint32_t AnalyzeGrouping(DSGroupByManager& manager, DSGroupByTrace& trace);

// Replaces the data-set ranges by `ranges` and drops the data sources the
// change leaves without a range of their own.
[[nodiscard]] uint32_t ApplyDataSetRanges(DSGroupByManager& manager, const DSGroupLevelRanges& ranges);

// The last level of the formatting range that holds `objectLevel` + 1 (a
// pair (0, 0) before it answers its own last level); G + 1 when none does.
uint16_t GetFormattingLevel(const DSGroupLevelRanges& ranges, uint16_t objectLevel, uint16_t groupCount);
