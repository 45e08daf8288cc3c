/*
 * Turns a report definition and a timing collector into rows of text for two statistics
 * categories. The definition's collect walks fields and formulas through the field manager, counts
 * them in Tally objects and hands these to addTallyRow, which words the value and the in-use note;
 * libraries, object counts, Page N of M and the file format follow. The order of these calls is
 * the order of the rows. Rows are appended and earlier ones are not cleared here, so a second
 * collect on the same category would repeat them. The timing category leaves its rows to the
 * collector.
 */
#include "report/statistics/RDReportDefPerformanceStats.h"

#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/statistics/RDPerformanceCollector.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(RDReportDefPerformanceStats, RDPerformanceStatsCategory)
IMPLEMENT_DYNAMIC(RDTimingPerformanceStats, RDPerformanceStatsCategory)

namespace {

constexpr uint32_t DatabaseFieldsRow = 25979;
constexpr uint32_t MemoBlobFieldsRow = 25980;
constexpr uint32_t SummaryFieldsRow = 25981;
constexpr uint32_t RunningTotalFieldsRow = 25982;
constexpr uint32_t DistinctCountRunningTotalsRow = 26053;
constexpr uint32_t FormattingFormulasRow = 25984;
constexpr uint32_t OnDemandFormulasRow = 25985;
constexpr uint32_t ConstantFormulasRow = 25986;
constexpr uint32_t RecurringFormulasRow = 25987;
constexpr uint32_t PrintTimeFormulasRow = 25988;
constexpr uint32_t LibrariesInUseRow = 25995;
constexpr uint32_t NoLibraryText = 25994;
constexpr uint32_t SubreportObjectsRow = 25983;
constexpr uint32_t OlapGridObjectsRow = 26055;
constexpr uint32_t ChartObjectsRow = 26056;
constexpr uint32_t PageNOfMRow = 25991;
constexpr uint32_t FileFormatRow = 25992;

constexpr int32_t DistinctCountOperation = 9;
constexpr uint32_t PageNOfMSpecialKind = 17;

// A number of definitions and how many of them are in use.
struct Tally {
    // inUse cannot pass total, since count raises total each time and inUse only for a nonzero use
    // count. Equal numbers therefore mean that every definition is in use, which is how
    // makeInUseNote reads them.
    uint16_t total = 0;
    uint16_t inUse = 0;

    void count(const RDFieldDefinitionInterface& field)
    {
        ++total;
        if (field.getUseCount() != 0)
            ++inUse;
    }
};

void addTallyRow(RDPerformanceStatsCategory& category, uint32_t nameId, const Tally& tally)
{
    CString note;
    RDPerformanceStatsCategory::makeInUseNote(note, tally.total, tally.inUse);
    category.addRow(nameId, RDPerformanceStatsCategory::unsignedText(tally.total), CString(), note);
}

void addCountRow(RDPerformanceStatsCategory& category, uint32_t nameId, int32_t count)
{
    category.addRow(nameId, RDPerformanceStatsCategory::unsignedText(static_cast<uint16_t>(count)), CString(),
        CString());
}

// The fields of a kind, each handed to `visit`.
template <typename Visit>
void forEachField(const RDFieldManagerInterface& manager, int32_t kind, Visit visit)
{
    for (int32_t i = 0; i < manager.getNFields(kind); ++i) {
        // A null entry is skipped, so a tally can end below the number getNFields gives.
        if (const RDFieldDefinitionInterface* field = manager.getField(kind, i))
            visit(*field);
    }
}

void addFieldRows(RDPerformanceStatsCategory& category, const RDFieldManagerInterface& manager)
{
    Tally database, memoOrBlob;
    // A memo or blob field is counted in both tallies, so memoOrBlob is a subset of database and
    // its row can sit inside the test for database fields. Ten database fields, three of them memo
    // fields and two of those in use, give a row of 10 and a row of 3 whose note speaks of 2.
    forEachField(manager, RDFieldDefinitionInterface::DatabaseKind, [&](const RDFieldDefinitionInterface& field) {
        database.count(field);
        if (field.isMemoField() || field.isBlobField())
            memoOrBlob.count(field);
    });
    if (database.total != 0) {
        addTallyRow(category, DatabaseFieldsRow, database);
        if (memoOrBlob.total != 0)
            addTallyRow(category, MemoBlobFieldsRow, memoOrBlob);
    }
    Tally summaries;
    forEachField(manager, RDFieldDefinitionInterface::SummaryKind,
        [&](const RDFieldDefinitionInterface& field) { summaries.count(field); });
    if (summaries.total != 0)
        addTallyRow(category, SummaryFieldsRow, summaries);
    Tally totals, distinctCounts;
    forEachField(manager, RDFieldDefinitionInterface::RunningTotalKind, [&](const RDFieldDefinitionInterface& field) {
        totals.count(field);
        if (field.getSummaryOperationCode() == DistinctCountOperation)
            distinctCounts.count(field);
    });
    // Unlike the memo and blob row, the distinct count row comes with the running totals even when
    // its own tally is 0; its note is then empty.
    if (totals.total != 0) {
        addTallyRow(category, RunningTotalFieldsRow, totals);
        addTallyRow(category, DistinctCountRunningTotalsRow, distinctCounts);
    }
}

// The report's own formulas by when they are evaluated. Formatting and
// on-demand formulas are not told apart by the model yet, and without a
// data layer there is no report state to ask, so every formula read with
// the records is recurring.
void addFormulaRows(RDPerformanceStatsCategory& category, const RDFieldManagerInterface& manager)
{
    Tally formatting, onDemand, constant, printTime, recurring;
    for (int32_t i = 0; i < manager.getNFormulaFields(true); ++i) {
        const RDFieldDefinitionInterface* formula = manager.getFormulaField(i, true);
        if (!formula)
            continue;
        // The order of the tests decides: a formula that answers yes to both counts as print time
        // only, and one that answers no to both counts as constant. Each formula lands in exactly
        // one tally.
        if (formula->isWhilePrintingRecords())
            printTime.count(*formula);
        else if (formula->isWhileReadingRecords())
            recurring.count(*formula);
        else
            constant.count(*formula);
    }
    // This table sets the order of the formula rows. Nothing is counted into formatting and
    // onDemand above, so their totals stay 0 and the loop below leaves their rows out.
    const std::pair<uint32_t, const Tally*> rows[] = {
        {FormattingFormulasRow, &formatting},
        {ConstantFormulasRow, &constant},
        {PrintTimeFormulasRow, &printTime},
        {RecurringFormulasRow, &recurring},
        {OnDemandFormulasRow, &onDemand},
    };
    for (const auto& [nameId, tally] : rows) {
        if (tally->total != 0)
            addTallyRow(category, nameId, *tally);
    }
}

// The libraries' names joined by ", ", or "None".
CString libraryNames(const RDReportInfo& info)
{
    const UFUsedFunctionsInUFLArray& libraries = info.getUsedFunctions();
    if (libraries.getSize() == 0)
        return RDPerformanceStatsCategory::resourceText(NoLibraryText);
    CString names;
    // The separator goes before each name but the first, so libraries A and B give "A, B" with
    // nothing trailing. Order and repeats are those of the array.
    for (int32_t i = 0; i < libraries.getSize(); ++i) {
        if (i > 0)
            names += u", ";
        names += libraries.getEntry(i)->getLibraryName();
    }
    return names;
}

bool usesPageNOfM(const RDFieldManagerInterface& manager)
{
    bool used = false;
    forEachField(manager, RDFieldDefinitionInterface::SpecialVarKind, [&](const RDFieldDefinitionInterface& field) {
        // A field that is defined but has a use count of 0 does not make the answer yes.
        // forEachField has no early exit, so the remaining fields are still visited after a match.
        if (field.getSpecialVarKind() == PageNOfMSpecialKind && field.getUseCount() != 0)
            used = true;
    });
    return used;
}

CString fileFormatText(const RDReportDocument& document)
{
    char text[32];
    // snprintf ends the text within the buffer whatever the numbers are; 9, 2 and 3 give "9.2.3".
    std::snprintf(text, sizeof(text), "%d.%d.%d", document.getVersionMajor(), document.getVersionMinor(),
        document.getVersionLetter());
    return CString::FromUtf8(text);
}

} // namespace

RDReportDefPerformanceStats::RDReportDefPerformanceStats(RDReportDocument* document)
    : RDPerformanceStatsCategory(document, nullptr)
{
    setName(NameId);
}

uint32_t RDReportDefPerformanceStats::collect()
{
    RDReportDocument* document = getDocument();
    // Without a document or a definition the category stays empty and the result is still 0.
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    if (!definition)
        return 0;
    if (const RDFieldManagerInterface* manager = definition->getFieldManager()) {
        addFieldRows(*this, *manager);
        addFormulaRows(*this, *manager);
    }
    // The variables' scopes are not known to the report until the formula
    // language keeps them; the libraries in use come through the report
    // information, which its user function manager fills.
    if (const RDReportFormulaInterface* formulas = document->getFormulaInterface()) {
        RDReportInfo info;
        bool usesFunctions = false;
        // A failure ends the collection here: the field and formula rows already added stay, and
        // none of the rows below is added.
        if (const uint32_t status = formulas->collectUsedFunctions(info.getUsedFunctions(), usesFunctions))
            return status;
        addRow(LibrariesInUseRow, libraryNames(info), CString(), CString());
    }
    // Subreport objects are counted for a top-level document only. Object counts of 0 give no row,
    // while the last two rows do not depend on any count.
    if (document->isTopLevel() && definition->getSubreportObjects().getSize() > 0)
        addCountRow(*this, SubreportObjectsRow, definition->getSubreportObjects().getSize());
    if (definition->getOlapGridObjectCount() > 0)
        addCountRow(*this, OlapGridObjectsRow, definition->getOlapGridObjectCount());
    if (definition->getChartObjectCount() > 0)
        addCountRow(*this, ChartObjectsRow, definition->getChartObjectCount());
    const RDFieldManagerInterface* manager = definition->getFieldManager();
    addRow(PageNOfMRow, yesNoText(manager && usesPageNOfM(*manager)), CString(), CString());
    addRow(FileFormatRow, fileFormatText(*document), CString(), CString());
    return 0;
}

RDTimingPerformanceStats::RDTimingPerformanceStats(RDReportDocument* document, RDPerformanceCollector* collector)
    : RDPerformanceStatsCategory(document, collector)
{
    setName(NameId);
}

uint32_t RDTimingPerformanceStats::collect()
{
    // Having no collector is not an error: the category just stays without rows.
    return getCollector() ? getCollector()->fillTimingItems(*this) : 0;
}
