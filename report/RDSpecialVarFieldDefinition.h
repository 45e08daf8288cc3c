#pragma once
// A special variable (print date, page number, total page count, report
// title, ...); its name is the kind's display name.
#include "report/RDFieldDefinition.h"

class RDSpecialVarFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDSpecialVarFieldDefinition)
public:
    static constexpr uint32_t PrintDate = 0;
    static constexpr uint32_t PageNumber = 7;
    static constexpr uint32_t TotalPageCount = 9;
    static constexpr uint32_t ReportTitle = 10;
    static constexpr uint32_t PageNOfM = 17;

    RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind);

    bool isSpecialVarField() const override { return true; }
    uint32_t getSpecialKind() const { return m_specialKind; }

private:
    uint32_t m_specialKind;
};
