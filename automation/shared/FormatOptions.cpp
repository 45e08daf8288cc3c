/*
 * Binds three 16-bit switches to their stored names and fills them on load, with the shared
 * instance obtained through the group registry.
 */
#include "automation/shared/FormatOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"

FormatOptions* FormatOptions::s_instance = nullptr;

FormatOptions::FormatOptions() : LumoraReportsOptions(Subkey, 1)
{
    addBooleanOption(u"TextualObjectsCanShrink", &textualObjectsCanShrink);
    addBooleanOption(u"ThinningOutPageStartInfo", &thinningOutPageStartInfo);
    addBooleanOption(u"IgnoreSharedVarStateInLinkedSubRpt", &ignoreSharedVarStateInLinkedSubRpt);
}

FormatOptions* FormatOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void FormatOptions::load()
{
    // The base load is not called, so a switch added in the constructor needs its own read here.
    readBooleanValue(Subkey, u"TextualObjectsCanShrink", textualObjectsCanShrink);
    readBooleanValue(Subkey, u"ThinningOutPageStartInfo", thinningOutPageStartInfo);
    readBooleanValue(Subkey, u"IgnoreSharedVarStateInLinkedSubRpt", ignoreSharedVarStateInLinkedSubRpt);
}

// A switch changed in memory is therefore not stored by this group.
void FormatOptions::save() {}
