// The highlighting items of a cross-tab's field objects follow its groups:
// a renamed grouping's group-name items take the new alias (the outer
// headings of its axis drop them), and group-name items take the value
// type of the group they name.
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObject.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using crosstabtest::CrossTabReport;

// The fixture builds a cross-tab with two groupings on each axis, gathers its field objects and
// hangs highlighting items on them. The tests then rename a grouping or call
// updateGroupTypesInHighlighting, and compare the items that are left, in order, with what was
// added. The pointers the helpers return are borrowed: the cross-tab belongs to `made`, and they
// dangle once that is cleared.
class CrossTabHighlightingTest : public CrossTabReport {
protected:
    // Rows country and region, columns order date and quantity, one sum.
    RDCrossTabObject* makeSquare()
    {
        RDCrossTabObject* object = make();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        EXPECT_EQ(definition.addRowGrouping(country), Status::Ok);
        EXPECT_EQ(definition.addRowGrouping(region), Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(quantity), Status::Ok);
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        return object;
    }
    static RDFieldObject* fieldObject(RDReportObject* object)
    {
        // ASSERT_* needs a function returning void, so a failed cast is only recorded here and
        // null is still returned.
        auto* field = dynamic_cast<RDFieldObject*>(object);
        EXPECT_NE(field, nullptr);
        return field;
    }
    // Every field object of the grid: the headings by name, the cells'
    // summaries as "cell".
    static std::vector<std::pair<std::string, RDFieldObject*>> fieldObjects(RDCrossTabObject& object)
    {
        RDCrossTabDefinition& definition = *object.getCrossTabDefinition();
        std::vector<std::pair<std::string, RDFieldObject*>> objects;
        const char* rowNames[] = {"country", "region"};
        const char* columnNames[] = {"orderDate", "quantity"};
        // The bound and the two name arrays are fixed to makeSquare's two groupings on each axis.
        // With a grand total beside them there are 3 by 3 cells, so the list has 4 headings and 9
        // cell entries.
        for (int32_t i = 0; i < 2; ++i) {
            objects.emplace_back(rowNames[i], fieldObject(definition.getRowGroupingAt(i)->getHeading()));
            objects.emplace_back(columnNames[i], fieldObject(definition.getColumnGroupingAt(i)->getHeading()));
        }
        for (int32_t i = 0; i < definition.getCellCount(); ++i)
            objects.emplace_back("cell", fieldObject(definition.getCellAt(i)->getSummaryObject(0)));
        return objects;
    }
    // A group-name item, or without an alias the item of the object's own
    // value; it takes `value`.
    static HighlightingItem* groupNameItem(const CString& alias, HighlightingValue* value)
    {
        // Both arms need one common type, hence the cast of the first to the base class.
        HighlightingItem* item = alias.IsEmpty() ? static_cast<HighlightingItem*>(new CurrentFieldHighlightingItem)
                                                 : new GroupNameHighlightingItem(alias);
        // The second value is a clone, so the item's two values are separate objects.
        item->setFirstValue(value);
        item->setSecondValue(value->clone());
        return item;
    }
    static std::vector<CString> groupNames(const RDFieldObject& object)
    {
        // The list keeps the items' order and writes "-" for one that names no group, so a single
        // comparison checks which items remain, their aliases and their sequence.
        std::vector<CString> names;
        const HighlightingItemList& items = object.getHighlightingItemList();
        for (int32_t i = 0; i < items.getSize(); ++i)
            names.push_back(items.item(i)->isGroupNameItem() ? items.item(i)->getSubjectName() : CString(u"-"));
        return names;
    }
};

struct RenameCase {
    const char* name;
    bool row;
    // On the axis chosen by `row`, 0 is the outer grouping and 1 the inner one.
    int32_t grouping;
    // The headings that lose the renamed group's items.
    std::vector<std::string> dropping;
};

TEST_F(CrossTabHighlightingTest, ARenamedGroupingsItemsFollowItAndOuterHeadingsOfItsAxisDropThem)
{
    // Only an inner grouping has a heading outside it. Renaming region makes the country heading
    // lose its item, while region's own heading, the column headings and the cells keep theirs;
    // renaming country costs no heading anything.
    const RenameCase cases[] = {
        {"the inner row", true, 1, {"country"}},
        {"the outer row", true, 0, {}},
        {"the inner column", false, 1, {"orderDate"}},
        {"the outer column", false, 0, {}},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        RDCrossTabObject* object = makeSquare();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        RDGridGroup* renamed = c.row ? static_cast<RDGridGroup*>(definition.getRowGroupingAt(c.grouping))
                                     : definition.getColumnGroupingAt(c.grouping);
        // Copied before the rename, because the items are added under the old name. An empty alias
        // would make groupNameItem build an own-value item, and the rename would then have nothing
        // to follow.
        const CString oldAlias = renamed->getAlias();
        ASSERT_FALSE(oldAlias.IsEmpty());
        // Another grouping's alias is left alone, and so is the item of the
        // object's own value.
        const CString otherAlias = c.row ? definition.getColumnGroupingAt(0)->getAlias()
                                         : definition.getRowGroupingAt(0)->getAlias();
        // The same pointers are read again after the rename, so the field objects have to survive
        // it in place.
        const auto objects = fieldObjects(*object);
        for (const auto& [name, field] : objects) {
            ASSERT_EQ(field->addHighlightingItem(groupNameItem(oldAlias, MakeHighlightingText(u"a"))), Status::Ok);
            ASSERT_EQ(field->addHighlightingItem(groupNameItem(otherAlias, MakeHighlightingText(u"b"))), Status::Ok);
            ASSERT_EQ(field->addHighlightingItem(groupNameItem(u"", MakeHighlightingNumber(1))), Status::Ok);
        }

        // From here the first item of each object either reads "Renamed" or is gone; the second
        // and third must not move or change.
        renamed->setName(u"Renamed");
        ASSERT_EQ(renamed->getAlias(), CString(u"Renamed"));

        for (const auto& [name, field] : objects) {
            SCOPED_TRACE(name);
            const bool drops = std::find(c.dropping.begin(), c.dropping.end(), name) != c.dropping.end();
            const std::vector<CString> expected = drops ? std::vector<CString>{otherAlias, u"-"}
                                                        : std::vector<CString>{u"Renamed", otherAlias, u"-"};
            EXPECT_EQ(groupNames(*field), expected);
        }
        // Frees this case's cross-tab before the next is made; `object`, `definition` and
        // `objects` must not be used after it.
        made.clear();
    }
}

struct TypeCase {
    const char* name;
    // The group named: a row (country, a string) or a column (order date).
    bool dateGroup;
    // The case keeps its own value and the items get clones, so it is still there for comparing
    // class codes after the update.
    std::shared_ptr<HighlightingValue> value;
    // True when the item survives the update, false when it is removed.
    bool kept;
};

TEST_F(CrossTabHighlightingTest, GroupNameItemsTakeTheirGroupsValueTypeOrGo)
{
    using V = std::shared_ptr<HighlightingValue>;
    const TypeCase cases[] = {
        {"a text for the country", false, V(MakeHighlightingText(u"France")), true},
        {"a number for the country", false, V(MakeHighlightingNumber(3)), false},
        {"a date for the order date", true, V(new HighlightingDateValue), true},
        {"a text for the order date", true, V(MakeHighlightingText(u"May")), false},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RDCrossTabObject* object = makeSquare();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        const CString alias =
            (c.dateGroup ? static_cast<RDGridGroup*>(definition.getColumnGroupingAt(0)) : definition.getRowGroupingAt(0))
                ->getAlias();
        RDFieldObject* summary = fieldObject(definition.getCellAt(0)->getSummaryObject(0));
        ASSERT_EQ(summary->addHighlightingItem(groupNameItem(alias, c.value->clone())), Status::Ok);
        // An item comparing another field is never the grid's to change.
        auto* other = new FieldHighlightingItem(quantity);
        // A text against a number field is a mismatch too, and quantity is even the field of a
        // column grouping. The item must stay all the same, because it names the field and not the
        // group.
        other->setFirstValue(MakeHighlightingText(u"x"));
        ASSERT_EQ(summary->addHighlightingItem(other), Status::Ok);

        object->updateGroupTypesInHighlighting();

        const HighlightingItemList& items = summary->getHighlightingItemList();
        // The quantity item was added last, so it is at index 1 when the group-name item is kept
        // and at index 0 when that is removed; size minus one finds it in both cases.
        ASSERT_EQ(items.getSize(), c.kept ? 2 : 1);
        EXPECT_EQ(items.item(items.getSize() - 1)->getFieldDefinition(), quantity);
        if (c.kept) {
            EXPECT_EQ(items.item(0)->getSubjectName(), alias);
            EXPECT_EQ(items.item(0)->getFirstValue()->getClassCode(), c.value->getClassCode());
        }
        made.clear();
    }
}

// An empty alias makes groupNameItem build items that compare the object's own value. Of the two
// added, the number 5 stays and the text "five" goes, leaving one numeric item.
TEST_F(CrossTabHighlightingTest, TheSummariesOwnValueItemsTakeTheirNumberType)
{
    RDCrossTabObject* object = makeSquare();
    RDFieldObject* summary = fieldObject(object->getCrossTabDefinition()->getCellAt(0)->getSummaryObject(0));
    ASSERT_EQ(summary->addHighlightingItem(groupNameItem(u"", MakeHighlightingNumber(5))), Status::Ok);
    ASSERT_EQ(summary->addHighlightingItem(groupNameItem(u"", MakeHighlightingText(u"five"))), Status::Ok);
    object->updateGroupTypesInHighlighting();
    const HighlightingItemList& items = summary->getHighlightingItemList();
    ASSERT_EQ(items.getSize(), 1) << "a text cannot be compared with a sum";
    EXPECT_TRUE(items.item(0)->getFirstValue()->isNumeric());
}

} // namespace
