// Reads arbitrary bytes as a chart's graph through the chart bridge over
// our chart engine. The first byte chooses the form, bits 0 and 1:
//   0 the chart stream "CHART 1l" of the current form (bit 2: enciphered),
//     with the 16 bytes after it as the stream's initialisation vector;
//   1 the same stream of an older report, imploded;
//   2 the record 4156 of an older report's tagged record file;
//   3 a memory image.
// Whatever loads must save as a chart stream and load again. Nothing may
// crash or leak.
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVMemory.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD streamCreate = 0x1011;

bool writeStream(RDReportDocument& document, uint32_t number, const uint8_t* data, size_t size)
{
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(number, streamCreate, u"CHART", nullptr);
    if (!file)
        return false;
    if (size > 0 && file->write(data, static_cast<uint32_t>(size)) != 0)
        return false;
    return file->close() == 0;
}

bool loadOlderRecord(DSChartBridge& bridge, const uint8_t* data, size_t size)
{
    uint8_t* block = nullptr;
    if (!AllocCountedBlock(block, static_cast<uint32_t>(size)))
        return false;
    if (size != 0)
        std::memcpy(block, data, size);
    TLVMemory items(block);
    uint16_t tag = 0, length = 0;
    bool loaded = false;
    if (items.peek(tag, length) == 0)
        loaded = bridge.loadOlderChartRecord(length, items, nullptr) == Status::Ok;
    (void)items.close();
    FreeCountedBlock(block);
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzhost::startHost(), true);
    (void)started;
    if (size < 17 || size > (1u << 18))
        return 0;
    const uint8_t mode = data[0];
    uint8_t vector[16];
    std::memcpy(vector, data + 1, 16);
    data += 17;
    size -= 17;
    std::unique_ptr<RDReportDocument> document = fuzzhost::documentInMemory();
    if (!document)
        return 0;
    DSChartBridge bridge(nullptr);
    (void)bridge.init();
    const ChartWord graph = bridge.newGraph();
    if (!graph)
        return 0;
    bool loaded = false;
    switch (mode & 3) {
    case 0:
    case 1:
        loaded = writeStream(*document, 1, data, size)
            && bridge.readChartStream(*document, 1, (mode & 3) == 0, (mode & 4) != 0, vector) == 1;
        break;
    case 2:
        loaded = loadOlderRecord(bridge, data, size);
        break;
    default:
        loaded = bridge.loadGraphFromMemory(data, static_cast<uint32_t>(size));
        break;
    }
    if (loaded) {
        // A graph that was read is stored and read again.
        if (bridge.writeChartStream(*document, 2, vector) != 1)
            std::abort();
        if (bridge.readChartStream(*document, 2, true, true, vector) != 1)
            std::abort();
    }
    ClearCurrentError();
    (void)bridge.freeGraph(graph);
    return 0;
}
