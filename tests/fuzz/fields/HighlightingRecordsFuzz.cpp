// Reads arbitrary bytes as a highlighting item: bit 1 of the first byte picks
// the legacy form (a plain archive) over the records, bit 0 the archive kind
// of the records, bit 2 a currency field for the object (the older layout's
// numbers become amounts) over none, bit 3 the chart item's readers (both of
// its forms and the field-object items of earlier charts) over the field
// object's. An item that was read must store again in both forms, copy,
// compare and convert its values.
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/ChartHighlightingItem.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 12))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    auto* fields = static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    RDFieldDefinitionInterface* objectField = nullptr;
    if (data[0] & 4) {
        auto* amount = new RDPromptingVarFieldDefinition(fields, u"Amount", 1, RDFieldDefinition::CurrencyType);
        if (!fields->addField(amount))
            delete amount;
        else
            objectField = amount;
    }
    const bool chart = (data[0] & 8) != 0;
    HighlightingItem* loaded = nullptr;
    if (data[0] & 2) {
        CSMemFile file(4096);
        if ((size > 1 && file.write(data + 1, static_cast<uint32_t>(size - 1)) != 0) || file.seekToBegin() != 0)
            return 0;
        CSArchive archive(&file, CArchive::load, 4096);
        archive.m_pDocument = document.get();
        if (chart) {
            ChartHighlightingItem* read = nullptr;
            (void)ChartHighlightingItem::loadChartHighlightingItemLegacy(archive, read, fields, nullptr);
            loaded = read;
        } else {
            (void)HighlightingItem::loadHighlightingItemLegacy(archive, loaded, fields);
        }
        archive.Abort();
    } else {
        const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
        if (!archive)
            return 0;
        if (chart) {
            ChartHighlightingItem* read = nullptr;
            (void)ChartHighlightingItem::loadChartHighlightingItemRecord(*archive, read);
            loaded = read;
        } else {
            (void)HighlightingItem::loadHighlightingItemRecord(*archive, loaded, objectField);
        }
    }
    const std::unique_ptr<HighlightingItem> item(loaded);
    if (!item)
        return 0;
    CSRecordArchive out(new CSMemFile(256), 0x700, 0);
    (void)item->store(out);
    CSMemFile legacyFile(256);
    CSArchive legacy(&legacyFile, CArchive::store, 256);
    (void)item->storeLegacy(legacy);
    legacy.Abort();
    const std::unique_ptr<HighlightingItem> copy(item->clone());
    if (copy)
        (void)copy->isEqual(item.get());
    if (item->getFirstValue() && item->getSecondValue()) {
        (void)item->getFirstValue()->isLessThan(*item->getSecondValue());
        (void)item->getFirstValue()->getFormulaText();
        (void)item->getSecondValue()->getDisplayText();
    }
    item->convertValuesTo(RDFieldDefinition::CurrencyType);
    return 0;
}
