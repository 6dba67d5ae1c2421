// The format of the settings files (NewSettings): Qt's own INI text, read
// without the serialized values of arbitrary Qt types ("@Variant(...)",
// "@DateTime(...)"). Qt decodes those through its data stream as it parses a
// whole section, whichever key is asked for, so a damaged file could ask
// for any amount of memory or time. Only values of a fixed size (truth
// values, numbers, characters: palette files hold bytes so) are let through.
//
// Each value is judged as Qt's reader splits and unescapes it: a value (or
// an item of a list) that starts with such a mark is dropped, as a missing
// key is, and the rest of the file reads as usual. Text that merely holds
// the mark is text (Qt writes a leading "@" doubled). A file that cannot be
// read at all (no scratch copy for Qt's reader) reads as empty, the store
// reports a format error, and the file is not written over while that read
// stands, so what it holds survives.
#pragma once

#include <QSettings>
#include <QString>

namespace vask {

QSettings::Format GetSettingsIniFormat();

// Whether the settings file at the path exists and its last read failed:
// whatever replaces or removes such a file by other means leaves it alone.
bool IsUnreadSettingsFile(const QString& path);

} // namespace vask
