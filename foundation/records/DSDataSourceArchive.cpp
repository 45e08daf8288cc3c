#include "foundation/records/DSDataSourceArchive.h"

IMPLEMENT_DYNAMIC(DSDataSourceArchive, CSRecordArchive)

DSDataSourceArchive::DSDataSourceArchive(CSFileBase* file, uint16_t defaultVersion, uint16_t optionWord)
    : CSRecordArchive(file, defaultVersion, optionWord)
{
    setWriteStringForm(1);
    setAlwaysWriteVersion(true);
    setScramble(true);
    setShortLengthsAllowed(false);
}
