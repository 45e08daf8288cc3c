// Feeds arbitrary bytes to both formula parsers and the field-name parser,
// read once as UTF-8 text and once as UTF-16 units (two bytes each, low
// byte first). Whatever parses must have its tree within the text, and
// whatever fails must place its error within the text.
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "foundation/errors/ErrorReporting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void checkOutcome(uint32_t status, const FLNodePtr& tree, uint32_t length)
{
    if (status == 0) {
        if (tree && (tree->getStart() > tree->getEnd() || tree->getEnd() > length))
            __builtin_trap();
        (void)ParseTreeToSExpression(tree.get());
    } else {
        if (tree)
            __builtin_trap();
        const CSErrorInfoRef chain = GetCurrentError();
        if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get())) {
            if (record->getStart() > record->getEnd() || record->getEnd() > length)
                __builtin_trap();
            (void)record->getMessage();
        }
    }
    ClearCurrentError();
}

void parseEveryWay(const CString& text)
{
    const uint32_t length = static_cast<uint32_t>(text.GetLength());
    FLFormulaParser formulas(nullptr);
    FLFieldNameParser fields(nullptr);
    if (!formulas.init() || !fields.init())
        return;
    for (uint32_t syntax : {0u, 1u}) {
        FLNodePtr tree;
        const uint32_t status = formulas.parseText(text, syntax, nullptr, tree);
        checkOutcome(status, tree, length);
    }
    FLNodePtr tree;
    const uint32_t status = fields.parse(text, tree);
    checkOutcome(status, tree, length);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    parseEveryWay(CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    parseEveryWay(CString(units));
    return 0;
}
