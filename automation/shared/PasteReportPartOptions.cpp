/*
 * Binds the link's texts and package id by address to stored names in the constructor, so saving
 * works on the live members. Shut-down resets those same members.
 */
#include "automation/shared/PasteReportPartOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"

PasteReportPartOptions* PasteReportPartOptions::s_instance = nullptr;

PasteReportPartOptions::PasteReportPartOptions() : LumoraReportsOptions(Subkey, 1)
{
    addStringOption(u"Report URI", &reportURI);
    addStringOption(u"Object Name", &objectName);
    addStringOption(u"Enterprise Report Identifier", &enterpriseReportIdentifier);
    addStringOption(u"Data Context", &dataContext);
    addStringOption(u"Preview Data Context", &previewDataContext);
    addLongOption(u"Report object PackageID", &reportObjectPackageID);
}

PasteReportPartOptions* PasteReportPartOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void PasteReportPartOptions::prepareShutdown()
{
    // What is saved afterwards is the reset state: a package id of 42 goes out as -1.
    reportURI.Empty();
    objectName.Empty();
    dataContext.Empty();
    previewDataContext.Empty();
    reportObjectPackageID = -1;
}
