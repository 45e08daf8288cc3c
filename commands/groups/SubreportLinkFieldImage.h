#pragma once
// A field that a subreport link names, kept inside a link command so that
// undo and redo can find it again, or make it anew, after other commands
// deleted it: the index of the section of its group in the definition
// (0xFFFF for a field that belongs to no group), through which a summary
// is placed again in its group, and its self-describing reference.
#include "commands/framework/FieldDefinitionImage.h"

class RDFieldDefinitionInterface;
class RDReportDefinition;

struct RDSubreportLinkFieldImage {
    static constexpr uint16_t NoSection = 0xFFFF;

    bool isEmpty() const { return !reference.bytes; }

    uint16_t sectionIndex = NoSection;
    RDStoredImage reference;
};

// Stores `field` of `definition` into `image`; false (the image left as it
// was) when it cannot be stored.
bool storeSubreportLinkFieldImage(const RDFieldDefinitionInterface& field, const RDReportDefinition& definition,
    RDSubreportLinkFieldImage& image);
// Finds or makes the field of `image` through the field manager of
// `definition`; the reader's status, 14596 without a field manager.
[[nodiscard]] uint32_t loadSubreportLinkFieldImage(const RDSubreportLinkFieldImage& image,
    RDReportDefinition& definition, RDFieldDefinition*& field);
