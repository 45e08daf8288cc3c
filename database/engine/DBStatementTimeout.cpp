/*
 * Reads the time-out in seconds from the registry, caps it and hands it to the engine in
 * milliseconds.
 */
#include "database/engine/DBStatementTimeout.h"

#include "database/engine/DBRegistryText.h"
#include "engines/queryengine/common/QEStatementTimeout.h"

uint32_t ReadStatementTimeoutSeconds()
{
    uint32_t seconds = 0;
    if (!ReadRegistryDword(DBProductKey, u"QueryEngine", u"StatementTimeoutSeconds", seconds))
        return 0;
    return seconds < DBMaxStatementTimeoutSeconds ? seconds : DBMaxStatementTimeoutSeconds;
}

void InstallStatementTimeoutSetting()
{
    // At the cap this gives 86,400,000, which fits in 32 bits.
    SetQEStatementTimeoutMs(ReadStatementTimeoutSeconds() * 1000);
}
