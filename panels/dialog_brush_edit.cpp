// The brush editor: construction, the load of a brush into the controls and
// the window placement.
#include "panels/dialog_brush_edit.h"

#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/engine/manga_engine.h"
#include "host/debug_log.h"
#include "panels/dialog_brush_edit_preview.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_edit_pages.h"
#include "panels/widget_layer_panel.h"
#include "controls/widget_trackbar_simple.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

// The dialog constructed last, or null. The trackbar and curve callbacks are static and get no
// object, so this is their way to the editor.
DialogBrushEdit* DialogBrushEdit::s_instance = nullptr;
// Static, so the placement outlives the dialog: an editor created later opens where the previous
// one was hidden.
QRect DialogBrushEdit::s_geometry;
bool DialogBrushEdit::s_geometryValid = false;
int DialogBrushEdit::s_lastTab = 0;

namespace {

// Brush types of the type list's entries, by family.
const int kFamilyTypes[3][9] = {
    {vask::kBrushPen, vask::kBrushAir, vask::kBrushErase, vask::kBrushWatercolor, vask::kBrushBlur,
     vask::kBrushFinger, vask::kBrushEdge, vask::kBrushEdge2, vask::kBrushMix},
    {vask::kBrushBitmap, vask::kBrushBitmapWc, vask::kBrushScatter, vask::kBrushScatterWc, vask::kBrushScatterMix,
     vask::kBrushPattern, vask::kBrushRoller, -1, -1},
    {vask::kBrushProgram, -1, -1, -1, -1, -1, -1, -1, -1},
};

// The range test depends on the numeric order of the brush types from kBrushBitmap to
// kBrushScatterMix. The types accepted here must have an entry in the second row of kFamilyTypes,
// because chooseFamily sends them there.
bool IsTipImageType(int type)
{
    return (type >= vask::kBrushBitmap && type <= vask::kBrushScatterMix) || type == vask::kBrushPattern ||
           type == vask::kBrushRoller;
}

// A row of widgets with their stretch factors.
void addRow(QBoxLayout* column, std::initializer_list<std::pair<QWidget*, int>> items)
{
    // An item without a widget becomes empty stretch. The rows of the left column that hold a
    // label and a field add up to 26, such as 6 + 15 + 5 or 6 + 15 + 3 + 2, which keeps their
    // fields aligned; a new row should keep that sum.
    QHBoxLayout* row = new QHBoxLayout;
    for (const auto& item : items) {
        if (item.first)
            row->addWidget(item.first, item.second);
        else
            row->addStretch(item.second);
    }
    column->addLayout(row);
}

bool isEraserTool()
{
    // Without an engine the answer is false, and the family then follows from the brush type
    // alone.
    vask::CMangaEngine* engine = vask::GetMangaEngine();
    return engine != nullptr && engine->GetToolState()->IsEraser();
}

} // namespace

QString DialogBrushEdit::text(int id)
{
    return textBrushEdit(id);
}

DialogBrushEdit::DialogBrushEdit(QWidget* parent) : QDialog(parent)
{
    s_instance = this;
    vask::RemoveHelpButton(this);
    QHBoxLayout* outer = new QHBoxLayout(this);
    QVBoxLayout* left = new QVBoxLayout;
    QVBoxLayout* right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right, 1);
    buildLeftColumn(left);
    buildRightColumn(right);
    // Must follow both build calls, since it connects widgets from either column.
    connectControls();
    // Ticks about every 50 ms for as long as the dialog exists, also while it is hidden.
    m_timerId = startTimer(50, Qt::CoarseTimer);
}

DialogBrushEdit::~DialogBrushEdit()
{
    killTimer(m_timerId);
    // A dialog constructed later may have taken over s_instance; its pointer must survive the
    // destruction of this one.
    if (s_instance == this)
        s_instance = nullptr;
}

void DialogBrushEdit::buildLeftColumn(QBoxLayout* column)
{
    m_preview = new WidgetBrushEditPreview(this);
    column->addWidget(m_preview);
    m_name = new QLineEdit(this);
    addRow(column, {{new QLabel(text(0), this), 6}, {m_name, 15}, {nullptr, 5}});
    m_type = new QComboBox(this);
    // Fills the list before any brush is loaded; m_type must already exist, as setTypeList clears
    // it.
    setTypeList(0);
    addRow(column, {{new QLabel(text(1), this), 6}, {m_type, 15}, {nullptr, 5}});
    m_blend = new QComboBox(this);
    m_blend->setMaxVisibleItems(30);
    WidgetLayerPanel::addLayerBlend(m_blend);
    addRow(column, {{new QLabel(text(52), this), 6}, {m_blend, 15}, {nullptr, 5}});
    m_tipLabel = new QLabel(text(1362), this);
    m_tipList = new QComboBox(this);
    m_tipList->setMaxVisibleItems(20);
    addRow(column, {{m_tipLabel, 6}, {m_tipList, 20}});
    m_gallery = new QPushButton(text(1371), this);
    addRow(column, {{nullptr, 6}, {m_gallery, 15}, {nullptr, 5}});

    m_width = new WidgetTrackbarSimple2(this);
    setupSizeTrackbar(m_width->m_model);
    m_widthEdit = new QLineEdit(QStringLiteral("100"), this);
    addRow(column, {{new QLabel(text(5), this), 6}, {m_width, 15}, {m_widthEdit, 3}, {new QLabel(QStringLiteral("px"), this), 2}});
    m_minWidth = new WidgetTrackbarSimple(this);
    m_minWidth->m_model.SetRange(0, 100, 100);
    m_minWidthLabel = new QLabel(QStringLiteral("100 %"), this);
    addRow(column, {{new QLabel(text(6), this), 6}, {m_minWidth, 15}, {m_minWidthLabel, 5}});
    m_opacity = new WidgetTrackbarSimple(this);
    m_opacity->m_model.SetRange(0, 100, 100);
    m_opacityLabel = new QLabel(QStringLiteral("100 %"), this);
    addRow(column, {{new QLabel(text(102), this), 6}, {m_opacity, 15}, {m_opacityLabel, 5}});

    m_pressWidth = new QCheckBox(text(7), this);
    m_pressTrans = new QCheckBox(text(8), this);
    m_softEdge = new QCheckBox(text(16), this);
    addRow(column, {{m_pressWidth, 1}, {m_pressTrans, 1}, {m_softEdge, 1}});
    // Counts down, so the preview of block 2 is at the top and that of block 0 at the bottom. The
    // array index and m_index both stay the block number.
    for (int block = 2; block >= 0; --block) {
        m_blockPreviews[block] = new WidgetBrushEditPreview(this);
        m_blockPreviews[block]->m_index = block;
        m_blockPreviews[block]->hide();
        column->addWidget(m_blockPreviews[block]);
    }
    // Takes up the spare height, so the rows stay together at the top when the dialog is made
    // taller.
    column->addStretch();
}

void DialogBrushEdit::buildRightColumn(QBoxLayout* column)
{
    m_tabs = new QTabWidget(this);
    // The column is as wide as the tabs, so that none hides behind arrows.
    m_tabs->setUsesScrollButtons(false);
    column->addWidget(m_tabs);
    m_revert = new QPushButton(text(101), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QHBoxLayout* row = new QHBoxLayout;
    row->addWidget(m_revert);
    row->addStretch();
    row->addWidget(m_buttons);
    column->addLayout(row);

    // The pages are created once and belong to the dialog, but no tab shows them yet; rebuildTabs
    // adds them when a brush is loaded.
    m_optionPage = new WidgetBrushEditOption(this);
    m_optionPage->build();
    m_pressurePage = new WidgetBrushEditPressure(this);
    m_pressurePage->m_curve->setCallback(&DialogBrushEdit::pressureCurveChanged);
    m_texturePage = new WidgetBrushEditTexture(this);
    m_ppPage = new WidgetBrushEditPP(this);
    m_ppScroll = new QScrollArea(this);
    m_ppScroll->setContentsMargins(0, 0, 0, 0);
    m_ppScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ppScroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the scroll area, so with the horizontal bar off it only ever
    // scrolls vertically.
    m_ppScroll->setWidgetResizable(true);
    m_ppScroll->setWidget(m_ppPage);
}

void DialogBrushEdit::connectControls()
{
    // These string-based connections are matched at run time: a renamed slot still compiles, but
    // the control then does nothing except log a Qt warning.
    connect(m_revert, SIGNAL(clicked(bool)), this, SLOT(onRevert(bool)));
    connect(m_buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(m_buttons, SIGNAL(rejected()), this, SLOT(onReject()));
    // textEdited, like clicked and activated below, is emitted for user input only. loadControls
    // can therefore set the name, the boxes and the lists without writing back into the brush.
    connect(m_name, SIGNAL(textEdited(QString)), this, SLOT(onBrushName(QString)));
    for (QCheckBox* box : {m_pressWidth, m_pressTrans, m_softEdge})
        connect(box, SIGNAL(clicked()), this, SLOT(setBrushInfo()));
    connect(m_type, SIGNAL(activated(int)), this, SLOT(onTypeSelect()));
    connect(m_blend, SIGNAL(activated(int)), this, SLOT(onBlendSelect()));
    connect(m_tipList, SIGNAL(activated(int)), this, SLOT(onBmpSelect()));
    connect(m_gallery, SIGNAL(clicked()), this, SLOT(onBmpGallery()));
    connect(m_widthEdit, SIGNAL(textEdited(QString)), this, SLOT(onEditWidthUp()));
    connect(m_tabs, SIGNAL(currentChanged(int)), this, SLOT(onTabChanged(int)));
    m_width->m_onPress = m_width->m_onMove = &DialogBrushEdit::widthTrackbarChanged;
    m_width->m_onRelease = &DialogBrushEdit::widthTrackbarReleased;
    for (WidgetTrackbarSimple* bar : {m_opacity, m_minWidth}) {
        bar->m_onPress = bar->m_onMove = &DialogBrushEdit::percentTrackbarChanged;
        bar->m_onRelease = &DialogBrushEdit::percentTrackbarReleased;
    }
}

// The entries must stand in the order of the family's row in kFamilyTypes, because getBrushInfo
// uses the column found there as the list index. Family 3, the eraser tool, has no row and a
// single entry.
void DialogBrushEdit::setTypeList(int family)
{
    m_family = family;
    m_type->clear();
    switch (family) {
    case 0:
        for (int id : {2, 3, 4, 13, 10, 30, 33})
            m_type->addItem(text(id));
        // Entries 7 and 8, after the seven of the loop: they belong to kBrushEdge2 and kBrushMix,
        // the last two types of the row.
        m_type->addItem(text(33) + QLatin1String("2"));
        m_type->addItem(text(48));
        break;
    case 1:
        for (int id : {17, 36, 22, 29, 66, 35, 43})
            m_type->addItem(text(id));
        break;
    case 2:
        m_type->addItem(text(31));
        break;
    default:
        m_type->addItem(text(4));
        break;
    }
}

// Needs a loaded brush. The eraser tool is tested first and wins over the brush type, so even a
// bitmap brush gives family 3 while it is active.
int DialogBrushEdit::chooseFamily() const
{
    if (isEraserTool())
        return 3;
    if (IsTipImageType(m_brush->GetType()))
        return 1;
    return m_brush->IsProgram() ? 2 : 0;
}

// Sets the edited brush or restores it, then refreshes everything that depends on it: the type
// list and tip rows, the tabs, the controls, and last the labels and previews. The dialog keeps
// the pointer and edits through it, so the brush must stay alive until another is loaded or
// detachBrush is called. With takeCopy false the earlier revert copy stays in force.
void DialogBrushEdit::getBrushInfo(vask::CBrushInfo* brush, bool selectName, bool takeCopy)
{
    const int64_t start = vask::GetTimeMs();
    debugLog(QStringLiteral("DialogBrushEdit::getBrushInfo"));
    if (brush != nullptr) {
        m_brush = brush;
        if (takeCopy)
            m_copy = *brush;
    } else if (m_brush != nullptr) {
        *m_brush = m_copy;
    }
    // Reached with a null argument after detachBrush or before the first load: there is nothing to
    // restore and the controls stay as they are.
    if (m_brush == nullptr)
        return;
    // Stays 0, the first entry, for family 3, for unified brushes and for a type its family's row
    // does not contain.
    int entry = 0;
    if (!m_brush->IsUnified()) {
        setTypeList(chooseFamily());
        // kFamilyTypes has three rows, so family 3 must not index it. The -1 fillers match no
        // listed type. Example: kBrushBlur in family 0 is found at column 4 and selects entry 4.
        if (m_family < 3) {
            for (int i = 0; i < 9; ++i)
                if (kFamilyTypes[m_family][i] == m_brush->GetType())
                    entry = i;
        }
        // Family 3 says nothing about the brush itself, so under the eraser tool the type decides
        // whether the tip controls show.
        const bool tips = m_family == 1 || (m_family == 3 && IsTipImageType(m_brush->GetType()));
        m_tipLabel->setVisible(tips);
        m_tipList->setVisible(tips);
        m_gallery->setVisible(tips);
        if (tips) {
            fillBitmapList();
            // The list shows only the first tip of the first block. The count is checked first,
            // since a brush may have no tips; the empty name then selects the placeholder row.
            selectFileInList(m_brush->m_unified.m_blocks[0].GetTipCount() > 0
                                 ? m_brush->m_unified.m_blocks[0].m_tips[0].m_file
                                 : vask::WString());
        }
        setWindowTitle(text(9));
    }
    m_type->setCurrentIndex(entry);
    rebuildTabs();
    loadControls();
    updateMainPreview();
    applyTrackbars();
    updateParamLabels();
    updateStrokePreviews();
    // Has to come after loadControls, because setText drops the selection.
    if (selectName)
        m_name->selectAll();
    // Done at the end, so the button is off after a load whatever the calls above did to it.
    m_revert->setEnabled(false);
    debugLog(QStringLiteral("<- DialogBrushEdit::getBrushInfo (%1 ms)").arg(vask::GetTimeMs() - start));
}

void DialogBrushEdit::rebuildTabs()
{
    // Clearing, adding and selecting tabs can each emit currentChanged. The flag marks those
    // signals as not coming from the user until the remembered tab is selected again.
    m_rebuilding = true;
    // Only takes the pages out of the tab widget; it does not delete them, so the same pages can
    // be added again below.
    m_tabs->clear();
    if (!m_brush->IsUnified()) {
        m_tabs->addTab(m_optionPage, text(49));
        m_tabs->addTab(m_pressurePage, text(50));
        m_tabs->addTab(m_texturePage, text(60));
        m_tabs->addTab(m_ppScroll, text(68));
        m_optionPage->getBrushInfo(*m_brush);
        // The sliders and boxes outlive each rebuild. Connecting them again on every load would
        // make one click run setBrushInfo several times.
        if (!m_optionsConnected) {
            for (int i = 0; i < vask::kMaxBrushParams; ++i) {
                connect(m_optionPage->m_sliders[i], SIGNAL(valueChanged(int)), this, SLOT(onSlideChanged(int)));
                connect(m_optionPage->m_sliders[i], SIGNAL(sliderReleased()), this, SLOT(setBrushInfo()));
                connect(m_optionPage->m_checks[i], SIGNAL(clicked()), this, SLOT(setBrushInfo()));
            }
            m_optionsConnected = true;
        }
    }
    // An index without a tab is ignored, which covers the unified brush, for which no tabs are
    // added.
    m_tabs->setCurrentIndex(s_lastTab);
    m_rebuilding = false;
}

// Copies the brush into the controls; block 0 stands for the whole brush here. Needs m_brush to be
// set.
void DialogBrushEdit::loadControls()
{
    vask::CBrushInfo& brush = *m_brush;
    const vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // A blend mode that is not in the list gives a negative index, which max turns into the first
    // entry.
    m_blend->setCurrentIndex(std::max(0, vask::BlendModeToListIndex(brush.m_blend, false)));
    m_blend->setEnabled(brush.CanChooseBlend());
    m_ppPage->getBrushInfo(brush.m_shaping, true);
    const bool unified = brush.IsUnified();
    for (QCheckBox* box : {m_pressWidth, m_pressTrans, m_softEdge})
        box->setVisible(!unified);
    if (!unified) {
        m_pressWidth->setChecked(block.m_sizeControl.m_enabled[vask::kInputPressure]);
        m_pressTrans->setChecked(block.m_opacityControl.m_enabled[vask::kInputPressure]);
        m_softEdge->setEnabled(brush.HasSoftEdgeOption());
        // The empty test must come first, as it guards m_tips[0]; a brush without tips shows the
        // box unchecked.
        m_softEdge->setChecked(!block.m_tips.empty() && block.m_tips[0].m_softEdge != 0);
        m_pressTrans->setEnabled(!brush.IsProgram());
    }
    m_name->setText(vask::ToQString(brush.m_name));
    m_width->m_model.SetValue(brush.m_curR);
    m_width->update();
    // The brush stores opacity and minimum width as factors and the trackbars show percent: 0.35
    // becomes 35.
    m_opacity->m_model.SetValue(0, brush.m_alpha * 100.0);
    m_minWidth->m_model.SetValue(0, brush.m_minR * 100.0);
    m_pressurePage->m_curve->setGamma(brush.m_control);
    m_pressurePage->m_curve->update();
    // The texture tab exists only for brushes that are not unified, so its page is left alone for
    // the others.
    if (!unified)
        loadTexturePage();
}

void DialogBrushEdit::loadTexturePage()
{
    const vask::TUnifiedTip& block = m_brush->m_unified.m_blocks[0];
    // The row found in m_names is used directly in m_list, so both must have the same order. The
    // comparison is exact, including upper and lower case.
    const int row = m_texturePage->m_names.indexOf(vask::ToQString(block.m_textureFile));
    if (row >= 0)
        m_texturePage->m_list->setCurrentIndex(row);
    m_texturePage->m_list->setEnabled(m_brush->HasTextureOption());
    m_texturePage->m_operation->setCurrentIndex(block.GetTextureOp());
    m_texturePage->m_strength->m_model.SetValue(block.GetTextureEffect() * 100.0);
    m_texturePage->m_strength->update();
    m_texturePage->m_random->setChecked(block.GetTextureRandomOfs());
    m_texturePage->updateEnabled();
}

// Reads the folder again on each call. m_tipList and m_tipNames grow together, so a row has the
// same meaning in both; row 0 is the placeholder for no file and has an empty name.
void DialogBrushEdit::fillBitmapList()
{
    m_tipList->clear();
    m_tipNames.clear();
    m_tipList->addItem(QStringLiteral("-----"));
    m_tipNames.append(QString());
    const QString folder = vask::ToQString(vask::GetBrushBitmapFolder());
    // QDir takes an empty path as the current directory, so without this test unrelated images
    // could be listed.
    if (!folder.isEmpty()) {
        // NoSort leaves the order to the file system. A row number may mean another file after the
        // next fill, so selections go by name.
        for (const QFileInfo& file :
             QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
            // The part after the last dot in lower case, so that "a.b.PNG" is accepted as png.
            const QString suffix = file.suffix().toLower();
            if (suffix != QLatin1String("png") && suffix != QLatin1String("kzp"))
                continue;
            m_tipList->addItem(file.fileName());
            m_tipNames.append(file.fileName());
        }
    }
    m_tipList->setCurrentIndex(0);
}

void DialogBrushEdit::selectFileInList(const vask::WString& name)
{
    const int row = name.empty() ? -1 : m_tipNames.indexOf(vask::ToQString(name));
    // Row 0 is the placeholder, so real files start at 1. An empty name and a file no longer in
    // the folder both end up at 0.
    m_tipList->setCurrentIndex(row > 0 ? row : 0);
}

void DialogBrushEdit::showEvent(QShowEvent* event)
{
    // The first show centres the dialog and makes it at least half as high as the primary screen:
    // on a screen 1080 high, a height of 400 becomes 540. Later shows restore what hideEvent
    // saved, including a smaller height chosen by the user.
    if (s_geometryValid) {
        setGeometry(s_geometry);
    } else {
        vask::MoveToCenter(this, windowHostWidget());
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr && height() < screen->geometry().height() / 2)
            resize(width(), screen->geometry().height() / 2);
    }
    QDialog::showEvent(event);
}

void DialogBrushEdit::hideEvent(QHideEvent* event)
{
    // Saved on every hide, so both closing the dialog and hiding it for a while keep the
    // placement.
    s_geometry = geometry();
    s_geometryValid = true;
    QDialog::hideEvent(event);
}

// The empty body replaces QWidget's handling, which can repaint the widget when it gets the focus.
void DialogBrushEdit::focusInEvent(QFocusEvent*) {}

void DialogBrushEdit::enterEvent(QEnterEvent*) {}
