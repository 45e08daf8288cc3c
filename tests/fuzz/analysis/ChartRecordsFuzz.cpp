// Reads arbitrary bytes as the stored parts of charts, in a report with its
// default sections, two groups and a few database fields, whose document
// has the chart interface without an engine. Bits 1 and 2 of the first
// byte choose what the rest is:
//   0 a chart style (record 289 and the graph beside it);
//   1 a chart definition (records 296, 284 ... 285, 289, 297);
//   2 a whole chart object (record 180 with 179, the placement, the
//     definition and 181), then its references resolved and stored again;
//   3 the snapshot form (a value grid's legacy form and a style's).
// Bit 0 picks the report file's archive or a plain one for the records.
// Every input must end with a status, never a crash or a leak.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

RDFieldDefinition* addChartField(RDFieldManager& fields, const char16_t* table, const char16_t* name, int32_t type)
{
    auto* field = new RDDatabaseFieldDefinition(&fields, table, name, type);
    if (!fields.addField(field)) {
        delete field;
        return nullptr;
    }
    field->addHold();
    return field;
}

void readChartRecords(uint32_t mode, CSRecordArchive& archive, RDSection* section)
{
    if (mode == 0) {
        RDChartStyle* style = nullptr;
        if (RDChartStyle::loadStyleRecord(archive, style) == 0)
            delete style;
        return;
    }
    if (mode == 1) {
        uint16_t version = 0x700;
        uint32_t length = 0;
        if (archive.findRecord(RDChartDefinition::OpeningTag, version, RDChartObject::EndRecordTag, length))
            return;
        auto* definition = new RDChartDefinition();
        static_cast<void>(definition->loadChartRecords(archive, length));
        definition->addReference();
        definition->release();
        return;
    }
    RDReportObject* object = nullptr;
    if (createObjectFromRecord(archive, section, object))
        return;
    if (section->addObject(object) == 0) {
        delete object;
        return;
    }
    static_cast<void>(object->resolveAfterLoad());
    auto* out = new CSMemFile(4096);
    CSRecordArchive again(out, 0x700, 0);
    static_cast<void>(object->store(again));
    section->deleteObject(object);
}

void readChartSnapshot(const uint8_t* data, size_t size, RDReportDocument& document)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    auto* definition = new RDChartDefinition(document.getReportDefinition(), nullptr, nullptr);
    static_cast<void>(definition->loadLegacyValueGrid(archive));
    definition->addReference();
    definition->release();
    archive.Abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    if (size == 0)
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs())
        return 0;
    definition->setFontManager(std::make_unique<FontManager>());
    installChartObjectKind();
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDFieldDefinition* country = addChartField(*fields, u"customers", u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* region = addChartField(*fields, u"customers", u"region", RDFieldDefinition::StringType);
    addChartField(*fields, u"orders", u"amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* groupFields[] = {country, region};
    for (uint16_t n = 0; n < 2; ++n) {
        auto* pair = new RDGroupAreaPair(n, definition);
        pair->setGroupOptions(RDGroupOptions(groupFields[n], 0, 0));
        if (!definition->insertGroupAreaPair(pair)) {
            delete pair;
            return 0;
        }
    }
    RDSection* section = definition->getSection(4, 0, 0, true);
    if (!section)
        return 0;
    const uint32_t mode = (data[0] >> 1) & 3;
    if (mode == 3) {
        readChartSnapshot(data + 1, size - 1, *document);
        return 0;
    }
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (archive)
        readChartRecords(mode, *archive, section);
    return 0;
}
