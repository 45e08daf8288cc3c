#pragma once
// The switches that choose what the field lists show, and the options of
// the database tree. A switch is on when it is not 0.
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct FieldCollectOptions {
    // Database fields of memo, blob and picture type are listed (and passed
    // on to the database tree).
    uint16_t includeMemoAndBlobFields = 0;
    // Formulas that nothing uses are listed.
    uint16_t includeUnusedFormulas = 1;
    uint16_t includeSQLExpressions = 1;
    // With recurringOnly: constant formulas (evaluated before records are
    // read) are listed besides the recurring ones.
    uint16_t allowConstantFormulas = 0;
    // The group name and parameter sections are added.
    uint16_t includeGroupNames = 0;
    uint16_t includeParameters = 0;
    // Only what can be evaluated while records are read: database fields
    // read with the records, formulas as collectFormulaFieldItems chooses them, no
    // running totals and no area-pair summaries.
    uint16_t recurringOnly = 0;
    // Formulas that are not recurring are left out, whatever
    // allowConstantFormulas says.
    uint16_t recurringFormulasOnly = 0;
    uint16_t excludeRunningTotals = 0;
    // Formulas evaluated while printing records, and all running totals,
    // are left out.
    uint16_t excludePrintTimeFormulas = 0;
    // Formula, running total and SQL expression items show their plain
    // name rather than their formula name; parameter items drop the first
    // character of the formula name.
    uint16_t plainNames = 1;

    // The preset of the report and summary list: the defaults without
    // unused formulas, without running totals and with while-reading
    // formulas only.
    static FieldCollectOptions reportAndSummaryPreset()
    {
        FieldCollectOptions options;
        options.includeUnusedFormulas = 0;
        options.recurringFormulasOnly = 1;
        options.excludeRunningTotals = 1;
        return options;
    }
};

struct DatabaseTreeOptions {
    // Given to every table item.
    uint16_t includeMemoAndBlob = 0;
    // When set, the table whose alias equals markedTableAlias (code unit by
    // code unit) becomes a marked VDBOlapTableItem carrying markValue.
    uint16_t markTable = 0;
    CString markedTableAlias;
    uint32_t markValue = 0;
    // Every table is expanded, however many there are.
    uint16_t alwaysExpand = 0;
    // Passed to each table item's expand.
    uint32_t expandValue = 0;
};
