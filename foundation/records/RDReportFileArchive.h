#pragma once
// The archive of a report file's "Contents" stream: the version word is
// always written, lengths are always 4 bytes, strings and byte blocks carry
// their counts and every record is scrambled.
#include "foundation/records/CSRecordArchive.h"

class RDReportFileArchive : public CSRecordArchive {
    DECLARE_DYNAMIC(RDReportFileArchive)
public:
    static constexpr uint16_t DefaultVersion = 0x700;
    // The saved-data format the report file carries.
    static constexpr uint16_t DefaultOptionWord = 0x1001;

    explicit RDReportFileArchive(CSFileBase* file, uint16_t defaultVersion = DefaultVersion,
        uint16_t optionWord = DefaultOptionWord);
};
