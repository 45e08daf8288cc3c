#pragma once
// The database fields of one table of a report (IDatabaseFieldDefinitions),
// in its least form: how many fields the table has and the table object
// they belong to. Made per request on the table object's IDatabaseTable,
// which it keeps referenced.
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"

struct IDatabaseTable;

class CMDatabaseFieldDefinitions : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMDatabaseFieldDefinitions)
public:
    // Takes a reference on `table`, a CMDatabaseTable's interface.
    CMDatabaseFieldDefinitions(CSDoc* document, IDatabaseTable* table);
    ~CMDatabaseFieldDefinitions() override;

    GUID getDualIID() const override { return IID_IDatabaseFieldDefinitions; }
    // The dual part, without a reference.
    IDatabaseFieldDefinitions* getFieldDefinitions() { return &m_xFieldDefinitions; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldDefinitions final : CSDualPart<CMDatabaseFieldDefinitions, IDatabaseFieldDefinitions> {
        using CSDualPart::CSDualPart;
        // The table's fields as the engine gives them; the table's failure
        // when it is gone.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IDatabaseTable** table) override;
    };

    IDatabaseTable* m_table;
    XFieldDefinitions m_xFieldDefinitions{this};
    CSSupportErrorInfoPart<CMDatabaseFieldDefinitions> m_xSupportErrorInfo{this};
};
