#pragma once
// Formula services for tests and fuzz targets that need a formula
// interface with the formula language's own engines (and so a variable
// manager): the engines are made for real, the rest is left to the
// built-in services.
#include "formula/services/FLFormulaEngines.h"
#include "report/formulas/FormulaServices.h"

#include <memory>
#include <vector>

namespace encodertest {

class EngineServices : public FormulaServices {
public:
    FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager) override
    {
        return GetBuiltInFormulaServices().compile(text, syntax, manager);
    }
    uint32_t findFields(FLFormulaInterface* environment, const RDFieldManagerInterface* manager, const CString& text,
                        uint32_t syntax, std::vector<FormulaFieldHold>& fields) override
    {
        return GetBuiltInFormulaServices().findFields(environment, manager, text, syntax, fields);
    }
    std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface& owner, uint32_t argument,
                                                  uint32_t& status) override
    {
        return CreateFormulaEngines(owner, argument, status);
    }
    FLFormulaState* createFormulaState(int32_t kind) override
    {
        return GetBuiltInFormulaServices().createFormulaState(kind);
    }
};

} // namespace encodertest
