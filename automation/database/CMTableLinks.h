#pragma once
// The links between a report's tables as an automation collection
// (ITableLinks): counted, enumerated and handed out as link objects, one
// per pair of linked tables; added between two tables, replacing the links
// they had, and deleted with every link between the same two tables. Made
// per request on the database's IDatabase, which it keeps referenced; it
// owns nothing of the model and reads the links afresh in every member.
// No member clears the command history, marks the document modified or
// tells its views.
#include "foundation/automation/CSCollection.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ITableLinks.h"

#include <cstdint>

class DBDataInterface;
class RDReportDocument;
struct IDatabase;

class CMTableLinks : public CSCollection {
    DECLARE_DYNAMIC(CMTableLinks)
public:
    // Takes a reference on `database`.
    CMTableLinks(RDReportDocument* document, IDatabase* database);
    ~CMTableLinks() override;

    GUID getDualIID() const override { return IID_ITableLinks; }
    // The dual part, without a reference.
    ITableLinks* getTableLinks() { return &m_xTableLinks; }

    CSCollection* createClone() override;
    // 0 for an orphaned database or links that cannot be listed.
    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XTableLinks final : CSDualPart<CMTableLinks, ITableLinks> {
        using CSDualPart::CSDualPart;
        HRESULT get__NewEnum(IUnknown** enumerator) override;
        // E_POINTER once the database is orphaned.
        HRESULT get_Count(LONG* count) override;
        HRESULT get_Item(LONG index, ITableLink** link) override;
        HRESULT get_Parent(IDatabase** database) override;
        // Everything is read and checked before the report is touched: the
        // tables by name (case ignored; DISP_E_PARAMNOTFOUND), the field
        // lists (E_INVALIDARG for an unreadable list, an entry that names
        // no field of its table, an empty list or one of more than 32
        // entries), the field numbers (31828 past a table's fields) and
        // the engine's links; then the links the two tables had are
        // replaced by the new one in one step. PartialMatchEnabled and
        // indexInUse are not kept.
        HRESULT Add(IDatabaseTable* psrcTable, IDatabaseTable* pDestTable, VARIANT srcFields, VARIANT destFields,
            LMLinkJoinType JoinType, LMLinkLookUpType LookupType, VARIANT_BOOL PartialMatchEnabled,
            short indexInUse, ITableLink** link) override;
        // Every link between the tables of link `index`, either way.
        HRESULT Delete(LONG index) override;
    };

    // Add's work once its database and tables are known; a link is made
    // only when every check has passed.
    HRESULT addLink(DBDataInterface* data, IDatabaseTable* psrcTable, IDatabaseTable* pDestTable,
        const VARIANT& srcFields, const VARIANT& destFields, int32_t joinType, int32_t lookupType, ITableLink** link);
    // Link object `index` (from 1) with a reference into `link`.
    HRESULT handOutLink(LONG index, ITableLink** link);
    RDReportDocument* getReportDocument() const;

    IDatabase* m_database;
    XTableLinks m_xTableLinks{this};
    CSSupportErrorInfoPart<CMTableLinks> m_xSupportErrorInfo{this};
};
