#pragma once
// The archive of encapsulated pages: the plain settings, and never the
// header record, so a page is never compressed.
#include "foundation/records/CSRecordArchive.h"

class PFEncapsulatedPageArchive : public CSRecordArchive {
    DECLARE_DYNAMIC(PFEncapsulatedPageArchive)
public:
    static constexpr uint16_t DefaultVersion = 0x550;

    explicit PFEncapsulatedPageArchive(CSFileBase* file);

    // Writes nothing; the page stays uncompressed.
    [[nodiscard]] uint32_t writeHeader() override;
};
