#pragma once
// Makes the formula workshop the answer of the designer's formula requests:
// the format pages' formula buttons and the select expert
// (FormatFormulaRequest) and the report document's host
// (RDDesignerHostInterface::RunFormulaWorkshop), for as long as the
// installation lives; then the answers before it come back.
#include "designer/format/FormatFormulaRequest.h"

#include <memory>

class FormulaWorkshopInstallation {
public:
    FormulaWorkshopInstallation();
    ~FormulaWorkshopInstallation();
    FormulaWorkshopInstallation(const FormulaWorkshopInstallation&) = delete;
    FormulaWorkshopInstallation& operator=(const FormulaWorkshopInstallation&) = delete;

private:
    FormulaWorkshopRunner m_previous;
};

[[nodiscard]] std::unique_ptr<FormulaWorkshopInstallation> InstallFormulaWorkshop();
