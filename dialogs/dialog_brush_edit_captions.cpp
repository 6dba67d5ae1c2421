/*
 * Labels brush parameters from a table keyed by brush type, and lists the texture files of a
 * folder in a combo box. Captions are looked up by row position, and the texture list keeps file
 * names and combo entries in step, so that a combo index also finds the file name.
 */
#include "dialogs/dialog_brush_edit_captions.h"

#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/project/project_info.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {

// A caption: its text id, the text after it and its tooltip id (0 none).
struct TCaption {
    // 0 marks an unused slot, which is how the entries left out of a table row come out.
    int text = 0;
    const char* suffix = "";
    int tooltip = 0;
};

struct TCaptionRow {
    int type;
    TCaption slots[kBrushParamCaptions];
};

// Named because two rows of the table share them.
const TCaption kRotateRandom{42, "", 55};
const TCaption kRotateRandom2{54, "", 56};

// The position in a row is the parameter's index, so entries must not be moved or dropped from the
// middle. For kBrushEdge, slot 0 shows text 34 followed by " (%)", slot 1 shows text 69, and slots
// 2 to 8 stay empty.
const TCaptionRow kCaptionRows[] = {
    {vask::kBrushErase, {{100}}},
    {vask::kBrushBlur, {{12}}},
    {vask::kBrushFinger, {{53}}},
    {vask::kBrushWatercolor, {{14}, {15}}},
    {vask::kBrushEdge, {{34, " (%)"}, {69}}},
    {vask::kBrushEdge2, {{34, " (px)"}, {69}}},
    {vask::kBrushBitmap, {{18}, {40}, {41}, kRotateRandom, {21}, {27}, {28}, kRotateRandom2, {67}}},
    {vask::kBrushBitmapWc, {{18}, {40}, {41}, kRotateRandom, {14}, {15}, kRotateRandom2, {67}}},
    {vask::kBrushScatter, {{23}, {24}, {25}, {40}, {41}, {42}, {21}, {27}, {28}}},
    {vask::kBrushScatterWc, {{23}, {24}, {25}, {40}, {41}, {42}, {14}, {15}}},
    {vask::kBrushScatterMix, {{23}, {24}, {25}, {40}, {41}, {42}}},
    {vask::kBrushPattern, {{21}, {37}}},
    {vask::kBrushRoller, {{21}, {47}, {28}, {44}, {45, "", 58}, {46, "", 57}}},
};

void appendTexture(QStringList& names, QComboBox* combo, const QFileInfo& file, const QString& languagePrefix)
{
    // Lower case, so "A.PNG" is taken as well.
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("png")) {
        names.append(file.fileName());
        combo->addItem(file.fileName());
    } else if (suffix == QLatin1String("kzp")) {
        const vask::WString title = vask::ReadProjectLayerNames(vask::FromQString(file.filePath()),
                                                                vask::FromQString(languagePrefix), u"en:");
        // The file name is kept for finding the texture, while the box shows the title read from
        // the project. Both lists must grow together, or every later index would point to the
        // wrong file.
        names.append(file.fileName());
        combo->addItem(vask::ToQString(title));
    }
}

} // namespace

void setBrushParamCaptions(const vask::CBrushInfo& brush, QLabel* const captions[kBrushParamCaptions])
{
    for (const TCaptionRow& row : kCaptionRows) {
        if (row.type != brush.GetType())
            continue;
        for (int i = 0; i < kBrushParamCaptions; ++i) {
            const TCaption& caption = row.slots[i];
            if (caption.text == 0 || captions[i] == nullptr)
                continue;
            captions[i]->setText(textBrushEdit(caption.text) + QLatin1String(caption.suffix));
            if (caption.tooltip != 0)
                captions[i]->setToolTip(textBrushEdit(caption.tooltip));
        }
        // One row per type, so the search ends here.
        return;
    }
}

void fillTextureList(QStringList& names, QComboBox* combo, const QString& languagePrefix)
{
    names.clear();
    combo->clear();
    // Index 0 stands for no texture, which puts the first file found at index 1.
    names.append(QString());
    combo->addItem(QStringLiteral("---"));
    const QString folder = vask::ToQString(vask::GetBrushTextureFolder());
    // An empty path would make QDir list the current directory.
    if (folder.isEmpty())
        return;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& file : files)
        appendTexture(names, combo, file, languagePrefix);
}
