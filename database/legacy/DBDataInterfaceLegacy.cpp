// Reports saved before the engine kept its own session: their database
// information is read from the older "Database (TLV)" stream and converted.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/legacy/LegacyDatabaseConverter.h"
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/TLVDescriptor.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"

namespace {

constexpr const char16_t* LegacyStreamName = u"Database (TLV)";

// The host's side of reading and converting: its choice of a query file in
// place of one that has gone, and its message sink for what the user is to
// know. No box blocks the load.
LegacyReadHost hostOfReport(const CString& reportFolder)
{
    LegacyReadHost host;
    host.reportFolder = reportFolder;
    host.chooseQuery = [](const CString& savedPath, CString& chosenPath, bool& useSavedCopy) {
        GetQueryFileDialogs().chooseQueryFile(savedPath, chosenPath, useSavedCopy);
    };
    host.warn = [](uint32_t code, const CString&) { ShowErrorCodeMessage(code); };
    return host;
}

} // namespace

bool DBDataInterface::hasLegacyDatabase(IStorage* storage)
{
    ComPtr<IStream> stream;
    return storage && SUCCEEDED(storage->OpenStream(LegacyStreamName, nullptr, STGM_SHARE_EXCLUSIVE, 0, stream.out()));
}

uint32_t DBDataInterface::convertLegacyDatabase(IStorage* storage)
{
    WriterVersion version;
    return convertLegacyDatabase(storage, version);
}

uint32_t DBDataInterface::loadLegacyDatabase(IStorage* storage, WriterVersion& version)
{
    if (!hasLegacyDatabase(storage))
        return ReportError(Status::FailedToLoadQESession, ReportError(Status::TslvRecordNotFound));
    return convertLegacyDatabase(storage, version);
}

uint32_t DBDataInterface::convertLegacyDatabase(IStorage* storage, WriterVersion& version)
{
    TLVDescriptor* descriptor = nullptr;
    if (const uint32_t status = OpenStreamDescriptor(storage, CString(LegacyStreamName), descriptor))
        return ReportError(Status::FailedToLoadQESession, status);
    uint32_t status = convertLegacyItems(*descriptor, version);
    if (const uint32_t closed = CloseDescriptor(descriptor); status == Status::Ok)
        status = closed;
    return status;
}

uint32_t DBDataInterface::loadLegacyDatabaseItems(TLVDescriptor& items)
{
    WriterVersion version;
    return convertLegacyItems(items, version);
}

uint32_t DBDataInterface::convertLegacyItems(TLVDescriptor& items, WriterVersion& version)
{
    const LegacyReadHost host = hostOfReport(m_reportPath);
    PreQEDatabase database;
    uint32_t status = ReadPreQEDatabase(items, database, LegacyDatabaseLimits::defaults(), &host);
    const int32_t tablesBefore = m_tables.getSize();
    LegacyDatabaseConverter converter(*this, m_engine.get(), {}, &host);
    if (status == Status::Ok)
        status = converter.convert(database);
    // The copy of a query file saved in the report has given its text.
    if (!database.temporaryPath.IsEmpty())
        (void)removeFile(database.temporaryPath);
    if (status != Status::Ok) {
        // Nothing of a conversion that failed half-way stays, links included.
        while (m_tables.getSize() > tablesBefore)
            if (removeTable(m_tables.getTable(m_tables.getSize() - 1)) != Status::Ok)
                break;
        return status;
    }
    // The format version: major and minor as little-endian words, then the
    // third byte.
    const auto& format = database.formatVersion;
    version.major = static_cast<uint16_t>(format[0] | (format[1] << 8));
    version.minor = static_cast<uint16_t>(format[2] | (format[3] << 8));
    version.third = format[4];
    for (size_t entry = 0; entry < database.entries.size(); ++entry) {
        m_legacyLogonInfo[entry].value = database.entries[entry].value;
        m_legacyLogonInfo[entry].first = database.entries[entry].first;
        m_legacyLogonInfo[entry].second = database.entries[entry].second;
    }
    // What the host was told stays on the error chain with its detail, the
    // last one at its head.
    for (const auto& [code, detail] : database.warnings)
        (void)ReportError(code, 0, detail);
    for (const auto& [code, detail] : converter.warnings())
        (void)ReportError(code, 0, detail);
    return Status::Ok;
}
