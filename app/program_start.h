// What the program settles before its application object exists: the window
// title and the single-instance lock.
#pragma once

#include <QString>

// Word size of the process as the window title and the start-up log show it.
constexpr char kProcessBits[] = "64bit";

// "Quillmoss (64bit)": the main window's title and the key of the instance lock.
QString programTitle();

// The organisation, domain and application names of the Qt application.
void setProgramNames();

// Takes the instance lock, a lock file named after the title in the runtime
// folder (XDG_RUNTIME_DIR, else the temp folder), without waiting. A lock left
// by a process that no longer runs is taken over. False when another running
// instance holds it. The lock is held until the process ends.
bool acquireInstanceLock(const QString& title);
// Whether this process holds the instance lock: it is the first instance.
bool isFirstInstance();
