// Reads arbitrary bytes through the readers of the report structure's
// records: the first byte picks the archive kind and the reader, the rest is
// the stream. Every reader must end with a status, never a crash, and
// whatever it made must be deletable.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/objects/RDContainerRef.h"
#include "report/sections/RDGroupOptions.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSectionOptions.h"
#include "report/objects/RDXmlTag.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist before data[0] is read, and the cap of 262144 bytes keeps the
    // later cast of size - 1 to 32 bits lossless.
    if (size < 1 || size > (1u << 18))
        return 0;
    // Until an archive is built over it, file is deleted by hand on each early return; after that
    // no path here deletes it.
    auto* file = new CSMemFile(4096);
    // An input of one byte skips the write, so the chosen reader meets an empty stream.
    if (size > 1 && file->write(data + 1, static_cast<uint32_t>(size - 1)) != 0) {
        delete file;
        return 0;
    }
    // The write leaves the position at the end, and reading has to start at the first byte.
    if (file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    std::unique_ptr<CSRecordArchive> archive;
    if (data[0] & 1)
        archive = std::make_unique<RDReportFileArchive>(file);
    else
        archive = std::make_unique<CSRecordArchive>(file, 0x700, 0);
    CSRecordArchiveDocument document;
    archive->setDocument(&document);
    // Bit 0 has chosen the archive, the other seven bits choose the reader: 0x0D takes
    // RDReportFileArchive, and 13 >> 1 = 6 goes to default.
    switch ((data[0] >> 1) % 7) {
    case 0: {
        RDAreaPair* pair = nullptr;
        // Runs until the first non-zero status. After that pair is left alone, as it may still
        // hold the pointer deleted in the round before.
        while (readAreaPair(*archive, pair) == 0)
            delete pair;
        break;
    }
    case 1: {
        RDArea area;
        (void)area.read(*archive, nullptr);
        break;
    }
    case 2: {
        RDGroupOptions options;
        (void)options.read(*archive, nullptr);
        break;
    }
    case 3: {
        // Starts null so that the delete below is harmless when the reader makes nothing.
        RDSubreportPromptingVarLinkObject* links = nullptr;
        (void)readLinkObject(*archive, links);
        delete links;
        break;
    }
    case 4: {
        RDXmlTag tag;
        (void)tag.readRecord(*archive);
        // Reads on from wherever the tag left the archive, even if the tag failed.
        RDSectionOptions options;
        (void)options.readRecord(*archive);
        break;
    }
    case 5: {
        RDVerticalRulerDefinition* ruler = nullptr;
        (void)LoadVerticalRulerDefinition(*archive, nullptr, ruler);
        delete ruler;
        RDHorizontalRulerDefinition* horizontal = nullptr;
        (void)createHorizontalRulerFromRecord(*archive, horizontal);
        delete horizontal;
        break;
    }
    default: {
        RDContainerRef* reference = nullptr;
        while (readContainerRef(*archive, reference) == 0)
            delete reference;
        break;
    }
    }
    return 0;
}
