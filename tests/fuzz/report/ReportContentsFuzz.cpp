// Opens arbitrary bytes as the "Contents" stream of a report in a memory
// compound file: the first byte picks the access mode (keeping or
// discarding saved data), the rest is the stream. The open must end with a
// status, never a crash, and the document must close cleanly after,
// whether it loaded or not. The document deciphers with the engine's
// built-in key (see fuzzhost::documentInMemory), whatever the machine's
// registry holds.
//
// A stream in the legacy archive layout reads the definition's legacy body
// over a data interface that stands for the database layer: it reads no
// tables, so that the body after the database definition is reached
// without a database.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

class FuzzDataInterface : public RDDataInterfaceBase {
public:
    void setReportFolder(const CString&) override {}
    bool isBusy() const override { return false; }
    uint32_t storeDatabase(CSRecordArchive&, IStorage*) override { return 0; }
    uint32_t releaseSessionWriter() override { return 0; }
    uint32_t loadDatabase(CSRecordArchive&, IStorage*) override { return 0; }
    uint32_t loadLegacyDatabase(IStorage*, WriterVersion& version) override
    {
        version = WriterVersion{};
        return 0;
    }
    uint32_t afterReportOpened() override { return 0; }
    uint32_t nameUnnamedGroups() override { return 0; }
    uint32_t afterDatabaseOpen() override { return 0; }
    void removeAllPromptingVarGroups() override {}
};

uint32_t makeFuzzDataInterface(RDReportDefinition*, RDDataInterfaceBase*& made)
{
    made = new (std::nothrow) FuzzDataInterface;
    return made ? 0 : ReportError(Status::MemoryFull);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    RDDataInterfaceBase::setMaker(makeFuzzDataInterface);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return 0;
    {
        CSOleStreamFile stream;
        if (!stream.createStream(document->getRootStorage(), u"Contents",
                STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE))
            return 0;
        if (size > 1 && stream.write(data + 1, static_cast<uint32_t>(size - 1)) != 0)
            return 0;
        if (stream.close() != 0)
            return 0;
    }
    const uint32_t mode = (data[0] & 1) ? RDReportDocument::AccessModeDiscardSavedData : CSDoc::OpenReadWrite;
    (void)document->openDocument(nullptr, mode, FALSE);
    return 0;
}
