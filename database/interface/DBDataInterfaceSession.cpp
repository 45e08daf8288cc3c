// The report's database side in its file: the engine's session of the
// tables and links in the "QESession" stream, and the database record that
// names them by the numbers the session gave them.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/SafeArray.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"

#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace {

constexpr uint16_t DatabaseRecordTag = 351;
// Written with each record. On load it is only the starting value handed to findRecord:
// readDatabaseRecord tells which later parts are there by the bytes left, not by the version.
constexpr uint16_t DatabaseRecordVersion = 0x700;
constexpr uint16_t DefinitionStopTag = 101;
constexpr const char16_t* SessionStreamName = u"QESession";

// The engine objects of the session, in the order the record names them.
std::vector<IUnknown*> sessionObjects(const DBDatabaseTableList& tables, const DBDatabaseLinkList& links,
    const DBDatabaseTableList& hiddenTables)
{
    // The pointers are borrowed, with no reference taken, so the result must not outlive the
    // tables and links it was built from.
    std::vector<IUnknown*> objects;
    for (int32_t index = 0; index < tables.getSize(); ++index)
        objects.push_back(tables.getTable(index)->get());
    for (int32_t index = 0; index < links.getSize(); ++index)
        objects.push_back(links.getLink(index)->get());
    for (int32_t index = 0; index < hiddenTables.getSize(); ++index)
        objects.push_back(hiddenTables.getTable(index)->get());
    return objects;
}

} // namespace

// The stream goes first because the record is made of ids that only the writer of that stream can
// give. After success the writer stays open, so getSessionObjectId still answers until
// releaseSessionWriter is called; a second store before that call is refused by the first test.
uint32_t DBDataInterface::storeDatabase(CSRecordArchive& archive, IStorage* storage)
{
    if (m_sessionWriter || !m_engine)
        return ReportError(Status::FailedToSaveDatabaseInformation);
    if (const uint32_t status = GetErrorInfoText(m_engine->newSessionWriter(m_sessionWriter.out())))
        return ReportError(Status::FailedToSaveDatabaseInformation, status);
    uint32_t status = writeSessionStream(storage);
    if (status == Status::Ok)
        status = writeDatabaseRecord(archive);
    if (status != Status::Ok) {
        // After a failure the writer is closed at once, so that a later store is not refused. An
        // error from closing is cleared, which leaves the first failure as the one reported.
        if (releaseSessionWriter() != Status::Ok)
            ClearCurrentError();
        return ReportError(Status::FailedToSaveDatabaseInformation, status);
    }
    return Status::Ok;
}

uint32_t DBDataInterface::writeSessionStream(IStorage* storage)
{
    ComPtr<IStream> stream;
    // STGM_CREATE replaces a stream of this name that the storage already holds, so saving again
    // into the same storage works.
    if (!storage
        || FAILED(storage->CreateStream(SessionStreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
            stream.out())))
        return ReportError(Status::FailedToSaveQESession);
    VARIANT list;
    if (const uint32_t status = getSessionObjects(list))
        return ReportError(Status::FailedToSaveQESession, status);
    // The writer needs its stream before it can write, and each step runs only if the one before
    // it succeeded.
    HRESULT result = m_sessionWriter->setStream(stream.get());
    if (SUCCEEDED(result))
        result = m_sessionWriter->writeObjects(list, SessionObjectsKind, 1);
    // The list is freed before the result is looked at, so success and failure both release it.
    VariantClear(&list);
    if (FAILED(result))
        return ReportError(Status::FailedToSaveQESession, GetErrorInfoText(result));
    return Status::Ok;
}

// Works only while the session writer is open, that is between storeDatabase and
// releaseSessionWriter. On failure the id is left at 0, a value readDatabaseRecord refuses.
uint32_t DBDataInterface::getSessionObjectId(IUnknown* object, uint32_t& id) const
{
    id = 0;
    auto asked = ComPtr<IDispatch>::query(object, IID_IDispatch);
    if (!m_sessionWriter || !asked)
        return ReportError(Status::FailedToSaveDatabaseInformation);
    LONG given = 0;
    if (const uint32_t status = GetErrorInfoText(m_sessionWriter->getObjectId(asked.get(), &given)))
        return ReportError(Status::FailedToSaveDatabaseInformation, status);
    id = static_cast<uint32_t>(given);
    return Status::Ok;
}

// Writes the parts in exactly the order readDatabaseRecord takes them: tables, links, logon
// values, text, prompting groups, a short, then hidden tables. A change to one method needs the
// same change in the other. The first failure stays in status and turns every later step into a
// no-op, so it is what the caller gets.
uint32_t DBDataInterface::writeDatabaseRecord(CSRecordArchive& archive) const
{
    uint32_t status = archive.beginRecord(DatabaseRecordTag, DatabaseRecordVersion, 4);
    const auto writeIds = [&](const std::vector<IUnknown*>& objects) {
        // Each list is a 16-bit count followed by 32-bit ids. Two tables take 2 + 2 * 4 = 10
        // bytes.
        if (status == Status::Ok)
            status = archive.writeWord(static_cast<uint16_t>(objects.size()));
        for (IUnknown* object : objects) {
            uint32_t id = 0;
            if (status == Status::Ok)
                status = getSessionObjectId(object, id);
            if (status == Status::Ok)
                status = archive.writeDword(id);
        }
    };
    // Passing empty lists for the other kinds makes sessionObjects return one kind at a time, so
    // that each gets a count of its own.
    const DBDatabaseTableList none;
    writeIds(sessionObjects(m_tables, DBDatabaseLinkList(), none));
    writeIds(sessionObjects(none, m_links, none));
    for (const LegacyLogonInfo& info : m_legacyLogonInfo) {
        if (status == Status::Ok)
            status = archive.writeShort(info.value);
        if (status == Status::Ok)
            status = archive.writeString(info.first);
        if (status == Status::Ok)
            status = archive.writeString(info.second);
    }
    if (status == Status::Ok)
        status = archive.writeString(m_legacyText);
    if (status == Status::Ok)
        status = writePromptingVarGroups(archive);
    if (status == Status::Ok)
        status = archive.writeShort(m_legacyValue);
    // The hidden tables close the record, and the reader takes them only when bytes are left for
    // them.
    writeIds(sessionObjects(none, DBDatabaseLinkList(), m_hiddenTables));
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

// Ends what storeDatabase began. With no writer open it does nothing and succeeds, so calling it
// twice does no harm.
uint32_t DBDataInterface::releaseSessionWriter()
{
    if (!m_sessionWriter)
        return Status::Ok;
    const HRESULT result = m_sessionWriter->close();
    // The writer is dropped before the result is tested, so even a failed close leaves the next
    // storeDatabase free to start.
    m_sessionWriter.reset();
    if (FAILED(result))
        return ReportError(Status::FailedToSaveDatabaseInformation, GetErrorInfoText(result));
    dumpSessionIfAsked();
    return Status::Ok;
}

// With a session stream, the engine reads its objects first and the database record then picks
// them out by id. Without one, a legacy database in the storage is converted instead, and the
// record of this archive is not read here.
uint32_t DBDataInterface::loadDatabase(CSRecordArchive& archive, IStorage* storage)
{
    if (m_sessionReader || !m_engine)
        return ReportError(Status::FailedToLoadDatabaseInformation);
    ComPtr<IStream> stream;
    if (!storage || FAILED(storage->OpenStream(SessionStreamName, nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.out()))) {
        if (hasLegacyDatabase(storage)) {
            const uint32_t status = convertLegacyDatabase(storage);
            return status ? ReportError(Status::FailedToLoadDatabaseInformation, status) : Status::Ok;
        }
        // A report saved where no database layer ran has neither the stream
        // nor the record: it simply has no tables.
        bool recordFollows = true;
        // Only a peek that succeeded and found no record means a report without tables. A failed
        // peek, or a record without its stream, is an error.
        if (archive.peekRecordTag(DatabaseRecordTag, recordFollows) == Status::Ok && !recordFollows)
            return Status::Ok;
        return ReportError(Status::FailedToLoadDatabaseInformation, ReportError(Status::FailedToLoadQESession));
    }
    HRESULT result = m_engine->newSessionReader(m_sessionReader.out());
    if (SUCCEEDED(result))
        result = m_sessionReader->setStream(stream.get());
    if (SUCCEEDED(result))
        result = m_sessionReader->read(1);
    if (FAILED(result)) {
        // A reader left behind would make the first test refuse every later load.
        m_sessionReader.reset();
        // The engine's own words say why it refused the session (a key its
        // connections may not hold): they are the failure's detail.
        return ReportComError(Status::FailedToLoadDatabaseInformation, StatusFromHResult(result));
    }
    uint32_t status = readDatabaseRecord(archive);
    // Only findSessionObject needs the reader, and it is called while the record is read. It is
    // released before the status is tested, so a damaged record lets go of it as well.
    m_sessionReader.reset();
    // Query files may have changed since the report was saved.
    if (status == Status::Ok)
        status = refreshQueryConnections();
    if (status == Status::Ok)
        shareConnections(true);
    return status ? ReportError(Status::FailedToLoadDatabaseInformation, status) : Status::Ok;
}

// Needs the reader that loadDatabase holds open. A call that succeeds but gives no object is
// turned into a failure, so after Ok the caller can use the object without testing it.
uint32_t DBDataInterface::findSessionObject(uint32_t id, ComPtr<IDispatch>& object) const
{
    if (!m_sessionReader)
        return ReportError(Status::FailedToLoadDatabaseInformation);
    if (const uint32_t status = GetErrorInfoText(m_sessionReader->getObject(static_cast<LONG>(id), object.out())))
        return ReportError(Status::FailedToLoadDatabaseInformation, status);
    return object ? Status::Ok : ReportError(Status::FailedToLoadDatabaseInformation);
}

// Tables and links must be there; each later part is read only while bytes are left in the record.
// A failure part way does not take back the tables and links already added.
uint32_t DBDataInterface::readDatabaseRecord(CSRecordArchive& archive)
{
    uint16_t version = DatabaseRecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(DatabaseRecordTag, version, DefinitionStopTag, length))
        return status;
    // Every id names one object of the session, and no object twice.
    std::set<uint32_t> seen;
    // Each kind of id names an object of that kind; any other is damage.
    const auto readIds = [&](auto add) -> uint32_t {
        // The count is checked against the room left: a count of 3 needs 12 bytes, so with 8 left
        // the list is refused.
        uint16_t count = 0;
        if (const uint32_t status = archive.readWord(count))
            return status;
        // A count the record has no room for is a record cut short, found
        // before any of its objects joins the report.
        if (static_cast<uint64_t>(count) * sizeof(uint32_t) > archive.bytesLeftInRecord())
            return ReportError(Status::ReadPastEndOfTslvRecord);
        for (uint16_t item = 0; item < count; ++item) {
            uint32_t id = 0;
            if (const uint32_t status = archive.readDword(id))
                return status;
            // findSessionObject passes the id on as a signed LONG, so anything above INT32_MAX
            // would arrive as a negative number.
            if (id == 0 || id > static_cast<uint32_t>(INT32_MAX))
                return ReportError(Status::FailedToLoadDatabaseInformation);
            try {
                // The set is shared by all three lists. If the tables are 3 and 5, a link or
                // hidden table with id 3 fails the load.
                if (!seen.insert(id).second)
                    return ReportError(Status::FailedToLoadDatabaseInformation);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
            // This reference ends with each turn of the loop; what `add` receives is a bare
            // pointer.
            ComPtr<IDispatch> object;
            if (const uint32_t status = findSessionObject(id, object))
                return status;
            if (const uint32_t status = add(object.get()))
                return status;
        }
        return Status::Ok;
    };
    // The query gives null when the object lacks the table interface, so a link's id among the
    // tables ends the load instead of being taken for a table.
    const auto asTable = [](IDispatch* object) { return ComPtr<IQETable>::query(object, IID_IQETable); };
    uint32_t status = readIds([&](IDispatch* object) {
        auto table = asTable(object);
        return table ? addTable(table.get()) : ReportError(Status::FailedToLoadDatabaseInformation);
    });
    if (status == Status::Ok) {
        status = readIds([&](IDispatch* object) {
            auto link = ComPtr<IQELink>::query(object, IID_IQELink);
            return link ? addLink(link.get()) : ReportError(Status::FailedToLoadDatabaseInformation);
        });
    }
    // A record may end after the links. The members for the parts it lacks then keep the values
    // they had. Once the logon values begin, though, all of them must be there, as the loop does
    // not look at the bytes left.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        for (LegacyLogonInfo& info : m_legacyLogonInfo) {
            if (status == Status::Ok)
                status = archive.readShort(info.value);
            if (status == Status::Ok)
                status = archive.readString(info.first);
            if (status == Status::Ok)
                status = archive.readString(info.second);
        }
        if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
            status = archive.readString(m_legacyText);
    }
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = readPromptingVarGroups(archive);
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(m_legacyValue);
    // Hidden tables pass the same checks as the others and differ only in being handed to
    // addHiddenTable.
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0) {
        status = readIds([&](IDispatch* object) {
            auto table = asTable(object);
            return table ? addHiddenTable(table.get()) : ReportError(Status::FailedToLoadDatabaseInformation);
        });
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    return status;
}

// Writes the number of groups, then for each one its name, its number of values and the values
// themselves. The loops stop at the first failure.
uint32_t DBDataInterface::writePromptingVarGroups(CSRecordArchive& archive) const
{
    uint32_t status = archive.writeWord(static_cast<uint16_t>(m_promptingVars.getSize()));
    for (int32_t index = 0; index < m_promptingVars.getSize() && status == Status::Ok; ++index) {
        // The cast is unchecked: it relies on every entry of m_promptingVars being a
        // DBPromptingVarInfo.
        const auto* group = static_cast<const DBPromptingVarInfo*>(m_promptingVars.getAt(index));
        const DSPromptingVarInfo& values = group->getValues();
        status = archive.writeString(group->getName());
        if (status == Status::Ok)
            status = archive.writeWord(static_cast<uint16_t>(values.getSize()));
        for (int32_t value = 0; value < values.getSize() && status == Status::Ok; ++value) {
            // Only values of the data subsystem's kind have a record.
            auto* item = dynamic_cast<DBPromptingVarValueItem*>(values.getAt(value));
            // A value of another kind fails the save. Its group's count is already written, so
            // leaving the value out would make the reader take the following bytes for it.
            status = item ? item->store(archive) : ReportError(Status::NotSupported);
        }
    }
    return status;
}

uint32_t DBDataInterface::readPromptingVarGroups(CSRecordArchive& archive)
{
    uint16_t groups = 0;
    if (const uint32_t status = archive.readWord(groups))
        return status;
    // A record that ends before the stated number of groups is accepted with the groups it has.
    // With 3 stated and bytes for 2, two are added and the result is Ok.
    for (uint16_t group = 0; group < groups && archive.bytesLeftInRecord() > 0; ++group) {
        CString name;
        uint16_t count = 0;
        if (const uint32_t status = archive.readString(name))
            return status;
        if (const uint32_t status = archive.readWord(count))
            return status;
        // Held by a unique_ptr so that a failed value deletes the half-filled list. Only release()
        // below gives it up, once all values are in.
        auto values = std::unique_ptr<DSPromptingVarInfo>(new (std::nothrow) DSPromptingVarInfo);
        if (!values)
            return ReportError(Status::MemoryFull);
        // Unlike the groups, the values must all be there: the first that cannot be read ends the
        // load.
        for (uint16_t value = 0; value < count; ++value) {
            DBPromptingVarValueItem* item = nullptr;
            if (const uint32_t status = DBPromptingVarValueItem::readRecord(archive, item))
                return status;
            if (!values->add(item)) {
                // The list did not take the item, so it still has to be deleted here.
                delete item;
                return ReportError(Status::MemoryFull);
            }
        }
        // Kept as stored: several groups of older reports have no name.
        if (const uint32_t status = appendPromptingVarGroup(name, values.release()))
            return status;
    }
    return Status::Ok;
}
