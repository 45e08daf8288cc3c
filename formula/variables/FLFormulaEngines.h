#pragma once
// The formula language's engines of one formula interface: its variable
// manager (whose parent is the interface, so that a subreport's shared
// variables reach the main report's manager) and its user function
// manager. The compiler and evaluator keep nothing the report reaches.
#include "report/formulas/FormulaServices.h"

#include <cstdint>
#include <memory>

class FLFormulaEngines final : public FormulaEngines {
public:
    explicit FLFormulaEngines(FLFormulaInterface& owner);
    ~FLFormulaEngines() override;
    FLFormulaEngines(const FLFormulaEngines&) = delete;
    FLFormulaEngines& operator=(const FLFormulaEngines&) = delete;

    // 14594 when a manager cannot be made.
    [[nodiscard]] uint32_t init(uint32_t argument);

    FLFormulaVariableManager* getVariableManager() const override { return m_variables.get(); }
    FLUserFunctionManager* getUserFunctionManager() const override;
    [[nodiscard]] uint32_t storeVariables(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadVariables(CSRecordArchive& archive) override;
    // The manager as an object of the legacy archive; its variables join
    // this one's.
    [[nodiscard]] uint32_t loadLegacyVariables(CSArchive& archive) override;

private:
    FLFormulaInterface& m_owner;
    std::unique_ptr<FLFormulaVariableManager> m_variables;
};

// The engines of `owner`, the user function manager started with
// `argument`; none with the failure in `status`.
std::unique_ptr<FormulaEngines> CreateFormulaEngines(FLFormulaInterface& owner, uint32_t argument, uint32_t& status);
