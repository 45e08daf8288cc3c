/*
 * Shows the report gallery modally and, on OK, records its numeric result with a plain-word
 * meaning; no report is read or changed.
 */
#include "tools/lumora/design/GalleryDialog.h"

#include "designer/experts/RDCGalleryDialog.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// The number is printed beside this text, so a value without a case stays visible: 1 comes out as
// "result: 1 (unknown)".
const char* galleryResultMeaning(int16_t result)
{
    switch (result) {
    case 0:
        return "from an existing report";
    case 2:
        return "a blank report";
    case 4:
        return "the report wizard, standard";
    case 6:
        return "the report wizard, cross-tab";
    case 7:
        return "the report wizard, mailing labels";
    default:
        return "unknown";
    }
}

} // namespace

int RunGalleryDialog(const DesignContext&, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDCGalleryDialog dialog(nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    const int16_t result = dialog.getResult();
    outcome.chosen.push_back("result: " + std::to_string(result) + " (" + galleryResultMeaning(result) + ")");
    return 0;
}
