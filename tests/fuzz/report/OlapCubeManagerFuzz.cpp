// Reads arbitrary bytes as the stored cube informations of a report. Bits 1
// and 2 of the first byte choose what the rest is:
//   0 the manager's records (104, each information's 106, 105) of a report
//     saved by version 10, whose older enciphered texts are read;
//   1 the same records of an older report, with "URI=" texts;
//   2 the clipboard form of one information, merged into a manager;
//   3 the legacy form of one information.
// Bit 0 picks the report file's archive or a plain one for the records.
// What loads is stored again; no input may crash or leak.
#include "database/olap/OlapCubeServices.h"
#include "foundation/object/CSArchive.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void storeAgain(RDOLAPCubeManager& manager, RDReportDocument& document)
{
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, 0x700, 0);
    archive.setDocument(&document.getArchiveState());
    for (int32_t index = 0; index < manager.getCubes().getSize(); ++index)
        manager.getCubes().getInfo(index)->addUse();
    static_cast<void>(manager.storeRecord(archive));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    InstallOlapCubeServices();
    if (size == 0)
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    const uint32_t mode = (data[0] >> 1) & 3;
    if (mode < 2) {
        document->setVersion(mode == 0 ? 10 : 9, 0, 0);
        std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
        if (!archive)
            return 0;
        RDOLAPCubeManager* manager = nullptr;
        if (RDOLAPCubeManager::readFromArchive(*archive, manager) == 0) {
            std::unique_ptr<RDOLAPCubeManager> owned(manager);
            storeAgain(*owned, *document);
        }
        return 0;
    }
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    CSArchive archive(&file, CArchive::load);
    archive.m_pDocument = document.get();
    RDOLAPCubeManager manager(document->getReportDefinition());
    if (mode == 2) {
        RDOlapCubeInfo* info = nullptr;
        static_cast<void>(manager.readFromClipboard(archive, info));
    } else {
        auto* info = new RDOlapCubeInfo(&manager);
        if (info->serialize(archive) != 0 || !manager.add(info))
            delete info;
    }
    archive.Abort();
    storeAgain(manager, *document);
    return 0;
}
