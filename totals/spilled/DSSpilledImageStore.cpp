/*
 * Moves spilled totaller images between a spill stream and their compressed form in another
 * stream. Storing deflates a byte range onto the end of a target and expanding inflates one onto
 * the end of a spill stream, so in both directions the caller is told where the new bytes begin.
 * An older imploded image fills a source of its own and is either expanded the same way or
 * converted, which chains an expansion into memory with a store. Failures come back as nested
 * statuses, the outcome outside and its cause inside. The one piece of state kept between calls is
 * an atomic count of successful stores.
 */
#include "totals/spilled/DSSpilledImageStore.h"

#include "data/saved/SRZCompressor.h"
#include "foundation/codecs/CSCompressor.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSFileBase.h"
#include "totals/summaries/TotallerStatus.h"

#include <atomic>

DSSpilledImageCipher DSSpilledImageCipher::fromSettings(bool enabled)
{
    return DSSpilledImageCipher{enabled, GetDocumentKey(), GetTotallerImageInitialVector()};
}

namespace DSSpilledImageStore {

namespace {
// Atomic, so that stores running on different threads do not lose an increment.
std::atomic<uint64_t> storedImages{0};
} // namespace

uint32_t store(CSFileBase& spill, uint32_t base, uint32_t length, CSFileBase& target,
               const DSSpilledImageCipher& cipher, uint32_t& start, uint32_t& storedLength)
{
    // Both results are cleared before the first step that can fail, so no caller's old values
    // survive an early return.
    start = 0;
    storedLength = 0;
    const auto failed = [](uint32_t status) {
        return ReportError(DSTotallerStatus::ImageWriteFailed, ReportError(DSTotallerStatus::ImageCompressFailed, status));
    };
    if (const uint32_t status = target.seekToEnd(start); status != Status::Ok)
        return failed(status);
    SRZCompressor compressor;
    if (const uint32_t status = compressor.compressStream(&spill, base, length, &target, storedLength,
                                                          cipher.key.data(), cipher.initialVector.data(),
                                                          cipher.enabled);
        status != Status::Ok)
        return failed(status);
    // Reached only after the compressor succeeded; a failed store leaves the count alone.
    ++storedImages;
    return Status::Ok;
}

uint64_t storeCount()
{
    return storedImages.load();
}

uint32_t expand(CSFileBase& source, uint32_t start, uint32_t length, CSFileBase& spill,
                const DSSpilledImageCipher& cipher, uint32_t limit, uint32_t& base, uint32_t& imageLength)
{
    base = 0;
    imageLength = 0;
    const auto failed = [](uint32_t status) {
        return ReportError(DSTotallerStatus::ImageLoadFailed, ReportError(DSTotallerStatus::ImageExpandFailed, status));
    };
    // The seek comes first because the end of the spill stream before inflating is the image's
    // base; offsets inside the image count from there.
    if (const uint32_t status = spill.seekToEnd(base); status != Status::Ok)
        return failed(status);
    CSZCompressor inflater(nullptr, 0);
    // A forged stream must not fill the spill stream past what an image
    // may hold.
    inflater.setOutputLimit(limit);
    if (const uint32_t status = inflater.decompress(&source, start, length, &spill, imageLength, false, 0,
                                                    cipher.enabled, cipher.key.data(), cipher.initialVector.data());
        status != Status::Ok) {
        // The length is cleared again because the inflater was handed it directly and may have set
        // it before failing.
        imageLength = 0;
        return failed(status);
    }
    return Status::Ok;
}

uint32_t expandImploded(CSFileBase& source, CSFileBase& spill, uint32_t limit, uint32_t& base, uint32_t& imageLength)
{
    base = 0;
    imageLength = 0;
    const auto failed = [](uint32_t status) {
        return ReportError(DSTotallerStatus::ImageLoadFailed, ReportError(DSTotallerStatus::ImageExpandFailed, status));
    };
    // Tested before either stream is moved, so a missing library leaves both as they were.
    if (!LoadImplodeLibrary()) {
        WriteDiagnosticEvent(u"Loading the totaller was skipped because the implode library could not be loaded", {});
        return ReportError(DSTotallerStatus::ImageLoadFailed,
                           ReportError(DSTotallerStatus::ImplodeLibraryMissing, ReportError(Status::NotImplemented)));
    }
    if (const uint32_t status = spill.seekToEnd(base); status != Status::Ok)
        return failed(status);
    if (const uint32_t status = source.seekToBegin(); status != Status::Ok)
        return failed(status);
    CSCompressor expander(&source, &spill, nullptr, 0);
    const bool expanded = expander.decompress(nullptr, nullptr, false, 0);
    // The expander's result carries no length, so the image is measured by how far the spill
    // stream grew: from base 1000 to end 5000 is 4000 bytes. `end < base` is tested before the
    // subtraction, which is unsigned and would wrap.
    const uint32_t end = spill.getLength();
    if (!expanded || end < base || end - base > limit) {
        // What was expanded before the failure stays beyond the images.
        (void)ClearCurrentError();
        return failed(0);
    }
    imageLength = end - base;
    return Status::Ok;
}

uint32_t convertImploded(CSFileBase& source, CSFileBase& target, uint32_t limit, uint32_t& start,
                         uint32_t& storedLength)
{
    start = 0;
    storedLength = 0;
    // The expanded image is needed only until it is deflated, so it goes through a memory file
    // that ends with this call, and the caller's target receives nothing but the stored form.
    CSMemFile scratch;
    uint32_t base = 0;
    uint32_t imageLength = 0;
    if (const uint32_t status = expandImploded(source, scratch, limit, base, imageLength); status != Status::Ok)
        return status;
    return store(scratch, base, imageLength, target, DSSpilledImageCipher{}, start, storedLength);
}

} // namespace DSSpilledImageStore
