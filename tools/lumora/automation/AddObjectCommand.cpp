/*
 * Builds one call as automation path text from the command line, parses that text into steps and
 * runs them on the opened report. A run with --text Hi and --section PH becomes
 * Sections.Item("PH").AddTextObject("Hi", 0, 0). The part after the section is kept apart, because
 * it is also what the result line shows. Options and path are checked in full before the host and
 * the application object are made, so a usage error opens no report. The changed report is saved
 * last, and only after the add succeeded and its line was written out.
 */
#include "tools/lumora/automation/AddObjectCommand.h"

#include "platform/com/ErrorInfo.h"
#include "tools/lumora/automation/AutomationCalls.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationReportAccess.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const CommandOption SectionOption{"--section", "NAME", false, true};
const CommandOption FieldOption{"--field", "TEXT"};
const CommandOption TextOption{"--text", "TEXT"};
const CommandOption BoxOption{"--box", "END-SECTION"};
const CommandOption SummaryOption{"--summary", "TEXT"};
const CommandOption OperationOption{"--operation", "N"};
const CommandOption FactorOption{"--factor", "N"};
const CommandOption PictureOption{"--picture", "FILE"};
const CommandOption LeftOption{"--left", "X"};
const CommandOption TopOption{"--top", "Y"};
const CommandOption OutputOption{"--output", "FILE"};

// The size of a box the command draws from (X, Y) to its end section.
constexpr long addedBoxWidth = 1440;
// The call takes corners, not a size, so both constants are added to the position before they are
// passed.
constexpr long addedBoxHeight = 240;

// `text` as a double-quoted argument of an automation path.
std::string quotedArgument(const std::string& text)
{
    // The path reader accepts a backslash only before a quote or another backslash, so exactly
    // these two characters are escaped: a"b becomes "a\"b". Dots, commas and parentheses need
    // nothing, as they have no meaning inside quotes. An unescaped quote would end the string
    // early and the rest would be read as path.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A whole number of `option` within +-2^30 (a twips position, an operation
// or a factor, as `meaning` says); `fallback` when not given.
bool readNumber(const CommandArguments& arguments, const CommandOption& option, const char* meaning, long fallback,
    long& value, std::string& problem)
{
    // Set before the option is looked at, so a caller has the fallback when the option is absent.
    value = fallback;
    if (!arguments.has(option.name))
        return true;
    const std::string& given = arguments.value(option.name);
    const char* end = given.data() + given.size();
    const auto [stop, error] = std::from_chars(given.data(), end, value);
    // The test on stop refuses trailing text such as 12pt, and from_chars itself takes no leading
    // plus sign. 1073741824 is the largest value accepted. That bound also leaves room to add the
    // box size to a position without overflowing a 32-bit long.
    if (given.empty() || error != std::errc() || stop != end || value < -(1L << 30) || value > (1L << 30)) {
        problem = std::string(option.name) + " " + TerminalSafe(given) + ": not " + meaning;
        return false;
    }
    return true;
}

// The call on the section: "AddFieldObject(...)" and the like; none when
// no kind is given.
bool addCall(const CommandArguments& arguments, long left, long top, std::string& call, std::string& problem)
{
    // Counted rather than taken from the first match, so that two kinds in one run are refused
    // instead of one being dropped.
    int given = 0;
    for (const CommandOption* kind : {&FieldOption, &TextOption, &BoxOption, &SummaryOption, &PictureOption})
        given += arguments.has(kind->name) ? 1 : 0;
    if (given > 1) {
        problem = "give one of --field, --text, --box, --summary and --picture";
        return false;
    }
    // Only the summary branch reads these two options. The check stands before the return for no
    // kind, so --factor on its own is reported as misused and not as nothing to add.
    const bool summaryPart = arguments.has(OperationOption.name) || arguments.has(FactorOption.name);
    if (summaryPart && !arguments.has(SummaryOption.name)) {
        problem = "--operation and --factor go with --summary";
        return false;
    }
    // Success with call left empty: the caller tests for that and ends with its own message and
    // exit code 1.
    if (given == 0)
        return true;
    // Starts with its own comma so that it can follow a first argument directly: left 10 and top
    // 20 give ", 10, 20".
    const std::string at = ", " + std::to_string(left) + ", " + std::to_string(top);
    if (arguments.has(FieldOption.name)) {
        call = "AddFieldObject(" + quotedArgument(arguments.value(FieldOption.name)) + at + ")";
    } else if (arguments.has(TextOption.name)) {
        call = "AddTextObject(" + quotedArgument(arguments.value(TextOption.name)) + at + ")";
    } else if (arguments.has(SummaryOption.name)) {
        // Both stay 0 when not given. They are checked here only as whole numbers in range, so
        // whether the operation exists is left to the call itself.
        long operation = 0;
        long factor = 0;
        if (!readNumber(arguments, OperationOption, "a summary operation", 0, operation, problem)
            || !readNumber(arguments, FactorOption, "a whole number", 0, factor, problem))
            return false;
        // The factor comes last and is passed only when given: {orders.freight} gives
        // AddSummaryFieldObject("{orders.freight}", 0, 0, 0), and --factor 5 adds a fifth
        // argument. A default of 0 is not sent in its place.
        call = "AddSummaryFieldObject(" + quotedArgument(arguments.value(SummaryOption.name)) + ", "
            + std::to_string(operation) + at
            + (arguments.has(FactorOption.name) ? ", " + std::to_string(factor) : std::string()) + ")";
    } else if (arguments.has(PictureOption.name)) {
        call = "AddPictureObject(" + quotedArgument(arguments.value(PictureOption.name)) + at + ")";
    } else {
        // Only --box is left here, as exactly one kind is given and the others were tested above.
        // Left 100 and top 50 with end section D give AddBoxObject(100, 50, 1540, 290, "D").
        call = "AddBoxObject(" + std::to_string(left) + ", " + std::to_string(top) + ", "
            + std::to_string(left + addedBoxWidth) + ", " + std::to_string(top + addedBoxHeight) + ", "
            + quotedArgument(arguments.value(BoxOption.name)) + ")";
    }
    return true;
}

int runAddObject(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    const std::string out = arguments.value(OutputOption.name);
    // An empty out means "do not save" further down, so an empty name has to be refused here or
    // the run would end without writing a file.
    if (arguments.has(OutputOption.name) && out.empty())
        return ReportUsageError("--output needs a file name");
    long left = 0;
    long top = 0;
    std::string call;
    std::string problem;
    // The chain stops at the first failure, so problem holds the message of that one. addCall
    // comes last because it writes the two positions into the call.
    if (!readNumber(arguments, LeftOption, "a position in twips", 0, left, problem)
        || !readNumber(arguments, TopOption, "a position in twips", 0, top, problem)
        || !addCall(arguments, left, top, call, problem))
        return ReportUsageError(problem);
    // Each kind is optional on its own; a run without any has nothing to do.
    if (call.empty()) {
        ReportCommandError("nothing to add: give --field, --text, --box, --summary or --picture");
        return 1;
    }
    // The section name goes through the same quoting as the other texts, so a name with a quote in
    // it stays one argument of Item.
    const std::string path = "Sections.Item(" + quotedArgument(arguments.value(SectionOption.name)) + ")." + call;
    std::vector<AutomationStep> steps;
    if (!ParseAutomationPath(path, steps, problem))
        return ReportUsageError(problem);

    // Declared before the COM pointers and the answered value, so it is destroyed after they have
    // released their objects.
    ReportHost host;
    (void)LumoraDesignRunTimeTypeLibraryTable();
    ComPtr<IApplication> application;
    if (const HRESULT made = makeAutomationApplication(application); FAILED(made)) {
        ReportCommandError("the application object: %s (0x%08X)", AutomationFailureText(made).c_str(),
            static_cast<unsigned>(made));
        return 1;
    }
    ComPtr<IReport> report;
    if (const HRESULT opened = openAutomationReport(*application, file, report); FAILED(opened)) {
        ReportCommandError("%s: %s (0x%08X)", TerminalSafe(file).c_str(), AutomationFailureText(opened).c_str(),
            static_cast<unsigned>(opened));
        return 1;
    }
    (void)SetErrorInfo(0, nullptr);
    AutomationValue answered;
    // The thread's error object was emptied just before, so one found after a failure was set
    // during this call and not while the report was opened.
    const HRESULT result = GetAutomationPath(*report, steps, answered.get());
    const std::string text = FAILED(result) ? AutomationFailureText(result) : AutomationValueText(answered.get());
    // Printed for a failed call as well, with the failure's text in the last column.
    std::printf("%s\t0x%08X\t%s\n", TerminalSafe(call).c_str(), static_cast<unsigned>(result), text.c_str());
    // A result line that cannot be written counts as a failure too, and in both cases no file is
    // saved.
    if (std::fflush(stdout) != 0 || FAILED(result))
        return 1;
    if (!out.empty() && (!saveAutomationReport(*application, out) || std::fflush(stdout) != 0))
        return 1;
    return 0;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<HostCommand>& AddObjectCommands()
{
    static const std::vector<HostCommand> commands = {
        {"add-object", "REPORT",
            {SectionOption, FieldOption, TextOption, BoxOption, SummaryOption, OperationOption, FactorOption,
                PictureOption, LeftOption, TopOption, OutputOption},
            "Open REPORT as an automation host does, find the section NAME through IReport's Sections.Item (a name "
            "as lumora sections prints it, or a full name such as PH or GF1a) and add one object at (X, Y) in "
            "twips (0 when not given) by IDispatch: --field TEXT a field object through AddFieldObject (one field "
            "reference, {orders.freight}), --text TEXT a text object through AddTextObject, --box END-SECTION a "
            "1440 by 240 box through AddBoxObject that ends in the section END-SECTION names, --summary TEXT a "
            "summary of that field through AddSummaryFieldObject (--operation N its LMSummaryType number, 0 a "
            "sum when not given; --factor N the N, percentile or percentage level of the operations that take "
            "one), --picture FILE a picture object of the picture file through AddPictureObject. Prints the call, "
            "the HRESULT in hexadecimal and the new object's type name or the failure's text, separated by tabs; "
            "exit 1 on failure. Only with --output is the changed report written, to FILE, never to REPORT.",
            runAddObject, CommandOutput{.option = "--output", .inputs = {0}}},
    };
    return commands;
}
