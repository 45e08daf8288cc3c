#pragma once
// The "Custom Style" sheet behind Customize on the date and time style
// page: a Date tab, a Date and Time tab and a Time tab as the field's
// value type needs, editing the field's common, date-time, date and time
// formats in place so that the samples repaint at once. OK keeps the
// edits; Cancel puts the four formats back as they were when the sheet
// was made.
#include "designer/format/VDateFieldFormatPage.h"
#include "designer/format/VDateTimeFieldFormatPage.h"
#include "designer/format/VTimeFieldFormatPage.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldManager;
class RDReportObject;
class ReportObjectSample;

class VDateTimeCustomStyleSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VDateTimeCustomStyleSheet)
public:
    static constexpr UINT CaptionId = 24590;

    // Date 9: the Date tab; time 10: the Time tab; date-time 15: Date and
    // Time, Date, Time. The sheet opens on the first tab added.
    VDateTimeCustomStyleSheet(CWnd* parent, RDReportObject* object, RDFieldDefinition* field,
        ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType, RDCommonFieldFormat* common,
        RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date, RDTimeFieldFormat* time);

    // The sheet's run; anything but OK restores the four formats.
    INT_PTR DoModal() override;
    // The four formats as they were when the sheet was made.
    void restoreAndCancel();

    VDateFieldFormatPage& datePage() { return m_datePage; }
    VDateTimeFieldFormatPage& dateTimePage() { return m_dateTimePage; }
    VTimeFieldFormatPage& timePage() { return m_timePage; }

private:
    VDateFieldFormatPage m_datePage;
    VDateTimeFieldFormatPage m_dateTimePage;
    VTimeFieldFormatPage m_timePage;
    RDCommonFieldFormat* m_common;
    RDDateTimeFieldFormat* m_dateTime;
    RDDateFieldFormat* m_date;
    RDTimeFieldFormat* m_time;
    RDCommonFieldFormat m_savedCommon;
    RDDateTimeFieldFormat m_savedDateTime;
    RDDateFieldFormat m_savedDate;
    RDTimeFieldFormat m_savedTime;
};
