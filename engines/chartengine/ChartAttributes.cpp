/*
 * Answers how many bytes an attribute's record takes, from a table searched in order by code.
 */
#include "engines/chartengine/ChartEngineApi.h"

namespace chartengine {

namespace {

// One row of the table: an attribute code and its record's full size in bytes.
struct RecordSize {
    int16_t code;
    uint16_t size;
};

// Records wider than one 16-bit word; every other code holds one word.
constexpr RecordSize RecordSizes[] = {
    {attr::DataAxisScale, 8},     {attr::Data2AxisScale, 8},   {attr::DataAxis, 12},
    {attr::Data2Axis, 12},        {attr::DataAxisRange, 24},   {attr::Data2AxisRange, 24},
    {attr::MarkerStyle, 4},       {attr::PieSize, 8},          {attr::PieLabels, 4},
    {attr::SeriesLabelOn, 4},     {attr::ThreeDDivisions, 4},  {attr::ThreeDGridA, 4},
    {attr::ThreeDGridB, 4},       {attr::ThreeDGridC, 4},      {attr::ThreeDMarkerSize, 4},
    {attr::ThreeDRange, 24},      {attr::FillColour, ColourRecordSize}, {attr::TextColour, ColourRecordSize},
    {attr::LineColour, ColourRecordSize}, {attr::Font, FontRecordSize}, {attr::GraphType, 4},
    {attr::LabelFormat, NumberFormatSize}, {attr::DateFormatX, NumberFormatSize}, {attr::DataAxisFormat, NumberFormatSize},
    {attr::Data2AxisFormat, NumberFormatSize}, {attr::PieLabelFormat, NumberFormatSize},
    {13, 4}, {15, 4}, {95, 4}, {101, 4}, {103, 4}, // element fill values
    {attr::SliceDetach, 4},       {attr::PlotRect, 8},         {attr::Placement, 8},
    {attr::MarkerSizeAll, 4},     {attr::MarkerShapeAll, 4},   {attr::AxisKind, 46},
};

} // namespace

// A code without a row counts as one 16-bit word: Font gives 68, while ColourBy, which is not
// listed, gives 2. An attribute with a wider record therefore needs its own row, or callers that
// copy by this size would carry only its first two bytes.
size_t AttributeRecordSize(int16_t code)
{
    for (const RecordSize& entry : RecordSizes) {
        if (entry.code == code)
            return entry.size;
    }
    return 2;
}

} // namespace chartengine
