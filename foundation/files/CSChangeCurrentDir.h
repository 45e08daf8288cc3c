#pragma once
// Makes a directory current for the life of the object.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSChangeCurrentDir : public CSObject {
    DECLARE_DYNAMIC(CSChangeCurrentDir)
public:
    // Saves the current directory and makes `directory` current; the change
    // counts only when both succeed.
    explicit CSChangeCurrentDir(const CString& directory);
    // Makes the saved directory current again when the change counted.
    ~CSChangeCurrentDir() override;
    CSChangeCurrentDir(const CSChangeCurrentDir&) = delete;
    CSChangeCurrentDir& operator=(const CSChangeCurrentDir&) = delete;

    bool isChanged() const { return m_changed; }

private:
    bool m_changed = false;
    CString m_savedDirectory;
};
