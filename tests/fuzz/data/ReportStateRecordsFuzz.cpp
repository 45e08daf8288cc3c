// Reads arbitrary bytes as the report state's records, or as one of the
// info items stored among them, in the archive kind the first byte picks
// (bit 0), for a report with its default area pairs, two database fields,
// a group and a formula. Bits 1 to 3 pick what is read: the whole state
// (records 5 to 10), a group info (27/28), a cross-tab info (32/33), an
// analysis-object info (80/81) or a value-grid info of the kind bits 4 to
// 6 give (82 to 93). What reads is stored again; a state that reads is
// also checked against the report and stored. Every count and index read
// must be checked: a status, never a crash.
#include "data/info/DSAnalysisObjectInfoItem.h"
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSGroupInfoItem.h"
#include "data/info/DSValueGridInfoItem.h"
#include "data/state/DSReportState.h"
#include "data/state/DSStateChange.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/sections/RDAreaPair.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The report the records are read for.
std::unique_ptr<RDReportDocument> stateFuzzReport()
{
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    if (!document)
        return nullptr;
    RDReportDefinition* definition = document->getReportDefinition();
    if (!definition || definition->createDefaultAreaPairs() != 0)
        return nullptr;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    if (!fields)
        return nullptr;
    auto* amount = new RDDatabaseFieldDefinition(fields, u"Orders", u"Amount", RDFieldDefinition::NumberType);
    auto* region = new RDDatabaseFieldDefinition(fields, u"Orders", u"Region", RDFieldDefinition::StringType);
    if (!fields->addField(amount) || !fields->addField(region))
        return nullptr;
    amount->addHold();
    region->addHold();
    amount->addUse();
    auto* group = new RDGroupAreaPair(0, definition);
    if (!definition->insertGroupAreaPair(group))
        return nullptr;
    group->setGroupOptions(RDGroupOptions(region, 0, RDGroupOptions::Ascending));
    RDFormulaFieldDefinition* formula = nullptr;
    if (fields->createFormulaField(u"Net", formula, RDFieldDefinition::ReportFormula) == 0 && formula) {
        formula->setFormulaText(u"{Orders.Amount} * 2", 0);
        formula->addUse();
    }
    return document;
}

// Stores `object` into an archive of the document, which is thrown away.
template <typename Object> void storeAgain(Object& object, RDReportDocument& document)
{
    auto* file = new CSMemFile(4096);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document.getArchiveState());
    (void)object.store(out);
    (void)out.flush();
}

void readState(CSRecordArchive& archive, RDReportDocument& document)
{
    DSReportState state(document.getReportDefinition());
    state.setGroupRange(0, 2, true);
    if (state.loadFromArchive(archive) != 0)
        return;
    storeAgain(state, document);
    DSStateChange change;
    if (state.checkForChanges(nullptr, change, 0, false) == 0)
        storeAgain(state, document);
}

template <typename Item> void readItem(CSRecordArchive& archive, RDReportDocument& document)
{
    Item item;
    if (item.load(archive) == 0)
        storeAgain(item, document);
}

void readValueGrid(CSRecordArchive& archive, RDReportDocument& document, uint32_t kind)
{
    std::unique_ptr<DSValueGridInfoItemBase> info(DSValueGridInfoItemBase::createOfKind(kind));
    if (!info)
        return;
    if (info->load(archive) == 0) {
        (void)info->canComputeWhileReading();
        storeAgain(*info, document);
    }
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
    const std::unique_ptr<RDReportDocument> document = stateFuzzReport();
    if (!document)
        return 0;
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    switch ((data[0] >> 1) & 7) {
    case 1:
        readItem<DSGroupInfoItem>(*archive, *document);
        break;
    case 2:
        readItem<DSCrossTabGroupInfoItem>(*archive, *document);
        break;
    case 3:
        readItem<DSAnalysisObjectInfoItem>(*archive, *document);
        break;
    case 4:
        readValueGrid(*archive, *document, ((data[0] >> 4) & 7) % 6 + 1);
        break;
    default:
        readState(*archive, *document);
        break;
    }
    return 0;
}
