#pragma once
// The designer's option group "FormatOptions": three switches of page
// formatting and the data engine, set only by hand or by installation. The
// group reads them and never writes them.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

class FormatOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"FormatOptions";

    FormatOptions();
    static FormatOptions* getInstance();

    // Reads the three switches (bound so that code below the groups can
    // reach them by name).
    void load() override;
    // Writes nothing.
    void save() override;

    int16_t textualObjectsCanShrink = 0;
    int16_t thinningOutPageStartInfo = 0;
    int16_t ignoreSharedVarStateInLinkedSubRpt = 0;

private:
    static FormatOptions* s_instance;
};
