/*
 * Turns the command line into a ReportRunOptions, makes one ReportRun with it and prints what that
 * run counted. The options are checked before the report is touched, so a usage error costs no
 * database work. After the pass come, in this order, the optional save, the counts, the optional
 * rows, the subreports and the performance statistics; a step that returns a failure code ends the
 * command there and the later ones are skipped. The same ReportRun object serves these steps,
 * since it holds the fields, saved records and document they read.
 */
#include "tools/lumora/data/RunCommand.h"

#include "data/sources/source/DSDataSourceReading.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/PromptRun.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/PerformanceStatsPrinter.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A whole number of at least 0; -1 for anything else.
long parseCount(const std::string& text)
{
    // strtol leaves `end` at the first character it did not take, which is how trailing text is
    // noticed: "12" ends at the terminator and gives 12, "12x" ends at the x and gives -1.
    char* end = nullptr;
    const long count = std::strtol(text.c_str(), &end, 10);
    // Empty text, text without digits and negative numbers give -1 as well. A number too large for
    // a long comes back from strtol as LONG_MAX and is accepted; the row loop is then bounded by
    // the number of saved records.
    return !text.empty() && end != text.c_str() && *end == '\0' && count >= 0 ? count : -1;
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string line;
    // The tab goes before each text but the first, so an empty value keeps its column: "a", "",
    // "c" become a, two tabs, c. An empty list gives an empty line.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            line += '\t';
        line += texts[i];
    }
    return line;
}

// Runs the report's subreports for the records read and prints what each
// read: a line per subreport, and with `each` a line per data source.
int printSubreports(ReportRun& report, const std::string& file, bool each)
{
    // A report without subreports prints no line here and counts as a success, so the caller goes
    // on to the statistics.
    if (report.document()->getSubDocumentCount() == 0)
        return 0;
    std::vector<ReportSubreportCounts> counts;
    bool needsFormatting = false;
    // On failure the lines already printed are flushed before the code goes back, and no subreport
    // line is printed for a partial result.
    if (const int code = report.runSubreports(file, counts, needsFormatting)) {
        std::fflush(stdout);
        return code;
    }
    if (needsFormatting)
        std::printf("subreports: not run, they run only while the report is formatted\n");
    for (const ReportSubreportCounts& subreport : counts) {
        // The sum is 64 bits wide because the counts added are printed as 32-bit ones: two data
        // sources of 3,000,000,000 records each give 6,000,000,000, which 32 bits cannot hold.
        uint64_t saved = 0;
        for (const ReportSubreportCounts::DataSource& source : subreport.dataSources)
            saved += source.saved;
        std::printf("subreport %s: runs %u, data sources read %zu, records saved %llu\n", subreport.name.c_str(),
            subreport.runs, subreport.dataSources.size(), static_cast<unsigned long long>(saved));
        if (!each)
            continue;
        for (const ReportSubreportCounts::DataSource& source : subreport.dataSources)
            std::printf("  %s: records read %u, selected %u, saved %u%s\n", source.parameters.c_str(), source.read,
                source.selected, source.saved, source.indexed ? ", indexed" : "");
    }
    return 0;
}

int run(const CommandArguments& arguments)
{
    const std::string file = arguments.operand(0);
    // 0 stands for no rows, so `--records 0` prints the same as leaving the option out: neither
    // the names nor a row.
    long records = 0;
    if (arguments.has("--records")) {
        records = parseCount(arguments.value("--records"));
        if (records < 0)
            return ReportUsageError("--records needs a whole number of at least 0, not '"
                + arguments.value("--records") + "'");
    }
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    // Refused rather than ignored, as the answers would otherwise go unused while the run took the
    // remembered or default values.
    if (arguments.has("--answers") && !arguments.has("--prompt"))
        return ReportUsageError("--answers goes with --prompt");
    // Both prompts live in this scope and not in the branches below, because the options keep just
    // the address of the chosen one and it must still exist while report.run works.
    AnswersParameterPrompt answers;
    TerminalParameterPrompt terminal(stdin, stdout);
    if (arguments.has("--prompt")) {
        // A given answers file wins even when the input is a terminal. The terminal prompt is the
        // second choice, and with neither the command stops here instead of waiting on a pipe for
        // answers.
        if (arguments.has("--answers")) {
            std::string text, problem;
            if (!ReadScriptFile(arguments.value("--answers"), text))
                return 1;
            // Answers that cannot be parsed are a usage error naming the file and the problem,
            // found before the report runs.
            if (!answers.readAnswers(text, problem))
                return ReportUsageError(arguments.value("--answers") + ": " + problem);
            options.prompt = &answers;
        } else if (isatty(fileno(stdin))) {
            options.prompt = &terminal;
        } else {
            return ReportUsageError("--prompt needs --answers FILE when the input is no terminal");
        }
    }
    options.dummy = arguments.has("--dummy");
    // The run has to know beforehand that its data will be saved; the save itself follows the pass
    // below.
    options.forSaving = arguments.has("--save");
    // The unique_ptr keeps the progress printer until the function ends, while the options borrow
    // it; without --progress the borrowed pointer is null.
    const std::unique_ptr<ProgressLines> progress = arguments.has("--progress") ? ProgressLines::open(stdout) : nullptr;
    options.progress = progress.get();
    // Declared after the prompts and the progress printer, so it is destroyed before them.
    ReportRun report;
    if (const int code = report.run(file, options))
        return code;
    // Ends the progress output before the first line of the counts is printed. A failed pass
    // returns above without reaching it.
    if (progress)
        progress->finish();
    // Saving comes before the counts are printed, so when it fails the command ends without them.
    if (options.forSaving) {
        if (const int code = report.saveWithData(file))
            return code;
    }
    const ReportRunCounts& counts = report.counts();
    std::printf("records read: %u\n", counts.read);
    std::printf("records selected: %u\n", counts.selected);
    std::printf("records saved: %u\n", counts.saved);
    std::printf("time: %.1f ms\n", counts.milliseconds);
    if (records > 0) {
        std::vector<std::string> names;
        // The heading follows the order of report.fields(), one name per field read.
        for (const DSReadingField* field : report.fields())
            names.push_back(ReportRun::fieldName(*field));
        std::printf("%s\n", joined(names).c_str());
        std::vector<std::string> texts;
        // Two limits apply: with 3 saved records and `--records 10` the numbers 0 to 2 are
        // printed. `records` is above 0 here, so the cast to an unsigned type for the comparison
        // keeps its value.
        for (uint32_t number = 0; number < counts.saved && number < static_cast<unsigned long>(records); ++number) {
            // `texts` is handed to each call again, so its contents are good for the current row
            // alone.
            if (const uint32_t status = report.recordTexts(number, texts)) {
                // Flushed first so that the rows already printed come out ahead of the failure's
                // text.
                std::fflush(stdout);
                ReportHostFailure(file, status);
                return 1;
            }
            std::printf("%s\n", joined(texts).c_str());
        }
    }
    if (const int code = printSubreports(report, file, arguments.has("--subreports")))
        return code;
    PrintPerformanceStatistics(*report.document());
    // The last flush decides the exit code: output that could not be written, to a full disk for
    // example, gives 1 although the run itself succeeded.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& RunCommands()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<HostCommand> commands = {
        {"run", "REPORT",
            {{"--param", "NAME=VALUE", true}, {"--records", "N"}, {"--dummy"}, {"--save"}, {"--subreports"},
                {"--progress"}, {"--prompt"}, {"--answers", "FILE"}},
            "Read the records of the report REPORT as its first pass does: the parameters take the answers given "
            "(each --param as lumora params takes it, the others their remembered or default values), the "
            "report's query joins its tables by its links, the record selection keeps what it accepts and the "
            "totaller takes every kept record. Prints the records read, selected and saved and the time the "
            "pass took, then with --records the names of the fields read and the first N saved records, one a "
            "line, their values tab-separated, then the performance statistics as lumora info prints them. "
            "--dummy reads the report's dummy values instead of its database. --save then saves the report "
            "with the data it read, which opens without the database. A report with subreports then runs each "
            "subreport for the records read, as an export would, and prints a line per subreport: how often it ran, "
            "how many data sources (one per set of link values) it read and their records saved; --subreports adds "
            "a line per data source with its parameter values and its records read, selected and saved, and "
            "\", indexed\" when its saved records carry bursting indexes (the setting \"BurstingIndexes\" 2 turns "
            "them off). --progress prints the records read while the pass runs (\"Reading Records\", then \"records "
            "read N\"), as lumora export --progress does. --prompt asks for the parameters with the designer's \"Enter "
            "Parameter Values\" dialog: with --answers FILE it is driven headless by the answers, one a line, "
            "\"NAME VALUE\" (a range \"NAME LOW..HIGH\"), each picked in the parameter list and typed into its "
            "entries before OK; on a terminal without --answers each parameter is asked in turn (an empty line keeps "
            "what OK gives it).",
            run, CommandOutput{.operand = 0, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
