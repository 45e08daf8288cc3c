#pragma once
// The size a new field object of a field definition needs, measured on the
// display as the designer shows it: the field's sample value in the
// new-object font, formats and border of its value type. The designer
// report interface's default sizes and the designer section interface's
// field insertion share it.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDFieldDefinition;
class RDReportDocument;

struct FieldObjectDefaultSize {
    SIZE size{0, 0};
    // How far the default border reaches beyond the content: left and top,
    // right and bottom.
    POINT topLeftInset{0, 0};
    POINT bottomRightInset{0, 0};
    // From the content's top; NoBaseline for none.
    int32_t baseline = NoBaseline;

    static constexpr int32_t NoBaseline = static_cast<int32_t>(0x80000000);
};

// Measures a new field object of `field` in `document`; with `heading` the
// width is at least that of the field's heading in the field-heading font.
// A BLOB field takes the size of the first picture among its first 100
// values, or 1440 x 1440 without one. False when a font, a format or the
// display could not be had: `measured` then keeps what the steps before
// the failure wrote, and the caller its own defaults.
bool GetFieldObjectDefaultSize(RDReportDocument& document, RDFieldDefinition& field, bool heading,
    FieldObjectDefaultSize& measured);

// The sample's width and the font's height of a field of the internal
// `valueType` holding `length` bytes, in the new-object field font; false
// (nothing written) when a font, a format, the display or the border format
// could not be had.
bool MeasureFieldSample(RDReportDocument& document, int32_t valueType, uint32_t length, SIZE& size);
