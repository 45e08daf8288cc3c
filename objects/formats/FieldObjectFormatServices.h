#pragma once
// Installs the services through which field objects make, read and use
// their font and colour format, field format and border
// (fields/objects/RDFieldObjectFormats.h); installObjectFormatMakers
// calls it.
void installFieldObjectFormatServices();
