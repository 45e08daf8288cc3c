// Sorting a selection of report objects into a class by the kinds of its
// objects.
#include "report/document/RDReportDocument.h"

#include "report/document/RDSelectionClass.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"

namespace {

constexpr int32_t NoRepresentativeType = 255;

// The kinds a selection is sorted by, each object counted under the first
// question it answers yes.
struct SelectionKinds {
    bool fields = false;
    bool text = false;
    bool boxes = false;
    bool lines = false;
    bool subreports = false;
    // An OLE, blob field, chart or map object.
    bool other = false;
    bool mixedFieldTypes = false;
};

int32_t fieldObjectRepresentativeType(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.getFieldDefinition();
    return field ? RepresentativeValueType(field->getValueType()) : NoRepresentativeType;
}

// False for an object of none of the kinds.
bool noteKind(const RDReportObject& object, SelectionKinds& kinds)
{
    if (object.isFieldObject())
        kinds.fields = true;
    else if (object.isTextObject())
        kinds.text = true;
    else if (object.isBoxObject())
        kinds.boxes = true;
    else if (object.isLineObject())
        kinds.lines = true;
    else if (object.isSubreportObject())
        kinds.subreports = true;
    else if (object.isAnalysisObject() || object.isOleObject() || object.isBlobFieldObject())
        kinds.other = true;
    else
        return false;
    return true;
}

} // namespace

int32_t RepresentativeValueType(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 5)
        return 4;
    if ((valueType >= 6 && valueType <= 10) || valueType == 15)
        return valueType;
    if (valueType >= 11 && valueType <= 13)
        return 11;
    return NoRepresentativeType;
}

int16_t RDReportDocument::classifySelection(const RDReportObjectList& list) const
{
    if (list.getSize() == 0)
        return SelectionOther;
    SelectionKinds kinds;
    // The first object sets the type the field objects are compared with;
    // a first object that is no field object sets none.
    const RDReportObject* first = list.object(0);
    const int32_t referenceType =
        first && first->isFieldObject() ? fieldObjectRepresentativeType(*first) : NoRepresentativeType;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const RDReportObject* object = list.object(i);
        if (!object || !noteKind(*object, kinds))
            return SelectionOther;
        if (object->isFieldObject() && fieldObjectRepresentativeType(*object) != referenceType)
            kinds.mixedFieldTypes = true;
    }
    if (kinds.lines || kinds.boxes) {
        if (kinds.fields || kinds.text || kinds.subreports || kinds.other)
            return SelectionOther;
        if (kinds.lines && kinds.boxes)
            return SelectionLinesAndBoxes;
        return kinds.lines ? SelectionLines : SelectionBoxes;
    }
    if (kinds.other)
        return SelectionOther;
    if (!kinds.subreports) {
        if (kinds.fields && kinds.text)
            return SelectionFieldsAndText;
        if (kinds.text)
            return SelectionText;
        return kinds.mixedFieldTypes ? SelectionFieldsOfMixedTypes : SelectionFieldsOfOneType;
    }
    if (kinds.text)
        return SelectionSubreportsAndText;
    return kinds.fields ? SelectionSubreportsAndFields : SelectionSubreports;
}
