// Hands arbitrary bytes to a new report's IPersistStreamInit::Load as the
// stream a host gives it: the copy into the report's private file, the
// compound file over it and the report read from that. Every input must end
// with a status, never a crash; a report that loaded is saved to a stream
// again, and the document must go cleanly after, loaded or not. The report
// deciphers with the engine's built-in key, whatever the registry holds.
#include "automation/report/CMReportFace.h"
#include "foundation/records/DocumentKey.h"
#include "platform/com/ObjectInterfaceIds.h"
#include "platform/storage/interfaces/IPersistStorage.h"
#include "report/document/RDReportDocument.h"
#include "tests/fuzz/FuzzReportHost.h"
#include "tests/support/LoggingMemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <new>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    CMReportFace::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto* document = new (std::nothrow) RDReportDocument;
    if (!document)
        return 0;
    document->setReportErrors(false);
    CSRecordArchiveDocument& archiveState = document->getArchiveState();
    archiveState.hasDocumentKey = true;
    archiveState.documentKey = DefaultDocumentKey();
    void* part = nullptr;
    if (document->queryInterfaceAndActivate(IID_IPersistStreamInit, &part) == S_OK) {
        auto* persist = static_cast<IPersistStreamInit*>(part);
        LoggingMemoryStream stream(std::vector<uint8_t>(data, data + size));
        if (SUCCEEDED(persist->Load(&stream))) {
            LoggingMemoryStream saved;
            (void)persist->Save(&saved, TRUE);
        }
        persist->Release();
    }
    document->ExternalRelease();
    return 0;
}
