/*
 * Packs a list of report objects into three clipboard blocks: an archive of the objects themselves
 * and two fixed-size tables about them. copyObjects makes one pass over the list, writing object i
 * to the archive and to slot i of both tables, so the blocks agree on order and count. Everything
 * is built in locals and handed to the caller's data at the very end.
 */
#include "automation/designer/MultiObjectClipboard.h"

#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "platform/user/ClipboardFormats.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <utility>

namespace {

// The low byte goes first whatever the host's byte order: 0x0102 is stored as 02 01. Two bytes
// must be free from `at`.
void putWord(RDClipboardBlock& block, size_t at, uint16_t value)
{
    block[at] = static_cast<uint8_t>(value);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

void putLong(RDClipboardBlock& block, size_t at, int32_t value)
{
    // The unsigned copy makes the shifts well defined for negative coordinates: -2 is stored as FE
    // FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

namespace MultiObjectClipboard {

UINT sectionOffsetFormat()
{
    return RegisterClipboardFormatW(u"MultiLumoraObjectSectionOffset");
}

HRESULT copyObjects(const RDReportObjectList& objects, const std::vector<POINT>& offsets, RDClipboardData& data)
{
    const int32_t count = objects.getSize();
    // The limit also keeps the slots inside the blocks: for i = 98 the descriptor ends at 2 + 50 *
    // 99 = 4952 of 5002 and the rectangle at 804 + 16 * 99 = 2388 of 2404.
    if (count == 0 || count > MaximumObjects)
        return E_FAIL;
    RDClipboardBlock descriptors(DescriptorBlockSize, 0);
    RDClipboardBlock sectionOffsets(OffsetBlockSize, 0);
    putWord(descriptors, 0, static_cast<uint16_t>(count));
    putWord(sectionOffsets, 0, static_cast<uint16_t>(count));
    CSMemFile file(4096);
    CSArchive archive(&file, CArchive::store, 4096);
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(count));
    int32_t written = 0;
    for (int32_t i = 0; status == 0 && i < count; ++i) {
        RDReportObject* object = objects.object(i);
        if (!object || (status = object->storeLegacy(archive)) != 0)
            break;
        ++written;
        const RDClipboardBlock descriptor = RDObjectClipboard::fillObjectDescriptor(*object, nullptr);
        // The copy below writes as many bytes as the descriptor has, so a longer one would spill
        // into the next slot.
        if (descriptor.size() != RDObjectClipboard::DescriptorSize) {
            archive.Abort();
            return E_FAIL;
        }
        std::copy(descriptor.begin(), descriptor.end(),
            descriptors.begin() + static_cast<ptrdiff_t>(DescriptorsAt + RDObjectClipboard::DescriptorSize * i));
        const RECT bounds = object->getBounds();
        const size_t rectangle = RectanglesAt + 16 * static_cast<size_t>(i);
        putLong(sectionOffsets, rectangle, bounds.left);
        putLong(sectionOffsets, rectangle + 4, bounds.top);
        putLong(sectionOffsets, rectangle + 8, bounds.right);
        putLong(sectionOffsets, rectangle + 12, bounds.bottom);
        const POINT offset = static_cast<size_t>(i) < offsets.size() ? offsets[static_cast<size_t>(i)] : POINT{0, 0};
        putLong(sectionOffsets, OffsetPairsAt + 8 * static_cast<size_t>(i), offset.x);
        putLong(sectionOffsets, OffsetPairsAt + 8 * static_cast<size_t>(i) + 4, offset.y);
    }
    // The archive's count must match what follows it: every object is
    // written or nothing is offered.
    if (status != 0 || written != count) {
        archive.Abort();
        return E_FAIL;
    }
    // The archive buffers its output, so it must be closed before the file's length and data are
    // read.
    if (RecordFormat::closeArchive(archive) != 0 || file.getLength() == 0)
        return E_FAIL;
    data.setBlock(RDObjectClipboard::multiObjectsFormat(),
        RDClipboardBlock(file.data(), file.data() + file.getLength()));
    data.setBlock(RDObjectClipboard::multiObjectDescriptorsFormat(), std::move(descriptors));
    data.setBlock(sectionOffsetFormat(), std::move(sectionOffsets));
    return S_OK;
}

} // namespace MultiObjectClipboard
