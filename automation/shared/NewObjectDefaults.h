#pragma once
// Installs what new objects start with into the engine: the option group
// "NewObject" into the process's group registry (for code below it and for
// listings), the group's fonts and colours as those of new objects
// (NewObjectFonts), its object and border formats as those of new field objects
// (NewObjectFormats), and the engine shut-down's steps that write the default field
// formats back and delete them.
void InstallNewObjectDefaults();
