// Reads arbitrary bytes as the report parameters stream of a report in a
// memory compound file: the first byte picks the saved-data format or the
// legacy archive form, the rest is the stream. The read must end with a
// status, never a crash, and the document must close cleanly after.
#include "foundation/files/CSOleStreamFile.h"
#include "report/document/RDReportParametersStream.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return 0;
    {
        std::unique_ptr<CSOleStreamFile> stream = document->openNumberedStream(RDReportParametersStream::StreamNumber,
            STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, RDReportParametersStream::StreamPrefix, nullptr);
        if (!stream)
            return 0;
        if (size > 1 && stream->write(data + 1, static_cast<uint32_t>(size - 1)) != 0)
            return 0;
        if (stream->close() != 0)
            return 0;
    }
    RDReportParametersStream& parameters = document->getParametersStream();
    switch (data[0] % 3) {
    case 0:
        (void)parameters.read(RDReportDocument::CurrentSavedDataFormat);
        break;
    case 1:
        (void)parameters.read(static_cast<uint16_t>(data[0] >> 2));
        break;
    default:
        (void)parameters.readLegacy();
        break;
    }
    return 0;
}
