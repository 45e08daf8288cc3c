#pragma once
// The five dependency flags of a formula as the report state reads them:
// what ties a formula's value to the order in which records are read or
// printed, beyond the fields it refers to. A formula without any of them
// (RDFormulaFieldDefinitionBase::dependsOnlyOnFields) gives the same value
// whenever it is evaluated on a record, so it may be moved to print time
// and evaluated early; one with them must be evaluated where the report
// places it.
class RDFieldDefinitionInterface;

struct FormulaDependencyFlags {
    // The formula assigns a shared or global variable: a side effect of
    // the pass that evaluates it, so a while-reading formula with it is
    // needed by the reading pass (the reading-pass flag).
    bool assignsVariable = false;
    // It refers to a shared, respectively a global formula variable.
    bool referencesSharedVariable = false;
    bool referencesGlobalVariable = false;
    // The second-pass flags: it reads the previous or next record's
    // values, or calls user-library functions, whose result may depend on
    // the records around it.
    bool usesPreviousOrNext = false;
    bool usesUserFunctions = false;

    // The flags of `field` when it is formula-based; all clear otherwise.
    static FormulaDependencyFlags of(const RDFieldDefinitionInterface* field);

    bool any() const
    {
        return assignsVariable || referencesSharedVariable || referencesGlobalVariable || usesPreviousOrNext
            || usesUserFunctions;
    }
    bool anySecondPass() const { return usesPreviousOrNext || usesUserFunctions; }
    bool readingPass() const { return assignsVariable; }
};

// Whether the formula refers to a formula variable whose scope is not local
// (2), as its compile listed them.
bool UsesNonLocalFormulaVariable(const RDFieldDefinitionInterface* field);

// Whether the formula is volatile: its value depends on where and for whom
// it is evaluated, not only on its fields: it compares strings (whose order
// the locale and the comparison mode decide), or it uses the current
// user's name or id, directly or through the formulas it refers to. Saved
// values of such formulas are computed again when the comparison mode, the
// platform or the user may differ.
bool IsVolatileFormula(const RDFieldDefinitionInterface* field);
