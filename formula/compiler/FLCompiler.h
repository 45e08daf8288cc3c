#pragma once
// The abstract base of the working compilers: the environment, the formula
// being compiled and the first error raised.
//
// Own virtual operation after CSObject's: init.
#include "foundation/object/CSObject.h"

#include <cstdint>

class FLFormulaInterface;
class RDFieldDefinitionInterface;

class FLCompiler : public CSObject {
    DECLARE_DYNAMIC(FLCompiler)
public:
    explicit FLCompiler(FLFormulaInterface* environment) : m_environment(environment) {}
    ~FLCompiler() override = default;
    FLCompiler(const FLCompiler&) = delete;
    FLCompiler& operator=(const FLCompiler&) = delete;

    // Makes what the compiler owns; false when something cannot be made.
    virtual bool init() = 0;

    FLFormulaInterface* getEnvironment() const { return m_environment; }
    // The formula being compiled; none before a compile or for a text of
    // no formula definition.
    const RDFieldDefinitionInterface* getFormula() const { return m_formula; }
    // The first error raised; 0 while none.
    uint32_t getError() const { return m_error; }

protected:
    FLFormulaInterface* m_environment;
    const RDFieldDefinitionInterface* m_formula = nullptr;
    uint32_t m_error = 0;
};
