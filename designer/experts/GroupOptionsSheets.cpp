/*
 * Runs the group options sheets, each in the same order: build the sheet on a record, prepare it,
 * show it modally and apply it after OK. The change, chart and cross-tab runs work on the caller's
 * record, so they swap its name formula for a copy first and put the original back when the run
 * fails. The insert run has a record of its own and returns a command instead.
 */
#include "designer/experts/GroupOptionsSheets.h"

#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "designer/experts/VGroupPropertySheet.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

namespace {

// The record's group name formula replaced by a duplicate for one run of a
// sheet, its own formula held meanwhile; `restore` puts it back (Cancel).
class GroupNameFormulaDuplicate {
public:
    explicit GroupNameFormulaDuplicate(RDGroupOptions& record) : m_record(record)
    {
        // Null when the record has no name formula or one of another class; the duplicate then
        // does nothing in any of its methods.
        m_original = dynamic_cast<RDFormulaFieldDefinition*>(record.getCustomNameFormula());
        if (!m_original)
            return;
        // The extra use is taken before the record is given the copy, so the original stays alive
        // for restore while the record no longer points to it. The destructor gives the use back.
        m_original->addUse();
        if (RDFormulaFieldDefinition* copy = RDFormulaFieldDefinition::DuplicateFieldDefinition(m_original))
            record.setCustomNameFormula(copy);
    }
    ~GroupNameFormulaDuplicate()
    {
        if (m_original)
            m_original->releaseUse();
    }
    GroupNameFormulaDuplicate(const GroupNameFormulaDuplicate&) = delete;
    GroupNameFormulaDuplicate& operator=(const GroupNameFormulaDuplicate&) = delete;

    void restore()
    {
        if (m_original)
            m_record.setCustomNameFormula(m_original);
    }

private:
    RDGroupOptions& m_record;
    RDFormulaFieldDefinition* m_original = nullptr;
};

// Runs a prepared sheet and applies it into `record` after OK.
bool runGroupSheet(VGroupPropertySheet& sheet, RDGroupOptions& record, GroupNameFormulaDuplicate& duplicate)
{
    if (sheet.DoModal() != IDOK) {
        duplicate.restore();
        return false;
    }
    // Pages that cannot be applied end like Cancel: the original formula returns to the record and
    // the caller sees false.
    if (!sheet.applyTo(record)) {
        duplicate.restore();
        return false;
    }
    return true;
}

} // namespace

RDInsertGroupAreaPairCommand* RunInsertGroupSheet(RDReportDefinition& definition, RDFieldDefinition* field)
{
    // The record is local, so giving up simply drops it and no formula has to be put back.
    RDGroupOptions record(field);
    VGroupOptionsSheet sheet(VGroupPropertySheet::InsertCaption, definition, record);
    if (sheet.prepare(false, false))
        return nullptr;
    if (sheet.DoModal() != IDOK || !sheet.applyTo(record))
        return nullptr;
    const RVGroupOptionsPageModel& options = sheet.getOptionsPage()->model();
    // When memory runs out the nothrow form returns null, which the caller sees just as it sees
    // Cancel.
    return new (std::nothrow) RDInsertGroupAreaPairCommand(definition.getDocument(), record,
        options.repeatHeader ? 1 : 0, options.keepTogether ? 1 : 0, 1);
}

bool RunChangeGroupSheet(RDGroupOptions& record, RDReportDefinition& definition, int32_t& repeatHeader,
    int32_t& keepTogether, bool insertCaption)
{
    // Declared before the sheet, so that the sheet is built on a record that already holds the
    // copy and is gone before the original's extra use is released.
    GroupNameFormulaDuplicate duplicate(record);
    VGroupOptionsSheet sheet(insertCaption ? VGroupPropertySheet::InsertCaption : VGroupPropertySheet::ChangeCaption,
        definition, record);
    // The upper 16 bits are masked off: 0x10000 presets a switch as off, 0x10001 as on. A nonzero
    // result of prepare is a failure, and the sheet is not shown.
    if (sheet.prepare((repeatHeader & 0xFFFF) != 0, (keepTogether & 0xFFFF) != 0)) {
        duplicate.restore();
        return false;
    }
    if (!runGroupSheet(sheet, record, duplicate))
        return false;
    const RVGroupOptionsPageModel& options = sheet.getOptionsPage()->model();
    // Reached after a successful apply alone, so on Cancel or failure the caller's two flags keep
    // their values, upper bits included.
    repeatHeader = options.repeatHeader ? 1 : 0;
    keepTogether = options.keepTogether ? 1 : 0;
    return true;
}

bool RunChartGroupSheet(RDReportDefinition& definition, RDGroupOptions& record)
{
    GroupNameFormulaDuplicate duplicate(record);
    VChartGroupOptionsSheet sheet(definition, record);
    // An empty field list still shows the sheet, whose common page then
    // cannot apply.
    (void)sheet.prepare(false, false);
    return runGroupSheet(sheet, record, duplicate);
}

bool RunCrossTabGroupSheet(RDReportDefinition& definition, RDGroupOptions& record, bool row)
{
    GroupNameFormulaDuplicate duplicate(record);
    // As with the chart, the result is not looked at and the sheet is shown in any case.
    VCrossTabGroupOptionsSheet sheet(definition, record, row);
    (void)sheet.prepare(false, false);
    return runGroupSheet(sheet, record, duplicate);
}
