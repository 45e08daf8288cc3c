// Reads arbitrary bytes as the instructions of a compiled record selection
// and turns what they give into field range trees, general and database.
// The code may name three fields of a report (a number, a string and a
// time); a reference operand of 0, 1 or 2 in the input is made the address
// of that field, so that inputs reach the relations, and any other address
// must be taken as naming nothing. Whatever the bytes, the reading ends
// with a result or a refusal, and the trees can be simplified and written.
#include "designer/experts/CompiledSelectionReader.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "formula/code/FLInstructionDecoder.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct CompiledRangesReport {
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    std::vector<RDFieldDefinitionInterface*> fields;

    CompiledRangesReport()
    {
        auto* manager = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
        const struct {
            const char16_t* name;
            int32_t type;
        } columns[] = {{u"amount", 6}, {u"region", 11}, {u"shipped", 10}};
        for (const auto& column : columns) {
            auto* field = new RDDatabaseFieldDefinition(manager, u"orders", column.name, column.type);
            if (!manager->addField(field)) {
                delete field;
                continue;
            }
            field->addHold();
            fields.push_back(field);
        }
    }
};

// The reference operands of 18 (push field) and 25 (is null) that hold a
// field's index become its address.
std::vector<uint8_t> withFieldAddresses(const uint8_t* data, size_t size,
    const std::vector<RDFieldDefinitionInterface*>& fields)
{
    std::vector<uint8_t> code(data, data + size);
    FLInstructionDecoder decoder(code);
    FLInstruction instruction;
    while (!decoder.atEnd() && decoder.decode(instruction) == 0) {
        if ((instruction.opcode != 18 && instruction.opcode != 25) || instruction.operands.empty())
            continue;
        const uint64_t index = instruction.operands[0].integer;
        if (index >= fields.size())
            continue;
        const uint64_t address = reinterpret_cast<uint64_t>(fields[index]);
        std::memcpy(code.data() + instruction.offset + FLInstructionHeaderWidth, &address, sizeof address);
    }
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    static CompiledRangesReport report;
    const std::vector<uint8_t> code = withFieldAddresses(data, size, report.fields);
    CompiledSelectionSource source;
    source.fields = report.fields;
    for (uint16_t mode : {FieldRangeTree::GeneralMode, FieldRangeTree::DatabaseMode}) {
        FieldRangeTree tree(mode);
        bool ok = false;
        if (ReadCompiledSelection(code, tree, source, ok) == 0 && ok) {
            if (tree.simplify() == 0)
                (void)tree.describe();
        }
        ClearCurrentError();
    }
    return 0;
}
