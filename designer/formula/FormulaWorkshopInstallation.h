#pragma once
// Makes the formula workshop the answer of the designer's formula requests:
// the format pages' formula buttons and the select expert
// (FormatFormulaRequest) and the report document's host
// (RDDesignerHostInterface::RunFormulaWorkshop). Called once at the
// designer's start, after the experts are installed.
void InstallFormulaWorkshop();
