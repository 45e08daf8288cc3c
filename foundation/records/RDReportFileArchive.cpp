#include "foundation/records/RDReportFileArchive.h"

IMPLEMENT_DYNAMIC(RDReportFileArchive, CSRecordArchive)

RDReportFileArchive::RDReportFileArchive(CSFileBase* file, uint16_t defaultVersion, uint16_t optionWord)
    : CSRecordArchive(file, defaultVersion, optionWord)
{
    setWriteStringForm(1);
    setAlwaysWriteVersion(true);
    setScramble(true);
    setShortLengthsAllowed(false);
}
