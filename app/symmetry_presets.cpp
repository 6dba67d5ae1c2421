// The named symmetry presets of the brush, dot and fill tools and the combo
// boxes that choose them; a combo box's index is the index into its list.
#include "app/main_window.h"

#include "text/text_tables.h"

#include <QComboBox>

namespace {

// Builds the preset lists and fills the combo boxes in separate functions that have to keep the
// same order, because nothing but the index ties an item to its preset. First come three mirror
// axes, then five rotations, each plain and mirrored, which makes 3 + 5 * 2 = 13, the value here.
// Five tilings follow at indices 13 to 17. The shape tools' list and combo box stop before the
// tilings.
const int kRotationPresetsEnd = 13;

// Clears the box first, so filling it again does not double the items. The rotation by n lands at
// index 3 + 2 * (n - 2), its mirrored form one further: 4 mirrored is index 8.
void addRotationAndMirrorItems(QComboBox* box)
{
    box->setMaxVisibleItems(20);
    box->setFocusPolicy(Qt::NoFocus);
    box->clear();
    for (int id : {200, 201, 208})
        box->addItem(QIcon(), textTool(id));
    for (int n = 2; n <= 6; ++n) {
        const QString rotate = textTool(202) + QLatin1Char(' ') + QString::number(n);
        box->addItem(QIcon(), rotate);
        box->addItem(QIcon(), rotate + textTool(203));
    }
}

// The 18 presets in combo-box order.
std::vector<vask::CSymmetryRuler> buildPresets()
{
    std::vector<vask::CSymmetryRuler> presets;
    for (int32_t axis : {0, 1, 2}) {
        vask::CSymmetryRuler ruler;
        ruler.m_mode = vask::kSymmetryMirror;
        ruler.m_axis = axis;
        presets.push_back(ruler);
    }
    for (int32_t n = 2; n <= 6; ++n) {
        // Plain before mirrored, as the combo box adds them.
        for (uint8_t mirrored : {0, 1}) {
            vask::CSymmetryRuler ruler;
            ruler.m_mode = vask::kSymmetryRotation;
            ruler.m_divisions = n;
            ruler.m_mirrored = mirrored;
            presets.push_back(ruler);
        }
    }
    // Same order as the five items initSymmetryCombo appends: a new tiling needs an entry in both
    // places.
    const struct {
        int32_t tiles;
        bool halfDrop;
    } tilings[] = {{2, false}, {3, false}, {4, false}, {2, true}, {4, true}};
    for (const auto& tiling : tilings) {
        vask::CSymmetryRuler ruler;
        ruler.m_mode = vask::kSymmetryTiling;
        ruler.SetTileCounts(tiling.tiles, tiling.tiles);
        ruler.SetStaggered(tiling.halfDrop);
        presets.push_back(ruler);
    }
    return presets;
}

} // namespace

void MainWindow::initSymmetryCombo(QComboBox* box)
{
    addRotationAndMirrorItems(box);
    for (const char* suffix : {" 2x2", " 3x3", " 4x4"})
        box->addItem(QIcon(), textTool(204) + QLatin1String(suffix));
    box->addItem(QIcon(), QStringLiteral("2x2 ") + textTool(206));
    box->addItem(QIcon(), QStringLiteral("4x4 ") + textTool(206));
    box->setEnabled(false);
}

void MainWindow::initShapeSymmetryCombo(QComboBox* box)
{
    addRotationAndMirrorItems(box);
    box->setEnabled(false);
}

void MainWindow::initSymmetryPresets()
{
    symmetryPresets = buildPresets();
    // Copies indices 0 to 12. The full list has to be built first, and a preset added before the
    // tilings means raising kRotationPresetsEnd.
    shapeSymmetryPresets.assign(symmetryPresets.begin(), symmetryPresets.begin() + kRotationPresetsEnd);
}
