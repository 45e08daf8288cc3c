#pragma once
// The designer's option group "Export": the export and output routing
// defaults. "MailDestDLL" is kept as a text only: no code is ever loaded
// from it.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

class LMExportOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"Export";

    LMExportOptions();
    static LMExportOptions* getInstance();

    // The base load; then a bitmap magnification with a zero or negative
    // part, below 1, or of 12.6 or more (numerator × 10 / denominator 126 or
    // more) becomes 1 / 1.
    void load() override;

    CString mailDestDLL;
    int32_t mailDestType = 0;
    // The user's documents folder, or empty when there is none.
    CString exportDirectory;
    int32_t bitMapMagnifNumerator = 1;
    int32_t bitMapMagnifDenominator = 1;

private:
    static LMExportOptions* s_instance;
};
