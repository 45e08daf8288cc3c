#pragma once
// The function tree of the SQL expression editor: the database server's
// functions by category, each inserted in the form the server asks for
// (inside the escape "{fn ...}" when it is marked so).
#include "designer/formula/VOpItemSourceBase.h"

#include <functional>

class DBDatabaseConnection;
class DBServerFunctionCategoryList;

// Fills a list with the server's function categories; 0 or the database layer's status.
using VServerFunctionCategories = std::function<uint32_t(DBServerFunctionCategoryList&)>;

class VSqlFuncItemSource : public VOpItemSourceBase {
    DECLARE_DYNAMIC(VSqlFuncItemSource)
public:
    static constexpr uint32_t IconBitmap = 16738;

    // The connection must outlive the source.
    explicit VSqlFuncItemSource(const DBDatabaseConnection& database);
    explicit VSqlFuncItemSource(VServerFunctionCategories categories);

    [[nodiscard]] uint32_t buildItems() override;

private:
    VServerFunctionCategories m_categories;
};
