#pragma once
// Installs the designer's option groups into the process's group registry
// (OptionGroupRegistry.h), so that code below them reaches their values by
// subkey and name and `lumora options` lists them; new reports take their
// defaults from them; and registers the engine shut-down's steps that write
// them back and delete them.
void InstallDesignerOptionGroups();
