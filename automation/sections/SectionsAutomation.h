#pragma once
// What the automation objects of sections share: the install of the
// sections' proxy maker and the way from a held ISection back to its
// section.
struct ISection;
class RDSection;

// Makes every section hand out an RDSectionProxy as its automation object
// (and every area its RDAreaProxy, the sections' Parent). Idempotent; the
// report face calls it before it hands out any section.
void InstallSectionAutomation();

// The section behind an ISection of ours; none for an orphan or another
// component's object.
RDSection* SectionOfInterface(ISection* section);
