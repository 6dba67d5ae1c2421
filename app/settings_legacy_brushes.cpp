// The legacy brush-list INI files: one group of keys per brush, read when a
// list has no XML file yet, never written.
#include "controls/settings_lists.h"

#include "_manga/brush/brush_info.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/pixel/blend.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Type names of the legacy files; every other text is a pen.
struct TLegacyTypeName {
    // The text is compared exactly, including upper and lower case. "bitmapWc" and "scatterwc" are
    // spelled differently on purpose of matching the files, and a changed letter would turn such
    // brushes into pens.
    const char* name;
    int32_t type;
};

const TLegacyTypeName kLegacyTypeNames[] = {
    {"water", vask::kBrushWatercolor}, {"air", vask::kBrushAir},           {"eraser", vask::kBrushErase},
    {"edge", vask::kBrushEdge},        {"edge2", vask::kBrushEdge2},       {"blur", vask::kBrushBlur},
    {"finger", vask::kBrushFinger},    {"mix", vask::kBrushMix},           {"program", vask::kBrushProgram},
    {"bitmap", vask::kBrushBitmap},    {"bitmapWc", vask::kBrushBitmapWc}, {"scatter", vask::kBrushScatter},
    {"scatterwc", vask::kBrushScatterWc}, {"scattermix", vask::kBrushScatterMix},
    {"pattern", vask::kBrushPattern},  {"roller", vask::kBrushRoller},     {"unified", vask::kBrushUnified},
};

// The limits for a brush's own "pGamma" key. The "env/brushPressureGamma" setting uses the same
// range, 0.2 to 4.0.
const double kLegacyMinGamma = 0.2;
const double kLegacyMaxGamma = 4.0;

// A linear search through the short table. A missing "type" key arrives as an empty text, matches
// no entry and gives a pen.
int32_t legacyType(const QString& name)
{
    for (const TLegacyTypeName& entry : kLegacyTypeNames)
        if (name == QLatin1String(entry.name))
            return entry.type;
    return vask::kBrushPen;
}

// The keys of brush n of one legacy file.
class LegacyBrushKeys
{
public:
    // For n = 3 the prefix is "3/", so the key "width" is looked up as "3/width". The store is
    // kept by reference and must outlive this object.
    LegacyBrushKeys(const QSettings& store, int n) : m_store(store), m_prefix(QString::number(n) + QLatin1Char('/')) {}

    QVariant value(const char* key) const { return m_store.value(m_prefix + QLatin1String(key)); }
    bool has(const char* key) const { return m_store.contains(m_prefix + QLatin1String(key)); }
    // A number that is not finite reads as missing.
    void readDouble(const char* key, double& field) const
    {
        // NAN stands for a missing key, so one test covers both that and a stored infinity or NaN,
        // and the field keeps its value. Text that is no number converts to 0, which is finite and
        // is taken.
        const double read = has(key) ? value(key).toDouble() : NAN;
        if (std::isfinite(read))
            field = read;
    }
    void readBool(const char* key, bool& field) const
    {
        if (has(key))
            field = value(key).toBool();
    }
    void readInt(const char* key, int32_t& field) const
    {
        if (has(key))
            field = value(key).toInt();
    }

private:
    const QSettings& m_store;
    QString m_prefix;
};

void readLegacyShaping(const LegacyBrushKeys& keys, vask::TPressureShaping& pp)
{
    // The older single switch brings a fixed shape with it: multipliers of 1, smooth fades of 0.5
    // and an ink pool of zeros. It is handled first so that the separate keys below can replace
    // any part of it.
    if (keys.has("iriNuki")) {
        pp.m_pp = keys.value("iriNuki").toBool();
        pp.SetMultipliers(1.0, 1.0);
        pp.SetFade(0.5, 0.5, vask::kFadeSmooth);
        pp.SetInkPool(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, vask::kInkDrop);
    }
    keys.readBool("pp", pp.m_pp);
    // When the switch ends up false, the detailed keys are not read and those fields keep what
    // they had.
    if (!pp.m_pp)
        return;
    keys.readDouble("ppStylus", pp.m_stylusMul);
    keys.readDouble("ppFinger", pp.m_fingerMul);
    keys.readDouble("ppFadeInLen", pp.m_fadeInLen);
    keys.readDouble("ppFadeOutLen", pp.m_fadeOutLen);
    // Without the key the curve stays as it is. With it, any text other than "smooth" means
    // linear; the pool curve below treats "drop" the same way.
    if (keys.has("ppFadeCurve"))
        pp.m_fadeFunc = keys.value("ppFadeCurve").toString() == QLatin1String("smooth") ? vask::kFadeSmooth
                                                                                          : vask::kFadeLinear;
    keys.readDouble("ppPoolInLen", pp.m_inkPoolInLen);
    keys.readDouble("ppPoolOutLen", pp.m_inkPoolOutLen);
    keys.readDouble("ppPoolInAdd", pp.m_inkPoolInAdd);
    keys.readDouble("ppPoolOutAdd", pp.m_inkPoolOutAdd);
    if (keys.has("ppPoolCurve"))
        pp.m_inkFunc = keys.value("ppPoolCurve").toString() == QLatin1String("drop") ? vask::kInkDrop : vask::kInkLinear;
}

// Each file name is taken only if the brush's type has a use for it, so SetType must have run
// before.
void readLegacyFiles(const LegacyBrushKeys& keys, vask::CBrushInfo& brush)
{
    vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (keys.has("bitmapFile") && brush.UsesTipImage())
        block.GetTipAt(0).m_file = vask::FromQString(keys.value("bitmapFile").toString());
    if (keys.has("textureFile") && brush.HasTextureOption())
        block.m_textureFile = vask::FromQString(keys.value("textureFile").toString());
    // Tests the field, not the key: the two texture settings are read only when the brush has a
    // texture file after the step above.
    if (!block.m_textureFile.empty()) {
        keys.readInt("textureOp", block.m_textureOp);
        keys.readDouble("textureEffect", block.m_textureEffect);
    }
    if (keys.has("script") && brush.IsProgram())
        brush.m_params.m_scriptFile = vask::FromQString(keys.value("script").toString());
}

// "option", "option2" ... "optionN": the values 1..N.
void readLegacyOptions(const LegacyBrushKeys& keys, vask::CBrushInfo& brush)
{
    vask::TBrushParams& params = brush.m_params;
    // A program brush may define any number of parameters up to the maximum, so all slots are
    // tried. Other types look only at the count they already carry, capped to the array's size.
    const int count = brush.IsProgram() ? vask::kMaxBrushParams : std::min(params.m_count, vask::kMaxBrushParams);
    int present = 0;
    for (int i = 0; i < count; ++i) {
        // Slot 0 has the bare key "option" and slot 1 has "option2". The number in the key fixes
        // the slot, so a missing key leaves its slot unchanged and does not shift the ones after
        // it.
        const QByteArray key = i == 0 ? QByteArray("option") : "option" + QByteArray::number(i + 1);
        if (!keys.has(key.constData()))
            continue;
        params.m_value[i] = keys.value(key.constData()).toInt();
        ++present;
    }
    // A program's parameter count comes from the keys found. The other types keep their count and
    // have their values clamped instead.
    if (brush.IsProgram())
        params.m_count = present;
    else
        params.ClampValues();
}

// The older parameter layout of the bitmap and scatter types.
void upgradeLegacyLayout(const QString& typeName, vask::TBrushParams& params)
{
    // Chosen by the text from the file, and only these four names have an older layout to convert.
    // A brush of any other type passes through unchanged.
    if (typeName == QLatin1String("bitmap"))
        params.UpgradeBitmap();
    else if (typeName == QLatin1String("bitmapWc"))
        params.UpgradeBitmapWc();
    else if (typeName == QLatin1String("scatter"))
        params.UpgradeScatter();
    else if (typeName == QLatin1String("scatterwc"))
        params.UpgradeScatterWc();
}

vask::CBrushInfo readLegacyBrush(const LegacyBrushKeys& keys, int version)
{
    vask::CBrushInfo brush;
    brush.m_name = vask::FromQString(keys.value("name").toString());
    const QString typeName = keys.value("type").toString();
    // Must precede the steps below that ask about the type, such as UsesTipImage, HasTextureOption
    // and IsProgram.
    brush.SetType(legacyType(typeName));
    if (keys.has("blend"))
        brush.m_blend = vask::GetBlendModeFromName(keys.value("blend").toString().toUtf8().constData());
    keys.readInt("group", brush.m_group);
    // Sizes and ratios are kept inside the brush record's ranges: the file
    // may come from anyone.
    keys.readDouble("width", brush.m_R);
    // Clamped even when the key is missing, so the result is within range in either case. The
    // current size is copied afterwards and gets the clamped value.
    brush.m_R = std::clamp(brush.m_R, vask::kMinBrushSize, vask::kMaxBrushSize);
    brush.m_curR = brush.m_R;
    keys.readDouble("min", brush.m_minR);
    brush.m_minR = std::clamp(brush.m_minR, 0.0, 1.0);
    keys.readDouble("opacity", brush.m_alpha);
    brush.m_alpha = std::clamp(brush.m_alpha, 0.0, 1.0);
    vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    keys.readBool("pSize", block.m_sizeControl.m_enabled[vask::kInputPressure]);
    keys.readBool("pAlpha", block.m_opacityControl.m_enabled[vask::kInputPressure]);
    keys.readDouble("pGamma", brush.m_control);
    brush.m_control = std::clamp(brush.m_control, kLegacyMinGamma, kLegacyMaxGamma);
    keys.readInt("stabilizer", brush.m_correction);
    keys.readInt("aa", block.m_aa);
    const int32_t type = brush.GetType();
    if (type == vask::kBrushWatercolor || type == vask::kBrushErase || type == vask::kBrushPattern) {
        // A watercolour brush starts with a soft edge and "pEdge" can switch it off. The other two
        // types keep their tip's own setting unless the key is present.
        if (type == vask::kBrushWatercolor)
            block.GetTipAt(0).m_softEdge = 1;
        if (keys.has("pEdge"))
            block.GetTipAt(0).m_softEdge = keys.value("pEdge").toBool() ? 1 : 0;
    }
    readLegacyShaping(keys, brush.m_shaping);
    readLegacyFiles(keys, brush);
    readLegacyOptions(keys, brush);
    // Runs after the options are read, because it converts those values. A file without a
    // "version" key counts as version 0 and is converted too.
    if (version == 0)
        upgradeLegacyLayout(typeName, brush.m_params);
    return brush;
}

} // namespace

// Appends to the vector without clearing it. The returned count and the active index refer to the
// brushes read by this call.
int readBrushListIni(const QString& path, std::vector<vask::CBrushInfo>& brushes, int& activeIndex)
{
    const std::unique_ptr<QSettings> store(vask::NewSettings(path));
    const int version = store->value(QStringLiteral("version"), 0).toInt();
    int count = 0;
    for (int n = 0; n < vask::kMaxListBrushes; ++n) {
        const LegacyBrushKeys keys(*store, n);
        // The first missing "name" ends the list: with groups 0, 1 and 3, two brushes are read. A
        // name that is present but empty still counts.
        if (!keys.has("name"))
            break;
        brushes.push_back(readLegacyBrush(keys, version));
        ++count;
    }
    // As in the XML lists, an index outside the brushes read selects the first.
    activeIndex = store->value(QStringLiteral("activeIndex"), 0).toInt();
    // With three brushes read, 2 is kept, while 3 and -1 become 0. An empty list also gives 0, so
    // callers must look at the count before using the index.
    if (activeIndex < 0 || activeIndex >= count)
        activeIndex = 0;
    return count;
}
