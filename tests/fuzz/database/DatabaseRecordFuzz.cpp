// Reads arbitrary bytes as a report's database record against an engine
// session of two tables, a link and a hidden table, its groups of
// remembered parameter values read by the data subsystem's reader: every
// input must end with a status, never a crash, and the data interface that
// read it must be deleted cleanly.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"

#include "database/connections/QEEngineComponent.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryEngine.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"
#include "tests/support/memoryengine/MemoryTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

IStorage* sessionStorage = nullptr;

// The engine keeps the session the stream names for the whole run.
bool saveSession()
{
    static ComPtr<MemoryEngine> engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create({u"lmdb_odbc"}));
    engine->installDriver(u"lmdb_odbc");
    InstallMemoryQueryEngine(engine.get());
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        return false;
    const HRESULT made = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
        &sessionStorage);
    bytes->Release();
    if (FAILED(made))
        return false;
    MemoryConnection* connection = engine->addConnection(u"lmdb_odbc.dll");
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* customers = connection->addTableNamed(u"Customers");
    auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    link->setFromField(static_cast<IQEField*>(orders->addField(u"CustomerId", 4, 4)));
    link->setToField(static_cast<IQEField*>(customers->addField(u"Id", 4, 4)));
    DBDataInterface* saved = nullptr;
    if (DBDataInterface::createDataInterface(nullptr, saved) != 0)
        return false;
    std::unique_ptr<DBDataInterface> held(saved);
    if (held->addTable(orders) || held->addTable(customers) || held->addLink(link.get())
        || held->addHiddenTable(connection->addTableNamed(u"Hidden")))
        return false;
    CSRecordArchive archive(new CSMemFile(4096), 0x700, 0);
    return held->storeDatabase(archive, sessionStorage) == 0 && held->releaseSessionWriter() == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TestModule module(u"Lumora Fuzz");
    DSPromptingVarValue::installRecordReader();
    if (!saveSession())
        std::abort();
    ClearCurrentError();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    auto* file = new CSMemFile(4096);
    if ((size > 0 && file->write(data, static_cast<uint32_t>(size)) != 0) || file->seekToBegin() != 0) {
        delete file;
        return 0;
    }
    CSRecordArchive archive(file, 0x700, 0);
    DBDataInterface* made = nullptr;
    if (DBDataInterface::createDataInterface(nullptr, made) != 0)
        return 0;
    std::unique_ptr<DBDataInterface> report(made);
    (void)report->loadDatabase(archive, sessionStorage);
    ClearCurrentError();
    return 0;
}
