#pragma once
// One group of remembered parameter values: those last given for the
// parameters of one command or stored-procedure table, named by the
// table's alias (empty in reports from before the names were kept).
#include "database/lists/CSAssociationItem.h"

#include <memory>

class DBPromptingVarInfo : public CSAssociationItem {
    DECLARE_DYNAMIC(DBPromptingVarInfo)
public:
    // Takes the values, which must be given.
    DBPromptingVarInfo(const CString& name, DSPromptingVarInfo* values);

    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    const DSPromptingVarInfo& getValues() const { return *m_values; }
    // Every key finds the group: the lists are searched by name instead.
    bool matchesKey(const CString&) const override { return true; }

private:
    std::unique_ptr<DSPromptingVarInfo> m_values;
    CString m_name;
};

// A remembered value as the groups see it: it names the parameter field it
// was given for. The data engine's values derive from it.
class DBPromptingVarValueItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DBPromptingVarValueItem)
public:
    virtual CString getParameterFieldName() const = 0;
};
