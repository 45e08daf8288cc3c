#pragma once
// The designer's option group "SavedData": how data saved with a report is
// kept and used.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

class SavedDataOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"SavedData";

    SavedDataOptions();
    static SavedDataOptions* getInstance();

    int16_t savingDataInPresortedOrder = 0;
    int16_t discardDataSavedWithReport = 0;
    int16_t use70TextCompatability = 0;
    int32_t multiplyFontSize = 90;
    int16_t keepImageColourDepth = 0;
    int16_t useSavedDataForParameterChanges = 0;
    int16_t truncateClippedFieldStrings = 0;
    int16_t generateDataForAllSubreportInstances = 0;
    int16_t complexScriptSupport = 1;

private:
    static SavedDataOptions* s_instance;
};
