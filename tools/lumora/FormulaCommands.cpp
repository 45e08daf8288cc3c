#include "tools/lumora/FormulaCommands.h"

#include "formula/code/CodeBlockListing.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tools/lumora/ReportHost.h"

#include <cstdio>
#include <string>
#include <vector>

const char* const FormulaCommandsHelp =
    "  formula disasm HEX\n"
    "                  list the formula code block written in hexadecimal digits\n"
    "                  (a 4-byte little-endian length, then the instructions),\n"
    "                  one instruction a line: offset, opcode, span, operands\n";

namespace {

int usage()
{
    std::fprintf(stderr, "usage: lumora formula disasm HEX\n");
    return 2;
}

// "lumora: formula disasm: <message> (<status>)", with the offset of the
// instruction that could not be read when there is one.
int refuse(uint32_t status)
{
    const CSErrorInfoRef chain = GetCurrentError();
    std::string message = FormatErrorMessage(status, CString()).ToUtf8();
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
    std::fputs(listing.c_str(), stdout);
    return status == Status::Ok ? 0 : refuse(status);
}

} // namespace

bool RunFormulaCommand(int argc, char** argv, int& exitCode)
{
    if (std::string(argv[1]) != "formula")
        return false;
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
