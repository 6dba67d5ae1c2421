// The format of the settings files (NewSettings): Qt's own INI text, read
// without the serialized values of arbitrary Qt types ("@Variant(...)",
// "@DateTime(...)"). Qt decodes those through its data stream as it parses a
// whole section, whichever key is asked for, so a damaged file could ask
// for any amount of memory or time. Only values of a fixed size (truth
// values, numbers, characters: palette files hold bytes so) are let through.
// A file holding any other reads as empty, as a missing file does, so every
// key falls back to its default and the next write replaces the file.
#pragma once

#include <QByteArray>
#include <QSettings>

namespace vask {

QSettings::Format GetSettingsIniFormat();

// Whether the INI text, unescaped as Qt's reader unescapes values (quotes
// dropped, escapes decoded, joined lines joined), holds the start of a
// serialized value other than a fixed-size one anywhere but after a "@"
// (Qt's mark of text that itself starts with "@").
bool HoldsSerializedIniValue(const QByteArray& text);

} // namespace vask
