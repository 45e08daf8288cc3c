#pragma once
// The display texts of highlighting constants as the formatting layer gives
// them: each value in the default format of its value type
// (FormatValueText, DefaultValueTexts.h).
#include "fields/objects/HighlightingValue.h"

class PFHighlightingValueTexts : public HighlightingValueTextServices {
public:
    bool formatDisplayText(int32_t valueType, const void* rawValue, CString& text) override;
};

// Installs the process-wide texts for the highlighting constants.
void InstallFormattingHighlightingValueTexts();
