// Reads arbitrary bytes as a data source's records in the data-source
// archive (the kind 54, the body 43 with its base 66, the end 47) and its
// constant records from a stream at the places the body gives; what reads
// must store and read back the same. Nothing may crash or leak.
//
// The input: two bytes (little-endian) giving how many of the following
// bytes are the archive input (a flag byte, odd: a report file's archive,
// else a plain one, then the archive's bytes); the rest is the
// constant-records stream.
#include "data/sources/saved/DSDataSourceSavedStreams.h"
#include "data/sources/source/DSDataSourceArchiveRecords.h"
#include "foundation/files/CSMemFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>

namespace {

// What a store of `body` reads back as.
DSDataSourceBodyRecord storedForm(DSDataSourceBodyRecord body)
{
    body.version = DSDataSourceRecords::BodyVersion;
    body.totallerOldForm = false;
    body.constantOldForm = false;
    body.constantFormulaImageLength = body.lengths[DSDataSourceBodyRecord::ConstantFormulaLength];
    body.formulaOffsets.clear();
    if (body.totallerValid == 0)
        body.totallerStreamNumber = 0;
    body.totallerStreamVersion = DSDataSourceRecords::TotallerStreamVersion;
    return body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size < 2 || size > (1u << 16))
        return 0;
    const size_t archiveSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const uint8_t* archiveBytes = data + 2;
    const uint8_t* streamBytes = archiveBytes + archiveSize;
    const size_t streamSize = size - 2 - archiveSize;

    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(archiveBytes, archiveSize, *document);
    if (!archive)
        return 0;
    // Record 54 as the manager reads it.
    uint16_t version = DSDataSourceRecords::BodyVersion;
    uint32_t length = 0;
    bool peeked = false;
    if (archive->peekRecordTag(54, peeked) != 0)
        return 0;
    if (peeked) {
        if (archive->findRecord(54, version, DSDataSourceRecords::EndTag, length) != 0)
            return 0;
        uint16_t kind = 0;
        uint16_t hasParameters = 0;
        if (archive->readPackedWord(kind) != 0)
            return 0;
        if (archive->bytesLeftInRecord() >= 2 && archive->readWord(hasParameters) != 0)
            return 0;
        if (archive->endRecordRead() != 0)
            return 0;
    }
    DSDataSourceBodyRecord body;
    DSDataSourceBaseRecord base;
    if (DSDataSourceRecords::loadBody(*archive, body, base) != 0)
        return 0;
    (void)DSDataSourceRecords::loadEnd(*archive);

    CSMemFile stream(1024);
    if (streamSize > 0 && stream.write(streamBytes, static_cast<uint32_t>(streamSize)) != 0)
        return 0;
    std::vector<uint8_t> formulaImage;
    std::vector<uint8_t> databaseImage;
    const uint64_t databaseLength = uint64_t{body.lengths[DSDataSourceBodyRecord::ConstantDatabaseLength]} +
                                    body.lengths[DSDataSourceBodyRecord::SpecialFieldLength];
    if (databaseLength <= 0xFFFFFFFFu &&
        DSSavedStreams::readConstantRecords(stream, body.constantStart, body.constantFormulaImageLength,
            static_cast<uint32_t>(databaseLength), formulaImage, databaseImage) == 0) {
        if (formulaImage.size() != body.constantFormulaImageLength || databaseImage.size() != databaseLength)
            std::abort();
    }

    auto* file = new CSMemFile(1024);
    CSRecordArchive out(file, 0x700, 0);
    if (DSDataSourceRecords::storeBody(out, body, base) != 0 || DSDataSourceRecords::storeEnd(out) != 0 ||
        out.flush() != 0 || out.rewind() != 0)
        return 0;
    DSDataSourceBodyRecord bodyAgain;
    DSDataSourceBaseRecord baseAgain;
    if (DSDataSourceRecords::loadBody(out, bodyAgain, baseAgain) != 0 || DSDataSourceRecords::loadEnd(out) != 0)
        std::abort();
    if (!(bodyAgain == storedForm(body)) || !(baseAgain == base))
        std::abort();
    return 0;
}
