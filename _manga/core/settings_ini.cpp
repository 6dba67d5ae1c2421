#include "_manga/core/settings_ini.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <cstring>

namespace vask {

namespace {

const char kSimpleEscapes[] = "abfnrtv\"?'\\";
// Stands for a character no serialized value's prefix holds.
const char kOther = '\x01';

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
void AppendCode(QByteArray& out, uint32_t code)
{
    code &= 0xFFFFu;
    out += code < 0x80 ? static_cast<char>(code) : kOther;
}

// The escape after a backslash at text[i - 1], decoded into out; the index
// after it. Unknown escapes vanish as in Qt's reader.
int DecodeEscape(const QByteArray& text, int i, QByteArray& out)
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
        out += kOther;
    }
    return i;
}

// Whether the prefix occurs where a value could start: "@@" starts text that
// itself begins with "@".
bool HoldsPrefix(const QByteArray& plain, const char* prefix)
{
    for (int at = plain.indexOf(prefix); at >= 0; at = plain.indexOf(prefix, at + 1)) {
        if (at == 0 || plain[at - 1] != '@')
            return true;
    }
    return false;
}

bool ReadSettingsIni(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray text = device.readAll();
    if (HoldsSerializedIniValue(text))
        return true;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(text) != text.size() || !copy.flush())
        return false;
    QSettings ini(copy.fileName(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

bool WriteSettingsIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    QTemporaryFile copy;
    if (!copy.open())
        return false;
    {
        QSettings ini(copy.fileName(), QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    // Qt replaced the file by name: read the new one.
    QFile written(copy.fileName());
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
    QByteArray plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const char c = text[i++];
        if (c == '\\') {
            if (i < text.size())
                i = DecodeEscape(text, i, plain);
        } else if (c != '"') {
            plain += c;
        }
    }
    return HoldsPrefix(plain, "@Variant(") || HoldsPrefix(plain, "@DateTime(");
}

} // namespace vask
