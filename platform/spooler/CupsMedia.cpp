/*
 * Converts CUPS media sizes into the papers of a PrinterModel and finds the paper that stands for
 * a given size. Both directions use the same rounding, the same validity check and the same
 * tolerance, so a size that was listed can be found again. Keep them in step when changing one.
 */
#include "platform/spooler/CupsMedia.h"

#include "platform/base/Utf.h"
#include "platform/spooler/DevMode.h"
#include "platform/spooler/PaperSizes.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t matchTolerance = 10; // tenths of a millimetre

// Rounds to the nearest tenth: 21590 gives 2159, and 21595 gives 2160.
int32_t tenthsOfMillimetre(int32_t hundredths)
{
    return (hundredths + 5) / 10;
}

// Rounds to the nearest unit; 2540 hundredths, one inch, gives exactly MARGIN_UNITS_PER_INCH. The
// 64-bit product cannot overflow, and the result is capped before it is narrowed.
int32_t marginUnits(int32_t hundredthsOfMillimetre)
{
    if (hundredthsOfMillimetre <= 0)
        return 0;
    int64_t units = (static_cast<int64_t>(hundredthsOfMillimetre) * MARGIN_UNITS_PER_INCH + 1270) / 2540;
    return static_cast<int32_t>(std::min<int64_t>(units, INT32_MAX));
}

bool usable(const CupsMediaSize& size)
{
    // DEVMODE lengths are 16-bit tenths of a millimetre.
    return size.width > 0 && size.length > 0 && tenthsOfMillimetre(size.width) <= 32767 &&
           tenthsOfMillimetre(size.length) <= 32767;
}

const PaperOption* sameSize(const std::vector<PaperOption>& papers, int32_t width, int32_t length)
{
    for (const PaperOption& paper : papers)
        if (std::abs(paper.width - width) <= matchTolerance && std::abs(paper.length - length) <= matchTolerance)
            return &paper;
    return nullptr;
}

} // namespace

std::vector<PaperOption> PaperOptionsFromMedia(const std::vector<CupsMediaSize>& media)
{
    std::vector<PaperOption> papers;
    SHORT nextOwnNumber = DMPAPER_USER + 1;
    for (const CupsMediaSize& size : media) {
        if (!usable(size))
            continue;
        int32_t width = tenthsOfMillimetre(size.width);
        int32_t length = tenthsOfMillimetre(size.length);
        // Stored papers carry the table's dimensions, so a second size near the same table paper
        // is caught here, even when its margins differ.
        if (sameSize(papers, width, length))
            continue;
        PaperMargins margins{marginUnits(size.left), marginUnits(size.top), marginUnits(size.right),
                             marginUnits(size.bottom)};
        if (const PaperSize* known = FindPaperSizeBySize(width, length, matchTolerance)) {
            papers.push_back({known->number, known->width, known->length, known->name, margins});
            continue;
        }
        // Stops before the SHORT counter could overflow; sizes that match the table are still
        // taken.
        if (nextOwnNumber == 0x7FFF)
            continue;
        std::u16string name = size.displayName.empty() ? FromUtf8(size.media) : size.displayName;
        papers.push_back({nextOwnNumber++, width, length, name, margins});
    }
    std::sort(papers.begin(), papers.end(),
              [](const PaperOption& a, const PaperOption& b) { return a.number < b.number; });
    return papers;
}

SHORT PaperNumberForMedia(const std::vector<PaperOption>& papers, const CupsMediaSize& size)
{
    if (!usable(size))
        return 0;
    const PaperOption* paper = sameSize(papers, tenthsOfMillimetre(size.width), tenthsOfMillimetre(size.length));
    return paper ? paper->number : 0;
}
