#pragma once
// The codes the data view reports under, with the failing code as the
// cause. Most belong to the batch and saved-data groups of the saved
// records; these name the view's own uses of them.
#include "data/saved/SavedStatus.h"

#include <cstdint>

namespace DVStatus {
// The sort index needs its stream and cannot get one (cause 29616: the file
// manager gave none; 29617: there is no file manager).
constexpr uint32_t NoSortIndexStream = SRStatus::NoStream;
// A stored batch header could not become a batch of the sort index.
constexpr uint32_t HeaderNotAttached = SRStatus::FlushFailed;
// Loading or storing the view failed (the cause says why).
constexpr uint32_t ViewDataFailed = SRDataStatus::SavedDataFailed;
// The sort index's permanent stream could not be opened after loading.
constexpr uint32_t StreamNotOpened = SRDataStatus::MissingTempStream;
// Sorting one batch of the saved records failed.
constexpr uint32_t SortPassFailed = 29722;
// Evaluating the record selection for the filter failed.
constexpr uint32_t FilterPassFailed = 29719;
} // namespace DVStatus
