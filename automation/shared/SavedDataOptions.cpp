/*
 * Binds the saved data settings to named values of one option group; loading and saving are left
 * entirely to the base class, and getInstance goes through the option group registry.
 */
#include "automation/shared/SavedDataOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"

SavedDataOptions* SavedDataOptions::s_instance = nullptr;

SavedDataOptions::SavedDataOptions() : LumoraReportsOptions(Subkey, 1)
{
    addBooleanOption(u"SavingDataInPresortedOrder", &savingDataInPresortedOrder);
    addBooleanOption(u"DiscardDataSavedWithReport", &discardDataSavedWithReport);
    // The string identifies the stored value, so respelling it would lose settings already saved.
    addBooleanOption(u"Use70TextCompatability", &use70TextCompatability);
    // The only 32-bit member, hence the long registration; the others are int16_t.
    addLongOption(u"MultiplyFontSize", &multiplyFontSize);
    addBooleanOption(u"KeepImageColourDepth", &keepImageColourDepth);
    addBooleanOption(u"UseSavedDataForParameterChanges", &useSavedDataForParameterChanges);
    addBooleanOption(u"TruncateClippedFieldStrings", &truncateClippedFieldStrings);
    addBooleanOption(u"GenerateDataForAllSubreportInstances", &generateDataForAllSubreportInstances);
    addBooleanOption(u"ComplexScriptSupport", &complexScriptSupport);
}

SavedDataOptions* SavedDataOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}
