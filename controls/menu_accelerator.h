// Removing the "(&X)" accelerator group that menu texts of the text tables
// carry at their end, for texts shown outside a menu.
#pragma once

#include <QString>

// Removes "(&", the accelerator character and ")" when that group ends at the
// last ")" of the text and starts at its last "(&"; any other text comes back
// unchanged, and a blank before the group stays.
QString stripAccelerator(const QString& text);
// stripAccelerator, then the last "..." removed: "Open(&O)..." gives "Open".
QString stripMenuText(const QString& text);
