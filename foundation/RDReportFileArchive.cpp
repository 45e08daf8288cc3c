#include "foundation/RDReportFileArchive.h"

IMPLEMENT_DYNAMIC(RDReportFileArchive, CSRecordArchive)

RDReportFileArchive::RDReportFileArchive(CSFileBase* file)
    : CSRecordArchive(file, DefaultVersion, DefaultOptionWord)
{
    setWriteStringForm(1);
    setAlwaysWriteVersion(true);
    setScramble(true);
    setShortLengthsAllowed(false);
}
