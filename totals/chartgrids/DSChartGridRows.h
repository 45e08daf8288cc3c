#pragma once
// The rows a chart's records make in its value grid
// (DSDetailValueGridTotaller::addRecordRow, defined in DSChartGridRows.cpp):
// one row per record, labelled with the record's number or its "on change
// of" value, its cells the record's values, its colour the first
// highlighting item that matches (DSTotaller::chooseSummaryColour). Shared
// by the detail totaller while the records are read and by the on-demand
// filling of a chart of each record.
#include <cstdint>

// Rows past this one are not added.
constexpr uint32_t LastRecordRow = 65535;

