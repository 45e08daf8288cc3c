#include "tools/lumora/FormulaCommands.h"

#include "formula/code/CodeBlockListing.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tools/lumora/FormulaCheckCommand.h"
#include "tools/lumora/FormulaEvalCommand.h"
#include "tools/lumora/ReportHost.h"
#include "tools/lumora/TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

const char* const FormulaCommandsHelp =
    "  formula disasm HEX\n"
    "                  list the formula code block written in hexadecimal digits\n"
    "                  (a 4-byte little-endian length, then the instructions),\n"
    "                  one instruction a line: offset, opcode, span, operands\n"
    "  formula parse TEXT [--basic]\n"
    "                  parse TEXT in the default syntax (or the Basic one) and print\n"
    "                  its tree as an S-expression, or the first error as\n"
    "                  'id start end message'; no report's fields are known\n"
    "  formula check TEXT [--basic] [--report FILE]\n"
    "                  compile TEXT and print its result type and length, its\n"
    "                  flags, the fields and variables it refers to, or the first\n"
    "                  error as 'id start end message'; with a report, its\n"
    "                  formulas are compiled and listed first and TEXT may name\n"
    "                  its fields\n"
    "  formula eval TEXT [--basic] [--report FILE] [--print-date YYYY-MM-DD]\n"
    "                  compile and evaluate TEXT and print its value as\n"
    "                  'kind: value', or the first error as 'id start end\n"
    "                  message'; with a report TEXT may name its fields: its\n"
    "                  formula fields are evaluated first, its other fields\n"
    "                  read as null\n";

namespace {

int usage()
{
    std::fprintf(stderr, "usage: lumora formula disasm HEX\n"
                         "       lumora formula parse TEXT [--basic]\n"
                         "       lumora formula check TEXT [--basic] [--report FILE]\n"
                         "       lumora formula eval TEXT [--basic] [--report FILE] [--print-date YYYY-MM-DD]\n");
    return 2;
}

// "lumora: formula disasm: <message> (<status>)", with the offset of the
// instruction that could not be read when there is one.
int refuse(uint32_t status)
{
    const CSErrorInfoRef chain = GetCurrentError();
    std::string message = TerminalSafeMessage(FormatErrorMessage(status, CString()).ToUtf8());
    if (message.empty())
        message = "failed";
    std::fprintf(stderr, "lumora: formula disasm: %s (%u)", message.c_str(), static_cast<unsigned>(status));
    if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get()))
        std::fprintf(stderr, " at offset %u", static_cast<unsigned>(record->getStart()));
    std::fprintf(stderr, "\n");
    return 1;
}

int disassemble(const std::string& hex)
{
    std::vector<uint8_t> written;
    if (const uint32_t status = ParseHexBytes(hex, written))
        return refuse(status);
    FLCodeBlock block;
    if (const uint32_t status = ReadCodeBlock(written, block))
        return refuse(status);
    std::string listing;
    const uint32_t status = ListCodeBlock(block, listing);
    // The listing escapes the C0 controls of its texts; the rest of what
    // would act on the terminal is escaped line by line.
    for (size_t start = 0; start < listing.size();) {
        const size_t end = std::min(listing.find('\n', start), listing.size());
        std::printf("%s\n", TerminalSafe(std::string_view(listing).substr(start, end - start)).c_str());
        start = end + 1;
    }
    return status == Status::Ok ? 0 : refuse(status);
}

// The tree on one line, or the error as "id start end message".
int parseFormulaText(const std::string& text, bool basic)
{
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
    if (!record)
        return refuse(status);
    std::printf("%u %u %u %s\n", static_cast<unsigned>(status), static_cast<unsigned>(record->getStart()),
                static_cast<unsigned>(record->getEnd()), TerminalSafeMessage(record->getMessage().ToUtf8()).c_str());
    return 1;
}

} // namespace

bool RunFormulaCommand(int argc, char** argv, int& exitCode)
{
    if (std::string(argv[1]) != "formula")
        return false;
    if (argc >= 4 && std::string(argv[2]) == "parse") {
        const bool basic = argc == 5 && std::string(argv[4]) == "--basic";
        if (argc > 5 || (argc == 5 && !basic)) {
            exitCode = usage();
            return true;
        }
        const ReportHost host;
        exitCode = parseFormulaText(argv[3], basic);
        return true;
    }
    if (argc >= 4 && std::string(argv[2]) == "check") {
        bool basic = false;
        std::string report;
        for (int i = 4; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--basic" && !basic) {
                basic = true;
            } else if (option == "--report" && report.empty() && i + 1 < argc) {
                report = argv[++i];
            } else {
                exitCode = usage();
                return true;
            }
        }
        exitCode = CheckFormulaText(argv[3], basic, report);
        return true;
    }
    if (argc >= 4 && std::string(argv[2]) == "eval") {
        bool basic = false;
        std::string report;
        std::string printDate;
        for (int i = 4; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--basic" && !basic) {
                basic = true;
            } else if (option == "--report" && report.empty() && i + 1 < argc) {
                report = argv[++i];
            } else if (option == "--print-date" && printDate.empty() && i + 1 < argc) {
                printDate = argv[++i];
            } else {
                exitCode = usage();
                return true;
            }
        }
        exitCode = EvaluateFormulaText(argv[3], basic, report, printDate);
        return true;
    }
    if (argc < 4 || std::string(argv[2]) != "disasm") {
        exitCode = usage();
        return true;
    }
    const ReportHost host;
    // The digits may come as several arguments.
    std::string hex;
    for (int i = 3; i < argc; ++i) {
        hex += argv[i];
        hex += ' ';
    }
    exitCode = disassemble(hex);
    return true;
}
