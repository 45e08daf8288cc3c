#pragma once
// The controls under a report wizard page's summary list that show the
// selected summary's details: the operation list its field's type offers,
// the numeric fields a two-field operation takes its second from, and the
// parameter edit of the operations with an N or P. The page hands them a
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

    // The second-field list filled with the numeric fields of `fields`.
    void create(HWND page, const ExpertFieldList& fields);
    // Shows the summary's details; none empties and disables them.
    void show(const SummaryWizardInfo* summary) const;
    // The operation chosen, -1 for none.
    int32_t chosenOperation() const;
    RDFieldDefinition* chosenSecondField() const;
    // The number in the parameter edit.
    int32_t typedParameter() const;

private:
    HWND m_page = nullptr;
    std::vector<RDFieldDefinition*> m_secondFields;
};
