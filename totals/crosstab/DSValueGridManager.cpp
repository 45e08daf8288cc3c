/*
 * Keeps a document's computed grids in a store that is made lazily, and moves that store between
 * memory, a numbered stream and a small archive record naming the stream. Loading reads the
 * record, then the stream; if the stream cannot be used, its number is set aside as stale and the
 * load still succeeds, so the grids are computed again. Saving writes a new stream before
 * destroying the previous and the stale one. The cross-tab part looks a grid up by instance key,
 * computes and stores it when it is missing, and passes a second pass's totallers to the store.
 */
#include "totals/crosstab/DSValueGridManager.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "totals/tree/DSSecondPassTotallers.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <new>

namespace {

// Structured storage opens a stream inside a storage only with exclusive sharing, so both modes
// carry that flag.
constexpr DWORD StreamCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD StreamReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

} // namespace

DSValueGridManager::DSValueGridManager(CSDoc& document, const DSGridStreamContext& context)
    : m_document(document), m_context(context)
{
}

DSValueGridManager::~DSValueGridManager() = default;

// Gives null when there is no store and `create` is false, and also when making one failed, so
// callers passing true must still check.
DSSpilledValueGridManager* DSValueGridManager::getGridStore(bool create)
{
    if (!m_store && create)
        m_store = makeGridStore();
    return m_store.get();
}

void DSValueGridManager::removeObjectGrids(uint16_t gridNumber)
{
    if (!m_store)
        return;
    m_store->removeObjectGrids(gridNumber);
    m_changed = true;
}

// With no current stream the stale number is left alone, so a second call does not lose it: stream
// 7 becomes stale 7 and current 0, and calling again keeps 7.
void DSValueGridManager::markStale()
{
    // A stream we cannot use stays in the file until a save has written
    // its successor.
    if (m_streamNumber != 0)
        m_staleNumber = m_streamNumber;
    m_streamNumber = 0;
    m_streamLength = 0;
}

void DSValueGridManager::discardGrids()
{
    if (m_store)
        m_store->clearGrids();
    markStale();
    m_changed = true;
}

void DSValueGridManager::discardGridsToStoreVersion()
{
    if (m_store)
        m_store->clearGrids();
    markStale();
    m_storeVersion = StoreVersion;
}

// The stream number is kept, not marked stale: the next save that writes a stream sees it as the
// previous one and destroys it then.
void DSValueGridManager::dataSourceChanged()
{
    if (!m_store)
        return;
    m_store->clearGrids();
    m_changed = true;
}

uint32_t DSValueGridManager::store(CSRecordArchive& archive)
{
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return ReportError(StoreFailed, status);
    // Format word 0 says that no stream exists; load() then expects neither number nor length
    // after it.
    if (!m_store) {
        if (const uint32_t status = archive.writeWord(0))
            return ReportError(StoreFailed, status);
        return archive.endRecord();
    }
    if (const uint32_t status = archive.writeWord(FormatVersion))
        return ReportError(StoreFailed, status);
    // Kept so that a failed write can go back to the stream that still holds the last saved grids.
    const uint32_t previous = m_streamNumber;
    m_streamNumber = m_document.nextObjectNumber();
    // On failure only the new stream is destroyed. The stale number and the changed flag are
    // untouched, so a later save can try again.
    if (const uint32_t status = writeGridStream()) {
        m_document.destroyNumberedStream(getStreamName(), m_streamNumber);
        m_streamNumber = previous;
        return ReportError(StoreFailed, status);
    }
    // The grids now live in the new stream: the old ones can go.
    for (uint32_t old : {previous, m_staleNumber})
        if (old != 0 && old != m_streamNumber)
            m_document.destroyNumberedStream(getStreamName(), old);
    // With previous 5, stale 3 and new 6, streams 5 and 3 are gone by now and only 6 remains.
    m_staleNumber = 0;
    m_formatVersion = FormatVersion;
    m_storeVersion = m_store->getFormatWord();
    m_changed = false;
    // Number and length come after the stream is written because the length is known only then.
    if (const uint32_t status = archive.writeDword(m_streamNumber))
        return ReportError(StoreFailed, status);
    if (const uint32_t status = archive.writeDword(m_streamLength))
        return ReportError(StoreFailed, status);
    return archive.endRecord();
}

uint32_t DSValueGridManager::writeGridStream()
{
    std::unique_ptr<CSOleStreamFile> stream =
        m_document.openNumberedStream(m_streamNumber, StreamCreateMode, getStreamName(), nullptr);
    if (!stream)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_store->saveGrids(*stream, m_formatVersion, m_cipher))
        return status;
    // The length has to be taken while the stream is still open.
    m_streamLength = stream->getLength();
    return stream->close();
}

uint32_t DSValueGridManager::load(CSRecordArchive& archive)
{
    bool present = false;
    if (const uint32_t status = archive.peekRecordTag(RecordTag, present))
        return ReportError(StoreFailed, status);
    // A document without the record is valid and simply has no saved grids.
    if (!present)
        return Status::Ok;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, 0xFFFE, length))
        return ReportError(StoreFailed, status);
    uint16_t format = 0;
    uint32_t number = 0;
    uint32_t streamLength = 0;
    if (const uint32_t status = archive.readWord(format))
        return ReportError(StoreFailed, status);
    if (format != 0) {
        if (const uint32_t status = archive.readDword(number))
            return ReportError(StoreFailed, status);
        // The length is optional: a body of 6 bytes ends after the format word and the number,
        // leaving the length 0, while one of 10 bytes holds it too.
        if (archive.bytesLeftInRecord() >= 4)
            if (const uint32_t status = archive.readDword(streamLength))
                return ReportError(StoreFailed, status);
    }
    if (const uint32_t status = archive.endRecordRead())
        return ReportError(StoreFailed, status);
    // These members must be set before loadGridStream(), which opens the stream by number and
    // passes the format on to the store.
    m_streamNumber = number;
    m_streamLength = streamLength;
    m_formatVersion = format;
    if (format == 0 || number == 0)
        return Status::Ok;
    if (format > FormatVersion) {
        // A newer engine's grids: computed again here, kept in the file
        // until the next save.
        markStale();
        return Status::Ok;
    }
    // The report opens without the grids it cannot read; they are computed
    // again and the failure stays in the error chain for the host.
    if (const uint32_t status = loadGridStream()) {
        discardGrids();
        // discardGrids() sets the changed flag, so it is cleared afterwards; a failed load alone
        // does not count as a change to the document.
        m_changed = false;
        static_cast<void>(ReportError(StoreFailed, status));
    }
    return Status::Ok;
}

// Unlike load(), which tries every format up to its own, this reads the stream only when the
// format equals `readable` exactly. Failures are reported but not returned, so the caller goes on
// without the grids.
void DSValueGridManager::loadOlderStream(uint16_t format, uint32_t number, uint16_t readable)
{
    m_streamNumber = number;
    m_streamLength = 0;
    m_formatVersion = format;
    if (format != 0 && number != 0) {
        if (format != readable) {
            markStale();
        } else if (const uint32_t status = loadGridStream()) {
            discardGrids();
            m_changed = false;
            static_cast<void>(ReportError(StoreFailed, status));
        }
    }
    // The next save writes the grids in the current form.
    m_formatVersion = FormatVersion;
}

uint32_t DSValueGridManager::loadGridStream()
{
    std::unique_ptr<CSOleStreamFile> stream =
        m_document.openNumberedStream(m_streamNumber, StreamReadMode, getStreamName(), nullptr);
    if (!stream)
        return ReportError(Status::MemoryFull);
    DSSpilledValueGridManager* store = getGridStore(true);
    if (!store)
        return ReportError(Status::MemoryFull);
    // The store made above stays even when this fails; callers then empty it through
    // discardGrids().
    if (const uint32_t status = store->loadGrids(*stream, m_formatVersion, m_cipher))
        return status;
    m_storeVersion = store->getFormatWord();
    return Status::Ok;
}

// Tries the store first and falls back to `make`. Without a maker, a missing grid gives
// NotSupported and a read failure is passed on. `grid` is null whenever the result is not Ok.
uint32_t DSCrossTabGridManager::getCrossTabGrid(uint16_t gridNumber, const CString& key, const GridMaker& make,
    DSCrossTabGrid*& grid)
{
    grid = nullptr;
    DSSpilledValueGridManager* store = getGridStore(true);
    if (!store)
        return ReportError(Status::MemoryFull);
    DSValueGrid* found = nullptr;
    if (const uint32_t status = store->getInstanceGrid(gridNumber, key, found)) {
        // A saved grid that cannot be read back is computed again when it
        // can be; the new one replaces the entry.
        if (!make)
            return status;
        (void)ClearCurrentError();
        found = nullptr;
    }
    if (found) {
        // The store hands out the base type, so a grid of another kind is refused here and not
        // computed again.
        grid = dynamic_cast<DSCrossTabGrid*>(found);
        return grid ? Status::Ok : ReportError(Status::NotSupported);
    }
    if (!make)
        return ReportError(Status::NotSupported);
    DSCrossTabGrid* made = nullptr;
    if (const uint32_t status = make(made))
        return status;
    // A maker may succeed without a grid; the caller then gets Ok with a null grid, and nothing is
    // stored or marked changed.
    if (!made)
        return Status::Ok;
    const uint32_t status = store->storeInstanceGrid(gridNumber, key, made);
    // The store took its own use, so the maker's is given back whether or not storing succeeded.
    made->release();
    if (status)
        return status;
    markChanged();
    // The second lookup returns the grid the store now holds. The empty maker limits this to one
    // extra call, since a miss ends in NotSupported.
    return getCrossTabGrid(gridNumber, key, nullptr, grid);
}

uint32_t DSCrossTabGridManager::attachSecondPassTotaller(DSTotallerInfo* info, const DSSpilledTotaller* spilled)
{
    auto* store = dynamic_cast<DSSpilledCrossTabManager*>(getGridStore(true));
    if (!store)
        return ReportError(Status::MemoryFull);
    store->attachTotallers(info, spilled);
    return Status::Ok;
}

std::unique_ptr<DSSpilledValueGridManager> DSCrossTabGridManager::makeGridStore() const
{
    // Allocation failure yields an empty pointer instead of an exception, which the callers of
    // getGridStore() turn into MemoryFull.
    return std::unique_ptr<DSSpilledValueGridManager>(new (std::nothrow) DSSpilledSecondPassCrossTabManager(m_context));
}

namespace {

// The totallers know only the base manager type, so the cast finds the cross-tab one; for another
// kind there is nothing to hand over and the result is Ok.
uint32_t handOverSecondPassTotaller(DSGridRecordsManager& crossTabGrids, DSTotallerInfo* info,
    const DSSpilledTotaller* spilled)
{
    auto* manager = dynamic_cast<DSCrossTabGridManager*>(&crossTabGrids);
    return manager ? manager->attachSecondPassTotaller(info, spilled) : Status::Ok;
}

} // namespace

void InstallDSSecondPassTotallerHandOver()
{
    (void)SetDSSecondPassTotallerHandOver(&handOverSecondPassTotaller);
}
