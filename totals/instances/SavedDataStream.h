#pragma once
// The numbered streams of the instance and grid managers in the document's
// root storage: a record archive with its header around what the manager
// writes, and the same read back (a stream without the header is read as
// it is; a missing stream is no error and reads nothing).
#include <cstdint>
#include <functional>

class CSDoc;
class CSRecordArchive;

using SavedDataStreamBody = std::function<uint32_t(CSRecordArchive& archive)>;

[[nodiscard]] uint32_t WriteSavedDataStream(CSDoc& document, const char16_t* name, uint32_t number,
    const SavedDataStreamBody& body);
[[nodiscard]] uint32_t ReadSavedDataStream(CSDoc& document, const char16_t* name, uint32_t number,
    const SavedDataStreamBody& body);
