#include "formula/code/FLCodeBlock.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

uint32_t ReadCodeBlock(std::span<const uint8_t> written, FLCodeBlock& block)
{
    if (written.size() < 4)
        return ReportError(FormulaError::BadFormulaCode);
    const uint32_t length = static_cast<uint32_t>(written[0]) | static_cast<uint32_t>(written[1]) << 8 |
                            static_cast<uint32_t>(written[2]) << 16 | static_cast<uint32_t>(written[3]) << 24;
    if (length != written.size() - 4)
        return ReportError(FormulaError::BadFormulaCode);
    try {
        block = FLCodeBlock(std::vector<uint8_t>(written.begin() + 4, written.end()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void WriteCodeBlock(const FLCodeBlock& block, std::vector<uint8_t>& written)
{
    const uint32_t length = block.getLength();
    for (int shift = 0; shift < 32; shift += 8)
        written.push_back(static_cast<uint8_t>(length >> shift));
    const std::span<const uint8_t> bytes = block.getBytes();
    written.insert(written.end(), bytes.begin(), bytes.end());
}
