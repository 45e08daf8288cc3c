/*
 * Keeps the list of a report's cube informations, shares an equivalent one instead of listing a
 * second, and reads and writes the list. A new information is held by a unique_ptr while it is
 * filled and offered to the list through add, and is released only once the list has taken it, so
 * a failure on the way frees it. The list's own hold counts as one use, and an information with no
 * other use is deleted before the list is written. Deleting the manager deletes what it lists,
 * whatever the use counts say, so pointers it handed out must not outlive it.
 */
#include "report/olap/RDOLAPCubeManager.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/utilities/ProductSettings.h"
#include "foundation/utilities/RegistryValues.h"
#include "platform/registry/Registry.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDOlapCubeInfoList, CSObjectArray)
IMPLEMENT_SERIAL(RDOLAPCubeManager, CSObject, 0)

namespace {

constexpr uint32_t DamagedFile = 14598;

} // namespace

int32_t RDOLAPCubeManager::getCubeLimit()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return DefaultCubeLimit;
    DWORD value = 0;
    const bool read = QueryRegistryDword(key, u"OlapCubeLimit", value);
    RegCloseKey(key);
    // A value outside the range falls back to the default and is not clamped: 0 and 70000 both
    // give 4096.
    return read && value >= 1 && value <= 0xFFFF ? static_cast<int32_t>(value) : DefaultCubeLimit;
}

RDOLAPCubeManager::~RDOLAPCubeManager()
{
    for (int32_t index = 0; index < m_cubes.getSize(); ++index)
        delete m_cubes.getInfo(index);
    m_cubes.setSize(0);
}

void RDOLAPCubeManager::removeAndDelete(int32_t index)
{
    // The pointer is fetched first, since after removeAt the index stands for the next entry.
    RDOlapCubeInfo* info = m_cubes.getInfo(index);
    m_cubes.removeAt(index);
    delete info;
}

uint32_t RDOLAPCubeManager::readFromArchive(CSRecordArchive& archive, RDOLAPCubeManager*& manager)
{
    manager = nullptr;
    std::unique_ptr<RDOLAPCubeManager> made(new (std::nothrow) RDOLAPCubeManager(RecordFormat::reportDefinition(archive)));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const RDReportDocument* document = RecordFormat::reportDocument(archive)) {
        // Path and version are set before loadRecord, which passes the version flag to each
        // information to choose how its connection string is decoded. Without a document the flag
        // keeps its initial true.
        made->m_reportPath = document->GetPathName();
        made->m_savedByVersion10 = document->getVersionMajor() >= 10;
    }
    if (const uint32_t status = made->loadRecord(archive))
        return status;
    manager = made.release();
    return Status::Ok;
}

bool RDOLAPCubeManager::add(RDOlapCubeInfo* info)
{
    // Null is refused, so the searches can use the entries unchecked. Nothing looks for a
    // duplicate here: an information listed twice would be deleted twice by the destructor, so one
    // that may be listed already has to come through adopt.
    if (!info || !m_cubes.add(info))
        return false;
    info->addUse();
    return true;
}

bool RDOLAPCubeManager::adopt(RDOlapCubeInfo* info)
{
    return m_cubes.find(info) >= 0 || add(info);
}

RDOlapCubeInfo* RDOLAPCubeManager::findEquivalent(const RDOlapCubeInfo& info) const
{
    for (int32_t index = 0; index < m_cubes.getSize(); ++index)
        if (m_cubes.getInfo(index)->isEquivalentTo(info))
            return m_cubes.getInfo(index);
    return nullptr;
}

RDOlapCubeInfo* RDOLAPCubeManager::findMatching(IUnknown* connection,
    const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount>& texts) const
{
    for (int32_t index = 0; index < m_cubes.getSize(); ++index)
        if (m_cubes.getInfo(index)->matches(connection, texts))
            return m_cubes.getInfo(index);
    return nullptr;
}

bool RDOLAPCubeManager::getOrAdd(RDOlapCubeInfo& other, RDOlapCubeInfo*& info)
{
    if (RDOlapCubeInfo* listed = findEquivalent(other)) {
        if (!listed->getConnection() && other.getConnection()) {
            ComPtr<IUnknown> connection;
            // `other` holds a connection at this point, so connect only hands out a reference to
            // that one and opens nothing.
            if (other.connect(connection.out()) != Status::Ok)
                return false;
            listed->setConnection(connection.get());
        }
        info = listed;
        return true;
    }
    std::unique_ptr<RDOlapCubeInfo> made(new (std::nothrow) RDOlapCubeInfo(this));
    if (!made || !made->copyFrom(other) || !add(made.get()))
        return false;
    info = made.release();
    return true;
}

bool RDOLAPCubeManager::findOrCreate(IUnknown* connection, IUnknown* cube,
    const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount>& texts, RDOlapCubeInfo*& info)
{
    if (RDOlapCubeInfo* listed = findMatching(connection, texts)) {
        // A match keeps the cube it has; the `cube` passed in is used only for a new information.
        if (!listed->getConnection() && connection)
            listed->setConnection(connection);
        info = listed;
        return true;
    }
    std::unique_ptr<RDOlapCubeInfo> made(new (std::nothrow) RDOlapCubeInfo(this));
    if (!made || !made->init(connection, cube, texts) || !add(made.get()))
        return false;
    info = made.release();
    return true;
}

uint32_t RDOLAPCubeManager::readFromClipboard(CSArchive& archive, RDOlapCubeInfo*& info)
{
    info = nullptr;
    std::unique_ptr<RDOlapCubeInfo> made(new (std::nothrow) RDOlapCubeInfo(this));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->readLayout(archive))
        return status;
    // The comparison needs the texts, so it can only follow readLayout. On a match the information
    // just read is freed with its unique_ptr. No use is added for the caller, who must add one to
    // keep the information past the next pruneUnused.
    if (RDOlapCubeInfo* listed = findEquivalent(*made)) {
        info = listed;
        return Status::Ok;
    }
    if (!add(made.get()))
        return ReportError(Status::MemoryFull);
    info = made.release();
    return Status::Ok;
}

uint32_t RDOLAPCubeManager::findOrAddFromTexts(RDOLAPCubeManager& manager, const OLECHAR* serverType,
    const OLECHAR* driverName, const OLECHAR* serverName, const OLECHAR* databaseName,
    const OLECHAR* connectionString, RDOlapCubeInfo*& info)
{
    info = nullptr;
    const auto empty = [](const OLECHAR* text) { return !text || !*text; };
    if (empty(serverType) && empty(driverName) && empty(serverName) && empty(databaseName) && empty(connectionString))
        return Status::Ok;
    // The connection string must already be in the scrambled form, because matches decodes it. The
    // two nulls stand for the extra text and the user name; they match only an information that
    // has neither, since a null text and an empty one differ.
    const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts{
        serverType, nullptr, driverName, serverName, databaseName, connectionString, nullptr};
    return manager.findOrCreate(nullptr, nullptr, texts, info) ? Status::Ok : ReportError(Status::MemoryFull);
}

void RDOLAPCubeManager::pruneUnused()
{
    // Going from the end, a removal shifts only entries that have been looked at already.
    for (int32_t index = m_cubes.getSize() - 1; index >= 0; --index) {
        RDOlapCubeInfo* info = m_cubes.getInfo(index);
        if (info->getUseCount() == 1) {
            info->setUseCount(0);
            removeAndDelete(index);
        }
    }
}

uint32_t RDOLAPCubeManager::store(CSRecordArchive& archive) { return storeRecord(archive); }

uint32_t RDOLAPCubeManager::storeRecord(CSRecordArchive& archive)
{
    // Pruning has to come before the count is written, or the count would not agree with the
    // records that follow it.
    pruneUnused();
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    uint32_t status = archive.writeWord(static_cast<uint16_t>(m_cubes.getSize()));
    // The first failure is kept and the later steps are skipped, so the caller gets the status of
    // the step that went wrong.
    status = status ? status : archive.endRecord();
    for (int32_t index = 0; !status && index < m_cubes.getSize(); ++index)
        status = m_cubes.getInfo(index)->storeRecord(archive);
    status = status ? status : archive.beginRecord(EndTag, RecordVersion, 0);
    return status ? status : archive.endRecord();
}

uint32_t RDOLAPCubeManager::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (const uint32_t status = archive.readWord(count))
        return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;
    // The count is checked before any information is made. With the default limit, 4096 passes and
    // 4097 ends the load as a damaged file.
    if (count > getCubeLimit())
        return ReportError(DamagedFile);
    for (uint16_t entry = 0; entry < count; ++entry) {
        std::unique_ptr<RDOlapCubeInfo> made(new (std::nothrow) RDOlapCubeInfo(this));
        if (!made)
            return ReportError(Status::MemoryFull);
        // An information that fails to load is freed by its unique_ptr, while those added before
        // it stay in the list.
        if (const uint32_t status = made->loadRecord(archive, m_savedByVersion10))
            return status;
        if (!add(made.get()))
            return ReportError(Status::MemoryFull);
        made.release();
    }
    version = RecordVersion;
    if (const uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDOLAPCubeManager::serialize(CSArchive& archive)
{
    if (!archive.IsLoading())
        return Status::Ok;
    CObject* owner = nullptr;
    // The reference is read only to move the archive past it; the owner is not taken from it.
    if (const uint32_t status = archive.readObjectReferenceSafe(nullptr, owner))
        return status;
    RDOlapCubeInfoList read;
    const uint32_t status = read.serializeOwned(archive, RUNTIME_CLASS(RDOlapCubeInfo));
    // What was read before a failure is kept, as the list load keeps it.
    for (int32_t index = 0; index < read.getSize(); ++index) {
        RDOlapCubeInfo* info = read.getInfo(index);
        // A damaged list may hold a null reference where a cube was.
        if (!info)
            continue;
        info->setOwner(this);
        if (!add(info)) {
            read.removeAt(index);
            delete info;
            // The next entry has moved to this index, so stepping back keeps the loop from passing
            // over it.
            --index;
        }
    }
    // The informations belong to m_cubes now; the temporary list just lets go of its pointers.
    read.setSize(0);
    return status;
}
