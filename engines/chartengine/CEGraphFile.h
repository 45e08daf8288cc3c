#pragma once
// Our graph file format (described in docs/charts.md): a graph's data
// sheet, attributes, titles and labels as little-endian records. Reading
// trusts no count or length: each is checked against what remains and
// against GraphFileLimits before anything is allocated.
#include "engines/chartengine/CEGraph.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace chartengine {

constexpr uint8_t GraphFileMagic[4] = {'L', 'C', 'G', 'F'};
constexpr uint16_t GraphFileVersion = 1;

struct GraphFileLimits {
    uint32_t maxAttributes = 65536;
    uint32_t maxTextUnits = 4096;
    uint32_t maxLabels = MaxSheetSize;
    uint64_t maxCells = 1u << 20;
};

enum class GraphFileStatus { Ok, Truncated, BadMagic, BadVersion, BadValue, TooLarge };

// The file bytes of a graph.
std::vector<uint8_t> SaveGraphFile(const CEGraph& graph);
// A graph from file bytes; `status` says why it failed.
std::unique_ptr<CEGraph> LoadGraphFile(const uint8_t* bytes, size_t size, GraphFileStatus& status,
    const GraphFileLimits& limits = GraphFileLimits());

} // namespace chartengine
