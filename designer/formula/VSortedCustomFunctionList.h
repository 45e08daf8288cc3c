#pragma once
// A report's custom functions sorted by category and then by name, both
// compared without regard to case by the locale's collation, with a cursor
// and a lookup by name. Empty without a field manager.
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <vector>

class RDCustomFunctionFieldDefinition;
class RDFieldManagerInterface;

class VSortedCustomFunctionList {
public:
    explicit VSortedCustomFunctionList(RDFieldManagerInterface* manager);

    size_t getCount() const { return m_functions.size(); }
    RDCustomFunctionFieldDefinition* getAt(size_t index) const { return m_functions[index]; }
    // The cursor to before the first function; next gives the function
    // after it, null past the last.
    void reset() { m_cursor = 0; }
    RDCustomFunctionFieldDefinition* next();
    // The function of the name (case aside); null when there is none.
    RDCustomFunctionFieldDefinition* find(const CString& name) const;

private:
    std::vector<RDCustomFunctionFieldDefinition*> m_functions;
    size_t m_cursor = 0;
};
