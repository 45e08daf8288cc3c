#pragma once
// Brings the model's property changes made by other roads than a put (a
// picture resized in the designer, a font replaced) to the sinks of the
// report object's automation object.

// Installs the notifier once; later calls do nothing.
void InstallReportObjectPropertyNotifier();
