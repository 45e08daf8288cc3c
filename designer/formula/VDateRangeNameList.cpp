#include "designer/formula/VDateRangeNameList.h"

#include "fields/lists/VFieldListItem.h"
#include "formula/names/FormulaNameTables.h"
#include "foundation/containers/CSObArray.h"

#include <new>

int32_t FillDateRangeNameList(CSObArray& list)
{
    const int32_t first = list.getSize();
    for (const char16_t* const* name = FLDateRangeNames; *name; ++name) {
        CString caption(*name);
        caption.Replace(u"!", u"");
        auto* item = new (std::nothrow) VDialogListItem(caption, true);
        if (!item || !list.add(item)) {
            delete item;
            while (list.getSize() > first)
                list.deleteAt(list.getSize() - 1);
            return 0;
        }
    }
    return 1;
}
