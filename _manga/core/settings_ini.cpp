#include "_manga/core/settings_ini.h"

#include "_manga/core/file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextCodec>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace vask {

namespace {

const QLatin1String kVariantPrefix("@Variant(");
const QLatin1String kDateTimePrefix("@DateTime(");

// The type numbers (in the 4.0 stream format the settings use) of values
// that decode in a fixed number of bytes: bool, the integers, double and
// float, QChar. Palette files hold bytes of this kind.
const uint32_t kFixedSizeTypes[] = {1, 2, 3, 4, 5, 6, 7, 129, 130, 131, 132, 133, 134, 135};

// The simple escapes of Qt's INI values and the characters they stand for.
const char kEscapeNames[] = "abfnrtv\"?'\\";
const char kEscapeChars[] = "\a\b\f\n\r\t\v\"?'\\";

// ---- lines, as Qt's INI reader splits a file ----

// A line of the text: [m_start, m_start + m_length); m_equals is the index
// of its first "=" outside quotes, or -1.
struct TIniLine {
    int m_start = 0;
    int m_length = 0;
    int m_equals = -1;
};

bool IsIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The byte after a backslash at text[i - 1] and a line break paired with
// it; the index after them.
int SkipEscapedByte(const QByteArray& text, int i)
{
    if (i >= text.size())
        return i;
    const char escaped = text[i++];
    if (i < text.size() && IsLineBreak(escaped) && IsLineBreak(text[i]) && text[i] != escaped)
        ++i;
    return i;
}

// The comment starting at text[i - 1] and the blanks after it; the index
// after them.
int SkipComment(const QByteArray& text, int i)
{
    while (i < text.size() && !IsLineBreak(text[i]))
        ++i;
    while (i < text.size() && IsIniSpace(text[i]))
        ++i;
    return i;
}

// The next line from pos on, as Qt's reader finds it: leading blanks and
// empty lines are skipped, a line break or ";" outside quotes ends the line,
// a backslash takes the next byte along, a ";" starting a line starts a
// comment. False when no line is left; pos moves past the line.
bool NextIniLine(const QByteArray& text, int& pos, TIniLine& line)
{
    int start = pos;
    while (start < text.size() && IsIniSpace(text[start]))
        ++start;
    line.m_equals = -1;
    bool inQuotes = false;
    int i = start;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '=') {
            if (!inQuotes && line.m_equals < 0)
                line.m_equals = i - 1;
        } else if (IsLineBreak(c)) {
            if (i == start + 1)
                ++start;
            else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            i = SkipEscapedByte(text, i);
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                i = SkipComment(text, i);
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.m_start = start;
    line.m_length = i - start;
    return line.m_length > 0;
}

// ---- values, as Qt's INI reader unescapes them ----

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QTextCodec* Utf8Codec()
{
    static QTextCodec* const codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

// The items of one value: one, or several for a comma-separated list.
// Blanks around an unquoted item go, escapes are decoded, the other bytes
// are UTF-8 text decoded run by run, as Qt's reader decodes them.
class CIniValueReader
{
public:
    CIniValueReader(const QByteArray& text, int from, int to)
        : m_text(text), m_at(from), m_end(to), m_codec(Utf8Codec())
    {
    }

    QStringList Items()
    {
        SkipBlanks();
        while (m_at < m_end) {
            const char c = m_text[m_at];
            if (c == '\\')
                ReadEscape();
            else if (c == '"')
                ReadQuote();
            else if (c == ',' && !m_inQuotes)
                EndItem();
            else
                ReadRun();
        }
        EndItem();
        return m_items;
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_end && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
        m_chopFrom = m_item.size();
    }

    void AppendCode(uint32_t code) { m_item += QChar(static_cast<char16_t>(code & 0xFFFFu)); }

    void ReadEscape()
    {
        ++m_at;
        if (m_at < m_end) {
            const char e = m_text[m_at++];
            const char* simple = e != '\0' ? std::strchr(kEscapeNames, e) : nullptr;
            if (simple != nullptr)
                m_item += QLatin1Char(kEscapeChars[simple - kEscapeNames]);
            else if (e == 'x')
                ReadNumber(16);
            else if (IsOctalDigit(e)) {
                --m_at;
                ReadNumber(8);
            } else if (IsLineBreak(e) && m_at < m_end && IsLineBreak(m_text[m_at]) && m_text[m_at] != e)
                ++m_at;
        }
        m_chopFrom = m_item.size();
    }

    // The digits of a numeric escape; none at all (after "\x") stand for
    // nothing.
    void ReadNumber(int base)
    {
        uint32_t code = 0;
        const int first = m_at;
        for (int digit; m_at < m_end && (digit = HexValue(m_text[m_at])) >= 0 && digit < base; ++m_at)
            code = code * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
        if (m_at > first)
            AppendCode(code);
    }

    void ReadQuote()
    {
        ++m_at;
        m_quoted = true;
        m_inQuotes = !m_inQuotes;
        if (!m_inQuotes)
            SkipBlanks();
    }

    // The bytes up to the next backslash, quote or comma (the first byte,
    // a comma inside quotes, included).
    void ReadRun()
    {
        int end = m_at + 1;
        while (end < m_end && m_text[end] != '\\' && m_text[end] != '"' && m_text[end] != ',')
            ++end;
        m_item += m_codec->toUnicode(m_text.constData() + m_at, end - m_at);
        m_at = end;
    }

    void EndItem()
    {
        if (!m_quoted) {
            int keep = m_item.size();
            while (keep > m_chopFrom && (m_item[keep - 1] == QLatin1Char(' ') || m_item[keep - 1] == QLatin1Char('\t')))
                --keep;
            m_item.truncate(keep);
        }
        m_items.append(m_item);
        m_item.clear();
        m_quoted = false;
        if (m_at < m_end) {
            ++m_at;
            SkipBlanks();
        }
    }

    const QByteArray& m_text;
    int m_at;
    const int m_end;
    QTextCodec* const m_codec;
    QStringList m_items;
    QString m_item;
    int m_chopFrom = 0; // trailing blanks of an unquoted item go from here on
    bool m_quoted = false;
    bool m_inQuotes = false;
};

// ---- the values refused ----

// Whether the serialized value whose type number starts at item[at] decodes
// in a fixed number of bytes.
bool IsFixedSizeValue(const QString& item, int at)
{
    if (at + 4 > item.size())
        return false;
    uint32_t type = 0;
    for (int k = 0; k < 4; ++k) {
        const char16_t unit = item[at + k].unicode();
        if (unit > 0xFF)
            return false;
        type = type << 8 | unit;
    }
    return std::find(std::begin(kFixedSizeTypes), std::end(kFixedSizeTypes), type) != std::end(kFixedSizeTypes);
}

// Whether Qt's reader would decode the item through its data stream as a
// value other than a fixed-size one. Qt also wants a closing ")"; the mark
// alone is refused, as Qt never writes text starting so.
bool IsRefusedItem(const QString& item)
{
    if (item.startsWith(kDateTimePrefix))
        return true;
    return item.startsWith(kVariantPrefix) && !IsFixedSizeValue(item, kVariantPrefix.size());
}

bool HoldsRefusedValue(const QByteArray& text, const TIniLine& line)
{
    if (text[line.m_start] == '[' || line.m_equals < 0)
        return false; // a section header, a comment or no setting at all
    const QStringList items = CIniValueReader(text, line.m_equals + 1, line.m_start + line.m_length).Items();
    return std::any_of(items.cbegin(), items.cend(), IsRefusedItem);
}

bool StartsWithUtf8Mark(const QByteArray& text)
{
    return text.startsWith("\xEF\xBB\xBF");
}

// The text without the lines of the refused values; everything else stays
// byte for byte, so Qt's reader splits the rest as before.
QByteArray WithoutRefusedValues(const QByteArray& text)
{
    QByteArray kept;
    int copied = 0;
    int pos = StartsWithUtf8Mark(text) ? 3 : 0;
    TIniLine line;
    while (NextIniLine(text, pos, line)) {
        if (HoldsRefusedValue(text, line)) {
            kept += text.mid(copied, line.m_start - copied);
            copied = line.m_start + line.m_length;
        }
    }
    kept += text.mid(copied);
    return kept;
}

// ---- the files refused ----

// The settings files whose last read failed, by absolute path, with the
// system's reason: Qt would write only the keys changed since over them.
// One that is gone since (Qt reads no missing file) holds nothing to keep.
QMutex& RefusedFilesLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, QString>& RefusedFiles()
{
    static QHash<QString, QString> files;
    return files;
}

QString DevicePath(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file != nullptr ? QFileInfo(file->fileName()).absoluteFilePath() : QString();
}

void MarkRead(const QString& path, int error, const QString& reason)
{
    const QMutexLocker locker(&RefusedFilesLock());
    if (error == 0)
        RefusedFiles().remove(path);
    else
        RefusedFiles().insert(path, reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : reason);
}

// ---- Qt's reader on a file in memory, Qt's writer on a scratch copy ----

// The times given to the files Qt's reader reads, one second apart.
std::atomic<int64_t> g_readStamp{0};

// Qt's INI reader works on a file: the text goes to a file that lives in
// memory alone (no folder, no disk), read through its descriptor's path.
// Qt keeps what it read of a path and reads it again only when its size or
// time changed, and descriptor numbers come back: each file gets a time of
// its own. Lines Qt's reader cannot place (no "=", a section without "]")
// cost only themselves, as in Qt's own INI files.
int ReadIniText(const QByteArray& text, QSettings::SettingsMap& map)
{
    const int fd = ::memfd_create("settings.ini", MFD_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qint64 done = 0; error == 0 && done < text.size();) {
        const ssize_t written = ::write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (written > 0)
            done += written;
        else
            error = written < 0 ? errno : ENOSPC;
    }
    const timespec stamp = {static_cast<time_t>(++g_readStamp), 0};
    const timespec times[2] = {stamp, stamp};
    if (error == 0 && ::futimens(fd, times) != 0)
        error = errno;
    if (error == 0) {
        QSettings ini(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        for (const QString& key : ini.allKeys())
            map.insert(key, ini.value(key));
        if (ini.status() == QSettings::AccessError)
            error = EIO;
    }
    ::close(fd);
    return error;
}

// Qt's INI writer works on a file too: the copy it writes lives in a
// private folder beside the file the settings replace (the settings may
// name the user's folders and files), so that writing needs the room of
// that disk alone.
QString CopyPath(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("settings.ini"));
}

// The settings the device holds into map; the failure and its reason are
// recorded for the path.
bool ReadSettingsFrom(QIODevice& device, const QString& path, QSettings::SettingsMap& map)
{
    const QByteArray text = device.readAll();
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file != nullptr && file->error() != QFileDevice::NoError) {
        MarkRead(path, EIO, file->errorString());
        return false;
    }
    const int error = ReadIniText(WithoutRefusedValues(text), map);
    MarkRead(path, error, QString());
    return error == 0;
}

bool ReadSettingsIni(QIODevice& device, QSettings::SettingsMap& map)
{
    return ReadSettingsFrom(device, DevicePath(device), map);
}

// ---- characters of two UTF-16 units ----

// Qt's INI writer hands a text to the codec one UTF-16 unit at a time, so a
// character beyond the first 65536 (a pair of units) would be lost. Each is
// written as a stand-in of one unit that no text of the settings holds, and
// the stand-in's UTF-8 bytes are then replaced by the character's.
class CWideCharStandIns
{
public:
    explicit CWideCharStandIns(const QSettings::SettingsMap& map)
    {
        for (QVariant value : map)
            ForEachText(value, [this](QString& text) { NoteUnits(text); });
    }

    // The value with its wide characters replaced; false when no stand-in
    // is left.
    bool Replace(QVariant& value)
    {
        bool replaced = true;
        ForEachText(value, [this, &replaced](QString& text) { replaced = Replace(text) && replaced; });
        return replaced;
    }

    // The written text with the wide characters in place of their stand-ins.
    QByteArray Restore(const QByteArray& text) const
    {
        if (m_restored.isEmpty())
            return text;
        QByteArray restored;
        for (int i = 0; i < text.size();) {
            const auto found = i + 2 < text.size() ? m_restored.constFind(Utf8Unit(text, i)) : m_restored.cend();
            if (found != m_restored.cend()) {
                restored += found.value();
                i += 3;
            } else
                restored += text[i++];
        }
        return restored;
    }

private:
    template <typename TChange>
    static void ForEachText(QVariant& value, const TChange& change)
    {
        if (value.userType() == QMetaType::QString) {
            QString text = value.toString();
            change(text);
            value = text;
        } else if (value.userType() == QMetaType::QStringList) {
            QStringList texts = value.toStringList();
            for (QString& text : texts)
                change(text);
            value = texts;
        } else if (value.userType() == QMetaType::QVariantList) {
            QVariantList items = value.toList();
            for (QVariant& item : items)
                ForEachText(item, change);
            value = items;
        }
    }

    // The unit whose three UTF-8 bytes start at text[i], or 0.
    static char16_t Utf8Unit(const QByteArray& text, int i)
    {
        const auto byte = [&text](int k) { return static_cast<unsigned char>(text[k]); };
        if ((byte(i) & 0xF0) != 0xE0 || (byte(i + 1) & 0xC0) != 0x80 || (byte(i + 2) & 0xC0) != 0x80)
            return 0;
        return static_cast<char16_t>((byte(i) & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F));
    }

    void NoteUnits(const QString& text)
    {
        for (const QChar unit : text)
            m_used.insert(unit.unicode());
    }

    bool Replace(QString& text)
    {
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (!text.at(i).isHighSurrogate() || !text.at(i + 1).isLowSurrogate())
                continue;
            const uint code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            QChar standIn;
            if (!StandInFor(code, standIn))
                return false;
            text.replace(i, 2, standIn);
        }
        return true;
    }

    bool StandInFor(uint code, QChar& standIn)
    {
        const auto known = m_standIns.constFind(code);
        if (known != m_standIns.cend()) {
            standIn = known.value();
            return true;
        }
        // Units of three UTF-8 bytes, neither surrogates nor non-characters.
        while (m_next <= 0xFDCF && (m_used.contains(m_next) || (m_next >= 0xD800 && m_next < 0xE000)))
            ++m_next;
        if (m_next > 0xFDCF)
            return false;
        standIn = QChar(m_next++);
        m_standIns.insert(code, standIn);
        m_restored.insert(standIn.unicode(), QString::fromUcs4(&code, 1).toUtf8());
        return true;
    }

    QSet<char16_t> m_used;            // the units the texts hold
    QHash<uint, QChar> m_standIns;    // character -> its stand-in
    QHash<char16_t, QByteArray> m_restored; // stand-in -> the character's UTF-8 bytes
    char16_t m_next = 0x800;
};

// Qt commits its scratch copy even when the disk took only part of it:
// the copy is whole when it ends its last line and reads back every key.
bool IsWholeCopy(const QByteArray& copy, int keyCount, const QString& path)
{
    return keyCount == 0 ||
           (copy.endsWith('\n') && QSettings(path, QSettings::IniFormat).allKeys().size() == keyCount);
}

// The failure of a write whose reason is not known.
const int kUnknownFailure = -1;

// The error of a step of ours that failed: errno when the step set it.
int FailedStep()
{
    return errno != 0 ? errno : kUnknownFailure;
}

// A step of Qt's failed, which leaves no reliable error behind: why the
// disk refuses a file of the size Qt's text of the settings may take (each
// key and value twice over, the escapes and marks of Qt's text included) in
// the folder, found by writing one there (removed again), else not known.
int ProbeRoom(const QString& folder, const QSettings::SettingsMap& map)
{
    qint64 bytes = 4096;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        bytes += 2 * (it.key().size() + it.value().toString().toUtf8().size() + 16);
    QTemporaryFile probe(folder + QStringLiteral("/.probe-XXXXXX"));
    if (!probe.open())
        return FailedStep();
    const QByteArray block(64 * 1024, ' ');
    errno = 0;
    for (qint64 left = bytes; left > 0;) {
        const size_t length = static_cast<size_t>(std::min<qint64>(left, block.size()));
        const ssize_t written = ::write(probe.handle(), block.constData(), length);
        if (written <= 0)
            return FailedStep();
        left -= written;
    }
    return ::fsync(probe.handle()) != 0 ? FailedStep() : kUnknownFailure;
}

// Qt failed before or after the format's writer (its lock file, its new
// file): why the file at path cannot be written, found by opening it for
// writing (without changing it), asking whether its folder takes new files
// and whether its disk takes a few kilobytes; else not known.
int ProbeTarget(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return errno;
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return errno;
    return ProbeRoom(folder, QSettings::SettingsMap());
}

// The settings written to the device; 0, or the error of the step that
// failed.
int WriteSettingsText(QIODevice& device, const QSettings::SettingsMap& map)
{
    if (IsUnreadSettingsFile(DevicePath(device)))
        return kUnknownFailure;
    errno = 0;
    const QTemporaryDir folder(SettingsScratchTemplate(DevicePath(device)));
    if (!folder.isValid())
        return FailedStep();
    CWideCharStandIns standIns(map);
    {
        QSettings ini(CopyPath(folder), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            QVariant value = it.value();
            if (!standIns.Replace(value))
                return kUnknownFailure;
            ini.setValue(it.key(), value);
        }
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return ProbeRoom(folder.path(), map);
    }
    QFile written(CopyPath(folder));
    if (!written.open(QIODevice::ReadOnly))
        return FailedStep();
    const QByteArray copy = written.readAll();
    if (!IsWholeCopy(copy, map.size(), CopyPath(folder)))
        return ProbeRoom(folder.path(), map);
    const QByteArray text = standIns.Restore(copy);
    // Qt renames its new file over the old one after this even when the
    // last buffered bytes cannot be written; a failure here keeps the old.
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (device.write(text) != text.size() || (file != nullptr && !FlushToDisk(*file)))
        return FailedStep();
    return 0;
}

// The error of each file's last write through the format, by absolute path.
QHash<QString, int>& WriteErrors()
{
    static QHash<QString, int> errors;
    return errors;
}

bool WriteSettingsIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    const int error = WriteSettingsText(device, map);
    const QMutexLocker locker(&RefusedFilesLock());
    WriteErrors().insert(DevicePath(device), error);
    // The new file holds what the store knows: a failed read of an earlier
    // file at the path no longer stands against it.
    if (error == 0)
        RefusedFiles().remove(DevicePath(device));
    return error == 0;
}

} // namespace

QSettings::Format GetSettingsIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat("ini", ReadSettingsIni, WriteSettingsIni);
    return format;
}

QString SettingsScratchTemplate(const QString& path)
{
    return QFileInfo(path).absolutePath() + QStringLiteral("/.settings-XXXXXX");
}

bool IsUnreadSettingsFile(const QString& path)
{
    const QFileInfo file(path);
    const QMutexLocker locker(&RefusedFilesLock());
    return file.exists() && RefusedFiles().contains(file.absoluteFilePath());
}

void NoteSettingsStoreOpened(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        MarkRead(file.absoluteFilePath(), 0, QString());
}

QString SettingsReadProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    {
        const QMutexLocker locker(&RefusedFilesLock());
        const auto refused = RefusedFiles().constFind(info.absoluteFilePath());
        if (refused != RefusedFiles().cend())
            return refused.value();
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

int SyncSettingsFile(QSettings& store)
{
    store.sync();
    const QString path = QFileInfo(store.fileName()).absoluteFilePath();
    {
        const QMutexLocker locker(&RefusedFilesLock());
        WriteErrors().remove(path);
    }
    errno = 0;
    // A store keeps the first failure it met for good (a read at start that
    // failed, an earlier write). A second store on the file shares what the
    // first has not written yet, writes it as it opens and tells how that went.
    const QSettings check(store.fileName(), store.format());
    if (check.status() == QSettings::NoError)
        return 0;
    int error = kUnknownFailure;
    {
        const QMutexLocker locker(&RefusedFilesLock());
        error = WriteErrors().value(path, kUnknownFailure);
    }
    if (error == kUnknownFailure)
        error = ProbeTarget(path);
    errno = error > 0 ? error : 0;
    return error;
}

bool RereadSettingsFile(const QString& path, QSettings::SettingsMap& map)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MarkRead(QFileInfo(path).absoluteFilePath(), EIO, file.errorString());
        return false;
    }
    return ReadSettingsFrom(file, QFileInfo(path).absoluteFilePath(), map);
}

} // namespace vask
