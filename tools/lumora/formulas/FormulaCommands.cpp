/*
 * Registers the formula subcommands and carries out two of them here: disassembling a code block
 * given in hexadecimal and parsing a text into a tree. Check, eval and rename are passed on to
 * functions declared elsewhere. Disassembly goes from digits to bytes, to a code block, to a
 * listing, and each stage has its own error exit. Results go to standard output, while refuse
 * reports a failure as a command error and gives exit code 1.
 */
#include "tools/lumora/formulas/FormulaCommands.h"

#include "formula/code/CodeBlockListing.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/HexDigits.h"
#include "tools/lumora/formulas/FormulaCheckCommand.h"
#include "tools/lumora/formulas/FormulaEvalCommand.h"
#include "tools/lumora/formulas/FormulaRenameCommand.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// "lumora: formula disasm: <message> (<status>)", with the offset of the
// instruction that could not be read when there is one.
int refuse(uint32_t status)
{
    const CSErrorInfoRef chain = GetCurrentError();
    std::string message = TerminalSafeMessage(FormatErrorMessage(status, CString()).ToUtf8());
    // Keeps the line from starting with a bare status when no message text exists for it.
    if (message.empty())
        message = "failed";
    std::string offset;
    // Only a formula error carries a position; for other errors the offset stays empty and the
    // line ends at the status.
    if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get()))
        offset = " at offset " + std::to_string(record->getStart());
    ReportCommandError("%s (%u)%s", message.c_str(), static_cast<unsigned>(status), offset.c_str());
    return 1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What ParseHexBytes refused in `hex` and where: the first character that
// is neither a digit nor a blank, or a digit without its pair before a
// blank or the end.
std::string hexFault(std::string_view hex)
{
    // Offset of a digit still waiting for its partner, or npos between bytes. In "4 41" it is 0
    // when the blank at offset 1 is met, giving "half a byte at offset 0"; in "41 4g" the g gives
    // "not hexadecimal at offset 4".
    size_t pairStart = std::string_view::npos;
    for (size_t at = 0; at < hex.size(); ++at) {
        if (isBlank(hex[at])) {
            if (pairStart != std::string_view::npos)
                return "half a byte at offset " + std::to_string(pairStart);
            continue;
        }
        if (HexDigitValue(hex[at]) < 0)
            return "not hexadecimal at offset " + std::to_string(at);
        // The first digit of a pair sets the offset and the second clears it.
        pairStart = pairStart == std::string_view::npos ? at : std::string_view::npos;
    }
    if (pairStart != std::string_view::npos)
        return "half a byte at offset " + std::to_string(pairStart);
    // Reached when this scan finds no fault of its own, as with an empty text; the answer then
    // names no offset.
    return "not hexadecimal";
}

int disassemble(const std::string& hex)
{
    std::vector<uint8_t> written;
    // The bytes are not used after a failure; the digits are scanned a second time only to say
    // where the fault lies.
    if (const uint32_t status = ParseHexBytes(hex, written)) {
        ReportCommandError("%s (%u)", hexFault(hex).c_str(), static_cast<unsigned>(status));
        return 1;
    }
    FLCodeBlock block;
    if (const uint32_t status = ReadCodeBlock(written, block))
        return refuse(status);
    std::string listing;
    // The status is kept rather than acted on at once, so that the instructions listed before a
    // fault are printed ahead of its message.
    const uint32_t status = ListCodeBlock(block, listing);
    // The listing escapes the C0 controls of its texts; the rest of what
    // would act on the terminal is escaped line by line.
    for (size_t start = 0; start < listing.size();) {
        // find gives npos when the last line has no line feed, and min brings that back to the
        // size. For "a\nb" the ends are 1 and 3 and start goes 0, 2, 4, which stops the loop.
        const size_t end = std::min(listing.find('\n', start), listing.size());
        std::printf("%s\n", TerminalSafe(std::string_view(listing).substr(start, end - start)).c_str());
        start = end + 1;
    }
    return status == Status::Ok ? 0 : refuse(status);
}

// The tree on one line, or the error as "id start end message".
int parseFormulaText(const std::string& text, bool basic)
{
    // No formula environment is given, so names in the text are not looked up in a report.
    FLFormulaParser parser(nullptr);
    if (!parser.init())
        return refuse(Status::MemoryFull);
    FLNodePtr tree;
    const uint32_t status = parser.parseText(CString::FromUtf8(text), basic ? 1 : 0, nullptr, tree);
    if (status == Status::Ok) {
        std::printf("%s\n", TerminalSafe(ParseTreeToSExpression(tree.get()).view()).c_str());
        return 0;
    }
    const CSErrorInfoRef chain = GetCurrentError();
    const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get());
    // Without a formula record there is no start or end to print, so the failure is reported as a
    // command error instead of the four-part line.
    if (!record)
        return refuse(status);
    // A fault in the text is this command's answer, so it goes to standard output; the exit code
    // still tells it from a tree.
    std::printf("%u %u %u %s\n", static_cast<unsigned>(status), static_cast<unsigned>(record->getStart()),
                static_cast<unsigned>(record->getEnd()), TerminalSafeMessage(record->getMessage().ToUtf8()).c_str());
    return 1;
}

} // namespace

const std::vector<HostCommand>& FormulaCommands()
{
    // Built once, on the first call, so the reference handed out stays valid. The handlers capture
    // nothing and work from their arguments alone.
    static const std::vector<HostCommand> commands = {
        {"formula disasm", "HEX...", {},
            "List the formula code block written in hexadecimal digits (a 4-byte little-endian length, then the "
            "instructions), one instruction a line: offset, opcode, span, operands. The digits may come as several "
            "arguments; a fault in them is shown at its offset in the digits, the arguments joined by a space.",
            [](const CommandArguments& arguments) {
                const ReportHost host;
                std::string hex;
                // The space keeps argument borders visible: "04" and "00" become "04 00", while
                // "4" and "1" become "4 1", two halves and not the byte 41. Offsets in a fault
                // count these spaces.
                for (const std::string& digits : arguments.operands())
                    hex += (hex.empty() ? "" : " ") + digits;
                return disassemble(hex);
            }},
        {"formula parse", "TEXT", {{"--basic"}},
            "Parse TEXT in the default syntax (or the Basic one) and print its tree as an S-expression, or the first "
            "error as 'id start end message'; no report's fields are known.",
            [](const CommandArguments& arguments) {
                // Stays alive until the parse has returned and its output is printed.
                const ReportHost host;
                return parseFormulaText(arguments.operand(0), arguments.has("--basic"));
            }},
        {"formula check", "TEXT", {{"--basic"}, {"--report", "FILE"}},
            "Compile TEXT and print its result type and length, its flags, the fields and variables it refers to, or "
            "the first error as 'id start end message'; with a report, its formulas are compiled and listed first "
            "and TEXT may name its fields.",
            [](const CommandArguments& arguments) {
                // No host is created here because CheckFormulaText creates its own. An empty
                // report name tells it to compile without a report.
                return CheckFormulaText(arguments.operand(0), arguments.has("--basic"), arguments.value("--report"));
            }},
        {"formula eval", "TEXT", {{"--basic"}, {"--report", "FILE"}, {"--print-date", "YYYY-MM-DD"}},
            "Compile and evaluate TEXT and print its value as 'kind: value', or the first error as 'id start end "
            "message'; with a report TEXT may name its fields: its formula fields are evaluated first, its other "
            "fields read as null.",
            [](const CommandArguments& arguments) {
                // The option values are passed on as text; nothing is checked or converted at this
                // point.
                return EvaluateFormulaText(arguments.operand(0), arguments.has("--basic"), arguments.value("--report"),
                    arguments.value("--print-date"));
            }},
        {"formula rename", "REPORT OLD NEW OUT", {},
            "Rename the formula field OLD of REPORT to NEW, as the designer's rename does through the command "
            "history: every formula that names {@OLD} names {@NEW} after it. The edited report is written to OUT, "
            "never to REPORT. A NEW that is empty, holds a brace or is the name of another formula (compared "
            "ignoring case), and an OLD the report has no formula of, fail with nothing written.",
            [](const CommandArguments& arguments) {
                // The operands keep the order of the command line: REPORT, OLD, NEW, OUT.
                return RenameReportFormula(arguments.operand(0), arguments.operand(1), arguments.operand(2),
                    arguments.operand(3));
            },
            CommandOutput{.operand = -1, .inputs = {0}}},
    };
    return commands;
}
