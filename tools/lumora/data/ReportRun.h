#pragma once
// One run of a report's first pass in this process, as the host's commands
// that read records share it: the report is opened, its parameters take
// the answers given (as `lumora params` takes them, the headless rule
// answering the rest), the report state is checked against the report,
// the document's data-source manager makes the data source of the main
// report, which reads through the report's own query (the tables joined by
// the report's links) or, with dummy values, without a database, feeds the
// installed totaller and saves what the selection accepts. The pass runs
// to its end before run() returns.
//
//     ReportRun run;
//     if (const int code = run.run(file, options))
//         return code;                  // the failure was written already
//     run.counts().saved ...            // what the pass read and kept
//     run.recordTexts(0, texts) ...     // a saved record, field by field
//
// The run owns the document (and with it the manager and its data
// sources) and the engine's module object; everything it hands out lives
// as long as the run.
#include "data/parameters/DSParameterPromptDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DSDataSource;
class DSSubreportRunContext;

// What reads, totals and keeps a report's data and its charts' and maps'
// instances: the data sources' totallers, the chart and map bridges, the
// chart instance host and the OLAP grid manager. A document opened without
// them reads none of the data saved with it, and a save drops that data
// and the charts' stored graphs.
void InstallReportDataServices();
// Makes every reading data source the engine makes from now on read as a
// run reads: through the report's query as the first pass sets it up (its
// fields, sorts, selection for the server, links and parameter values), or
// the report's dummy values when it has no tables. The automation requests
// of the printing supervisor read their records so.
void InstallQueryReadings();
class DSEngineDataSourceManager;
class DSRecurringRecord;
class DSReportParameters;
class ProgressLines;
class RDReportDocument;
class ReportHost;
struct DSReadingField;

struct ReportRunOptions {
    // "NAME=VALUE" (or LOW..HIGH), each as `--param` of `lumora params`.
    std::vector<std::string> parameters;
    // Asks for the parameters in place of the answers given (none: the answers).
    IDSParameterPromptDialog* prompt = nullptr;
    // Read the report's dummy values instead of its database.
    bool dummy = false;
    // The report is opened to be written again (saveWithData).
    bool forSaving = false;
    // Called with the opened report before its parameters are answered and
    // its first pass runs; a failure ends the run with it.
    std::function<uint32_t(RDReportDocument& document)> beforePass;
    // Where the pass shows the records it read as it goes (none: nowhere),
    // as often as the lines' interval asks, the last count when it ends;
    // finished before a failure is written, left open otherwise for what
    // the command shows next.
    ProgressLines* progress = nullptr;
};

// What the first pass did.
struct ReportRunCounts {
    uint32_t read = 0;
    uint32_t selected = 0;
    uint32_t saved = 0;
    // The pass alone, from its start to its end.
    double milliseconds = 0;
};

// What running a report's subreports did for one subreport object: how
// often it ran (once per record or group it prints for, or once) and each
// data source it read, by its parameter values.
struct ReportSubreportCounts {
    struct DataSource {
        // "NAME=VALUE" of each parameter value, joined by ", ".
        std::string parameters;
        uint32_t read = 0;
        uint32_t selected = 0;
        uint32_t saved = 0;
        // Whether its saved records carry bursting indexes.
        bool indexed = false;
    };
    std::string name;
    uint32_t runs = 0;
    std::vector<DataSource> dataSources;
};

class ReportRun {
public:
    ReportRun();
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Opens `file` and runs its first pass. 0 when the pass ended; 1 for a
    // failure and 2 for a parameter answer that cannot be taken, each
    // written to the standard error as the host writes its failures. A run
    // runs once.
    [[nodiscard]] int run(const std::string& file, const ReportRunOptions& options);
    // What run() does before the pass: the report opened, its parameters
    // answered, its data source made and its reading set up, whose
    // openQuery then sends the statement the pass would. 0, else as run()
    // fails. A run prepares once; run() prepares itself.
    [[nodiscard]] int prepare(const std::string& file, const ReportRunOptions& options);

    // After run(): runs the report's subreports for every record of the
    // main report (DSDataSource::runSubreports), each subreport's data
    // source made and read as the main report's was. `counts` has one
    // entry per subreport object in the order they first ran;
    // `needsFormatting` says the subreports can only run by formatting the
    // report, which the run does not do (nothing ran). 0, else 1 with the
    // failure written.
    [[nodiscard]] int runSubreports(const std::string& file, std::vector<ReportSubreportCounts>& counts,
        bool& needsFormatting);

    // Where formatting the report's pages runs its in-place subreports:
    // each subreport's data source for a record's link values is made and
    // read as runSubreports makes them. It lives as long as the run.
    DSSubreportRunContext* formattingContext();

    // Sets up a data source that `manager` made: its data set checks it
    // against the report and it reads through the report's query, or the
    // report's dummy values with `dummy` or without tables. A status.
    [[nodiscard]] static uint32_t prepareReading(DSEngineDataSourceManager& manager, DSDataSource& dataSource,
        bool dummy);

    // Opens `file` and takes the data source of the main report as the
    // file saved it, reading nothing: the totals and records come from the
    // saved data alone. 0, else 1 with the failure written (a report
    // without saved data is one).
    [[nodiscard]] int openSaved(const std::string& file);
    // What openSaved opens, made ready to be formatted without a database:
    // the report's formulas compiled, the saved data checked against the
    // report and given the reading the pages evaluate by, and what the check
    // dropped of it (or the file did not hold, such as its totals) made
    // again by a pass over the saved records. 0, else as openSaved fails.
    [[nodiscard]] int runSaved(const std::string& file);

    // Saves the report into the file it was opened from, with the data the
    // pass read (the run must have been made for saving). 0, else 1 with
    // the failure written.
    [[nodiscard]] int saveWithData(const std::string& file);

    // None before a run opened the report.
    RDReportDocument* document() const { return m_document.get(); }
    DSEngineDataSourceManager* manager() const { return m_manager; }
    // None until the manager made it.
    DSDataSource* dataSource() const { return m_dataSource; }
    // The parameter values the run gave the report (none before).
    const DSReportParameters* parameters() const { return m_parameters.get(); }
    // Whose answers the run's parameters were taken from.
    const HeadlessParameterPromptDialog& answers() const { return m_answers; }
    const ReportRunCounts& counts() const { return m_counts; }

    // The fields of a saved record in the order recordTexts gives them:
    // the database fields the report reads, then its recurring formulas.
    std::vector<const DSReadingField*> fields() const;
    // Each field's name as the report names it: "{table.field}" for a
    // database field, "{@name}" for a formula.
    static std::string fieldName(const DSReadingField& field);
    // The values of saved record `number` (0 for the first), one text for
    // each of fields(): "(null)" for a null value, a BLOB as "(N bytes)",
    // every other value as the engine writes its values' texts, made
    // terminal-safe. A status: past the last saved record 14596.
    [[nodiscard]] uint32_t recordTexts(uint32_t number, std::vector<std::string>& texts) const;
    // The same texts of a record read already (through the data source or
    // a window onto it).
    [[nodiscard]] uint32_t recordTexts(DSRecurringRecord& record, std::vector<std::string>& texts) const;
    // The byte length of the BLOB or memo `field` in saved record `number`
    // (`isNull` when it has none). A status as recordTexts.
    [[nodiscard]] uint32_t longValueSize(uint32_t number, const DSReadingField& field, uint32_t& size,
        bool& isNull) const;

private:
    [[nodiscard]] int fail(const std::string& file, uint32_t status);

    std::unique_ptr<ReportHost> m_host;
    std::unique_ptr<RDReportDocument> m_document;
    HeadlessParameterPromptDialog m_answers;
    std::unique_ptr<DSReportParameters> m_parameters;
    DSEngineDataSourceManager* m_manager = nullptr;
    DSDataSource* m_dataSource = nullptr;
    ReportRunCounts m_counts;
    bool m_dummy = false;
    std::vector<ReportSubreportCounts> m_formattingCounts;
    std::unique_ptr<DSSubreportRunContext> m_formattingContext;
};
