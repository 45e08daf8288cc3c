#pragma once
// A field of a cross-tab written into, and read back from, the record and
// clipboard forms as a reference into the report's field manager.
#include <cstdint>

class CSArchive;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

[[nodiscard]] uint32_t StoreFieldReference(
    const RDFieldManagerInterface* manager, const RDFieldDefinitionInterface* field, CSArchive& archive);
// `field` is none for a reference to no field.
[[nodiscard]] uint32_t LoadFieldReference(
    const RDFieldManagerInterface* manager, RDFieldDefinition*& field, CSArchive& archive);
