/*
 * Keeps the books for a data source's saved streams: takes and releases their counted numbers, and
 * moves byte ranges in and out of them. Writing appends at the end of a stream and hands back the
 * start, which the caller must keep because nothing written marks where the data begins. Reading
 * needs that start and both image lengths, since the two images lie back to back without a
 * separator. Outputs are assigned only once an operation has succeeded.
 */
#include "data/sources/saved/DSDataSourceSavedStreams.h"

#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <new>

namespace {

uint32_t failed(uint32_t cause)
{
    return ReportError(DSSavedStreams::LoadStoreFailed, cause);
}

uint32_t seekTo(CSFileBase& stream, uint32_t position)
{
    uint32_t at = 0;
    return stream.seek(static_cast<int32_t>(position), CSFileBase::begin, at);
}

// Whether [start, start + length) lies in the stream.
bool inside(CSFileBase& stream, uint32_t start, uint64_t length)
{
    const uint64_t streamLength = stream.getLength();
    // The start is tested first so that the subtraction cannot wrap. In a stream of 100 bytes,
    // start 90 with length 20 fails because 20 exceeds the 10 bytes left, while start 100 with
    // length 0 passes.
    return start <= streamLength && length <= streamLength - start;
}

uint32_t readExactly(CSFileBase& stream, std::vector<uint8_t>& bytes, uint32_t length)
{
    try {
        bytes.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return failed(Status::MemoryFull);
    }
    uint32_t got = 0;
    if (length == 0)
        return Status::Ok;
    if (const uint32_t status = stream.read(bytes.data(), length, got))
        return failed(status);
    // A read can succeed and still deliver fewer bytes, so the count is checked apart from the
    // status.
    if (got != length)
        return failed(Status::EndOfFile);
    return Status::Ok;
}

} // namespace

namespace DSSavedStreams {

uint32_t renewStreamNumber(const Place& place, IStorage* rootStorage, uint32_t number, const CString& baseName,
    uint32_t& renewed)
{
    if (!place.manager || !place.document)
        return ReportError(Status::MemoryFull);
    // A number is kept only within the root storage; for another storage even a non-zero number is
    // replaced by a fresh one.
    if (number != 0 && place.storage == rootStorage) {
        renewed = number;
        return Status::Ok;
    }
    const uint32_t fresh = place.manager->newStreamNumber(baseName, place.storage, place.document);
    if (const uint32_t status = place.manager->addRef(fresh, baseName, place.storage))
        return status;
    // Set only after the reference is held, so a failed addRef leaves the caller's value as it
    // was.
    renewed = fresh;
    return Status::Ok;
}

uint32_t releaseStreamNumber(const Place& place, uint32_t& number, const CString& baseName, bool tearingDown)
{
    if (number == 0)
        return Status::Ok;
    if (!place.manager)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status =
            place.manager->releasePermStream(number, baseName, place.storage, place.document, !tearingDown))
        return status;
    if (!tearingDown)
        number = 0;
    return Status::Ok;
}

uint32_t writeConstantRecords(CSFileBase& stream, const std::vector<uint8_t>& formulaImage,
    const std::vector<uint8_t>& databaseImage, uint32_t& start, uint32_t& length)
{
    uint32_t at = 0;
    if (const uint32_t status = stream.seekToEnd(at))
        return failed(status);
    // The formula image must go first, because readConstantRecords splits the range in that order.
    for (const std::vector<uint8_t>* image : {&formulaImage, &databaseImage}) {
        if (image->empty())
            continue;
        if (const uint32_t status = stream.write(image->data(), static_cast<uint32_t>(image->size())))
            return failed(status);
    }
    start = at;
    // With the end at 100, a 30-byte formula image and an empty database image give start 100 and
    // length 30; two empty images give length 0.
    length = stream.getPosition() - at;
    return Status::Ok;
}

uint32_t readConstantRecords(CSFileBase& stream, uint32_t start, uint32_t formulaLength, uint32_t databaseLength,
    std::vector<uint8_t>& formulaImage, std::vector<uint8_t>& databaseImage)
{
    // The sum is widened to 64 bits, as 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass the
    // check.
    if (!inside(stream, start, static_cast<uint64_t>(formulaLength) + databaseLength))
        return failed(Status::InvalidTlvRecord);
    if (const uint32_t status = seekTo(stream, start))
        return failed(status);
    // Both images are read into locals, so a failure in the second leaves the caller's two vectors
    // untouched.
    std::vector<uint8_t> formula;
    std::vector<uint8_t> database;
    if (const uint32_t status = readExactly(stream, formula, formulaLength))
        return status;
    if (const uint32_t status = readExactly(stream, database, databaseLength))
        return status;
    formulaImage = std::move(formula);
    databaseImage = std::move(database);
    return Status::Ok;
}

uint32_t copyStreamRange(CSFileBase& from, uint32_t start, uint32_t length, CSFileBase& to, uint32_t& newStart)
{
    if (!inside(from, start, length))
        return failed(Status::InvalidTlvRecord);
    uint32_t at = 0;
    if (const uint32_t status = to.seekToEnd(at))
        return failed(status);
    if (const uint32_t status = seekTo(from, start))
        return failed(status);
    std::vector<uint8_t> chunk;
    try {
        // The buffer is capped at 65536 bytes whatever the length: 150000 bytes go in steps of
        // 65536, 65536 and 18928. A zero length skips the loop and yields the end of the target.
        chunk.resize(std::min<uint32_t>(length, 0x10000));
    } catch (const std::bad_alloc&) {
        return failed(Status::MemoryFull);
    }
    for (uint32_t left = length; left > 0;) {
        const uint32_t step = std::min<uint32_t>(left, static_cast<uint32_t>(chunk.size()));
        uint32_t got = 0;
        if (const uint32_t status = from.read(chunk.data(), step, got))
            return status;
        if (got != step)
            return failed(Status::EndOfFile);
        if (const uint32_t status = to.write(chunk.data(), step))
            return status;
        left -= step;
    }
    newStart = at;
    return Status::Ok;
}

} // namespace DSSavedStreams
