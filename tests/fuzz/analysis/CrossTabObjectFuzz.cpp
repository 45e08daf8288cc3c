// Reads arbitrary bytes as a whole cross-tab object: with an even first
// byte as the section's records (record 185 around record 184 and the
// cross-tab's words, the placement, the grid lines, the columns, rows and
// cells, record 186); with a first byte of 1 modulo 4 as the clipboard form
// pasted into the same report (the grid object's part and the report's
// token, the groupings' and summaries' fields, the groups' and cells' plain
// forms, the style's words); with 3 modulo 4 as the legacy form (the report
// object's part, the version, the display options, band sizes and layout
// origin, the definition's lists), the next four bytes being side stream
// 1290 (the grid number and the groups' indexes) when bit 2 is set too.
// The report has its default sections, fonts on no printer
// and a few database fields for the references to find. Every input must
// end with a status, never a crash or a leak, and a cross-tab that fails
// leaves nothing in the report.
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void addField(RDFieldManager& fields, const char16_t* table, const char16_t* name, int32_t type)
{
    auto* field = new RDDatabaseFieldDefinition(&fields, table, name, type);
    if (fields.addField(field))
        field->addHold();
    else
        delete field;
}

// Side stream 1290 of a legacy archive, from the input.
class FuzzSideStreams : public CSSlipStreamDocument {
public:
    FuzzSideStreams(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool hasSideStream(const CString&, uint16_t id) override { return id == 1290; }
    CFile* openSideStream(const CString&, uint16_t, bool forStoring) override
    {
        if (forStoring)
            return nullptr;
        auto* file = new CMemFile;
        if (m_size > 0)
            file->Write(m_data, static_cast<UINT>(m_size));
        file->SeekToBegin();
        return file;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
};

void readLegacyCrossTab(const uint8_t* data, size_t size, RDReportDocument& document, RDSection* section)
{
    const size_t sideSize = (data[0] & 4) ? std::min<size_t>(4, size - 1) : 0;
    FuzzSideStreams sides(data + 1, sideSize);
    const size_t start = 1 + sideSize;
    CMemFile file(const_cast<BYTE*>(data + start), static_cast<UINT>(size - start));
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = &document;
    if (sideSize > 0)
        archive.setSlipStreamDocument(&sides);
    {
        auto read = std::make_unique<RDCrossTabObject>(section);
        if (archive.mapObjectSafe(read.get()) == 0)
            static_cast<void>(read->serialize(archive));
    }
    archive.Abort();
}

void readCrossTab(const uint8_t* data, size_t size)
{
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs())
        return;
    definition->setFontManager(std::make_unique<FontManager>());
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    addField(*fields, u"customers", u"country", RDFieldDefinition::StringType);
    addField(*fields, u"orders", u"order_date", 9);
    addField(*fields, u"order_lines", u"amount", RDFieldDefinition::NumberType);
    RDSection* section = definition->getSection(4, 0, 0, true);
    if (!section || size == 0)
        return;
    if ((data[0] & 1) == 0) {
        std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
        if (!archive)
            return;
        RDReportObject* read = nullptr;
        const uint32_t status = createObjectFromRecord(*archive, section, read);
        if (status != 0 && (read || definition->getCrossTabObjectCount() != 0))
            std::abort();
        delete read;
    } else if ((data[0] & 3) == 3) {
        readLegacyCrossTab(data, size, *document, section);
    } else {
        // The grid object's part names the report by a token made in this
        // process: a cross-tab of the report writes it, the input follows.
        CSMemFile file;
        {
            std::unique_ptr<RDCrossTabObject> copied(RDCrossTabObject::createCrossTab(section));
            if (!copied)
                return;
            CSArchive out(&file, CArchive::store, 4096);
            if (copied->RDGridObject::storeLegacy(out))
                return;
            out.Close();
        }
        if (size > 1 && file.write(data + 1, static_cast<uint32_t>(size - 1)) != 0)
            return;
        if (file.seekToBegin() != 0)
            return;
        CSArchive archive(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        if (archive.readClassSafe(kind, schema) == 0) {
            auto pasted = std::make_unique<RDCrossTabObject>();
            static_cast<void>(pasted->loadLegacyForPaste(archive, nullptr, section));
        }
        archive.Abort();
    }
    if (definition->getCrossTabObjectCount() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), installCrossTabObjectKind(), true);
    (void)started;
    if (size > (1u << 16))
        return 0;
    readCrossTab(data, size);
    return 0;
}
