#pragma once
// The module's own resources, English, language 4105.
#include "platform/kernel/Module.h"

const ResourceTable* ModuleStringTable();

// Registers the image holding this code with the module's string table and
// returns its instance handle; the same handle on every call.
HINSTANCE ModuleInstanceHandle();

// The resource type of the chart templates (graph files of our chart
// engine, named "DefaultBarChart" and so on).
inline constexpr const char16_t* ChartTemplateResourceType = u"3TF";
// Registers the sixteen chart templates as resources of the instance.
void RegisterChartTemplates(HINSTANCE instance);

// Registers the dialog templates of resources/dialogs as RT_DIALOG
// resources of the instance ("SampleDialog" and so on).
void RegisterDialogTemplates(HINSTANCE instance);

// Registers the menu templates of resources/menus as RT_MENU resources of
// the instance (16927, "MenuSample" and so on).
void RegisterMenuTemplates(HINSTANCE instance);

// Registers the pictures of resources/bitmaps as RT_BITMAP resources of the
// instance, named after their files ("CHARTLAYOUT", or an integer id such
// as 19111); their data is PNG, which the bitmap loader decodes.
void RegisterBitmaps(HINSTANCE instance);

// Registers the accelerator tables as RT_ACCELERATOR resources of the
// instance (4096, the editors' clipboard and undo keys).
void RegisterAcceleratorTables(HINSTANCE instance);
