// Reads arbitrary bytes as the group descriptions an OLAP grid's flat copy
// carries (a count, then key, colour and alias of each), into a grid that
// already describes one key, and writes what it read back out. Every input
// must end with a status, never a crash or a leak.
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/files/CFile.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    RDOlapGridDefinition definition(nullptr);
    if (definition.getGroupDescriptions().setDescription(u"[Time]0", 0x00FFFFFF, u"Years"))
        return 0;
    {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CSArchive archive(&file, CArchive::load);
        static_cast<void>(definition.loadGroupDescriptions(archive));
        archive.Abort();
    }
    CMemFile out;
    CSArchive archive(&out, CArchive::store);
    static_cast<void>(definition.storeGroupDescriptions(archive));
    archive.Abort();
    return 0;
}
