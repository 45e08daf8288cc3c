/*
 * Keeps one shared copy of the switches, filled from the registry by the first call of either the
 * getter or the setter.
 */
#include "database/engine/QEDebugSwitches.h"

#include "database/engine/DBRegistryText.h"

#include <cstdint>

namespace {

bool readSwitch(const char16_t* name)
{
    uint32_t value = 0;
    return ReadRegistryDword(DBProductKey, u"QueryEngine", name, value) && value != 0;
}

// Used only on the library's apartment thread.
QEDebugSwitches& debugSwitches()
{
    // Initialised once, so a later change in the registry is not seen here, while
    // ReadQueryEngineDebugSwitches reads it afresh.
    static QEDebugSwitches read = ReadQueryEngineDebugSwitches();
    return read;
}

} // namespace

QEDebugSwitches ReadQueryEngineDebugSwitches()
{
    return {readSwitch(u"WriteRowsetToXml"), readSwitch(u"WriteSessionToXml"), readSwitch(u"WriteQueryInfoToXml")};
}

const QEDebugSwitches& GetQueryEngineDebugSwitches()
{
    return debugSwitches();
}

void SetQueryEngineDebugSwitches(const QEDebugSwitches& given)
{
    debugSwitches() = given;
}
