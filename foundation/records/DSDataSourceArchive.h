#pragma once
// The archive of a data-source storage: the report file's settings at the
// version and option word its owner gives.
#include "foundation/records/CSRecordArchive.h"

class DSDataSourceArchive : public CSRecordArchive {
    DECLARE_DYNAMIC(DSDataSourceArchive)
public:
    DSDataSourceArchive(CSFileBase* file, uint16_t defaultVersion, uint16_t optionWord);
};
