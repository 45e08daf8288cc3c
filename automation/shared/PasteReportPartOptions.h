#pragma once
// The designer's option group "PasteReportPartInfo": the report part link
// the designer copies and the report options paste. A link lasts one run of
// the engine: shut-down empties it before the groups are saved, all but the
// report's identifier.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

class PasteReportPartOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"PasteReportPartInfo";

    PasteReportPartOptions();
    static PasteReportPartOptions* getInstance();

    // Empties the link's texts and sets the package id to -1.
    void prepareShutdown() override;

    CString reportURI;
    CString objectName;
    CString enterpriseReportIdentifier;
    CString dataContext;
    CString previewDataContext;
    int32_t reportObjectPackageID = -1;
    // Not saved.
    CString contextDataContext;

private:
    static PasteReportPartOptions* s_instance;
};
