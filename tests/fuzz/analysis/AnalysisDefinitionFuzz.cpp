// Reads arbitrary bytes as the stored parts of charts and maps, in a report
// with its default sections, two groups and a few database fields. Bits 1
// to 3 of the first byte choose what the rest is:
//   0 an analysis definition (record 284, a value grid's records 287 to
//     295 with sort lists 319/320 and conditions 228, record 285), then its
//     references resolved;
//   1 an analysis object's record 179, then a definition;
//   2 a dimension selection (records 225, 227, 226);
//   3 a member list (record 227);
//   4 a qualifying condition (record 228 and its selection);
//   5 a legacy value grid (its kind, then its form);
//   6 a legacy dimension selection (version 0x500 or 0x501);
//   7 a legacy qualifying condition.
// Bit 0 picks the report file's archive or a plain one for the records.
// Every input must end with a status, never a crash or a leak.
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "report/sections/RDAreaPair.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

RDFieldDefinition* addField(RDFieldManager& fields, const char16_t* table, const char16_t* name, int32_t type)
{
    auto* field = new RDDatabaseFieldDefinition(&fields, table, name, type);
    if (!fields.addField(field)) {
        delete field;
        return nullptr;
    }
    field->addHold();
    return field;
}

void readRecords(uint32_t mode, CSRecordArchive& archive, RDSection* section)
{
    switch (mode) {
    case 0:
    case 1: {
        if (mode == 1) {
            RDAnalysisObject object;
            uint32_t counted = 0;
            if (object.loadRecord(archive, counted))
                return;
        }
        auto definition = std::make_unique<RDAnalysisObjectDefinition>(nullptr);
        if (definition->loadRecord(archive) == 0)
            static_cast<void>(definition->resolveReferences());
        // A chart holding the definition follows its section and lets go of
        // it again.
        definition->addReference();
        RDAnalysisObject chart(section, definition.get());
        definition.release()->release();
        break;
    }
    case 2: {
        RDOlapDimensionSelection* selection = nullptr;
        if (RDOlapDimensionSelection::createFromRecord(archive, selection) == 0)
            delete selection;
        break;
    }
    case 3: {
        RDOlapFieldInfoList members;
        uint32_t counted = 0;
        static_cast<void>(members.loadRecord(archive, counted));
        break;
    }
    default: {
        RDOlapGridQualifyDimCondition* condition = nullptr;
        if (RDOlapGridQualifyDimCondition::createFromRecord(archive, condition) == 0)
            delete condition;
        break;
    }
    }
}

void readLegacy(uint32_t mode, const uint8_t* data, size_t size, RDReportDocument& document)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    RDReportDefinition* report = document.getReportDefinition();
    if (mode == 5) {
        RDAnalysisObjectDefinition definition(report);
        static_cast<void>(definition.loadLegacyValueGrid(archive));
    } else if (mode == 6) {
        RDOlapDimensionSelection selection;
        static_cast<void>(selection.serialize(archive));
    } else {
        RDOlapGridQualifyDimCondition* condition = nullptr;
        if (RDOlapGridQualifyDimCondition::createFromLegacy(archive, report->getFieldManager(), condition) == 0)
            delete condition;
    }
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
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDFieldDefinition* country = addField(*fields, u"customers", u"country", RDFieldDefinition::StringType);
    RDFieldDefinition* region = addField(*fields, u"customers", u"region", RDFieldDefinition::StringType);
    addField(*fields, u"orders", u"amount", RDFieldDefinition::NumberType);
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
    const uint32_t mode = (data[0] >> 1) & 7;
    if (mode >= 5) {
        readLegacy(mode, data + 1, size - 1, *document);
        return 0;
    }
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (archive)
        readRecords(mode, *archive, section);
    return 0;
}
