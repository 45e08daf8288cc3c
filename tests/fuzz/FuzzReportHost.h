#pragma once
// What the fuzz targets of the report document share: a module for the
// thread's current error and the string table, a message sink that answers
// every box at once without keeping it, and a report document whose root
// storage is a compound file in memory.
#include "fields/definitions/RDFieldManager.h"
#include "foundation/records/DocumentKey.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/storage/StorageApi.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <memory>

namespace fuzzhost {

class SilentMessageSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override { return DefaultButtonOf(request.style); }
};

// Made once for the whole run.
inline void startHost()
{
    static TestModule module(u"Lumora Fuzz");
    static SilentMessageSink sink;
    SetHostMessageSink(&sink);
    RDFieldManager::installMakers();
    installReportObjects();
}

// A main report's document holding an empty compound file in memory as its
// root storage; null when the storage cannot be made. It enciphers with the
// engine's built-in key, not the registry's setting, so that a corpus
// reaches the same code on every machine.
inline std::unique_ptr<RDReportDocument> documentInMemory()
{
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        return nullptr;
    IStorage* root = nullptr;
    const HRESULT made =
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root);
    bytes->Release();
    if (FAILED(made))
        return nullptr;
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    CSRecordArchiveDocument& archiveState = document->getArchiveState();
    archiveState.hasDocumentKey = true;
    archiveState.documentKey = DefaultDocumentKey();
    // The document owns the reference from here on.
    document->m_lpRootStg = root;
    return document;
}

} // namespace fuzzhost
