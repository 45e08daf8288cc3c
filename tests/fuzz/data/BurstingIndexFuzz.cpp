// Loads arbitrary bytes as the bursting index records of a data source
// (110, 115, 112 to 114, 111) over arbitrary entry and value streams, then
// reads every loaded index as a selection would: each value, its entries,
// and searches. Nothing may crash, leak or allocate beyond what the bytes
// can hold.
//
// The input: a flag byte (odd: a report file's archive, else a plain one),
// the archive's length (4 bytes, little-endian) and bytes, the entry
// stream's length (4 bytes) and bytes, then the value stream. Both groups
// read the same two streams. A field reference is a packed word naming one
// of four fields: a number, a string, a date and a date-time.
#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/files/CSMemFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

class FuzzBurstingSource : public SRBurstingDataSource {
public:
    FuzzBurstingSource(RDReportDocument& document, const uint8_t* entries, uint32_t entryLength, const uint8_t* values,
        uint32_t valueLength)
    {
        RDFieldManager* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        const int32_t types[4] = {6, 11, 9, 15};
        for (int32_t type : types) {
            auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", u"F", type);
            if (!fields->addField(field)) {
                delete field;
                m_fields.push_back(nullptr);
                continue;
            }
            field->addHold();
            m_fields.push_back(field);
        }
        for (uint32_t kind : {8u, 12u})
            fill(kind, entries, entryLength);
        for (uint32_t kind : {10u, 14u})
            fill(kind, values, valueLength);
    }
    ~FuzzBurstingSource() override
    {
        for (RDDatabaseFieldDefinition* field : m_fields)
            if (field)
                field->releaseHold();
    }

    const RDBurstingFieldList* getBurstingFields() override { return nullptr; }
    uint32_t locateField(SRBursting::Group, RDFieldDefinitionInterface*, SRBurstingFieldPlace&) override
    {
        return Status::NotSupported;
    }
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) override
    {
        auto& stream = m_streams[kind];
        if (!stream)
            stream = std::make_unique<CSMemFile>(1024);
        regionStart = 0;
        return stream.get();
    }
    void releaseTempStream(uint32_t, CSFileBase*) override {}
    uint32_t storeFieldReference(const RDFieldDefinitionInterface* field, CSRecordArchive& archive) override
    {
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i] == field)
                return archive.writePackedWord(static_cast<uint32_t>(i));
        return Status::NotSupported;
    }
    uint32_t loadFieldReference(CSRecordArchive& archive, RDFieldDefinitionInterface*& field) override
    {
        uint32_t index = 0;
        if (const uint32_t status = archive.readPackedWord(index))
            return status;
        if (index >= m_fields.size() || !m_fields[index])
            return Status::InvalidTlvRecord;
        field = m_fields[index];
        return Status::Ok;
    }

private:
    void fill(uint32_t kind, const uint8_t* bytes, uint32_t length)
    {
        auto stream = std::make_unique<CSMemFile>(1024);
        if (length != 0 && stream->write(bytes, length) != 0)
            return;
        m_streams[kind] = std::move(stream);
    }

    std::vector<RDDatabaseFieldDefinition*> m_fields;
    std::map<uint32_t, std::unique_ptr<CSMemFile>> m_streams;
};

uint32_t takeLength(const uint8_t*& data, size_t& size)
{
    if (size < 4) {
        size = 0;
        return 0;
    }
    uint32_t length = 0;
    std::memcpy(&length, data, 4);
    data += 4;
    size -= 4;
    if (length > size)
        length = static_cast<uint32_t>(size);
    return length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size < 1 || size > (1u << 17))
        return 0;
    const uint8_t flag = data[0];
    ++data;
    --size;
    const uint32_t archiveLength = takeLength(data, size);
    const uint8_t* archiveBytes = data;
    data += archiveLength;
    size -= archiveLength;
    const uint32_t entryLength = takeLength(data, size);
    const uint8_t* entries = data;
    const uint8_t* values = data + entryLength;
    const uint32_t valueLength = static_cast<uint32_t>(size - entryLength);

    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    std::vector<uint8_t> archiveInput(archiveLength + 1);
    archiveInput[0] = flag;
    if (archiveLength)
        std::memcpy(archiveInput.data() + 1, archiveBytes, archiveLength);
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(archiveInput.data(), archiveInput.size(), *document);
    if (!archive)
        return 0;
    FuzzBurstingSource source(*document, entries, entryLength, values, valueLength);
    SRBurstingIndexManager manager(source);
    if (manager.load(*archive, SRPermanentStreams{}) != 0)
        return 0;
    for (SRBursting::Group group : {SRBursting::DatabaseGroup, SRBursting::FormulaGroup}) {
        for (const auto& index : manager.getIndexes(group)) {
            const uint32_t count = index->getDistinctValueCount();
            for (uint32_t v = 0; v < count && v < 64; ++v) {
                const SRBatchBurstingIndexList* found = nullptr;
                if (index->getEntries(v, found) != 0)
                    break;
            }
            // Searches for the null value and for the first value read.
            uint32_t position = 0;
            bool found = false;
            (void)index->findValue(SRBurstingValue(), position, found);
            if (!index->getRuns().empty() && index->getRuns()[0]->getValueCount() > 0) {
                SRSpilledBurstingValues& run = *index->getRuns()[0];
                run.moveTo(run.getValueCount() - 1);
                if (run.readCurrentValue() == 0) {
                    const SRBurstingValue last = run.getCurrentValue();
                    (void)index->findValue(last, position, found);
                }
            }
            // A selection of everything but the null value, evaluated over
            // two batches.
            BurstingFieldRangeTree tree(&manager, 2, false, 2000);
            auto leaf = std::make_unique<FieldRangeNode>();
            leaf->kind = FieldRangeNodeKind::Range;
            leaf->range = std::make_unique<FieldRange>(index->getField(), FieldRangeOperator::IsNotNull);
            tree.setRoot(std::move(leaf));
            if (tree.updateFilterFromBurstingIndex() == 0 && tree.getFilterState() != 3) {
                const uint8_t* bitmap = nullptr;
                (void)tree.evaluate(bitmap, {1000, 13});
            }
        }
    }
    // What loaded stores again.
    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    out.setDocument(&document->getArchiveState());
    (void)manager.store(out, SRPermanentStreams{});
    return 0;
}
