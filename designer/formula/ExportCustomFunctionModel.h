#pragma once
// The choice of the repository folder that custom functions are added to:
// the folders in order (letter case aside, by the user's locale), the one
// first shown and the one chosen.
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class ExportCustomFunctionModel {
public:
    // `preselected`: the folder the functions came from, empty for none.
    ExportCustomFunctionModel(const CSStringArray& folders, const CString& preselected);

    const std::vector<CString>& getFolders() const { return m_folders; }
    // The first folder that begins with the preselected name (letter case
    // aside), else the first; -1 without folders.
    int32_t getInitialIndex() const;

    // The folder chosen; empty until OK.
    CString choice;

private:
    std::vector<CString> m_folders;
    CString m_preselected;
};
