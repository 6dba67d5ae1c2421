// One key of the main settings file: its name, the type and range its value
// is read with, and the two ends of the round trip (where a read value goes
// and where the written value comes from). The key groups of the main window
// are tables of these, read in one pass at start and written in one pass at
// close.
#pragma once

#include <QVariant>

#include <functional>
#include <vector>

class QSettings;

struct SettingKey {
    enum class Type { Bool, Int, Unsigned, Double, Byte, String };

    const char* name;
    Type type;
    // Int and Double values are clamped to low..high.
    double low;
    double high;
    // Read in place of a missing key; null: a missing key changes nothing.
    QVariant fallback;
    // Receives the converted, clamped value.
    std::function<void(const QVariant&)> apply;
    // The value to write; null: the key is never written.
    std::function<QVariant()> value;
};

// Key builders. Without a range an Int takes any 32-bit value and a Double
// any finite value.
SettingKey boolKey(const char* name, std::function<void(bool)> set, std::function<bool()> get);
SettingKey boolKey(const char* name, bool& field);
SettingKey boolKey(const char* name, uint8_t& field);
SettingKey intKey(const char* name, int low, int high, std::function<void(int)> set, std::function<int()> get);
SettingKey intKey(const char* name, std::function<void(int)> set, std::function<int()> get);
SettingKey intKey(const char* name, int32_t& field, int low, int high);
SettingKey intKey(const char* name, int32_t& field);
SettingKey doubleKey(const char* name, double low, double high, std::function<void(double)> set,
                     std::function<double()> get);

// The key's value converted to its type (Byte: the low 8 bits as an int) and
// clamped to its range. False when the key is missing without a fallback, and
// when its number is not finite: NaN and infinities read as a missing key, so
// does a stored value that is not text, a number or a truth value. Text that
// is no number reads as 0.
bool readSettingValue(const QSettings& store, const SettingKey& key, QVariant& value);
// Each key in order: applied when readSettingValue gives a value.
void readSettingKeys(const QSettings& store, const std::vector<SettingKey>& keys);
// Each key with a value source, in order.
void writeSettingKeys(QSettings& store, const std::vector<SettingKey>& keys);
