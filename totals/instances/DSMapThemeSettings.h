#pragma once
// What a map style says about the theme and the legend a map shows: the
// kind of theme and its ranges, the symbol of graduated symbols, the chart
// sizes of pie and bar maps and the legend's place and titles. The map
// style of the report model fills it; the map control reads it.
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct DSMapSymbolSettings {
    int32_t firstValue = 0;
    CString text;
    uint16_t firstFlag = 0;
    int32_t secondValue = 14;
    uint16_t secondFlag = 0;
    int16_t character = 35;
    CString fontName = u"Map Symbols";
    double fontPoints = 18.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int16_t weight = 400;
    int16_t charset = 0;
    uint32_t firstColour = 0xFFFFFF;
    uint32_t secondColour = 0xFF0000;
    uint16_t thirdFlag = 0;
    uint16_t fourthFlag = 0;
    int16_t shortValue = 0;
    uint16_t fifthFlag = 0;
};

struct DSMapThemeSettings {
    // 0 ranges, 1 dot density, 2 graduated symbols, 3 pie charts, 4 bar charts.
    int16_t themeCode = 0;
    int16_t distributionCode = 0;
    int16_t rangeCount = 5;
    uint16_t allowEmptyRanges = 1;
    uint32_t highColour = 0xFFFFFF;
    uint32_t lowColour = 0;
    int16_t dotSizeCode = 0;
    DSMapSymbolSettings symbol;
    // 0 small, 1 medium, 2 large.
    int16_t pieSizeCode = 1;
    uint16_t pieGraduated = 1;
    int16_t barSizeCode = 1;
    uint16_t legendShown = 1;
    // 0 first layout, 1 second layout, 2 not shown.
    int16_t legendKind = 0;
    CString legendTitle;
    CString legendSubtitle;
    uint16_t useLegendTitles = 0;
};

// The scale of a pie or bar size code: 0.5, 1 or 2 (1 for any other code).
double MapSizeFactor(int16_t sizeCode);
