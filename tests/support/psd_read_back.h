#pragma once
// What psd-tools and ImageMagick read from a PSD file that the exports wrote
// (tests/_manga/format/psd_fixtures/read_export.py), for the export tests.
#include "tests/support/script_json.h"

namespace vask {

// The script's JSON; an empty object when it could not run.
inline QJsonObject ReadPsdBack(const WString& path)
{
    return ReadScriptJson("tests/_manga/format/psd_fixtures/read_export.py", path);
}

} // namespace vask
