#pragma once
// Turning what a CUPS destination reports of its media into papers: each
// size that matches a paper of the table (within 1 mm each way) gets that
// paper's number and name, any other size a number from 257 on and the
// destination's own name for it.
#include "platform/spooler/PrinterModel.h"

#include <string>
#include <vector>

// One media size as CUPS gives it, in hundredths of a millimetre.
struct CupsMediaSize {
    std::string media;          // the PWG name, e.g. "iso_a4_210x297mm"
    std::u16string displayName; // localised by the destination, may be empty
    int32_t width;
    int32_t length;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The papers of these sizes by rising number; sizes that are not positive
// are left out, and of two sizes with the same paper the first is kept.
std::vector<PaperOption> PaperOptionsFromMedia(const std::vector<CupsMediaSize>& media);

// The number the papers above give this size, 0 when it has none.
SHORT PaperNumberForMedia(const std::vector<PaperOption>& papers, const CupsMediaSize& size);
