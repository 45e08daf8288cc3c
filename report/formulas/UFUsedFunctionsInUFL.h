#pragma once
// The functions a report's formulas call from one user function library,
// and the owning list of them that the report information carries.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

class UFUsedFunctionsInUFL : public CSObject {
    DECLARE_DYNAMIC(UFUsedFunctionsInUFL)
public:
    // The function names are copied; the copy is empty when memory runs out.
    UFUsedFunctionsInUFL(const CString& libraryName, const CSStringArray& functionNames);

    const CString& getLibraryName() const { return m_libraryName; }
    const CSStringArray& getFunctionNames() const { return m_functionNames; }

private:
    CString m_libraryName;
    CSStringArray m_functionNames;
};

// Owns its entries: removing one without deleting it is the caller's
// business, destroying the list deletes every entry left.
class UFUsedFunctionsInUFLArray : public CSObjectArray {
    DECLARE_DYNAMIC(UFUsedFunctionsInUFLArray)
public:
    UFUsedFunctionsInUFLArray() = default;
    ~UFUsedFunctionsInUFLArray() override { deleteAll(); }

    UFUsedFunctionsInUFL* getEntry(int32_t index) const { return static_cast<UFUsedFunctionsInUFL*>(getAt(index)); }
};
