#pragma once
// The field-range trees' view of a report's data interface: its server's
// capabilities, and the query engine's selection objects for its fields.
// The data interface must outlive both.
#include "data/ranges/FieldRangeTree.h"
#include "platform/com/ComPtr.h"

struct IQEEngine;
class DBDataInterface;

class DataInterfaceCapabilities : public DSServerCapabilities {
public:
    explicit DataInterfaceCapabilities(DBDataInterface& data) : m_data(data) {}
    // The data interface's answer, asked without a logon dialog; 0 for a
    // capability the driver does not name.
    [[nodiscard]] uint32_t getServerCapability(int32_t number, uint16_t& flag) override;
    // Tables the links join into more than one group.
    [[nodiscard]] uint32_t tablesPreventSorting(bool& prevent) override;

private:
    DBDataInterface& m_data;
};

class DataInterfaceSelectionFactory : public DSSelectionFactory {
public:
    explicit DataInterfaceSelectionFactory(DBDataInterface& data);
    ~DataInterfaceSelectionFactory() override;

    // 14596 when the data interface has no engine; the engine's failures
    // with its error text.
    [[nodiscard]] uint32_t newSelection(int32_t type, IDispatch*& selection) override;
    [[nodiscard]] uint32_t addChild(IDispatch* parent, IDispatch* child) override;
    // The column of a database field, the computed field of an SQL
    // expression (MakeEngineFieldForDefinition), with the column's own type
    // (before the report's conversion of date-times).
    [[nodiscard]] uint32_t engineField(RDFieldDefinitionInterface* field, IDispatch*& engineField,
        int32_t& engineType) override;
    [[nodiscard]] uint32_t setComparison(IDispatch* selection, IDispatch* field, int32_t engineOperator,
        const VARIANT& values) override;
    [[nodiscard]] uint32_t newRange(const VARIANT& start, const VARIANT& end, bool startIncluded, bool endIncluded,
        VARIANT& range) override;

private:
    DBDataInterface& m_data;
    ComPtr<IQEEngine> m_engine;
};
