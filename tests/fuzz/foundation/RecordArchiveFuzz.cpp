// Reads arbitrary bytes through the tagged record archive. The first byte
// picks the archive kind and the second seeds the choice of field readers;
// the rest is the stream. Records are walked to a bounded depth, each read
// with a mix of field readers, searches and skips. Compressed bodies are
// deciphered with the engine's built-in key, whatever the registry holds.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/com/Bstr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Nesting stops here, so records within records cannot recurse without end.
constexpr int kMaxDepth = 8;
// One budget for the whole walk: steps is shared by all depths and never reset.
constexpr int kMaxSteps = 2000;

// Recursive walker: walkRecord opens a record, walkRecordBody reads its fields and closes it, and
// readField may open a nested record through either of them.
struct Walk {
    CSRecordArchive& archive;
    uint32_t choice;
    int steps = 0;

    uint32_t next()
    {
        // Unsigned arithmetic wraps, and the high half is returned because the low bits of such a
        // generator repeat in short cycles. Seed 1 gives 1103527590, whose high half is 16838;
        // 16838 % 13 is 3, so the first field is read as a double.
        choice = choice * 1103515245u + 12345u;
        return choice >> 16;
    }

    // Reads one field; false when the reader fails.
    bool readField(int depth)
    {
        uint32_t counter = 0;
        switch (next() % 13) {
        case 0: {
            uint8_t v = 0;
            return archive.readByte(v, counter) == 0;
        }
        case 1: {
            uint16_t v = 0;
            return archive.readWord(v) == 0;
        }
        case 2: {
            uint32_t v = 0;
            return archive.readDword(v, counter) == 0;
        }
        case 3: {
            double v = 0;
            return archive.readDouble(v) == 0;
        }
        case 4: {
            uint32_t v = 0;
            return archive.readPackedWord(v, counter) == 0;
        }
        case 5: {
            int32_t l = 0, t = 0, r = 0, b = 0;
            return archive.readPackedRect(l, t, r, b) == 0;
        }
        case 6: {
            const uint8_t* data = nullptr;
            uint32_t count = next() % 300;
            return archive.readBytes(data, count, counter) == 0;
        }
        case 7: {
            CString text;
            return archive.readString(text) == 0;
        }
        case 8: {
            BSTR text = nullptr;
            const bool ok = archive.readBSTR(text) == 0;
            // Freed before the result is looked at, so a failed read leaks nothing; null is
            // accepted.
            SysFreeString(text);
            return ok;
        }
        case 9: {
            char16_t* text = nullptr;
            const bool ok = archive.readStringCopy(text, counter) == 0;
            delete[] text;
            return ok;
        }
        case 10: {
            uint16_t version = static_cast<uint16_t>(next());
            uint32_t length = 0;
            const uint16_t tag = static_cast<uint16_t>(next() % 16);
            if (archive.findRecord(tag, version, static_cast<uint16_t>(tag + 1), length, &counter) != 0)
                return false;
            // A found record is already open, so its body is walked without reading another
            // header.
            return walkRecordBody(depth + 1);
        }
        case 11: {
            bool found = false;
            return archive.peekRecordTag(static_cast<uint16_t>(next() % 16), found) == 0;
        }
        default:
            return walkRecord(depth + 1);
        }
    }

    bool walkRecordBody(int depth)
    {
        // A failed field ends only this loop. The record is still closed below, and the result of
        // that close tells the parent whether to go on. At the depth limit no field is read, but
        // the close still happens.
        while (archive.bytesLeftInRecord() != 0 && ++steps < kMaxSteps && depth < kMaxDepth) {
            if (!readField(depth))
                break;
        }
        return archive.endRecordRead() == 0;
    }

    bool walkRecord(int depth)
    {
        // Refuses before a header is read, so no record is left open. A nested record costs two
        // steps, one in the parent's loop and one here.
        if (depth >= kMaxDepth || ++steps >= kMaxSteps)
            return false;
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        uint32_t counter = 0;
        if (archive.readRecordHeader(tag, version, length, &counter) != 0)
            return false;
        return walkRecordBody(depth);
    }
};

std::unique_ptr<CSRecordArchive> makeArchive(uint8_t kind, CSFileBase* file)
{
    // Any byte picks a kind: 7 % 4 is 3, the plain archive.
    switch (kind % 4) {
    case 0:
        return std::make_unique<RDReportFileArchive>(file);
    case 1:
        return std::make_unique<DSDataSourceArchive>(file, 0x700, 0x1001);
    case 2:
        return std::make_unique<PFEncapsulatedPageArchive>(file);
    default:
        return std::make_unique<CSRecordArchive>(file, 0x300, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes are taken by the kind and the seed; an input of exactly two leaves an empty
    // stream.
    if (size < 2 || size > (1u << 20))
        return 0;
    auto* file = new CSMemFile(4096);
    if (size > 2 && file->write(data + 2, static_cast<uint32_t>(size - 2)) != 0) {
        delete file;
        return 0;
    }
    // Writing left the position at the end, and the archive has to read from the start.
    if (file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    auto archive = makeArchive(data[0], file);
    CSRecordArchiveDocument document;
    document.hasDocumentKey = true;
    document.documentKey = DefaultDocumentKey();
    archive->setDocument(&document);
    bool header = false;
    // A stream with no header record is still walked; only a header that is found and fails to
    // read ends the run.
    if (archive->isHeaderRecordNext(header) == 0 && header && archive->readHeader() != 0)
        return 0;
    Walk walk{*archive, data[1]};
    // Walks sibling records at the top level. Each call spends at least one step, so the loop ends
    // even if reads keep succeeding.
    while (walk.walkRecord(0)) {
    }
    (void)archive->endCompressedRead();
    return 0;
}
