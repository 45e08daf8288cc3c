#pragma once
// One category of the server's functions, as the engine lists them for a
// connection: a holder of the engine's category object.
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"

class DBServerFunctionCategory : public CSObject {
    DECLARE_DYNAMIC(DBServerFunctionCategory)
public:
    // Takes a reference to `category`.
    explicit DBServerFunctionCategory(IDispatch* category) : m_category(category) {}
    IDispatch* get() const { return m_category.get(); }

private:
    ComPtr<IDispatch> m_category;
};
