#pragma once
// The drawer field objects show themselves through in design view: the
// field's name as plain text, or a sample value formatted by the object's
// formats, laid out and drawn as a formatted field value on the port.
class RDFieldDesignDrawer;

// Installs the drawer for every field object of the process; returns it.
RDFieldDesignDrawer* InstallFieldDesignDrawer();
