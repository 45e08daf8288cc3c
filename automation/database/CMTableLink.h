#pragma once
// One link between two tables of a report's database as an automation
// object (ITableLink): its tables, the fields it joins on each side and how
// it joins them. Made per request on the database's IDatabase, which it
// keeps referenced, for the link's position in the report's list of links;
// it reads the link once, at its first use, and keeps what it read, so that
// after links are added or deleted it may describe a link that has moved.
// A read that fails is tried again at the next use.
#include "automation/database/TableLinkSnapshot.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/ITableLink.h"

#include <cstdint>

class RDReportDocument;
struct IDatabase;

class CMTableLink : public CSDualWrapperObject {
    DECLARE_DYNAMIC(CMTableLink)
public:
    // The link at `linkNumber` (from 1) of the data interface behind
    // `database`; takes a reference on `database`.
    CMTableLink(RDReportDocument* document, IDatabase* database, int32_t linkNumber);
    ~CMTableLink() override;

    GUID getDualIID() const override { return IID_ITableLink; }
    // The dual part, without a reference.
    ITableLink* getTableLink() { return &m_xTableLink; }

    // Reads the link unless it has been read: S_OK, E_POINTER once the
    // database is gone, else the failure reported for ITableLink (16764
    // for a link that is gone).
    HRESULT loadSnapshot();
    // What loadSnapshot read.
    const TableLinkSnapshot& getSnapshot() const { return m_snapshot; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XTableLink final : CSDualPart<CMTableLink, ITableLink> {
        using CSDualPart::CSDualPart;
        HRESULT get_Parent(IDatabase** database) override;
        HRESULT get_SourceTable(IDatabaseTable** table) override;
        HRESULT get_DestinationTable(IDatabaseTable** table) override;
        HRESULT get_JoinType(LMLinkJoinType* joinType) override;
        HRESULT get_LookupType(LMLinkLookUpType* lookupType) override;
        // Always false and -1: the links keep neither.
        HRESULT get_PartialMatchEnabled(VARIANT_BOOL* enabled) override;
        HRESULT get_IndexUsed(short* index) override;
        // Only the fields the link joins on that side.
        HRESULT get_SourceFields(IDatabaseFieldDefinitions** fields) override;
        HRESULT get_DestinationFields(IDatabaseFieldDefinitions** fields) override;
    };

    // `Item` (position + 1) of the database's Tables.
    HRESULT handOutTable(uint16_t position, IDatabaseTable** table);
    // A table object of the side at `position` and over it the collection
    // of the link's fields.
    HRESULT handOutFields(uint16_t position, IDatabaseFieldDefinitions** fields);
    RDReportDocument* getReportDocument() const;

    IDatabase* m_database;
    int32_t m_linkNumber;
    TableLinkSnapshot m_snapshot;
    uint16_t m_needsLoading = 1;
    XTableLink m_xTableLink{this};
    CSSupportErrorInfoPart<CMTableLink> m_xSupportErrorInfo{this};
};
