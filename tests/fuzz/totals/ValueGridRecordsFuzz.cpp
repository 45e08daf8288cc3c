// Reads arbitrary bytes as the saved records of analysis-object instances
// and value grids, in a document with two charts, a map and an OLAP grid
// and three data sources. Bits 1 and 2 of the first byte choose what the rest
// is:
//   0 one chart or map value grid (records 102 to 105, 100, 108, 99, 101);
//   1 an instance key (record 69);
//   2 the instances stream's records (78, OLAP grid instances 120 with
//     their keys and 121, 79);
//   3 the grids stream's records (106, the grids, 107), read as a file of
//     version 10.1 when bit 3 is set.
// Bit 0 picks the report file's archive or a plain one for the records.
// With bit 4 set the rest is instead the copy form of the OLAP grid's
// instances (a legacy archive), restored into a manager. With bit 5 set
// (and bit 4 clear) the records are a map instance's (70 and its geoset's
// 72 to 75) when bit 1 is clear, a chart instance's record 76 when it is
// set.
// Every input must end with a status, never a crash, a leak or an
// allocation the input does not pay for.
#include "totals/instances/DSChartInstance.h"
#include "totals/instances/DSGridManager.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/instances/DSObjectInstanceManager.h"
#include "foundation/object/CSArchive.h"
#include "tests/fuzz/FuzzReportHost.h"
#include "tests/totals/instances/InstanceTestHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::startHost();
    if (size == 0)
        return 0;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    instancetest::TestHost host;
    // The objects stand where the seeds' records put them (section, number).
    host.addObject(DSInstanceKind::Chart, 2, 0).detailFlagged = true;
    host.addObject(DSInstanceKind::Map, 2, 1);
    host.addObject(DSInstanceKind::Chart, 1, 2);
    host.addObject(DSInstanceKind::OlapGrid, 3, 1).olapBased = true;
    if (data[0] & 8)
        host.fileMinor = 1;
    if (data[0] & 16) {
        CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
        CSArchive legacy(&file, CArchive::load);
        DSObjectInstanceManager manager(*document, host);
        static_cast<void>(manager.restoreInstances(host.objects[3].get(), legacy));
        legacy.Abort();
        return 0;
    }
    std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    if (data[0] & 32) {
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        if (archive->readRecordHeader(tag, version, length))
            return 0;
        bool ownStyle = false;
        if (data[0] & 2) {
            DSChartInstance chart;
            static_cast<void>(chart.loadRecord(*archive, ownStyle));
        } else {
            DSMapInstance map;
            static_cast<void>(map.loadRecords(*archive, ownStyle));
        }
        return 0;
    }
    switch ((data[0] >> 1) & 3) {
    case 0: {
        std::unique_ptr<DSGridValueBase> grid;
        static_cast<void>(DSGridValueBase::loadGrid(*archive, host, grid));
        break;
    }
    case 1: {
        DSObjectInstanceKey key;
        static_cast<void>(key.loadFromRecord(*archive, host));
        break;
    }
    case 2: {
        DSObjectInstanceManager manager(*document, host);
        static_cast<void>(manager.readInstances(*archive));
        break;
    }
    default: {
        DSGridManager manager(*document, host);
        static_cast<void>(manager.readGrids(*archive));
        break;
    }
    }
    return 0;
}
