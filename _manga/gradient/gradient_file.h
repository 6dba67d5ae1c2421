// The gradient list file ("grad.xml": "Root", "Gradients", one "Gradient"
// each) and single-gradient files (".kzg": "Root" and one "Gradient"). Both
// are UTF-8 XML with the content of gradient_xml.h in each "Gradient".
#pragma once

#include <string>
#include <vector>

#include "_manga/core/wstring.h"
#include "_manga/gradient/gradient.h"

namespace vask {

// Replaces the list with the gradients of the file, as stored. A missing
// file leaves the list as it is. A file that does not parse or lacks
// "Root" or "Gradients" empties the list, is kept beside under a new name
// (so that the next save does not destroy it) and gives false; keptAs, when
// given, then receives that name, or empty when the file could not be moved.
bool LoadGradientList(const WString& path, std::vector<CGradient>& list, WString* keptAs = nullptr);
// Writes the list; a gradient without a saved copy gets one (in the list
// too, once the file is in place). False, with the old file untouched and
// the list unchanged, when the file cannot be written whole.
bool SaveGradientList(const WString& path, std::vector<CGradient>& list);

// Inserts the gradient of the file at index (outside 0 .. size: appended),
// committed and with the file's name as its import file name. False, with
// the list unchanged, for a missing or unreadable file.
bool LoadGradientFile(const WString& path, std::vector<CGradient>& list, int index);
// Writes the gradient, committed and without an import file name; the
// gradient itself stays as it is. False, with the old file untouched, when
// the file cannot be written whole.
bool SaveGradientFile(const WString& path, const CGradient& gradient);

// The committed gradient of a single-gradient file's text; false when the
// text does not parse or holds no "Root" with a "Gradient".
bool ReadGradientFileText(const std::string& text, CGradient& gradient);

} // namespace vask
