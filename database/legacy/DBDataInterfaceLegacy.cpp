// Reports saved before the engine kept its own session: their database
// information is read from the older "Database (TLV)" stream and converted.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/legacy/LegacyDatabaseConverter.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"

namespace {

constexpr const char16_t* LegacyStreamName = u"Database (TLV)";

} // namespace

bool DBDataInterface::hasLegacyDatabase(IStorage* storage)
{
    ComPtr<IStream> stream;
    return storage && SUCCEEDED(storage->OpenStream(LegacyStreamName, nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.out()));
}

uint32_t DBDataInterface::convertLegacyDatabase(IStorage* storage)
{
    TLVDescriptor* descriptor = nullptr;
    if (const uint32_t status = OpenStreamDescriptor(storage, CString(LegacyStreamName), descriptor))
        return ReportError(Status::FailedToLoadQESession, status);
    PreQEDatabase database;
    uint32_t status = ReadPreQEDatabase(*descriptor, database);
    if (const uint32_t closed = CloseDescriptor(descriptor); status == Status::Ok)
        status = closed;
    const int32_t tablesBefore = m_tables.getSize();
    if (status == Status::Ok)
        status = LegacyDatabaseConverter(*this, m_engine.get(), {}).convert(database);
    if (status != Status::Ok) {
        // Nothing of a conversion that failed half-way stays, links included.
        while (m_tables.getSize() > tablesBefore)
            if (removeTable(m_tables.getTable(m_tables.getSize() - 1)) != Status::Ok)
                break;
        return status;
    }
    for (size_t entry = 0; entry < database.entries.size(); ++entry) {
        m_legacyLogonInfo[entry].value = database.entries[entry].value;
        m_legacyLogonInfo[entry].first = database.entries[entry].first;
        m_legacyLogonInfo[entry].second = database.entries[entry].second;
    }
    return Status::Ok;
}
