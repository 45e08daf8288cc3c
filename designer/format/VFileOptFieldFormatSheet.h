#pragma once
// The Format Editor of the default format that new fields of one value type
// receive (the options' "Fields" page): Common, the value type's page,
// Border and Hyperlink over the caller's three formats, without a report
// (so without formula buttons). After OK the caller copies the results
// back with copyBackDefaults.
#include "designer/format/VFieldFormatSheetBase.h"

class RDFieldFormat;

class VFileOptFieldFormatSheet : public VFieldFormatSheetBase {
    DECLARE_DYNAMIC(VFileOptFieldFormatSheet)
public:
    // The formats are the caller's and outlive the sheet.
    VFileOptFieldFormatSheet(CWnd* parent, int32_t valueType, RDReportObjectFormat& objectFormat,
        RDAdornmentType& border, RDFieldFormat& fieldFormat);

    bool addPages() override;
    bool createSample() override;
    // The sample's object format, border and field format into the caller's.
    void copyBackDefaults();

private:
    RDReportObjectFormat& m_defaultObjectFormat;
    RDAdornmentType& m_defaultBorder;
    RDFieldFormat& m_defaultFieldFormat;
};
