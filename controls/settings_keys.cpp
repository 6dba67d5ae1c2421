/*
 * Turns loosely typed stored values into checked ones and moves them between a QSettings store and
 * the program. The builders wrap a field, or a setter and a getter, as the closures of a key. On
 * reading, readSettingValue picks the stored value or the fallback, converts and clamps it, and
 * apply hands it on; on writing, the value closure supplies what is stored, without a clamp.
 */
#include "controls/settings_keys.h"

#include <QSettings>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double kIntLow = INT32_MIN;
constexpr double kIntHigh = INT32_MAX;

// The stored value as a number: whole numbers of text exactly, other
// numbers as doubles, text that is no number as 0. False for NaN and
// infinities. (Values of this process's own writes keep their type, so only
// text is parsed.)
bool toNumber(const QVariant& raw, double& number)
{
    bool ok = false;
    if (raw.type() == QVariant::String) {
        const QString text = raw.toString().trimmed();
        const qlonglong whole = text.toLongLong(&ok);
        number = ok ? static_cast<double>(whole) : text.toDouble(&ok);
    } else {
        number = raw.toDouble(&ok);
    }
    // Text such as "abc" counts as 0 and still meets the clamp later: an Int key with the range
    // 5..50 reads it as 5.
    if (!ok) {
        number = 0.0;
        return true;
    }
    return std::isfinite(number);
}

// Text, a number or a truth value: what the key tables declare (a value of
// any other type reads as a missing key).
bool isPlainValue(const QVariant& raw)
{
    switch (raw.type()) {
    case QVariant::String:
    case QVariant::Bool:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Double:
        return true;
    default:
        return false;
    }
}

SettingKey makeKey(const char* name, SettingKey::Type type, double low, double high,
                   std::function<void(const QVariant&)> apply, std::function<QVariant()> value)
{
    // The fallback starts null, so a key from a builder has none until its holder sets one.
    return SettingKey{name, type, low, high, QVariant(), std::move(apply), std::move(value)};
}

} // namespace

SettingKey boolKey(const char* name, std::function<void(bool)> set, std::function<bool()> get)
{
    return makeKey(
        name, SettingKey::Type::Bool, 0, 0, [set](const QVariant& v) { set(v.toBool()); },
        [get]() { return QVariant(get()); });
}

SettingKey boolKey(const char* name, bool& field)
{
    // Both closures keep a reference to the field, which must therefore outlive the key.
    return boolKey(
        name, [&field](bool on) { field = on; }, [&field]() { return field; });
}

SettingKey boolKey(const char* name, uint8_t& field)
{
    return boolKey(
        name, [&field](bool on) { field = on ? 1 : 0; }, [&field]() { return field != 0; });
}

SettingKey intKey(const char* name, int low, int high, std::function<void(int)> set, std::function<int()> get)
{
    return makeKey(
        name, SettingKey::Type::Int, low, high, [set](const QVariant& v) { set(v.toInt()); },
        [get]() { return QVariant(get()); });
}

SettingKey intKey(const char* name, std::function<void(int)> set, std::function<int()> get)
{
    return intKey(name, INT32_MIN, INT32_MAX, std::move(set), std::move(get));
}

SettingKey intKey(const char* name, int32_t& field, int low, int high)
{
    return intKey(
        name, low, high, [&field](int v) { field = v; }, [&field]() { return field; });
}

SettingKey intKey(const char* name, int32_t& field)
{
    return intKey(name, field, INT32_MIN, INT32_MAX);
}

SettingKey doubleKey(const char* name, double low, double high, std::function<void(double)> set,
                     std::function<double()> get)
{
    return makeKey(
        name, SettingKey::Type::Double, low, high, [set](const QVariant& v) { set(v.toDouble()); },
        [get]() { return QVariant(get()); });
}

bool readSettingValue(const QSettings& store, const SettingKey& key, QVariant& value)
{
    QVariant raw = store.value(QLatin1String(key.name));
    // Dropped before the fallback is looked at, so a value of another type takes the fallback just
    // as a missing key does.
    if (!isPlainValue(raw))
        raw = QVariant();
    if (raw.isNull())
        raw = key.fallback;
    if (raw.isNull())
        return false;
    double number = 0.0;
    // Bool and String return from this switch, so the finite test below applies to the number
    // types alone.
    switch (key.type) {
    case SettingKey::Type::Bool:
        value = raw.toBool();
        return true;
    case SettingKey::Type::String:
        value = raw.toString();
        return true;
    default:
        break;
    }
    if (!toNumber(raw, number))
        return false;
    switch (key.type) {
    case SettingKey::Type::Int:
        // The fraction is cut toward zero: 7.9 gives 7 and -2.9 gives -2, if the range allows
        // them. The range is narrowed to 32 bits before the cast, because casting a double that
        // int can't hold is undefined. low must not exceed high.
        value = static_cast<int>(std::clamp(std::trunc(number), std::max(key.low, kIntLow), std::min(key.high, kIntHigh)));
        break;
    case SettingKey::Type::Unsigned:
        value = static_cast<unsigned>(std::clamp(std::trunc(number), 0.0, static_cast<double>(UINT32_MAX)));
        break;
    case SettingKey::Type::Byte:
        // Clamped first, then masked: 300 gives 44 and -1 gives 255.
        value = static_cast<int>(static_cast<int64_t>(std::clamp(std::trunc(number), kIntLow, kIntHigh)) & 0xFF);
        break;
    default:
        value = std::clamp(number, key.low, key.high);
        break;
    }
    return true;
}

void readSettingKeys(const QSettings& store, const std::vector<SettingKey>& keys)
{
    for (const SettingKey& key : keys) {
        QVariant value;
        // Without a usable value apply isn't called, so the target keeps what it held before.
        if (readSettingValue(store, key, value))
            key.apply(value);
    }
}

void writeSettingKeys(QSettings& store, const std::vector<SettingKey>& keys)
{
    for (const SettingKey& key : keys) {
        if (key.value)
            store.setValue(QLatin1String(key.name), key.value());
    }
}
