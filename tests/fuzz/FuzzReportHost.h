#pragma once
// What the fuzz targets of the report document share: a module for the
// thread's current error and the string table, a message sink that answers
// every box at once without keeping it, and a report document whose root
// storage is a compound file in memory.
#include "fields/manager/RDFieldManager.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/records/DocumentKey.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/storage/StorageApi.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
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
    installFormulaLanguage();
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

// A report document with an empty definition and field manager, whose
// failures are left to the caller.
inline std::unique_ptr<RDReportDocument> documentWithFields()
{
    auto document = std::make_unique<RDReportDocument>();
    document->setReportErrors(false);
    auto* definition = new RDReportDefinition(document.get());
    document->setReportDefinition(definition);
    definition->setFieldManager(new RDFieldManager(definition));
    return document;
}

// The input after its first byte as a record archive of the document: a
// report file's archive when the first byte is odd, else a plain one; none
// for an empty input or when the bytes cannot be held.
inline std::unique_ptr<CSRecordArchive> archiveOfInput(const uint8_t* data, size_t size, RDReportDocument& document)
{
    if (size < 1)
        return nullptr;
    auto* file = new CSMemFile(4096);
    if ((size > 1 && file->write(data + 1, static_cast<uint32_t>(size - 1)) != 0) || file->seekToBegin() != 0) {
        delete file;
        return nullptr;
    }
    std::unique_ptr<CSRecordArchive> archive;
    if (data[0] & 1)
        archive = std::make_unique<RDReportFileArchive>(file);
    else
        archive = std::make_unique<CSRecordArchive>(file, 0x700, 0);
    archive->setDocument(&document.getArchiveState());
    return archive;
}

} // namespace fuzzhost
