/*
 * Numbers the kinds of failure the OLAP code passes to ReportError; none is zero, as callers take
 * a nonzero status for a failure and return it unchanged.
 */
#pragma once
// Status codes of the OLAP operations, 31776 to 31799.
#include <cstdint>

namespace OlapStatus {
constexpr uint32_t OpenCubeFailed = 31776;
constexpr uint32_t LoadFailed = 31777;
constexpr uint32_t SaveFailed = 31778;
constexpr uint32_t MetaDataFailed = 31779;
constexpr uint32_t CellDataFailed = 31780;
constexpr uint32_t UndoFailed = 31781;
constexpr uint32_t FilterFailed = 31789;
constexpr uint32_t SortFailed = 31790;
constexpr uint32_t TotalsFailed = 31793;
constexpr uint32_t ConnectionFailed = 31794;
constexpr uint32_t DimensionNotFound = 31796;
constexpr uint32_t CubeParametersFailed = 31799;
} // namespace OlapStatus
