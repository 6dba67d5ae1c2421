// The label the Snap menu and the snap-set editor show for a stored snap set.
#pragma once

#include <QString>

namespace vask {
struct TSavedSnap;
} // namespace vask

// The kind's name (none for an unknown kind), ": ", the set's name.
QString snapSetLabel(const vask::TSavedSnap& snap);
