// Reads arbitrary bytes as the saved records of a data source: records 44,
// 45, the sort field infos and 46 of its archive, and the streams record 45
// names (record batches, memo entry blocks with their memo data, spilled
// values). Every input must end with a status, never a crash, a read past a
// buffer or an allocation the input's size does not account for. Saved
// records that read whole must save to another file and read back the same.
//
// The input: a flags byte (bit 0: the layout has formula memo values, which
// record 45 does not say; bit 1: the data is of the formats before batches,
// each stream one imploded block), the archive's length (4 bytes, little-endian),
// the archive, then up to six streams in the order of their descriptions
// (records, memo values, formula records, index, database and formula
// spilled values), each a length (4 bytes, little-endian) and its bytes.
#include "data/records/DSMemoValue.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMostRecordsRead = 2000;
constexpr uint32_t kMostRecordsSavedAgain = 300;
constexpr uint32_t kSavedStreamNames = 6;
constexpr uint16_t kOlderFormat = 0x702;
const char16_t* const kSavedStreamBaseNames[kSavedStreamNames] = {u"SavedRecordsStream", u"MemoValuesStream",
    u"FormulaRecordsStream", u"IndexStream", u"DatabaseSpilledFields", u"FormulaSpilledFields"};

uint32_t savedWordAt(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// A compound file in memory, gone when released.
IStorage* memoryStorage()
{
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        std::abort();
    IStorage* storage = nullptr;
    const HRESULT made = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
        &storage);
    bytes->Release();
    if (FAILED(made))
        std::abort();
    return storage;
}

struct SavedReleaser {
    void operator()(SRSavedRecords* records) const
    {
        if (records)
            records->release();
    }
};
using SavedRecordsPtr = std::unique_ptr<SRSavedRecords, SavedReleaser>;

struct RecordRead {
    bool read = false;
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
};

RecordRead readRecord(SRSavedRecords& records, uint32_t number)
{
    RecordRead result;
    bool available = false;
    const SRSavedRecordsLayout& layout = records.getLayout();
    if (records.getRecord(number, result.database, result.formula, available) != 0 || !available)
        return result;
    result.database.resize(layout.recordLength);
    result.formula.resize(layout.formulaRecordLength);
    result.read = true;
    return result;
}

// Reads every record, its memo values and a spilled value it may hold;
// whether all records read.
bool readEverything(SRSavedRecords& records)
{
    const uint32_t count = records.getRecordCount() < kMostRecordsRead ? records.getRecordCount() : kMostRecordsRead;
    bool whole = true;
    for (uint32_t number = 0; number < count; ++number) {
        if (!readRecord(records, number).read)
            whole = false;
        for (bool formulaPart : {false, true}) {
            if (!records.getMemos(formulaPart))
                continue;
            DSMemoValue value;
            value.setMemoIndex(0);
            DSMemoValue* values[] = {&value};
            (void)records.readRecordMemos(number, formulaPart, values, 1);
        }
        const uint32_t length = records.getLayout().recordLength;
        if (length > 512) {
            std::vector<uint8_t> spilled;
            (void)records.readSpilledValue(number, false, 0, length, spilled);
        }
    }
    return whole;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    if (size < 5 || size > (1u << 17))
        return 0;
    ClearCurrentError();
    const bool formulaMemos = (data[0] & 1) != 0;
    const uint16_t format = (data[0] & 2) != 0 ? kOlderFormat : SRSavedRecords::CurrentFormat;
    uint32_t archiveLength = savedWordAt(data + 1);
    size_t at = 5;
    if (archiveLength > size - at)
        archiveLength = static_cast<uint32_t>(size - at);
    const uint8_t* archiveBytes = data + at;
    at += archiveLength;
    std::vector<std::vector<uint8_t>> streams(kSavedStreamNames);
    for (uint32_t stream = 0; stream < kSavedStreamNames && at + 4 <= size; ++stream) {
        uint32_t length = savedWordAt(data + at);
        at += 4;
        if (length > size - at)
            length = static_cast<uint32_t>(size - at);
        streams[stream].assign(data + at, data + at + length);
        at += length;
    }

    // One document numbers the streams of every input.
    static RDReportDocument document;
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr temp(&documentStreams);
    DSPmtStreamMgr permanent(&document);
    IStorage* source = memoryStorage();
    const SRPermanentStreams from{&permanent, &document, source};
    SRSavedRecordsLayout layout;
    layout.formulaMemoCount = formulaMemos ? 1 : 0;
    SavedRecordsPtr records(SRSavedRecords::create(layout, &temp));
    if (!records)
        std::abort();
    auto* archiveFile = new CSMemFile(4096);
    if (archiveLength != 0 && archiveFile->write(archiveBytes, archiveLength) != 0)
        std::abort();
    if (archiveFile->seekToBegin() != 0)
        std::abort();
    bool loaded = false;
    {
        CSRecordArchive archive(archiveFile, 0x701, 0);
        loaded = records->loadSavedRecords(archive, from, format) == 0;
    }
    if (loaded) {
        // The streams record 45 names, with the input's bytes.
        for (uint32_t stream = 0; stream < kSavedStreamNames; ++stream) {
            const uint32_t number =
                records->getStreamInfo(static_cast<SRSavedRecords::StreamIndex>(stream)).streamNumber;
            CString element;
            if (number == 0 || !CSDoc::makeNamedStreamName(element, kSavedStreamBaseNames[stream], number))
                continue;
            CSOleStreamFile file;
            if (!file.createStream(source, element, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE))
                continue;
            if (!streams[stream].empty())
                (void)file.write(streams[stream].data(), static_cast<uint32_t>(streams[stream].size()));
            (void)file.close();
        }
        if (records->prepareLoadedData() == 0 && readEverything(*records)
            && records->getRecordCount() <= kMostRecordsSavedAgain) {
            // Whole saved records save to another file and read back alike.
            IStorage* target = memoryStorage();
            auto* againFile = new CSMemFile(4096);
            uint32_t status = 0;
            std::vector<uint8_t> saved;
            {
                // The archive owns its file.
                CSRecordArchive again(againFile, 0x701, 0);
                status = records->Save(again, SRPermanentStreams{&permanent, &document, target});
                if (status == 0 && again.flush() != 0)
                    std::abort();
                if (status == 0)
                    saved.assign(againFile->data(), againFile->data() + againFile->getLength());
            }
            // A save may fail for memo values that never read (an entry of
            // no field); what saves must read back.
            if (status == 0) {
                SavedRecordsPtr back(SRSavedRecords::create(layout, &temp));
                auto* backFile = new CSMemFile(4096);
                if (!saved.empty() && backFile->write(saved.data(), static_cast<uint32_t>(saved.size())) != 0)
                    std::abort();
                if (backFile->seekToBegin() != 0)
                    std::abort();
                CSRecordArchive backArchive(backFile, 0x701, 0);
                if (back->loadSavedRecords(backArchive, SRPermanentStreams{&permanent, &document, target}) != 0
                    || back->prepareLoadedData() != 0 || back->getRecordCount() != records->getRecordCount())
                    std::abort();
                for (uint32_t number = 0; number < records->getRecordCount(); ++number) {
                    const RecordRead first = readRecord(*records, number);
                    const RecordRead second = readRecord(*back, number);
                    if (!second.read || first.database != second.database || first.formula != second.formula)
                        std::abort();
                }
            }
            (void)permanent.closeAll();
            target->Release();
        }
    }
    records.reset();
    (void)permanent.closeAll();
    source->Release();
    return 0;
}
