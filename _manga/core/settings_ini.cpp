#include "_manga/core/settings_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace vask {

namespace {

const char kSimpleEscapes[] = "abfnrtv\"?'\\";
// Stands for a character that is no Latin-1 byte of a serialized value.
const char16_t kOther = 0xFFFF;
const QLatin1String kVariantPrefix("@Variant(");
const QLatin1String kDateTimePrefix("@DateTime(");

// The type numbers (in the 4.0 stream format the settings use) of values
// that decode in a fixed number of bytes: bool, the integers, double and
// float, QChar. Palette files hold bytes of this kind.
const uint32_t kFixedSizeTypes[] = {1, 2, 3, 4, 5, 6, 7, 129, 130, 131, 132, 133, 134, 135};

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

// A decoded character: Qt keeps the low 16 bits of an escape's value.
void AppendCode(QString& out, uint32_t code)
{
    out += QChar(static_cast<char16_t>(code & 0xFFFFu));
}

// The escape after a backslash at text[i - 1], decoded into out; the index
// after it. Unknown escapes vanish as in Qt's reader.
int DecodeEscape(const QByteArray& text, int i, QString& out)
{
    const char e = text[i++];
    if (e == 'x') {
        uint32_t code = 0;
        const int start = i;
        for (int digit; i < text.size() && (digit = HexValue(text[i])) >= 0; ++i)
            code = code * 16 + static_cast<uint32_t>(digit);
        if (i > start)
            AppendCode(out, code);
    } else if (IsOctalDigit(e)) {
        uint32_t code = static_cast<uint32_t>(e - '0');
        for (; i < text.size() && IsOctalDigit(text[i]); ++i)
            code = code * 8 + static_cast<uint32_t>(text[i] - '0');
        AppendCode(out, code);
    } else if (e == '\n' || e == '\r') {
        if (i < text.size() && (text[i] == '\n' || text[i] == '\r') && text[i] != e)
            ++i;
    } else if (e != '\0' && std::strchr(kSimpleEscapes, e) != nullptr) {
        out += QChar(kOther);
    }
    return i;
}

// A byte of UTF-8 text at text[i - 1]: two-byte forms of U+0080..U+00FF
// decode (they are Latin-1 bytes to Qt's reader), any other non-ASCII byte
// stands for no byte at all. The index after it.
int DecodeByte(const QByteArray& text, int i, QString& out)
{
    const uint8_t lead = static_cast<uint8_t>(text[i - 1]);
    if (lead < 0x80) {
        out += QLatin1Char(static_cast<char>(lead));
        return i;
    }
    const uint8_t next = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0) == 0x80) {
        AppendCode(out, static_cast<uint32_t>((lead & 0x1F) << 6 | (next & 0x3F)));
        return i + 1;
    }
    out += QChar(kOther);
    return i;
}

// The text as Qt's reader unescapes values: quotes dropped, escapes
// decoded, joined lines joined.
QString UnescapeLoosely(const QByteArray& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const char c = text[i++];
        if (c == '\\') {
            if (i < text.size())
                i = DecodeEscape(text, i, plain);
        } else if (c != '"') {
            i = DecodeByte(text, i, plain);
        }
    }
    return plain;
}

// Whether the serialized value whose type number starts at plain[at] decodes
// in a fixed number of bytes.
bool IsFixedSizeValue(const QString& plain, int at)
{
    if (at + 4 > plain.size())
        return false;
    uint32_t type = 0;
    for (int k = 0; k < 4; ++k) {
        const char16_t unit = plain[at + k].unicode();
        if (unit > 0xFF)
            return false;
        type = type << 8 | unit;
    }
    return std::find(std::begin(kFixedSizeTypes), std::end(kFixedSizeTypes), type) != std::end(kFixedSizeTypes);
}

// Whether the prefix occurs where a value could start ("@@" starts text that
// itself begins with "@") and, for a variant, holds more than a fixed-size value.
bool HoldsPrefix(const QString& plain, const QLatin1String& prefix)
{
    for (int at = plain.indexOf(prefix); at >= 0; at = plain.indexOf(prefix, at + 1)) {
        if (at > 0 && plain[at - 1] == QLatin1Char('@'))
            continue;
        if (prefix != kVariantPrefix || !IsFixedSizeValue(plain, at + prefix.size()))
            return true;
    }
    return false;
}

// Qt's INI reader and writer work on files: the copy they work on lives in
// a private folder (the settings may name the user's folders and files).
QString CopyPath(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("settings.ini"));
}

bool ReadSettingsIni(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray text = device.readAll();
    if (HoldsSerializedIniValue(text))
        return true;
    const QTemporaryDir folder;
    QFile copy(CopyPath(folder));
    if (!folder.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size() || !copy.flush())
        return false;
    QSettings ini(copy.fileName(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

bool WriteSettingsIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    {
        QSettings ini(CopyPath(folder), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile written(CopyPath(folder));
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = written.readAll();
    return device.write(text) == text.size();
}

} // namespace

QSettings::Format GetSettingsIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat("ini", ReadSettingsIni, WriteSettingsIni);
    return format;
}

bool HoldsSerializedIniValue(const QByteArray& text)
{
    const QString plain = UnescapeLoosely(text);
    return HoldsPrefix(plain, kVariantPrefix) || HoldsPrefix(plain, kDateTimePrefix);
}

} // namespace vask
