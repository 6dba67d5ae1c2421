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
// the mark is text (Qt writes a leading "@" doubled). The text is read in
// memory, never through a copy on a disk. A file that cannot be read at all
// reads as empty, the store reports a format error, and the file is not
// written over while that read stands, so what it holds survives.
#pragma once

#include <QSettings>
#include <QString>

namespace vask {

QSettings::Format GetSettingsIniFormat();

// The template (for QTemporaryDir) of the private scratch folder in which
// Qt's INI writer makes the text of the settings file at path: beside the
// file, so that a save needs no room but on the file's own disk.
QString SettingsScratchTemplate(const QString& path);

// Whether the settings file at the path exists and its last read failed:
// whatever replaces or removes such a file by other means leaves it alone.
bool IsUnreadSettingsFile(const QString& path);
// A store opens on the settings file at path. Qt calls no reader for a
// missing file: a store opened while none is there has read that nothing,
// and a read failed on an earlier file at the path no longer holds back the
// file made there after it.
void NoteSettingsStoreOpened(const QString& path);
// Why the settings file at path cannot be read, in the system's words: the
// reason its last read failed, else why it cannot be opened; empty for a
// file that is missing or was read.
QString SettingsReadProblem(const QString& path);
// Reads the settings file at path again into map, past the copy a store
// open on it keeps; true when it reads now, which lifts a failed read's hold
// on writing it.
bool RereadSettingsFile(const QString& path, QSettings::SettingsMap& map);
// Writes what the store has not written yet; 0 when its file holds it, else
// the error of the call that failed (also left in errno), or -1 (errno 0)
// when no call tells why. Unlike the store's status, which keeps its first
// failure for good, this tells of this write.
int SyncSettingsFile(QSettings& store);

} // namespace vask
