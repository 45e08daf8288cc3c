#pragma once
// What every engine's table keeps of its own: its name, the alias the
// report knows it by (the name until one is given), its kind and its
// catalog's description. The engine answers the rest of the table, and
// its keys when its source tells them.
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/IQETableKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"

#include <string>

class QETable : public QEObject<ComInterface<IQETable, IID_IQETable, IID_IDispatch>,
                            ComInterface<IQETableKeys, IID_IQETableKeys>> {
public:
    HRESULT getName(BSTR* name) override;
    HRESULT getAlias(BSTR* alias) override;
    // Refuses an empty alias or one holding a terminator (E_INVALIDARG).
    HRESULT setAlias(LPCOLESTR alias) override;
    HRESULT getKind(LONG* kind) override;
    HRESULT getDescription(BSTR* description) override;
    // None here.
    HRESULT getColumnKeys(std::vector<QEColumnKey>& keys) override;
    HRESULT getForeignKeys(std::vector<QEForeignKey>& keys) override;

    const std::u16string& name() const { return m_name; }
    const std::u16string& alias() const { return m_alias; }
    LONG kind() const { return m_kind; }
    const std::u16string& description() const { return m_description; }
    // As the engine's catalog gives it.
    void setDescription(const std::u16string& description) { m_description = description; }

protected:
    // An empty alias is the name.
    QETable(const std::u16string& name, const std::u16string& alias, LONG kind);
    ~QETable() override = default;
    // The alias stays as it is.
    void setName(const std::u16string& name) { m_name = name; }
    void setKind(LONG kind) { m_kind = kind; }

private:
    std::u16string m_name;
    std::u16string m_alias;
    LONG m_kind;
    std::u16string m_description;
};
