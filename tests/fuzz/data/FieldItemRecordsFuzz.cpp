// Reads arbitrary bytes as the field item records of a data source: the
// first byte picks the archive kind, the rest is the stream. Each kind of
// item (a plain field offset item, database field, formula, summary,
// special variable, SQL expression and custom function) is read from the
// start of the stream in turn against a report that has fields of every
// kind; what was read is stored again. Every reader must end with a status,
// never a crash, and every item must let go of what it holds.
#include "data/items/DSCustomFunctionFieldOffsetItem.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSSQLExpressionFieldOffsetItem.h"
#include "data/items/DSSpecialVarFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

// Fields of every kind an item stands for, in a fixed order, so that the
// references of the seed corpus name them.
bool fillItemFuzzReport(RDReportDefinition& definition, RDFieldManager& fields)
{
    if (definition.createDefaultAreaPairs() != 0 || fields.initSpecialVarFields() != 0)
        return false;
    auto* group = new RDGroupAreaPair(0, &definition);
    if (!definition.insertGroupAreaPair(group)) {
        delete group;
        return false;
    }
    RDFieldDefinition* database[2] = {};
    const char16_t* const names[] = {u"Amount", u"Region"};
    const int32_t types[] = {RDFieldDefinition::NumberType, RDFieldDefinition::StringType};
    for (int i = 0; i < 2; ++i) {
        auto* field = new RDDatabaseFieldDefinition(&fields, u"Orders", names[i], types[i]);
        if (!fields.addField(field)) {
            delete field;
            return false;
        }
        // Database fields are numbered only while something holds them.
        field->addHold();
        database[i] = field;
    }
    RDFormulaFieldDefinition* formula = nullptr;
    if (fields.createFormulaField(u"Net", formula, RDFieldDefinition::ReportFormula) != 0)
        return false;
    formula->setFormulaText(u"{Orders.Amount} * 2", 0);
    RDFormulaFieldDefinition* empty = nullptr;
    if (fields.createFormulaField(u"Empty", empty, RDFieldDefinition::ReportFormula) != 0)
        return false;
    auto* summary = new RDSummaryFieldDefinition(&fields, u"s", database[0], group);
    summary->setKey(12, database[1], 2, -1, 0);
    if (!fields.addField(summary)) {
        delete summary;
        return false;
    }
    summary->addUse();
    auto* reset = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, database[1], nullptr, nullptr);
    reset->activate();
    RDRunningTotalFieldDefinition* running = nullptr;
    if (fields.createRunningTotalField(database[0], 0, nullptr, 0, u"Balance", nullptr, reset, 0, running) != 0) {
        delete reset;
        return false;
    }
    running->addUse();
    auto* ofRunning = new RDSummaryFieldDefinition(&fields, u"r", running, group);
    if (!fields.addField(ofRunning)) {
        delete ofRunning;
        return false;
    }
    ofRunning->addUse();
    RDSQLExpressionFieldDefinition* sql = nullptr;
    RDCustomFunctionFieldDefinition* function = nullptr;
    return fields.createSQLExpressionField(u"Margin", sql) == 0
        && fields.createCustomFunctionField(u"Twice", function) == 0;
}

// Reads one item of each kind from its own archive over the input, then
// stores what was read.
template <typename Item> void readAndStoreItem(const uint8_t* data, size_t size, RDReportDocument& document,
    const std::function<uint32_t(Item&, CSRecordArchive&)>& load)
{
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, document);
    if (!archive)
        return;
    Item item;
    if (load(item, *archive) != 0)
        return;
    std::unique_ptr<Item> copy(static_cast<Item*>(item.clone()));
    auto* file = new CSMemFile(4096);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document.getArchiveState());
    (void)item.store(out);
    (void)out.flush();
}

} // namespace


extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
    if (!fillItemFuzzReport(*definition, *fields))
        return 0;
    readAndStoreItem<DSFieldOffsetItem>(data, size, *document, [](DSFieldOffsetItem& item, CSRecordArchive& in) {
        uint32_t count = 0;
        return item.loadItem(in, count);
    });
    readAndStoreItem<DSDataFieldOffsetItem>(data, size, *document,
        [](DSDataFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    readAndStoreItem<DSFormulaFieldOffsetItem>(data, size, *document,
        [](DSFormulaFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    readAndStoreItem<DSSummaryFieldOffsetItem>(data, size, *document,
        [](DSSummaryFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    readAndStoreItem<DSSpecialVarFieldOffsetItem>(data, size, *document,
        [](DSSpecialVarFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    readAndStoreItem<DSSQLExpressionFieldOffsetItem>(data, size, *document,
        [](DSSQLExpressionFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    readAndStoreItem<DSCustomFunctionFieldOffsetItem>(data, size, *document,
        [](DSCustomFunctionFieldOffsetItem& item, CSRecordArchive& in) { return item.load(in); });
    return 0;
}
