// A data source's totaller stream: written into a new numbered stream when
// the data is saved (compressed from the totaller, copied from another
// storage, or converted from the older form), and read back the first time
// the totaller is needed after the report was loaded with its data.
#include "data/sources/source/DSDataSource.h"

#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSDataSourceSavedStreams.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/utilities/CSStatusSinkHold.h"
#include "platform/storage/interfaces/IStorage.h"

#include <memory>

namespace {

// The mode for opening a stream in the older form, which comes straight from the document. Streams
// in the current form go through the stream manager and take its own modes.
constexpr DWORD ReadDirectly = 0x10;

// One loader serves the whole process. While it is null, a totaller that has a stream cannot be
// read: the load reports NotImplemented and goes on to have the totals made again.
DSDataSourceTotallerLoader installedTotallerLoader = nullptr;

} // namespace

// The earlier loader is handed back so that a caller can put it in place again.
DSDataSourceTotallerLoader SetDSDataSourceTotallerLoader(DSDataSourceTotallerLoader loader)
{
    const DSDataSourceTotallerLoader previous = installedTotallerLoader;
    installedTotallerLoader = loader;
    return previous;
}

DSDataSourceTotallerLoader GetDSDataSourceTotallerLoader()
{
    return installedTotallerLoader;
}

// Takes a new number from the document and registers it before the stream is opened. m_savedBody
// is not touched here, so after a failure the data source still names the stream it had before.
uint32_t DSDataSource::openNewTotallerStream(const DSSavedStreams::Place& place, uint32_t& number,
    CSFileBase*& stream)
{
    number = place.document->nextObjectNumber();
    stream = nullptr;
    if (const uint32_t status = place.manager->addRef(number, DSSavedStreams::TotallerName, place.storage))
        return status;
    stream = place.manager->openPermStream(number, DSSavedStreams::TotallerName, DSPmtStreamMgr::CreateMode,
        place.document, place.storage);
    return stream ? Status::Ok : ReportError(Codes::LoadFailed, ReportError(Status::MemoryFull));
}

// Called once the bytes are in the new stream. Number, start, length and storage belong together,
// since a later load reads exactly that range from that storage. Clearing totallerOldForm sends
// later loads and releases down the path for registered streams.
void DSDataSource::keepTotallerStream(const DSSavedStreams::Place& place, uint32_t number, uint32_t start,
    uint32_t length)
{
    DSDataSourceBodyRecord& body = m_savedBody;
    body.totallerStreamNumber = number;
    body.totallerStreamVersion = DSDataSourceRecords::TotallerStreamVersion;
    body.totallerStart = start;
    body.totallerLength = length;
    body.totallerOldForm = false;
    m_totallerStorage = place.storage;
}

uint32_t DSDataSource::compressTotallerStream(const DSSavedStreams::Place& place)
{
    // Nothing to compress: no stream is taken for it.
    if (!m_totaller)
        return ReportError(Codes::LoadFailed);
    uint32_t number = 0;
    CSFileBase* target = nullptr;
    if (const uint32_t status = openNewTotallerStream(place, number, target))
        return status;
    uint32_t start = 0;
    uint32_t length = 0;
    // The totaller reports where its bytes begin and how many they are. Both go into the body
    // record, because a load hands the loader this range and not the whole stream.
    if (const uint32_t status = m_totaller->storeSaved(*target, start, length))
        return ReportError(Codes::LoadFailed, status);
    keepTotallerStream(place, number, start, length);
    return Status::Ok;
}

// Moves the saved totals to another place without decoding them. The number, length and storage of
// the old stream are read first, because keepTotallerStream overwrites them at the end. A failure
// on the way leaves the record on the old stream.
uint32_t DSDataSource::copyTotallerStream(const DSSavedStreams::Place& place)
{
    const DSDataSourceBodyRecord& body = m_savedBody;
    const uint32_t oldNumber = body.totallerStreamNumber;
    const uint32_t oldLength = body.totallerLength;
    IStorage* oldStorage = m_totallerStorage;
    uint32_t number = 0;
    CSFileBase* target = nullptr;
    if (const uint32_t status = openNewTotallerStream(place, number, target))
        return status;
    // The bytes as they are: the totaller need not be in memory.
    CSFileBase* source = place.manager->openPermStream(oldNumber, DSSavedStreams::TotallerName,
        DSPmtStreamMgr::ReadMode, place.document, oldStorage);
    if (!source)
        return ReportError(Codes::LoadFailed, ReportError(Status::MemoryFull));
    uint32_t start = 0;
    // The length stays the same in the copy but the start can differ, so the start given back here
    // is recorded in place of the old one.
    if (const uint32_t status = DSSavedStreams::copyStreamRange(*source, body.totallerStart, oldLength, *target, start))
        return status;
    keepTotallerStream(place, number, start, oldLength);
    return Status::Ok;
}

// Works in two steps: the load puts the totaller into m_totaller, and compressTotallerStream
// writes it from there. If the totaller was already taken in, the load returns Ok at once and the
// one in memory is written.
uint32_t DSDataSource::ConvertTotallerV60ToV70(const DSSavedStreams::Place& place)
{
    // The older form is taken in, which drops its stream; a failure fails
    // the store, so the data is never said to be saved without its totals.
    if (const uint32_t status = loadTotallerFromStream(nullptr))
        return status;
    return compressTotallerStream(place);
}

// Lets go of the stream the body record names; the number 0 means there is none. A null document
// stands for the data source's own. A stream without a recorded storage is looked for in the
// storage of the saved data.
uint32_t DSDataSource::releaseTotallerStream(CSDoc* document)
{
    DSDataSourceBodyRecord& body = m_savedBody;
    if (body.totallerStreamNumber == 0)
        return Status::Ok;
    CSDoc* owner = document ? document : savedDataDocument();
    if (body.totallerOldForm) {
        // Never registered: the document destroys the element itself.
        IStorage* storage = m_totallerStorage ? m_totallerStorage : savedDataStorage();
        CString element;
        if (storage && CSDoc::makeNamedStreamName(element, DSSavedStreams::TotallerName, body.totallerStreamNumber))
            storage->DestroyElement(element.GetString());
        // The record forgets the stream even when no storage or element name was to be had, so a
        // second call finds the number 0 and does nothing.
        body.totallerOldForm = false;
        body.totallerStreamNumber = 0;
        return Status::Ok;
    }
    const DSSavedStreams::Place place{m_permanentStreams, owner,
        m_totallerStorage ? m_totallerStorage : savedDataStorage()};
    return DSSavedStreams::releaseStreamNumber(place, body.totallerStreamNumber, DSSavedStreams::TotallerName, false);
}

// Reads the totaller at most once while m_totallerInMemory stays set. After a failed read it still
// leaves a newly created totaller behind where it can, but returns the error, so a caller may go
// on with empty totals or give up.
uint32_t DSDataSource::loadTotallerFromStream(CSStatusSink* sink)
{
    DSDataSourceBodyRecord& body = m_savedBody;
    if (m_totallerInMemory != 0 || body.totallerStreamNumber == 0)
        return Status::Ok;
    const CSStatusSinkHold hold(sink);
    // Set before the read, so a failed load is not tried again on each use: the next call returns
    // Ok and the caller finds the totaller created below.
    m_totallerInMemory = 1;
    IStorage* storage = m_totallerStorage ? m_totallerStorage : savedDataStorage();
    CSDoc* document = savedDataDocument();
    uint32_t status = Status::Ok;
    std::unique_ptr<DSDataSourceTotaller> made;
    if (body.totallerOldForm) {
        std::unique_ptr<CSOleStreamFile> stream = document
            ? document->openNumberedStream(
                  body.totallerStreamNumber, ReadDirectly, DSSavedStreams::TotallerName, storage)
            : nullptr;
        if (!stream)
            status = ReportError(Codes::LoadFailed, ReportError(Status::FileNotFound));
        else if (!installedTotallerLoader)
            status = ReportError(Codes::LoadFailed, ReportError(Status::NotImplemented));
        else
            status = installedTotallerLoader(*this, *stream, 0, stream->getLength(), true, made);
        // The length is noted even when the loader failed. The stream has to be closed here
        // because releaseTotallerStream then destroys its element in the storage.
        if (stream) {
            body.totallerLength = stream->getLength();
            (void)stream->close();
        }
        // The older form is taken in once; the next store writes the
        // current form into a registered stream.
        if (status == Status::Ok && made)
            (void)releaseTotallerStream(nullptr);
    } else {
        CSFileBase* stream = m_permanentStreams
            ? m_permanentStreams->openPermStream(body.totallerStreamNumber, DSSavedStreams::TotallerName,
                  DSPmtStreamMgr::ReadMode, document, storage)
            : nullptr;
        if (!m_permanentStreams)
            status = ReportError(Status::MemoryFull);
        else if (!stream)
            status = ReportError(Codes::LoadFailed, ReportError(Status::FileNotFound));
        else if (!installedTotallerLoader)
            status = ReportError(Codes::LoadFailed, ReportError(Status::NotImplemented));
        else
            status = installedTotallerLoader(*this, *stream, body.totallerStart, body.totallerLength, false, made);
    }
    // A loader that reports success but hands over no totaller counts as a failed load.
    if (status == Status::Ok && !made)
        status = ReportError(Codes::LoadFailed);
    if (status == Status::Ok) {
        m_totaller = std::move(made);
        return Status::Ok;
    }
    // A status that is already LoadFailed is not wrapped a second time.
    if (status != Codes::LoadFailed)
        status = ReportError(Codes::LoadFailed, status);
    // The totals are made again by the next pass; the failure is kept.
    m_totallerValid = 0;
    m_totaller.reset();
    // A failure to create the new totaller takes the place of the load's error, since the data
    // source is then left with no totaller at all.
    if (const uint32_t created = createTotaller(false))
        return created;
    return status;
}
