#pragma once
// The database fields of one table of a report as an automation collection
// (IDatabaseFieldDefinitions): every field of the table, or, made for a
// table link, only the fields the link joins on that table's side. Each
// field is handed out as the report's database field definition of it,
// which is made the first time a field the report does not use yet is
// asked for. Made per request on a table object's IDatabaseTable (and the
// link's ITableLink), which it keeps referenced; it reads the table's
// fields once, at its first use, and keeps them while it lives.
#include "database/lists/DBDefinitionLists.h"
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"

#include <cstdint>

class CMDatabaseTable;
class CMTableLink;
struct IDatabaseTable;
struct ITableLink;

class CMDatabaseFieldDefinitions : public CSCollection {
    DECLARE_DYNAMIC(CMDatabaseFieldDefinitions)
public:
    // Takes a reference on `table`, a CMDatabaseTable's interface, and on
    // `link` (null: every field of the table), a CMTableLink's.
    CMDatabaseFieldDefinitions(CSDoc* document, IDatabaseTable* table, ITableLink* link = nullptr);
    ~CMDatabaseFieldDefinitions() override;

    GUID getDualIID() const override { return IID_IDatabaseFieldDefinitions; }
    // The dual part, without a reference.
    IDatabaseFieldDefinitions* getFieldDefinitions() { return &m_xFieldDefinitions; }

    // A collection over the same table without the link.
    CSCollection* createClone() override;
    // 0 when the count fails.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

    // The number of fields: of the table, or of the link's side that is
    // the table; DISP_E_MEMBERNOTFOUND when the link does not join it. A
    // failure to read the fields is reported (and tried again next time).
    HRESULT countFields(LONG& count);
    // The definition of field `index` (from 1), made when the report has
    // none, with a reference; DISP_E_BADINDEX outside 1 to the count.
    HRESULT getItem(LONG index, IDatabaseFieldDefinition** field);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XFieldDefinitions final : CSDualPart<CMDatabaseFieldDefinitions, IDatabaseFieldDefinitions> {
        using CSDualPart::CSDualPart;
        // Every field of the table, also for a link's collection.
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        HRESULT get_Item(LONG index, IDatabaseFieldDefinition** field) override;
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Parent(IDatabaseTable** table) override;
        // The field whose own name is `Name`, case counting; null and S_OK
        // for an empty name, 31410 "Invalid Name." when none has it.
        HRESULT GetItemByName(BSTR Name, IDatabaseFieldDefinition** field) override;
    };

    // The table object and its present 0-based position; the link's
    // snapshot read.
    HRESULT findTable(CMDatabaseTable*& table, int32_t& position);
    // The position in the field list of entry `index` (from 0) of the
    // collection: the entry itself, or the link's field on the table's side.
    HRESULT fieldPosition(int32_t tablePosition, LONG index, int32_t& position);
    HRESULT loadFields();

    IDatabaseTable* m_table;
    ITableLink* m_link;
    DBDatabaseFieldList m_fields;
    uint16_t m_needsLoad = 1;
    uint16_t m_hasLink;
    XFieldDefinitions m_xFieldDefinitions{this};
    CSSupportErrorInfoPart<CMDatabaseFieldDefinitions> m_xSupportErrorInfo{this};
};
