/*
 * Builds the function tree in three levels: a root, the server's categories and their functions.
 * The categories come through a callable, which the connection constructor wraps around the
 * database, so the same building code serves any other supplier. Each function gets two texts, a
 * caption to read and a text to insert, put together side by side in buildItems. The first failing
 * status ends the build.
 */
#include "designer/formula/VSqlFuncItemSource.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBServerFunctionCategory.h"
#include "database/lists/DBDefinitionLists.h"
#include "foundation/strings/CSString.h"

IMPLEMENT_DYNAMIC(VSqlFuncItemSource, VOpItemSourceBase)

namespace {

constexpr uint32_t sqlFuncItemSourceRoot = 17518;

} // namespace

VSqlFuncItemSource::VSqlFuncItemSource(const DBDatabaseConnection& database)
    : VSqlFuncItemSource([&database](DBServerFunctionCategoryList& list) {
          // The lambda holds the connection by reference and runs at every buildItems, not just at
          // construction.
          return database.getServerFunctionCategories(list);
      })
{
}

VSqlFuncItemSource::VSqlFuncItemSource(VServerFunctionCategories categories)
    : VOpItemSourceBase(IconBitmap), m_categories(std::move(categories))
{
}

uint32_t VSqlFuncItemSource::buildItems()
{
    // Starting from nothing lets the tree be built again without doubled items.
    clearItems();
    CSString root;
    (void)root.formatResource(sqlFuncItemSourceRoot);
    if (const uint32_t status = addItem(0, CString(root.GetString()), CString(), false, -1, 0, CString()))
        return status;
    DBServerFunctionCategoryList categories;
    if (const uint32_t status = m_categories(categories))
        return status;
    for (int32_t c = 0; c < categories.getSize(); ++c) {
        const auto* category = static_cast<const DBServerFunctionCategory*>(categories.getAt(c));
        DBServerFunctionList functions;
        if (const uint32_t status = category->getFunctions(functions))
            return status;
        // A category without functions gets no node; the check must come before its item is added.
        if (functions.isEmpty())
            continue;
        if (const uint32_t status = addItem(1, category->getName(), CString(), false, IconImage, 0, CString()))
            return status;
        for (int32_t f = 0; f < functions.getSize(); ++f) {
            const DBServerFunction& function = *functions.getFunction(f);
            CString name = function.getName();
            name.TrimLeft();
            name.TrimRight();
            appendUserName(name);
            const bool escaped = function.usesEscapeSyntax();
            const bool parentheses = function.hasArgumentList();
            CString caption = name;
            // With the name LEFT, arguments s and n, parentheses and the escape, the caption
            // becomes "LEFT(s, n)" and the inserted text "{fn LEFT(!, )}".
            CString inserted = escaped ? u"{fn " + name : name;
            if (parentheses) {
                caption += u'(';
                inserted += u'(';
            }
            const int32_t arguments = function.getArgumentCount();
            for (int32_t a = 0; a < arguments; ++a) {
                const CString argument = function.getArgumentName(a);
                if (a > 0) {
                    caption += u", ";
                    inserted += u", ";
                } else {
                    // The "!" goes in once, where the first argument belongs; a function without
                    // arguments gets none. Argument names appear only in the caption.
                    inserted += u'!';
                    // An unnamed first argument still shows as a gap, "ABS( )", which tells it
                    // from a function that takes nothing.
                    if (argument.IsEmpty())
                        caption += u' ';
                }
                caption += argument;
            }
            if (parentheses) {
                caption += u')';
                inserted += u')';
            }
            if (escaped)
                inserted += u'}';
            if (const uint32_t status = addItem(2, caption, inserted, true, -1, 0, CString()))
                return status;
        }
    }
    return 0;
}
