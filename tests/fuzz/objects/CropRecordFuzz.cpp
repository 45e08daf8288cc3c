// Reads arbitrary bytes as a picture's crop record: bit 1 of the first byte
// picks the legacy form (a plain archive) over record 9, bit 0 the archive
// kind of the record; the rest is the stream. A record that was read must
// store again in both forms.
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/pictures/PictureCropScale.h"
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
    PictureCropScale read;
    if (data[0] & 2) {
        CSMemFile file(4096);
        if ((size > 1 && file.write(data + 1, static_cast<uint32_t>(size - 1)) != 0) || file.seekToBegin() != 0)
            return 0;
        uint32_t status = 0;
        {
            CSArchive archive(&file, CArchive::load, 4096);
            status = read.serializeLegacy(archive);
            archive.Abort();
        }
        if (status != 0)
            return 0;
    } else {
        const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
        const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
        if (!archive || read.load(*archive) != 0)
            return 0;
    }
    CSRecordArchive out(new CSMemFile(256), 0x700, 0);
    (void)read.store(out);
    CSMemFile legacyFile(256);
    CSArchive legacy(&legacyFile, CArchive::store, 256);
    (void)read.serializeLegacy(legacy);
    legacy.Abort();
    return 0;
}
