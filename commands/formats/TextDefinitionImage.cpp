/*
 * Turns a text definition into a global memory block and back, by running its legacy archive
 * format over a shared memory file. Capture stores the definition, closes the archive and detaches
 * the block from the file; load attaches the block to a file and reads it into a new definition.
 * Output parameters are cleared first and filled last, so a caller sees a result only on success.
 */
#include "commands/formats/TextDefinitionImage.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSSharedMemFile.h"
#include "foundation/object/CSArchive.h"
#include "objects/text/RDTextDefinition.h"
#include "report/records/RecordFormat.h"

#include <new>

namespace {
constexpr UINT ImageAllocationFlags = GMEM_SHARE | GMEM_MOVEABLE;
constexpr UINT ImageGrowBytes = 4096;
constexpr int ArchiveBufferBytes = 4096;
} // namespace

void RDTextImage::reset(HGLOBAL block)
{
    // Resetting to the block already held must not free it, as m_block would then keep a dead
    // handle.
    if (m_block && m_block != block)
        GlobalFree(m_block);
    m_block = block;
}

uint32_t captureTextDefinition(HGLOBAL& block, RDTextDefinition* definition)
{
    block = nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    CSSharedMemFile file(ImageAllocationFlags, ImageGrowBytes);
    {
        // The inner scope destroys the archive, which points at the file, before the block is
        // detached below.
        CSArchive archive(&file, CArchive::store, ArchiveBufferBytes);
        uint32_t status = definition->storeLegacy(archive);
        // The archive is closed even after a failed store, and the first failure is the one
        // returned.
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
        if (status != Status::Ok)
            return status;
    }
    block = file.detachHandle();
    return block ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t captureTextDefinition(RDTextImage& image, RDTextDefinition* definition)
{
    HGLOBAL block = nullptr;
    if (uint32_t status = captureTextDefinition(block, definition))
        return status;
    image.reset(block);
    return 0;
}

uint32_t loadTextDefinition(HGLOBAL block, RDTextDefinition*& definition, RDSection* section)
{
    definition = nullptr;
    if (!block)
        return ReportError(Status::NotSupported);
    auto* made = new (std::nothrow) RDTextDefinition;
    if (!made)
        return ReportError(Status::MemoryFull);
    CSSharedMemFile file(ImageAllocationFlags, ImageGrowBytes);
    // GlobalSize gives the allocated size, which can exceed the bytes stored, so the file's length
    // does not mark the end of the text.
    uint32_t status = file.setHandle(block, GlobalSize(block));
    if (status == Status::Ok) {
        CSArchive archive(&file, CArchive::load, ArchiveBufferBytes);
        status = made->loadLegacy(archive, section);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    if (status != Status::Ok) {
        // The definition has no other owner yet, so a failed read must delete it here.
        delete made;
        return status;
    }
    definition = made;
    return 0;
}
