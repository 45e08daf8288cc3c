#pragma once
// The makers of the objects a 4.x report's lines become: text objects of
// text runs, field and text objects of elements with the formats their
// items give, lines and boxes, pictures, OLE objects and BLOB pictures.
#include <cstdint>

class RDReportObject;

// Installs them for the conversion of 4.x reports.
void installConvert4xObjectMakers();

// Shows or hides a converted object through its object format.
[[nodiscard]] uint32_t setConvertedVisibility(RDReportObject& object, bool suppressed);
