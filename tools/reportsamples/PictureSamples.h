#pragma once
// The pictures of the sample of every kind: a static picture and an
// embedded OLE object with the picture it cached, both in the first detail
// section.
#include <cstdint>

class RDReportDefinition;

// 14596 without a detail section or a document with a storage.
[[nodiscard]] uint32_t addPictureObjects(RDReportDefinition& definition);
