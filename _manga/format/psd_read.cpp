#include "_manga/format/psd_read.h"

namespace vask {

// No PSD reader is built in yet: every file counts as unreadable.
bool ReadPsdFlat(const WString&, CImage32&)
{
    return false;
}

} // namespace vask
