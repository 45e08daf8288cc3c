#include "formula/code/CodeBlockListing.h"

#include "formula/code/FLInstructionDecoder.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/HexDigits.h"

#include <cinttypes>
#include <cstdio>

namespace {

void appendQuoted(std::string& listing, const CString& text)
{
    listing += '"';
    for (char c : text.ToUtf8()) {
        if (c == '"' || c == '\\')
            listing += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", static_cast<unsigned>(c));
            listing += escaped;
            continue;
        }
        listing += c;
    }
    listing += '"';
}

void appendOperand(std::string& listing, const FLOperand& operand)
{
    char written[40];
    switch (operand.kind) {
    case FLOperandKind::Text:
        appendQuoted(listing, operand.text);
        return;
    case FLOperandKind::F64:
        std::snprintf(written, sizeof(written), "%.17g", operand.number);
        break;
    case FLOperandKind::Ref:
        std::snprintf(written, sizeof(written), "ref:0x%016" PRIx64, operand.integer);
        break;
    case FLOperandKind::Flags:
        std::snprintf(written, sizeof(written), "flags:0x%02" PRIx64, operand.integer);
        break;
    case FLOperandKind::Date:
    case FLOperandKind::Time:
        if (operand.integer == 0xFFFFFFFF) {
            std::snprintf(written, sizeof(written), "%s", operand.kind == FLOperandKind::Date ? "date:null" : "time:null");
            break;
        }
        std::snprintf(written, sizeof(written), "%s:%" PRIu64, operand.kind == FLOperandKind::Date ? "date" : "time",
                      operand.integer);
        break;
    default:
        std::snprintf(written, sizeof(written), "%" PRIu64, operand.integer);
        break;
    }
    listing += written;
}

} // namespace

uint32_t ParseHexBytes(std::string_view hex, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (high >= 0)
                return ReportError(FormulaError::BadFormulaCode);
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return ReportError(FormulaError::BadFormulaCode);
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
        high = -1;
    }
    return high < 0 ? Status::Ok : ReportError(FormulaError::BadFormulaCode);
}

uint32_t ListCodeBlock(const FLCodeBlock& block, std::string& listing)
{
    FLInstructionDecoder decoder(block.getBytes());
    FLInstruction instruction;
    while (!decoder.atEnd()) {
        const uint32_t offset = decoder.getPosition();
        if (const uint32_t status = decoder.decode(instruction))
            return SetFormulaError(status, nullptr, offset, offset + 1);
        const FLOpcodeInfo* info = GetOpcodeInfo(instruction.opcode);
        char head[96];
        std::snprintf(head, sizeof(head), "%6u  %3u %-40s %u-%u", offset, instruction.opcode, info->name,
                      instruction.start, instruction.end);
        listing += head;
        for (const FLOperand& operand : instruction.operands) {
            listing += ' ';
            appendOperand(listing, operand);
        }
        listing += '\n';
    }
    return Status::Ok;
}
