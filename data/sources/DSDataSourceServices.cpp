// What a data source answers about its groups for the document and its
// formatted objects.
#include "data/sources/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"

#include <memory>
#include <string>

// Builds one piece per level: a slash, the formula name of the group's condition field, then the
// group's name in brackets. With one group in the definition, a path of 3, 5 gives the first
// group's piece followed by "/ChildIndex[5]".
const CString& DSDataSource::getGroupPathText(CString& text, const GroupPath& path)
{
    CString made;
    DSReportDefinitionInterface* definition = getDefinition();
    const RDAreaPairList* groups = definition ? &definition->getGroupAreaPairs() : nullptr;
    const int32_t groupCount = groups ? groups->getSize() : 0;
    for (uint16_t level = 1; level <= path.getCount(); ++level) {
        const CString key = CString::FromUtf8(std::to_string(path.getEntry(level)));
        made += u"/";
        // Without a definition groupCount is 0, so every level ends here and `groups` is never
        // used while null.
        if (level > groupCount) {
            made += u"ChildIndex[";
            made += key;
            made += u"]";
            continue;
        }
        const auto* pair = dynamic_cast<const RDGroupAreaPair*>(groups->pair(level - 1));
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        if (field)
            made += field->getFormulaName();
        made += u"[";
        // The iterator needs the path cut to this level, so that each ancestor is named in turn.
        GroupPath upTo = path;
        upTo.setCount(level);
        std::unique_ptr<DSTotalsGroupIterator> iterator;
        if (getGroupIterator(upTo, iterator) == Status::Ok && iterator) {
            CString name;
            if (iterator->getGroupName(name) == Status::Ok)
                made += name;
            else
                (void)ClearCurrentError();
        } else {
            (void)ClearCurrentError();
            // A group that cannot be reached is shown by its number, and its error is cleared.
            made += key;
        }
        made += u"]";
    }
    text = made;
    return text;
}
