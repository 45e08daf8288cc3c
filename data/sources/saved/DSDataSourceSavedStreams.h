#pragma once
// The two numbered streams a data source keeps beside its records in the
// data-source archive: "ConstantRecordsStream Nl" (the constant formula
// image, then the constant database image with its special fields) and
// "TotallerStream Nl" (the totaller's saved form, which the totals layer
// writes and reads: DSSpilledImageStore).
// The body record (DSDataSourceArchiveRecords.h) says where in each
// stream the data lies, so several saves may share one stream.
//
// The numbers come from the document's object counter; references are
// counted by the data engine's permanent stream manager, so that the
// element goes when its last holder lets go.
//
// Readers check every place and length against the stream before they
// allocate; a failure is 29748 carrying its cause.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSDoc;
class CSFileBase;
class DSPmtStreamMgr;
struct IStorage;

namespace DSSavedStreams {
constexpr const char16_t* ConstantRecordsName = u"ConstantRecordsStream";
constexpr const char16_t* TotallerName = u"TotallerStream";
// The data source's load and store failure: it has no text of its own and
// carries the cause.
constexpr uint32_t LoadStoreFailed = 29748;

// Where the streams of one data source are: the manager that counts them,
// the document that numbers them and the storage they are elements of.
struct Place {
    DSPmtStreamMgr* manager = nullptr;
    CSDoc* document = nullptr;
    IStorage* storage = nullptr;
};

// Keeps a non-zero `number` when `storage` is the document's root storage,
// else takes a new number for `baseName` there and a reference to it.
// 14594 without a manager or document.
[[nodiscard]] uint32_t renewStreamNumber(const Place& place, IStorage* rootStorage, uint32_t number,
    const CString& baseName, uint32_t& renewed);
// Lets go of `number` (nothing for 0): its element is destroyed and the
// number cleared unless `tearingDown`, when both stay.
[[nodiscard]] uint32_t releaseStreamNumber(const Place& place, uint32_t& number, const CString& baseName,
    bool tearingDown);

// The constant images at the end of `stream`; empty images are not
// written. `start` and `length` tell where they went.
[[nodiscard]] uint32_t writeConstantRecords(CSFileBase& stream, const std::vector<uint8_t>& formulaImage,
    const std::vector<uint8_t>& databaseImage, uint32_t& start, uint32_t& length);
// The images of `formulaLength` and `databaseLength` bytes from `start`.
// 29748 carrying 14563 when they do not lie in the stream, 14594 when
// they cannot be held, or the read's status.
[[nodiscard]] uint32_t readConstantRecords(CSFileBase& stream, uint32_t start, uint32_t formulaLength,
    uint32_t databaseLength, std::vector<uint8_t>& formulaImage, std::vector<uint8_t>& databaseImage);

// Copies `length` bytes at `start` of `from` onto the end of `to`, which
// gives `newStart`: a stream carried into another storage unchanged.
[[nodiscard]] uint32_t copyStreamRange(CSFileBase& from, uint32_t start, uint32_t length, CSFileBase& to,
    uint32_t& newStart);
} // namespace DSSavedStreams
