#pragma once
// The controls under a report wizard page's summary list that show the
// selected summary's details: the operation list its field's type offers,
// the numeric fields a two-field operation takes its second from (each
// under its table's heading; a heading without such a field is left out),
// and the parameter edit of the operations with an N or P. The page hands them a
// summary to show and reads back what the user chose.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

class ExpertFieldList;
class RDFieldDefinition;
struct SummaryWizardInfo;

class WizardSummaryDetails {
public:
    static constexpr int OperationList = 8375;
    static constexpr int SecondFieldList = 1027;
    static constexpr int ParameterEdit = 8377;

    // The second-field list filled with the numeric fields of `fields`
    // under their headings.
    void create(HWND page, const ExpertFieldList& fields);
    // Shows the summary's details; none empties and disables them. The
    // second field is found by its formula name, else the first field row
    // is shown.
    void show(const SummaryWizardInfo* summary);
    // The operation chosen, -1 for none.
    int32_t chosenOperation() const;
    // The second field chosen. A heading picked moves the list on to the
    // field next to it in the direction the choice moved (the other way at
    // the list's end); none without a field row.
    RDFieldDefinition* chosenSecondField();
    // The number in the parameter edit.
    int32_t typedParameter() const;

private:
    // The row's field; null for a heading row.
    RDFieldDefinition* secondFieldAt(LRESULT row) const;
    // The field row nearest `row` going by `step` (1 or -1); -1 for none.
    LRESULT fieldRowFrom(LRESULT row, LRESULT step) const;

    HWND m_page = nullptr;
    std::vector<RDFieldDefinition*> m_secondFields;
    // The second-field row shown last, which a picked heading moves from.
    LRESULT m_shownSecond = -1;
};
