#pragma once
// The formula language's engines of one formula interface: its variable
// manager (whose parent is the interface, so that a subreport's shared
// variables reach the main report's manager) and its user function
// manager. The compiler and evaluator keep nothing the report reaches.
//
// The engines are also what the interface's own variable state names as
// its owner: its parent state is the one the interface names. They take
// that state (the interface's state when they are made) by reference, so
// it never names engines that are gone.
#include "formula/state/FLFormulaStateOwner.h"
#include "report/formulas/FormulaServices.h"

#include <cstdint>
#include <memory>

class FLFormulaVariableState;

class FLFormulaEngines final : public FormulaEngines, public FLFormulaStateOwner {
public:
    explicit FLFormulaEngines(FLFormulaInterface& owner);
    ~FLFormulaEngines() override;
    FLFormulaEngines(const FLFormulaEngines&) = delete;
    FLFormulaEngines& operator=(const FLFormulaEngines&) = delete;

    // Makes both managers, the user function manager to be initialised
    // with `argument` on its first use (initializeOnFirstUse); 14594 when
    // one cannot be made. A user function manager whose module cannot be
    // loaded or initialised stays, knowing no function, with that status
    // as its load status (the current error as it was): formulas without
    // library functions still work. Then becomes the owner of the
    // interface's state when it is the formula language's.
    [[nodiscard]] uint32_t init(uint32_t argument);

    FLFormulaVariableManager* getVariableManager() const override { return m_variables.get(); }
    FLUserFunctionManager* getUserFunctionManager() const override { return m_userFunctions.get(); }
    [[nodiscard]] uint32_t storeVariables(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadVariables(CSRecordArchive& archive) override;
    // The manager as an object of the legacy archive; its variables join
    // this one's.
    [[nodiscard]] uint32_t loadLegacyVariables(CSArchive& archive) override;
    // The user function manager's records of the libraries used.
    [[nodiscard]] uint32_t setUsedFunctions(const UFUsedFunctionsInUFLArray& list) override;
    [[nodiscard]] uint32_t collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const override;
    void usingFunction(uint16_t index) override;
    void notUsingFunction(uint16_t index) override;
    void countFormulaUsingFunctions(bool more) override;
    // The owner interface's parent state.
    FLFormulaState* getParentFormulaState() override;

private:
    FLFormulaInterface& m_owner;
    FLFormulaVariableState* m_ownedState = nullptr;
    std::unique_ptr<FLFormulaVariableManager> m_variables;
    std::unique_ptr<FLUserFunctionManager> m_userFunctions;
};

// The engines of `owner`, the user function manager started with
// `argument`; none with the failure in `status`.
std::unique_ptr<FormulaEngines> CreateFormulaEngines(FLFormulaInterface& owner, uint32_t argument, uint32_t& status);
