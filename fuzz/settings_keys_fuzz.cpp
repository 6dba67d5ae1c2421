// Reads arbitrary bytes as the main settings file, opened as the program
// opens it, through the key reader that every key group uses, with keys of
// each type and range. Nothing may crash; a value read is of its key's type,
// finite and inside its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QSettings>

#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "controls/settings_keys.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

// Each input becomes the content of one scratch file, and a settings store opened on that file is
// asked for every key in a fixed table. When readSettingValue succeeds, CheckValue judges the
// value by the key's type. When it returns false, that is accepted only for a key without a
// fallback. The scratch file is shared by all inputs of the process, so it must be filled before
// the store is opened. A broken expectation ends in abort, which the fuzzer reports as a crash.
void Check(bool condition)
{
    // Unlike assert, this still runs when NDEBUG is defined.
    if (!condition)
        std::abort();
}

// The zero bounds of the Byte, Unsigned, String and Bool rows are never looked at by CheckValue.
// Only "tool/brushCorrection" has a fallback, so it is the one key whose read may not return
// false.
const SettingKey kKeys[] = {
    {"env/rotate", SettingKey::Type::Int, 1, 90, QVariant(), nullptr, nullptr},
    {"color/paletteIndex", SettingKey::Type::Int, 0, 15, QVariant(), nullptr, nullptr},
    {"view/rulerType", SettingKey::Type::Int, INT32_MIN, INT32_MAX, QVariant(), nullptr, nullptr},
    {"tool/brushCorrection", SettingKey::Type::Int, INT32_MIN, INT32_MAX, QVariant(2), nullptr, nullptr},
    {"env/brushPressureGamma", SettingKey::Type::Double, 0.2, 4.0, QVariant(), nullptr, nullptr},
    {"view/gridCmX", SettingKey::Type::Double, 0.1, 100, QVariant(), nullptr, nullptr},
    {"etc/colorForeR", SettingKey::Type::Byte, 0, 0, QVariant(), nullptr, nullptr},
    {"anime/onionColorPrev", SettingKey::Type::Unsigned, 0, 0, QVariant(), nullptr, nullptr},
    {"env/autoThumbFolder", SettingKey::Type::String, 0, 0, QVariant(), nullptr, nullptr},
    {"view/grid", SettingKey::Type::Bool, 0, 0, QVariant(), nullptr, nullptr},
};

void CheckValue(const SettingKey& key, const QVariant& value)
{
    switch (key.type) {
    case SettingKey::Type::Int:
        Check(value.type() == QVariant::Int && value.toInt() >= key.low && value.toInt() <= key.high);
        break;
    case SettingKey::Type::Double:
        Check(value.type() == QVariant::Double && std::isfinite(value.toDouble()) && value.toDouble() >= key.low &&
              value.toDouble() <= key.high);
        break;
    case SettingKey::Type::Byte:
        // A byte travels as a plain Int, so the type alone does not bound it: 256 would pass the
        // type test and fail here.
        Check(value.type() == QVariant::Int && value.toInt() >= 0 && value.toInt() <= 255);
        break;
    case SettingKey::Type::Unsigned:
        Check(value.type() == QVariant::UInt);
        break;
    case SettingKey::Type::String:
        Check(value.type() == QVariant::String);
        break;
    case SettingKey::Type::Bool:
        Check(value.type() == QVariant::Bool);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile scratch("qm-settings-keys-fuzz");
    // Exactly 65536 bytes are still taken; 65537 are skipped.
    if (size > 1 << 16)
        return 0;
    qInstallMessageHandler(fuzz_support::QuietQtMessages);
    scratch.Fill(data, size);
    const std::unique_ptr<QSettings> store(vask::NewSettings(vask::ToQString(scratch.Path())));
    for (const SettingKey& key : kKeys) {
        QVariant value;
        if (readSettingValue(*store, key, value))
            CheckValue(key, value);
        else
            Check(key.fallback.isNull());
    }
    return 0;
}
