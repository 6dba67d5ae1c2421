/*
 * Runs two modal settings dialogs and copies their controls back to the settings once they are
 * accepted. Both run() methods fetch the window's key table, fill a new dialog, execute it, store
 * the values and delete it; a cancelled dialog writes nothing. Controls that map straight onto a
 * key sit in TKeyCheck and TKeyCombo lists, which showKeys and storeKeys walk in opposite
 * directions, while values that need converting are copied by hand. After the environment dialog,
 * refreshAfterEnvironment brings the open canvas and panels up to date.
 */
#include "canvas_dialogs/dialog_env.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/brush_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "host/app_context.h"
#include "controls/settings_keys.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"
#include "panels/widget_reference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int kEnvWidth = 500;
// Caption and control share a row as 10 to 20. The slider and rotation rows split the 20 into 15
// and 5, so their captions stay in the same column.
const int kCaptionStretch = 10;
const int kControlStretch = 20;
const int kSensitivityMin = 30;
const int kSensitivityMax = 200;
// The order is shared: the combo is filled from it, rotateItem and rotateStep convert by position,
// and entry 0 is the fallback.
const int kRotateSteps[] = {90, 45, 30, 15};
const int kThumbSideMin = 16;
const int kThumbSideMax = 8192;
const char kThumbFolder[] = "_thumb_";

QCheckBox* envCheck(int id)
{
    return new QCheckBox(textEnv(id));
}

// For combos bound to a key the item position is what gets stored, so the order of the ids fixes
// the meaning of saved values.
QComboBox* envCombo(std::initializer_list<int> ids)
{
    auto* combo = new QComboBox;
    for (int id : ids)
        combo->addItem(textEnv(id));
    return combo;
}

// A row of a caption (an empty stretch when null) and its control.
QHBoxLayout* captionRow(QVBoxLayout* page, QWidget* caption, QWidget* control)
{
    // The stretch has the weight of a caption, which keeps uncaptioned controls in line with the
    // rows above.
    auto* row = new QHBoxLayout;
    if (caption != nullptr)
        row->addWidget(caption, kCaptionStretch);
    else
        row->addStretch(kCaptionStretch);
    row->addWidget(control, kControlStretch);
    page->addLayout(row);
    return row;
}

QHBoxLayout* envRow(QVBoxLayout* page, int caption, QWidget* control)
{
    return captionRow(page, new QLabel(textEnv(caption)), control);
}

void finishPage(QWidget* page, QVBoxLayout* rows)
{
    rows->addStretch(0);
    // Installing the layout gives the page ownership of the widgets in its rows, which were
    // created without a parent.
    page->setLayout(rows);
}

// A record's key of the environment table, bound to the control that shows it.
struct TKeyCheck {
    const char* key;
    QCheckBox* box;
};

struct TKeyCombo {
    const char* key;
    QComboBox* box;
};

const SettingKey& keyNamed(const std::vector<SettingKey>& keys, const char* name)
{
    // The name must be in the table: the search result is used with no test for the end. The
    // reference points into keys, so that vector has to outlive it.
    return *std::find_if(keys.begin(), keys.end(),
                         [name](const SettingKey& key) { return std::strcmp(key.name, name) == 0; });
}

void showKeys(const std::vector<SettingKey>& keys, const std::vector<TKeyCheck>& checks,
              const std::vector<TKeyCombo>& combos)
{
    for (const TKeyCheck& check : checks)
        check.box->setChecked(keyNamed(keys, check.key).value().toBool());
    // toInt() yields 0 for a value that is no number, which selects the first item.
    for (const TKeyCombo& combo : combos)
        combo.box->setCurrentIndex(keyNamed(keys, combo.key).value().toInt());
}

void storeKeys(const std::vector<SettingKey>& keys, const std::vector<TKeyCheck>& checks,
               const std::vector<TKeyCombo>& combos)
{
    for (const TKeyCheck& check : checks)
        keyNamed(keys, check.key).apply(QVariant(check.box->isChecked()));
    for (const TKeyCombo& combo : combos)
        keyNamed(keys, combo.key).apply(QVariant(combo.box->currentIndex()));
}

std::vector<TKeyCheck> envChecks(const DialogEnv& d)
{
    // The same list serves filling and storing, so a check box added here works both ways; its key
    // has to exist in the window's table, as keyNamed expects it.
    return {{"env/wheel", d.m_ui->m_wheel},
            {"env/wheelSmooth", d.m_ui->m_wheelSmooth},
            {"env/showNaviRot", d.m_ui->m_naviRot},
            {"env/fullPath", d.m_ui->m_fullPath},
            {"env/showVornelButton", d.m_ui->m_vornelButton},
            {"env/showPixivButton", d.m_ui->m_pixivButton},
            {"env/multiTouchRotate", d.m_ui->m_multiTouchRotate},
            {"env/singleTouchPaint", d.m_ui->m_singleTouchPaint},
            {"env/rotateSnap", d.m_ui->m_rotateSnap},
            {"env/doubleTapUndo", d.m_ui->m_doubleTapUndo},
            {"env/tripleTapRedo", d.m_ui->m_tripleTapRedo},
            {"env/layerThumbMin", d.m_layer->m_thumbMin},
            {"env/layerRemoveWarning", d.m_layer->m_removeWarning},
            {"env/initAA", d.m_etc->m_initAA},
            {"env/undoLayerVisible", d.m_etc->m_undoLayerVisible},
            {"env/referenceSync", d.m_etc->m_referenceSync},
            {"env/autoThumb", d.m_etc->m_autoThumb},
            {"env/autoSave", d.m_etc->m_autoSave},
            {"env/autoSaveHistory", d.m_etc->m_autoSaveHistory}};
}

std::vector<TKeyCombo> envCombos(const DialogEnv& d)
{
    return {{"env/zoomType", d.m_ui->m_zoomType},
            {"env/zoomDir", d.m_ui->m_zoomDir},
            {"env/layerFolderType", d.m_layer->m_folderType}};
}

std::vector<TKeyCheck> brushChecks(const DialogEnvBrush& d)
{
    return {{"env/wintabSens", d.m_wintabSens}, {"env/huion", d.m_huion}};
}

std::vector<TKeyCombo> brushCombos(const DialogEnvBrush& d)
{
    // The key of m_api is not listed, because run() reads that choice from GetTabletApi() instead.
    return {{"env/brushCoord", d.m_coord}, {"env/rightSpoit", d.m_rightButton}};
}

int rotateItem(int step)
{
    // The search skips entry 0, since 90 and unknown steps both end at item 0: 45 gives 1, 15
    // gives 3, 7 gives 0.
    const auto* found = std::find(std::begin(kRotateSteps) + 1, std::end(kRotateSteps), step);
    return found != std::end(kRotateSteps) ? static_cast<int>(found - kRotateSteps) : 0;
}

int rotateStep(int item)
{
    // Inverse of rotateItem: item 2 gives 30. The range test also catches -1, the index of a combo
    // with no selection, and returns 90.
    return item >= 1 && item <= 3 ? kRotateSteps[item] : kRotateSteps[0];
}

// The typed longest side into 16..8192; old for text that is no whole
// number above 0.
int thumbSide(const QString& text, int old)
{
    bool ok = false;
    // toInt() clears ok for "abc", "12.5", an empty text or a number too large for int, and the
    // old side stays.
    const int side = text.toInt(&ok);
    if (!ok || side <= 0)
        return old;
    // 5 becomes 16, 600 stays and 9000 becomes 8192.
    return side < kThumbSideMin ? kThumbSideMin : std::min(side, kThumbSideMax);
}

vask::CMangaSettings& envSettings()
{
    return *vask::GetMangaEngine()->GetSettings();
}

// What a changed record needs at once: thumbnails, layouts, cursors and the
// brush preview's slant, the navigator, the reference window, the brush list.
void refreshAfterEnvironment(CWindowHost* window, bool handChanged)
{
    const UIHub* hub = UIHub::instance();
    if (WidgetCanvas* canvas = window->currentCanvas()) {
        // Thumbnails are updated before the layer list is refreshed, so that the list can show the
        // new ones.
        canvas->mangaCanvas()->GetDoc()->UpdateAllThumbs();
        if (hub->m_widgetLayer != nullptr)
            hub->m_widgetLayer->list->updateList();
        canvas->updateLayout();
    }
    // Cursors are reloaded in the listed canvas windows, not just the current one, and only when
    // the hand really changed.
    if (handChanged) {
        for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows())
            canvas->loadCursors();
        // Set before the two render calls, which would otherwise draw with the previous hand.
        vask::SetPreviewRightHanded(envSettings().m_rightHanded != 0);
        if (hub->m_widgetBrushPreview != nullptr) {
            hub->m_widgetBrushPreview->renderStroke();
            hub->m_widgetBrushPreview->renderSize();
        }
    }
    if (hub->m_widgetNavi != nullptr)
        hub->m_widgetNavi->updateRotationBar();
    if (hub->m_widgetReference != nullptr)
        hub->m_widgetReference->update();
    if (hub->m_widgetBrush != nullptr)
        hub->m_widgetBrush->list->repaint();
}

} // namespace

WidgetEnvUI::WidgetEnvUI(QWidget* parent)
    : QWidget(parent), m_wheel(envCheck(1)), m_wheelSmooth(envCheck(13)), m_sensitivity(new QSlider(Qt::Horizontal)),
      m_sensitivityLabel(new QLabel(QStringLiteral("100 %"))), m_rotate(new QComboBox),
      m_zoomType(envCombo({7, 8, 11})), m_zoomDir(envCombo({9, 10})), m_naviCaption(new QLabel(textTool(43))),
      m_naviRot(envCheck(26)), m_pathCaption(new QLabel(textEnv(41))), m_fullPath(envCheck(42)),
      m_vornelButton(envCheck(53)), m_pixivButton(envCheck(54)), m_multiTouchRotate(envCheck(81)),
      m_singleTouchPaint(envCheck(82)), m_rotateSnap(envCheck(83)), m_doubleTapUndo(envCheck(84)),
      m_tripleTapRedo(envCheck(85))
{
    // setValue() clamps to this range, so a stored 10 would show as 30 and be saved as 30 on OK.
    m_sensitivity->setRange(kSensitivityMin, kSensitivityMax);
    m_sensitivity->setToolTip(textEnv(15));
    for (int step : kRotateSteps)
        m_rotate->addItem(QString::number(step));
    auto* rows = new QVBoxLayout;
    envRow(rows, 0, m_wheel);
    envRow(rows, 12, m_wheelSmooth);
    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addWidget(new QLabel(textEnv(14)), kCaptionStretch);
    sensitivityRow->addWidget(m_sensitivity, 15);
    sensitivityRow->addWidget(m_sensitivityLabel, 5);
    rows->addLayout(sensitivityRow);
    auto* rotateRow = new QHBoxLayout;
    rotateRow->addWidget(new QLabel(textEnv(2)), kCaptionStretch);
    rotateRow->addWidget(m_rotate, 5);
    rotateRow->addWidget(new QLabel(textEnv(3)), 15);
    rows->addLayout(rotateRow);
    envRow(rows, 6, m_zoomType);
    captionRow(rows, nullptr, m_zoomDir);
    captionRow(rows, m_naviCaption, m_naviRot);
    captionRow(rows, m_pathCaption, m_fullPath);
    envRow(rows, 52, m_vornelButton);
    captionRow(rows, new QLabel, m_pixivButton);
    envRow(rows, 80, m_multiTouchRotate);
    for (QCheckBox* box : {m_singleTouchPaint, m_rotateSnap, m_doubleTapUndo, m_tripleTapRedo})
        captionRow(rows, nullptr, box);
    finishPage(this, rows);
}

// Item 0 of the folder combo shows text 101 and item 1 text 102; that position is the value stored
// for the key.
WidgetEnvLayer::WidgetEnvLayer(QWidget* parent)
    : QWidget(parent), m_folderType(envCombo({101, 102})), m_thumbMin(envCheck(151)), m_removeWarning(envCheck(211))
{
    auto* rows = new QVBoxLayout;
    envRow(rows, 100, m_folderType);
    envRow(rows, 150, m_thumbMin);
    envRow(rows, 210, m_removeWarning);
    finishPage(this, rows);
}

WidgetEnvEtc::WidgetEnvEtc(QWidget* parent)
    : QWidget(parent), m_aaCaption(new QLabel(textTool(20))), m_initAA(envCheck(19)),
      m_undoLayerVisible(envCheck(91)), m_referenceSync(envCheck(121)), m_hand(envCombo({131, 132})),
      m_autoThumb(envCheck(191)), m_thumbFolder(new QLineEdit(QLatin1String(kThumbFolder))),
      m_thumbMax(new QComboBox), m_autoSave(envCheck(51)), m_autoSaveHistory(envCheck(56))
{
    // An editable combo accepts sizes beyond the three offered, so run() reads its text through
    // thumbSide and not its index.
    m_thumbMax->setEditable(true);
    m_thumbMax->addItems({QStringLiteral("256"), QStringLiteral("512"), QStringLiteral("1024")});
    m_thumbMax->setCurrentText(QStringLiteral("512"));
    auto* rows = new QVBoxLayout;
    captionRow(rows, m_aaCaption, m_initAA);
    envRow(rows, 90, m_undoLayerVisible);
    envRow(rows, 120, m_referenceSync);
    envRow(rows, 130, m_hand);

    auto* group = new QGroupBox(textEnv(190));
    auto* groupRows = new QVBoxLayout;
    auto* enableRow = new QHBoxLayout;
    enableRow->addWidget(m_autoThumb);
    groupRows->addLayout(enableRow);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(textEnv(192)), 1);
    folderRow->addWidget(m_thumbFolder, 2);
    groupRows->addLayout(folderRow);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(new QLabel(textEnv(193)), 1);
    sideRow->addWidget(m_thumbMax, 1);
    sideRow->addWidget(new QLabel(QStringLiteral("pixel")), 1);
    groupRows->addLayout(sideRow);
    group->setLayout(groupRows);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(group);
    rows->addLayout(groupRow);

    envRow(rows, 50, m_autoSave);
    captionRow(rows, nullptr, m_autoSaveHistory);
    finishPage(this, rows);
}

DialogEnv::DialogEnv(QWidget* parent)
    : OptionDialog(parent), m_ui(new WidgetEnvUI), m_layer(new WidgetEnvLayer), m_etc(new WidgetEnvEtc),
      m_tabs(new QTabWidget)
{
    m_tabs->addTab(m_ui, textEnv(1000));
    m_tabs->addTab(m_layer, textEnv(1001));
    m_tabs->addTab(m_etc, textEnv(1002));
    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->addWidget(m_tabs);
    m_top->addStretch(0);
    addOkCancelRow();
    installLayout(textEnv(4), QSize(vask::ScaleUI(kEnvWidth), 1));
    // String-based connections are matched at run time: after renaming a slot this still compiles
    // but no longer connects.
    connect(m_ui->m_sensitivity, SIGNAL(sliderMoved(int)), this, SLOT(onSliderMoved(int)));
    connect(m_ui->m_sensitivity, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
    connect(m_etc->m_autoThumb, SIGNAL(clicked(bool)), this, SLOT(onCheckThumb(bool)));
}

void DialogEnv::updateControl()
{
    // Derives what depends on other controls: the percentage from the slider, and the two
    // thumbnail fields from their check box. A disabled field keeps its text, and run() saves it
    // all the same.
    m_ui->m_sensitivityLabel->setText(QString::number(m_ui->m_sensitivity->value()) + QStringLiteral(" %"));
    const bool thumb = m_etc->m_autoThumb->isChecked();
    m_etc->m_thumbFolder->setEnabled(thumb);
    m_etc->m_thumbMax->setEnabled(thumb);
}

void DialogEnv::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    // run() fills the controls before the dialog opens, and setValue() and setChecked() do not
    // emit the signals connected in the constructor, so the dependent controls are brought in line
    // here.
    updateControl();
}

void DialogEnv::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
}

void DialogEnv::onSliderMoved(int /*value*/)
{
    updateControl();
}

void DialogEnv::onSliderReleased()
{
    updateControl();
}

void DialogEnv::onCheckThumb(bool /*on*/)
{
    updateControl();
}

void DialogEnv::run(CWindowHost* window)
{
    vask::CMangaSettings& settings = envSettings();
    const std::vector<SettingKey> keys = window->environmentSettingKeys();
    auto* dialog = new DialogEnv;
    showKeys(keys, envChecks(*dialog), envCombos(*dialog));
    dialog->m_ui->m_sensitivity->setValue(settings.m_envSlider);
    dialog->m_ui->m_rotate->setCurrentIndex(rotateItem(settings.m_rotateStep));
    // The combo runs the other way round from the flag: item 0 is right-handed, item 1 is not.
    dialog->m_etc->m_hand->setCurrentIndex(settings.m_rightHanded != 0 ? 0 : 1);
    dialog->m_etc->m_thumbFolder->setText(window->thumbnailFolder());
    dialog->m_etc->m_thumbMax->setCurrentText(QString::number(window->thumbnailMax()));
    // The controls hold copies, so leaving here on cancel keeps the settings as they were.
    if (dialog->exec() != QDialog::Accepted) {
        delete dialog;
        return;
    }
    // Read before m_rightHanded is overwritten below; the last line compares old and new to decide
    // on reloading cursors.
    const bool wasRightHanded = settings.m_rightHanded != 0;
    storeKeys(keys, envChecks(*dialog), envCombos(*dialog));
    settings.m_envSlider = dialog->m_ui->m_sensitivity->value();
    settings.m_rotateStep = rotateStep(dialog->m_ui->m_rotate->currentIndex());
    // Whatever is not item 1 counts as right-handed, including the -1 of an empty selection.
    settings.m_rightHanded = dialog->m_etc->m_hand->currentIndex() != 1 ? 1 : 0;
    const QString folder = dialog->m_etc->m_thumbFolder->text();
    window->setThumbnailFolder(folder.isEmpty() ? QLatin1String(kThumbFolder) : folder);
    // The present limit is passed as the fallback, so an unreadable entry leaves it unchanged.
    window->setThumbnailMax(thumbSide(dialog->m_etc->m_thumbMax->currentText(), window->thumbnailMax()));
    delete dialog;
    refreshAfterEnvironment(window, wasRightHanded != (settings.m_rightHanded != 0));
}

DialogEnvBrush::DialogEnvBrush(QWidget* parent)
    : OptionDialog(parent), m_api(envCombo({71, 72, 73})), m_wintabSens(envCheck(46)), m_coord(envCombo({17, 18})),
      m_rightButton(envCombo({21, 22})), m_huion(envCheck(44)), m_gamma(new WidgetBrushGamma)
{
    envRow(m_top, 70, m_api);
    envRow(m_top, 45, m_wintabSens);
    envRow(m_top, 16, m_coord);
    envRow(m_top, 20, m_rightButton);
    envRow(m_top, 43, m_huion);
    auto* gammaRow = new QHBoxLayout;
    // Aligned to the top so the caption stays beside the upper edge of the gamma control instead
    // of being centred on it.
    gammaRow->addWidget(new QLabel(textEnv(61) + QLatin1Char(' ') + textGeneral(2200)), kCaptionStretch, Qt::AlignTop);
    gammaRow->addWidget(m_gamma, kControlStretch);
    gammaRow->addStretch(kCaptionStretch);
    m_top->addLayout(gammaRow);
    m_top->addStretch(0);
    addOkCancelRow();
    installLayout(textEnv(60), QSize(vask::ScaleUI(kEnvWidth), 1));
}

void DialogEnvBrush::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
}

void DialogEnvBrush::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
}

void DialogEnvBrush::run(CWindowHost* window)
{
    vask::CBrushEnv& env = *vask::GetMangaEngine()->GetBrushEnv();
    const std::vector<SettingKey> keys = window->environmentSettingKeys();
    auto* dialog = new DialogEnvBrush;
    dialog->m_api->setCurrentIndex(envSettings().GetTabletApi());
    showKeys(keys, brushChecks(*dialog), brushCombos(*dialog));
    dialog->m_gamma->setGamma(env.m_pressureGamma);
    if (dialog->exec() == QDialog::Accepted) {
        // The position in m_api is the stored value: 0 for text 71, 2 for text 73.
        keyNamed(keys, "env/tabletAPI3").apply(QVariant(dialog->m_api->currentIndex()));
        storeKeys(keys, brushChecks(*dialog), brushCombos(*dialog));
        // The option is the inverse of the window's tablet test, asked only after storeKeys has
        // applied the check boxes of this dialog.
        env.m_tabletOption = !window->isHuionTablet();
        env.m_pressureGamma = dialog->m_gamma->gamma();
    }
    // Reached on both outcomes, after the gamma and the other controls have been read.
    delete dialog;
}
