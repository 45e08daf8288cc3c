#pragma once
// The runnable side of the report's formula fields and custom functions:
// their compiled code (the written form, a u32 length and the bytes), a
// result slot, and a string capacity of their value length. Made on first
// request and kept as long as the catalog lives.
#include "formula/code/FLCodeBlock.h"
#include "formula/interpreter/FLRunnableFormula.h"

#include <unordered_map>
#include <memory>

class FLFieldFormulaCatalog : public FLFormulaCatalog {
public:
    FLFieldFormulaCatalog();
    ~FLFieldFormulaCatalog();
    FLFieldFormulaCatalog(const FLFieldFormulaCatalog&) = delete;
    FLFieldFormulaCatalog& operator=(const FLFieldFormulaCatalog&) = delete;

    // None for a definition that is no formula-like field, and for code
    // whose length word does not match its bytes.
    FLRunnableFormula* findFormula(const RDFieldDefinitionInterface* definition) override;

private:
    class FieldProgram;
    std::unordered_map<const RDFieldDefinitionInterface*, std::unique_ptr<FieldProgram>> m_programs;
};
