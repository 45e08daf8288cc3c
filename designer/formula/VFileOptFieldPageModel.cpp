/*
 * Keeps one field format, object format and border for each listed value type and copies them from
 * and to the shared defaults. The three arrays run parallel to ValueTypes, and the accessors find
 * their slot through indexOf. Callers edit the copies through the returned pointers, which the
 * model owns and which end with it.
 */
#include "designer/formula/VFileOptFieldPageModel.h"

#include "automation/shared/NewObjectOptions.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <algorithm>

namespace {

// The order the defaults are applied in.
constexpr std::array<int32_t, 7> LoadOrder = {6, 7, 8, 11, 9, 10, 15};

} // namespace

VFileOptFieldPageModel::VFileOptFieldPageModel()
{
    // Each slot is filled here, so the accessors return null just for unlisted types, and the load
    // and store loops can dereference without a check.
    for (size_t i = 0; i < ValueTypes.size(); ++i) {
        m_fieldFormats[i] = std::make_unique<RDFieldFormat>();
        m_objectFormats[i] = std::make_unique<RDReportObjectFormat>();
        m_borderFormats[i] = std::make_unique<RDAdornmentType>();
    }
}

// Defined here because unique_ptr needs the complete format types to delete them, and the header
// only forward-declares them.
VFileOptFieldPageModel::~VFileOptFieldPageModel() = default;

int VFileOptFieldPageModel::indexOf(int32_t valueType)
{
    const auto* found = std::find(ValueTypes.begin(), ValueTypes.end(), valueType);
    // Type 15 gives 5, its position in ValueTypes; type 12 gives -1.
    return found == ValueTypes.end() ? -1 : static_cast<int>(found - ValueTypes.begin());
}

RDFieldFormat* VFileOptFieldPageModel::fieldFormat(int32_t valueType)
{
    const int index = indexOf(valueType);
    return index < 0 ? nullptr : m_fieldFormats[static_cast<size_t>(index)].get();
}

RDReportObjectFormat* VFileOptFieldPageModel::objectFormat(int32_t valueType)
{
    const int index = indexOf(valueType);
    return index < 0 ? nullptr : m_objectFormats[static_cast<size_t>(index)].get();
}

RDAdornmentType* VFileOptFieldPageModel::borderFormat(int32_t valueType)
{
    const int index = indexOf(valueType);
    return index < 0 ? nullptr : m_borderFormats[static_cast<size_t>(index)].get();
}

void VFileOptFieldPageModel::loadFromOptions()
{
    if (const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings()) {
        // Each type in LoadOrder must also be in ValueTypes, or fieldFormat returns null and the
        // dereference fails.
        for (const int32_t valueType : LoadOrder)
            defaults->applyDefaults(*fieldFormat(valueType), valueType);
    }
    NewObjectOptions* objects = NewObjectOptions::getInstance();
    if (!objects)
        return;
    for (const int32_t valueType : ValueTypes) {
        const RDReportObjectFormat* object = objects->getObjectFormat(valueType);
        const RDAdornmentType* border = objects->getBorderFormat(valueType);
        // A type lacking either part is skipped whole, so an object format is never paired with a
        // border from elsewhere.
        if (!object || !border)
            continue;
        *objectFormat(valueType) = *object;
        borderFormat(valueType)->assign(*border);
    }
}

void VFileOptFieldPageModel::storeToOptions()
{
    if (VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings()) {
        for (const int32_t valueType : ValueTypes)
            defaults->storeDefaults(*fieldFormat(valueType), valueType);
        // Runs once, after the loop has stored all the types.
        defaults->refresh();
    }
    if (NewObjectOptions* objects = NewObjectOptions::getInstance()) {
        for (const int32_t valueType : ValueTypes) {
            objects->setObjectFormat(valueType, objectFormat(valueType));
            objects->setBorderFormat(valueType, borderFormat(valueType));
        }
    }
}
