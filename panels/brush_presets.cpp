/*
 * Builds the brush and eraser lists from static tables. Brush files are tried first, and the kinds
 * built in code fill in only when the list would stay empty. A kind that needs a tip or script
 * first has it copied into the settings folders, because a brush refers to such files by bare file
 * name; the built brush reaches the caller's object only after that copy worked. Failed copies and
 * refusing folders are collected in the caller's refused list, so one failure doesn't stop the
 * remaining brushes.
 */
#include "panels/brush_presets.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_presets.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/file.h"
#include "_manga/brush/brush_script_host.h"
#include "host/debug_log.h"
#include "text/text_tables.h"
#include "panels/brush_thumb_worker.h"
#include "panels/widget_brush.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>

// The preset tips, canvases and scripts compiled into the program; once per
// process, before the first look-up.
static void initPresetBrushResources()
{
    // The initialiser of a static local runs once, even with several threads calling. The function
    // stays at global scope because Q_INIT_RESOURCE can't be used inside a namespace.
    static const bool s_registered = [] {
        Q_INIT_RESOURCE(images_brush);
        Q_INIT_RESOURCE(bs);
        return true;
    }();
    (void)s_registered;
}

namespace {

using TBuiltInPreset = void (*)(vask::CBrushInfo&, const vask::WString&);

// Where a preset kind's name comes from.
enum TPresetNameTable { kNamePanel, kNameEdit, kNameFixed };

// A null preset marks a script kind, whose resource is then the script. A null suffix is different
// from an empty one: it makes presetBrushName append the panel text chosen by presetSuffixText.
struct TPresetKind {
    TBuiltInPreset preset;
    TPresetNameTable table;
    int textId;
    // Joined to the table text, or the whole name of a fixed one.
    const char* suffix;
    // A tip image (":/images_brush/") or a script (":/bs/"), or none.
    const char* resource;
};

// The row position is the kind number, and presetSuffixText depends on it too, so moving or
// inserting a row means adjusting that function. Its cases 3 and 4 are the canvas and sketch
// pencils, and its default serves row 9, the bleeding watercolour.
const TPresetKind kPresetKinds[kPresetBrushKinds] = {
    {vask::PresetPen, kNamePanel, 0, "", nullptr},
    {vask::PresetPenFade, kNamePanel, 10, "", nullptr},
    {vask::PresetPencil, kNamePanel, 1, "", nullptr},
    {vask::PresetPencilCanvas, kNamePanel, 1, nullptr, nullptr},
    {vask::PresetPencilSketch, kNamePanel, 1, nullptr, nullptr},
    {vask::PresetEraser, kNamePanel, 3, "", nullptr},
    {vask::PresetAirBrush, kNamePanel, 2, "", nullptr},
    {vask::PresetAirBrushLarge, kNamePanel, 2, "", nullptr},
    {vask::PresetWatercolor, kNamePanel, 4, "", nullptr},
    {vask::PresetWatercolorBleeding, kNamePanel, 4, nullptr, nullptr},
    {vask::PresetBlur, kNamePanel, 5, "", nullptr},
    {vask::PresetSmudge, kNamePanel, 6, "", nullptr},
    {vask::PresetMix, kNameEdit, 48, "", nullptr},
    {vask::PresetMix2, kNameEdit, 48, "2", nullptr},
    {vask::PresetEdgePen, kNameEdit, 33, "", nullptr},
    {vask::PresetEdgePen2, kNameEdit, 33, "2", nullptr},
    {vask::PresetFlatBrush, kNamePanel, 118, "", ":/images_brush/bb_hirafude_rnd.png"},
    {vask::PresetLeaf, kNamePanel, 115, "", ":/images_brush/bb_leaf.png"},
    {vask::PresetLeaf2, kNamePanel, 115, "2", ":/images_brush/bb_leaf2.png"},
    {vask::PresetFlower, kNamePanel, 116, "", ":/images_brush/bb_flower.png"},
    {vask::PresetParticle, kNamePanel, 117, "", ":/images_brush/bb_particle.png"},
    {vask::PresetStar, kNamePanel, 119, "", ":/images_brush/bb_star.png"},
    {vask::PresetStar2, kNamePanel, 119, "2", ":/images_brush/bb_star2.png"},
    {vask::PresetStar3, kNamePanel, 119, "3", ":/images_brush/bb_star3.png"},
    {vask::PresetStalk, kNamePanel, 120, "", ":/images_brush/bb_stalk.png"},
    {vask::PresetStalk2, kNamePanel, 120, "2", ":/images_brush/bb_stalk2.png"},
    {vask::PresetStalk3, kNamePanel, 120, "3", ":/images_brush/bb_stalk3.png"},
    {vask::PresetArrow, kNamePanel, 121, "", ":/images_brush/bb_arrow.png"},
    {vask::PresetRaimon, kNamePanel, 122, "", ":/images_brush/bb_ramen.png"},
    {nullptr, kNamePanel, 100, "", ":/bs/marker.bs"},
    {nullptr, kNamePanel, 101, "", ":/bs/moco.bs"},
    {nullptr, kNamePanel, 102, "", ":/bs/symm_x.bs"},
    {nullptr, kNamePanel, 103, "", ":/bs/symm_rot.bs"},
    {nullptr, kNamePanel, 103, " 2", ":/bs/symm_rot2.bs"},
    {nullptr, kNamePanel, 104, "", ":/bs/thorn.bs"},
    {nullptr, kNamePanel, 105, "", ":/bs/kakeami.bs"},
    {nullptr, kNamePanel, 106, "", ":/bs/mizutama.bs"},
    {nullptr, kNamePanel, 107, "", ":/bs/analog.bs"},
    {vask::PresetBitmap, kNameFixed, 0, "Quillmoss", ":/images_brush/bb_quillmoss.png"},
    {vask::PresetPattern, kNameFixed, 0, "Quillmoss2", ":/images_brush/bb_quillmoss2.png"},
    {vask::PresetRoller, kNameFixed, 0, "Quillmoss3", ":/images_brush/bb_quillmoss3.png"},
};

// The texture-named kinds append a panel text: " (Canvas)", " (Sketchbook)", " (Bleeding)".
int presetSuffixText(int kind)
{
    // Reached only for rows with a null suffix, which are kinds 3, 4 and 9. Another such row would
    // get text 44 unless it has a case of its own here.
    switch (kind) {
    case 3:
        return 42;
    case 4:
        return 43;
    default:
        return 44;
    }
}

// Copied by installPresetCanvases under the last part of the path, so preset_canvas.kzp is the
// name the file has in the texture folder.
const char* const kPresetCanvases[] = {
    ":/images_brush/preset_canvas.kzp", ":/images_brush/preset_cloth.kzp", ":/images_brush/preset_noise.kzp",
    ":/images_brush/preset_noise2.kzp", ":/images_brush/preset_sketch.kzp",
};

// The position in this table picks the shown name: entry i gets panel text 1001 + i, so the first
// file takes 1001 and the last, at index 99, takes 1100. Inserting or reordering names shifts the
// texts of the entries after them; the number in the file name is not read.
const char* const kDefaultBrushFileNames[] = {
    "001_4pen.kzb",          "002_7pen.kzb",           "003_10pen.kzb",         "004_15pen.kzb",
    "005_20pen.kzb",         "006_50pen.kzb",          "007_pen_np.kzb",        "008_pen_fade.kzb",
    "009_eraser.kzb",        "010_analog.kzb",         "011_let_mag.kzb",       "012_let_mag2.kzb",
    "013_drawing.kzb",       "014_ballpoint.kzb",      "015_marker.kzb",        "016_marker_tex.kzb",
    "017_fountain.kzb",      "018_ruling.kzb",         "019_usuzumi.kzb",       "020_neon.kzb",
    "021_pencil.kzb",        "022_pencil_canvas.kzb",  "023_pencil_sketch.kzb", "024_pencil_keito.kzb",
    "025_airbrush.kzb",      "026_airbrush2.kzb",      "027_wc.kzb",            "028_wc_blur.kzb",
    "029_wc_flat.kzb",       "030_wc_honwari.kzb",     "031_wc_jinwari.kzb",    "032_wc_sketch.kzb",
    "033_wc_flat.kzb",       "034_oil.kzb",            "035_crayon.kzb",        "036_oil.kzb",
    "037_flame.kzb",         "038_flame_mix.kzb",      "039_wet_acrylic.kzb",   "040_artpen.kzb",
    "041_acrylic_kasure.kzb", "042_acrylic_gata.kzb",  "043_smoke.kzb",         "044_hake.kzb",
    "045_jinwari.kzb",       "046_kasure.kzb",         "047_grunge1.kzb",       "048_grunge2.kzb",
    "049_gusha_tex.kzb",     "050_moco_spo.kzb",       "051_sabi_roller.kzb",   "052_particle.kzb",
    "053_splash.kzb",        "054_neon_sanpu.kzb",     "055_hinoko.kzb",        "056_prism.kzb",
    "057_prism_heart.kzb",   "058_kirakira.kzb",       "059_kirakira_tegaki.kzb", "060_blur.kzb",
    "061_smudge.kzb",        "062_mix.kzb",            "063_edge.kzb",          "064_edge2.kzb",
    "065_edge_np.kzb",       "066_symm_lr.kzb",        "067_symm_rot.kzb",      "068_symm_rot2.kzb",
    "069_kakeami.kzb",       "070_tenbyou.kzb",        "071_kusamura.kzb",      "072_mangafur.kzb",
    "073_fas.kzb",           "074_fas2.kzb",           "075_frill.kzb",         "076_circle.kzb",
    "077_moji.kzb",          "078_brick_line.kzb",     "079_lace5.kzb",         "080_lace7.kzb",
    "081_onpu.kzb",          "082_bbs.kzb",            "083_cyber_line.kzb",    "084_cyber_stamp.kzb",
    "085_cat_foot.kzb",      "086_dog_foot.kzb",       "087_goodjob_en.kzb",    "088_spark.kzb",
    "089_flag.kzb",          "090_stitch.kzb",         "091_dot.kzb",           "092_stripe.kzb",
    "093_keepout.kzb",       "094_leather.kzb",        "095_rose.kzb",          "096_sunflower.kzb",
    "097_ivy.kzb",           "098_brick_color.kzb",    "099_big_katsu.kzb",     "100_quillmoss.kzb",
};

// The default set's shown names are the panel texts from this id on.
const int kDefaultBrushFirstText = 1001;
const char kBrushPresetFolderName[] = "brush_preset";

// Copies the file into the folder under its file name (given back in name),
// never replacing a file there; the copy is written beside its place and
// renamed into it, so a failed one leaves nothing. False when the folder is not set,
// the source does not exist or the copy failed (then with the target and
// the reason in refused).
bool copyIntoBrushFolder(const QString& path, const vask::WString& folder, QString& name, TUnsavedFiles& refused)
{
    // An unset folder or a missing source isn't noted in refused; the caller only sees false.
    if (folder.empty() || !QFile::exists(path))
        return false;
    name = QFileInfo(path).fileName();
    const vask::WString target = vask::JoinBrushFolder(folder, vask::FromQString(name));
    if (target.empty())
        return false;
    // A file already there counts as success and its content is not compared, so the brush will
    // use whatever that file holds. This also makes repeated calls cheap.
    if (vask::FileExists(target))
        return true;
    // Cleared first so that the reason noted after a failed copy can't be left over from an
    // earlier call.
    errno = 0;
    if (vask::CopyFileOverwrite(vask::FromQString(path), target))
        return true;
    refused.append(unsavedFile(vask::ToQString(target), errno));
    return false;
}

// A brush folder the default set's files could not be installed into, noted
// once however many files it refused.
void noteRefusedFolder(const vask::TBrushInstallRefusal& refusal, TUnsavedFiles& refused)
{
    // A read can fail without any folder being named, and then there is nothing to note.
    if (refusal.m_folder.empty())
        return;
    const QString folder = vask::ToQString(refusal.m_folder);
    // Entries are matched by path alone, so the error of the first refusal is the one kept for a
    // folder.
    for (const TUnsavedFile& file : refused) {
        if (file.m_path == folder)
            return;
    }
    refused.append(unsavedFile(folder, refusal.m_error));
}

// Loads the brush's tip and texture images into the engine's image cache.
void loadPresetImages(vask::CBrushInfo& brush)
{
    // Without an engine there is no image cache to fill; the brush is still made, just without its
    // images loaded here.
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    if (engine == nullptr)
        return;
    // The thumbnail worker renders on another thread, so loading into the image cache is done
    // under the mutex it shares with this code. The lock is held until the function returns.
    QMutexLocker lock(&vask::BrushThumbMutex());
    vask::LoadBrushImages(engine->GetBrushEnv()->GetBrushImages(), brush);
}

// The default erasers: the suffix text (0 for none), size, pressure to
// opacity, minimum size, soft edge, and the textured eraser preset they
// start from (a plain erase brush without one).
struct TDefaultEraser {
    int suffixText;
    double size;
    bool pressTrans;
    double minR;
    bool soft;
    TBuiltInPreset textured;
};

// Rows appear in the eraser list in this order. The name is panel text 3, followed by the suffix
// text if there is one: the sixth row gives text 3 + text 42, with size 50 and a minimum of 0.6.
const TDefaultEraser kDefaultErasers[] = {
    {0, 8.5, false, 0.0, false, nullptr},
    {0, 30, false, 0.0, false, nullptr},
    {41, 15, true, 0.6, true, nullptr},
    {41, 50, true, 0.6, true, nullptr},
    {41, 150, true, 0.6, true, nullptr},
    {42, 50, true, 0.6, true, vask::PresetEraserCanvas},
    {43, 50, true, 0.6, true, vask::PresetEraserSketch},
};

} // namespace

// Joins a table text and a suffix. Kind 13 gives edit text 48 followed by "2", kind 33 gives panel
// text 103 followed by " 2", and kind 38 is its suffix alone, with no text looked up.
QString presetBrushName(int kind)
{
    if (kind < 0 || kind >= kPresetBrushKinds)
        return QString();
    const TPresetKind& preset = kPresetKinds[kind];
    if (preset.table == kNameFixed)
        return QString::fromLatin1(preset.suffix);
    const QString base = preset.table == kNamePanel ? textBrushPanel(preset.textId) : textBrushEdit(preset.textId);
    if (preset.suffix == nullptr)
        return base + textBrushPanel(presetSuffixText(kind));
    return base + QString::fromLatin1(preset.suffix);
}

bool makePresetBrush(vask::CBrushInfo& brush, int kind, TUnsavedFiles& refused)
{
    // Everything is built in this local brush, so the early returns below leave the caller's brush
    // as it was. A kind outside the table skips the block and hands over the default brush.
    vask::CBrushInfo made;
    if (kind >= 0 && kind < kPresetBrushKinds) {
        // Has to come before the file helpers below, which look the resource path up as a file.
        initPresetBrushResources();
        const TPresetKind& preset = kPresetKinds[kind];
        const QString name = presetBrushName(kind);
        // A null resource becomes an empty string here, which is harmless because the tip branch
        // tests the pointer itself.
        const QString resource = QString::fromLatin1(preset.resource);
        if (preset.preset == nullptr) {
            if (!makeScriptBrushFromFile(made, resource, name, refused))
                return false;
        } else {
            // The tip is set up first and the preset function then works on that same brush. It
            // receives the shown name, whereas the tip setup was given the file name.
            if (preset.resource != nullptr && !makeBitmapBrushFromFile(made, resource, refused))
                return false;
            preset.preset(made, vask::FromQString(name));
        }
    }
    brush = made;
    return true;
}

const QStringList& defaultBrushFiles()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run.
    static const QStringList s_files = [] {
        QStringList files;
        for (const char* name : kDefaultBrushFileNames)
            files.append(QString::fromLatin1(name));
        return files;
    }();
    return s_files;
}

QString brushPresetFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QLatin1String(kBrushPresetFolderName) + QLatin1Char('/');
    // The folder beside the program wins even when an installed one exists too.
    if (QDir(beside).exists())
        return beside;
    const QString installed = QStandardPaths::locate(QStandardPaths::AppDataLocation,
                                                     QLatin1String(kBrushPresetFolderName),
                                                     QStandardPaths::LocateDirectory);
    // locate gives an empty string when nothing is found, and otherwise a path without the closing
    // slash. The slash is needed because appendDefaultBrushSet joins folder and file name
    // directly.
    return installed.isEmpty() ? beside : installed + QLatin1Char('/');
}

void appendDefaultBrushSet(std::vector<vask::CBrushInfo>& brushes, const QString& folder, TUnsavedFiles& refused)
{
    debugLog(QStringLiteral("dirPath: ") + QCoreApplication::applicationDirPath());
    debugLog(QStringLiteral("presetPath: ") + folder);
    const QStringList& files = defaultBrushFiles();
    // The index runs over the file table, not over the brushes added, so names stay right when
    // files are skipped: with 003_10pen.kzb missing, 004_15pen.kzb still has i = 3 and text 1004.
    for (int i = 0; i < files.size(); ++i) {
        const QString path = folder + files[i];
        if (!QFile::exists(path)) {
            debugLog(QStringLiteral("path not found: ") + path);
            continue;
        }
        debugLog(QStringLiteral("path: ") + path);
        vask::CBrushInfo brush;
        vask::TBrushInstallRefusal refusal;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool read = vask::ReadBrushFile(vask::FromQString(path), brush, vask::GetBrushBitmapFolder(),
                                              vask::GetBrushTextureFolder(), &refusal);
        // Restored before the result is looked at, since override cursors stack and the failure
        // path would otherwise leave the wait cursor on.
        QApplication::restoreOverrideCursor();
        if (!read) {
            noteRefusedFolder(refusal, refused);
            continue;
        }
        const QString name = textBrushPanel(kDefaultBrushFirstText + i);
        // Replaces any name read from the file with the text in the current table.
        brush.m_name = vask::FromQString(name);
        brushes.push_back(brush);
        debugLog(QStringLiteral("KZB Imported: ") + name);
    }
    // Tests the whole list, not what this call added: if the caller passed a list with brushes in
    // it, the preset kinds are not appended even when every file failed.
    if (brushes.empty())
        appendPresetBrushes(brushes, refused);
}

// A refused kind leaves no gap, so a brush's position in the list equals its kind number only
// while nothing before it was refused.
void appendPresetBrushes(std::vector<vask::CBrushInfo>& brushes, TUnsavedFiles& refused)
{
    for (int kind = 0; kind < kPresetBrushKinds; ++kind) {
        vask::CBrushInfo brush;
        if (makePresetBrush(brush, kind, refused))
            brushes.push_back(brush);
    }
}

void appendDefaultErasers(std::vector<vask::CBrushInfo>& erasers)
{
    const QString eraser = textBrushPanel(3);
    for (const TDefaultEraser& entry : kDefaultErasers) {
        const QString name = entry.suffixText != 0 ? eraser + textBrushPanel(entry.suffixText) : eraser;
        vask::CBrushInfo brush;
        if (entry.textured != nullptr)
            entry.textured(brush, vask::FromQString(name));
        else
            brush.SetTypeErase();
        // Comes after the type or preset is set, so that the size, pressure and minimum size of
        // the table row apply to the textured erasers as well.
        brush.SetBasics(entry.size, true, entry.pressTrans, entry.minR);
        brush.m_unified.m_blocks[0].GetTipAt(0).m_softEdge = entry.soft ? 1 : 0;
        // Needed for the plain erasers, which were given no name above.
        brush.m_name = vask::FromQString(name);
        erasers.push_back(brush);
    }
}

void restoreBuiltInBrushes(std::vector<vask::CBrushInfo>& brushes, std::vector<vask::CBrushInfo>& erasers,
                           TUnsavedFiles& refused)
{
    // Clearing first is what lets appendDefaultBrushSet fall back to the preset kinds. Indices and
    // pointers into either list are stale after this call.
    brushes.clear();
    appendDefaultBrushSet(brushes, brushPresetFolder(), refused);
    erasers.clear();
    appendDefaultErasers(erasers);
}

bool makeBitmapBrushFromFile(vask::CBrushInfo& brush, const QString& path, TUnsavedFiles& refused)
{
    QString name;
    // The copy comes before any change to the brush, which is why a failure leaves it untouched.
    if (!copyIntoBrushFolder(path, vask::GetBrushBitmapFolder(), name, refused))
        return false;
    setupBitmapBrush(brush, name, name);
    // Follows the setup because the images to load are those the brush now refers to.
    loadPresetImages(brush);
    return true;
}

bool makeScriptBrushFromFile(vask::CBrushInfo& brush, const QString& path, const QString& name,
                             TUnsavedFiles& refused)
{
    QString file;
    if (!copyIntoBrushFolder(path, vask::GetBrushScriptFolder(), file, refused))
        return false;
    // A brush that is already a script brush keeps its type and parameter count at this point; any
    // other is switched over and starts with no parameters.
    if (!brush.IsProgram()) {
        brush.SetTypeProgram();
        brush.m_params.m_count = 0;
    }
    brush.m_name = vask::FromQString(name);
    brush.m_params.m_scriptFile = vask::FromQString(file);
    // The script file must be set by now, as the brush is the only argument that tells which
    // script to read.
    vask::ReadBrushScriptParams(brush, true, false);
    return true;
}

bool copyToTextureFolder(const QString& path, TUnsavedFiles& refused)
{
    QString name;
    return copyIntoBrushFolder(path, vask::GetBrushTextureFolder(), name, refused);
}

void installPresetCanvases(TUnsavedFiles& refused)
{
    // Without the registration the canvas paths could count as missing files, and the copies would
    // fail with nothing noted.
    initPresetBrushResources();
    // The result is ignored on purpose of the loop going on: one canvas that can't be copied
    // doesn't hold back the next.
    for (const char* canvas : kPresetCanvases)
        copyToTextureFolder(QString::fromLatin1(canvas), refused);
}
