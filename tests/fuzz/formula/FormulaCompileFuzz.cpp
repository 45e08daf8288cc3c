// Compiles arbitrary bytes as a formula of each syntax and of a formula
// field, a record selection and an alert condition, read once as UTF-8
// text and once as UTF-16 units (two bytes each, low byte first). No
// report is behind the environment: fields are unknown, calls that would
// make report fields fail, and whatever fails must place its error within
// the text.
#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void compileEveryWay(const CString& text)
{
    const uint32_t length = static_cast<uint32_t>(text.GetLength());
    FieldManagerFormulaInterface environment(nullptr);
    for (uint32_t syntax : {0u, 1u}) {
        for (uint32_t kind : {RDFieldDefinitionInterface::ReportFormula, RDFieldDefinitionInterface::RecordSelection,
                 RDFieldDefinitionInterface::AlertCondition}) {
            FLFormCompiler compiler(&environment, nullptr);
            if (!compiler.init())
                return;
            FLCompileRequest request = FLCompileRequest::ofText(text, syntax);
            request.kind = kind;
            request.valueType = RDFieldDefinitionInterface::BooleanType;
            FormulaCompilation compilation;
            const uint32_t status = compiler.compileThrough(request.entry(), request, request.valueType, compilation);
            const FormulaCompileResult& result = compilation.result;
            if (result.status != status || result.start > result.end || result.end > length)
                __builtin_trap();
            if (status == 0) {
                (void)ParseTreeToSExpression(compiler.getCheckedTree());
            } else {
                const CSErrorInfoRef chain = GetCurrentError();
                if (const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get()))
                    (void)record->getMessage();
            }
            ClearCurrentError();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    compileEveryWay(CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    compileEveryWay(CString(units));
    return 0;
}
