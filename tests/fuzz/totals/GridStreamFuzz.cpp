// Reads arbitrary bytes as a saved "CrossTabGridStream" (bit 0 of the first
// byte clear) or "OlapGridStream" (set): deflated as the report file holds
// it, or with bit 1 set the inflated stream itself. Every grid the key table
// names is then read and the whole store written again. With bit 2 set the
// bytes are the grid part of a spilled totaller's image instead: its place,
// the grids and their 16-byte entries, each group's grid asked for by
// position. With bit 3 set the cross-tab cells are read in the older form
// of spilled totallers up to version 0x0551 (a u16 block length, then the
// summary values as one fixed block). The cross-tab is
// grid number 7 with a sum and a count over a number field; the fields a
// value may name are a text, a 32-bit integer and a number (kind 3, index
// 0 to 2). Every input must end with a status, never a crash, a leak or an
// allocation the input does not pay for.
#include "totals/crosstab/DSSpilledValueGridManager.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "totals/spilled/DSSpilledImageStore.h"
#include "totals/summaries/DSSummary.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class FuzzStreamContext : public DSGridStreamContext {
public:
    bool referenceOf(const RDFieldDefinition* field, uint16_t& kind, uint16_t& index) const override
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field) {
                kind = 3;
                index = static_cast<uint16_t>(i);
                return true;
            }
        return false;
    }
    RDFieldDefinition* fieldOf(uint16_t kind, uint16_t index) const override
    {
        return kind == 3 && index < fields.size() ? fields[index] : nullptr;
    }
    const DSGridObjectView* gridObjectOf(uint16_t) const override { return nullptr; }
    DSSummaryInfoList* summaryInfosOf(uint16_t gridNumber) const override { return gridNumber == 7 ? infos : nullptr; }

    std::vector<RDFieldDefinition*> fields;
    DSSummaryInfoList* infos = nullptr;
};

// The report's fields and the cross-tab's summaries, made once.
struct FuzzReport {
    FuzzReport()
    {
        document = new RDReportDocument;
        definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        fields = new RDFieldManager(definition);
        definition->setFieldManager(fields);
        for (auto [name, type] : {std::pair{u"Country", RDFieldDefinition::StringType},
                 std::pair{u"Year", int32_t{4}}, std::pair{u"Amount", RDFieldDefinition::NumberType}}) {
            auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", name, type);
            if (!fields->addField(field)) {
                delete field;
                continue;
            }
            context.fields.push_back(field);
        }
        context.infos = DSSummaryInfoList::create();
        context.infos->addRef();
        for (int32_t operation : {DSSummaryOperation::Sum, DSSummaryOperation::Count}) {
            auto summary =
                std::make_unique<RDSummaryFieldDefinition>(fields, CString(), context.fields.back(), nullptr);
            summary->setKey(operation, nullptr, 0, -1, 0);
            summary->refreshValueType();
            DSSummaryInfo* info = nullptr;
            if (DSSummaryInfo::create(summary.get(), nullptr, 0, info) == 0 && info && !context.infos->add(info))
                info->release();
            summaries.push_back(std::move(summary));
        }
    }

    RDReportDocument* document = nullptr;
    RDReportDefinition* definition = nullptr;
    RDFieldManager* fields = nullptr;
    std::vector<std::unique_ptr<RDSummaryFieldDefinition>> summaries;
    FuzzStreamContext context;
};

uint32_t readU32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// The grid part of a spilled totaller's image: four u32 of its place (grid
// data position and length, entry table position, entry count), then the
// stream they point into; every group grid asked for at a few positions.
void loadFirstPassGrids(const uint8_t* data, size_t size, const FuzzReport& report, DSSpilledSummaryForm form)
{
    if (size < 16)
        return;
    DSSpilledGridPlace place;
    place.gridDataPosition = readU32(data);
    place.gridDataLength = readU32(data + 4);
    place.tablePosition = readU32(data + 8);
    place.entryCount = readU32(data + 12);
    CSMemFile stream;
    if (size > 16 && stream.write(data + 16, static_cast<uint32_t>(size - 16)) != 0)
        return;
    DSSpilledFirstPassCrossTabManager grids(report.context);
    grids.setSummaryForm(form);
    if (grids.readGrids(stream, place) != 0)
        return;
    for (uint16_t level = 0; level < 3; ++level)
        for (uint32_t position : {0u, 10u, 29u, 30u, 45u, 0xFFFFFFFFu}) {
            DSValueGrid* grid = nullptr;
            static_cast<void>(grids.findGroupGrid(level, position, 7, grid));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    if (size == 0)
        return 0;
    static FuzzReport* report = new FuzzReport;
    const DSSpilledSummaryForm form =
        data[0] & 8 ? DSSpilledSummaryForm::FixedBlockUnicode : DSSpilledSummaryForm::Compact;
    if (data[0] & 4) {
        loadFirstPassGrids(data + 1, size - 1, *report, form);
        return 0;
    }
    std::unique_ptr<DSSpilledValueGridManager> store;
    if (data[0] & 1) {
        store.reset(new DSSpilledOLAPGridManager(report->context));
    } else {
        auto* crossTabs = new DSSpilledSecondPassCrossTabManager(report->context);
        crossTabs->setSummaryForm(form);
        store.reset(crossTabs);
    }
    DSGridStreamLimits limits;
    limits.maxStreamBytes = 1u << 22;
    limits.maxCells = 1u << 16;
    store->setLimits(limits);
    uint32_t status = 0;
    if (data[0] & 2) {
        status = store->loadImage(std::vector<uint8_t>(data + 1, data + size), 0);
    } else {
        CSMemFile source;
        if (source.write(data + 1, static_cast<uint32_t>(size - 1)) != 0)
            return 0;
        status = store->loadGrids(source, 0, DSSpilledImageCipher{});
    }
    if (status)
        return 0;
    for (const auto& [number, key] : store->listEntries()) {
        DSValueGrid* grid = nullptr;
        static_cast<void>(store->getInstanceGrid(number, key, grid));
    }
    CSMemFile target;
    static_cast<void>(store->saveGrids(target, 0, DSSpilledImageCipher{}));
    return 0;
}
