/*
 * Keeps the export defaults, with the documents folder as the starting directory, and resets an
 * unusable bitmap magnification after the base class has loaded the group.
 */
#include "automation/shared/LMExportOptions.h"

#include "foundation/module/SystemFolders.h"
#include "foundation/utilities/OptionGroupRegistry.h"

namespace {

constexpr int64_t LargestMagnificationTenths = 125;

// The documents folder as the default export folder; empty without one.
CString exportFolderDefault()
{
    CString folder;
    return GetSpecialFolder(CSIDL_PERSONAL, folder) ? folder : CString();
}

} // namespace

LMExportOptions* LMExportOptions::s_instance = nullptr;

LMExportOptions::LMExportOptions() : LumoraReportsOptions(Subkey, 1), exportDirectory(exportFolderDefault())
{
    addStringOption(u"MailDestDLL", &mailDestDLL);
    addLongOption(u"MailDestType", &mailDestType);
    addStringOption(u"ExportDirectory", &exportDirectory);
    addLongOption(u"BitMapMagnifNumerator", &bitMapMagnifNumerator);
    addLongOption(u"BitMapMagnifDenominator", &bitMapMagnifDenominator);
}

LMExportOptions* LMExportOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void LMExportOptions::load()
{
    LumoraReportsOptions::load();
    // The 64-bit copies keep numerator * 10 from overflowing on a large stored value.
    const int64_t numerator = bitMapMagnifNumerator;
    const int64_t denominator = bitMapMagnifDenominator;
    // A zero denominator is caught before the division is reached. The division drops the
    // remainder: 63 / 5 gives 126 and is reset, while 25 / 2 and 251 / 20 both give 125 and stay.
    if (numerator == 0 || denominator <= 0 || numerator < denominator ||
        numerator * 10 / denominator > LargestMagnificationTenths) {
        bitMapMagnifNumerator = 1;
        bitMapMagnifDenominator = 1;
    }
}
