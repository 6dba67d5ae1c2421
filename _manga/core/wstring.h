// Wide strings of the engine: UTF-16 code units, whatever the platform's wchar_t is.
#pragma once

#include <string>

namespace vask {

using WChar = char16_t;
using WString = std::u16string;

} // namespace vask
