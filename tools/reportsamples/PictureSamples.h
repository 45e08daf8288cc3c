#pragma once
// The pictures of the sample of every kind: a static picture and an
// embedded OLE object with the picture it cached, both in the first detail
// section.
// AddMetafileLogo makes a static picture of a drawing in vectors.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class RDReportDefinition;
class RDSection;

// 14596 without a detail section or a document with a storage.
[[nodiscard]] uint32_t addPictureObjects(RDReportDefinition& definition);
// A static picture placed at `bounds` (twips) of `section`: an enhanced
// metafile of a rounded box holding `text`, so that the picture keeps its
// drawing as vectors and its text as text.
[[nodiscard]] uint32_t AddMetafileLogo(RDSection& section, const char16_t* text, const RECT& bounds);
