#pragma once
// The reader of saved data of an older format while the report state takes
// it over: the items it read for formulas and database fields and the
// lengths of its records. The reader of that format implements it; the
// state never owns it (the data source does once the check hands it on).
#include <cstdint>
#include <vector>

class DSDataFieldOffsetItem;
class DSFormulaFieldOffsetItem;
class RDFieldDefinition;

class DSOldStateReader {
public:
    virtual ~DSOldStateReader() = default;
    // The item it holds for `formula`, handed over (the caller owns it);
    // none.
    virtual DSFormulaFieldOffsetItem* takeFormulaItem(const RDFieldDefinition* formula) = 0;
    // Forgets its item of an SQL expression no longer in use.
    virtual void dropSQLExpressionItem(const RDFieldDefinition* field) = 0;
    // Whether its records give the lengths of the record parts.
    virtual bool suppliesRecordLengths() const = 0;
    virtual uint32_t getDatabaseRecordLength() const = 0;
    virtual uint32_t getConstantDatabaseLength() const = 0;
    // Its database field items, handed over (the caller owns them).
    virtual std::vector<DSDataFieldOffsetItem*> takeDatabaseItems() = 0;
};
