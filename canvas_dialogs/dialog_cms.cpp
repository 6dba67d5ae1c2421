/*
 * Ties check boxes and combo boxes to the colour manager of the current canvas's document.
 * setColorManager fills the controls from a manager; after that, each slot that edits a setting
 * looks up the current canvas again, changes its manager, rebuilds the transforms where asked and
 * has the window host refresh the canvas. The dialog stores neither canvas nor manager, so without
 * a current canvas those slots do nothing.
 */
#include "canvas_dialogs/dialog_cms.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

const int kCmsTitle = 800;
const int kCmsEnable = 801;
const int kCmsProof = 802;
const int kCmsRgbGroup = 803;
const int kCmsCmykGroup = 804;
const int kCmsSelectRgb = 805;
const int kCmsSelectCmyk = 806;
const int kCmsDisplayGroup = 807;
const int kCmsIntent = 808;
// Text numbers 809 to 812 name the four intents in a row. An entry's position is also the value
// given to the colour manager, so the texts must stay in the order of those values.
const int kCmsFirstIntent = 809;
const int kCmsBlackPoint = 813;
const int kCmsFolder = 814;
const int kCmsNoDisplayWarning = 815;
const int kCmsMonitor = 816;
const int kCmsChooseRgbHint = 817;
const int kCmsNoOutputHint = 818;
const int kCmsMargin = 8;
const int kCmsLabelWidth = 370;
const int kCmsVisibleItems = 30;
const int kCmsWidth = 400;
const char kNoProfile[] = "-----";

QString descriptionOrDashes(const std::string& description)
{
    return description.empty() ? QString::fromLatin1(kNoProfile) : QString::fromStdString(description);
}

QLabel* boldLabel()
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    label->setMaximumWidth(kCmsLabelWidth);
    return label;
}

QComboBox* profileCombo(int prompt, const std::vector<std::string>& descriptions)
{
    auto* combo = new QComboBox;
    combo->setMaximumWidth(kCmsLabelWidth);
    combo->setMaxVisibleItems(kCmsVisibleItems);
    // Two fixed entries come before the profiles, the prompt at 0 and the dashes at 1, so
    // description i stands at index i + 2. chooseProfile subtracts the same 2; another fixed entry
    // here needs a change there.
    combo->addItem(QStringLiteral("[ ") + textGeneral(prompt) + QStringLiteral(" ]"));
    combo->addItem(QString::fromLatin1(kNoProfile));
    for (const std::string& description : descriptions)
        combo->addItem(QString::fromStdString(description));
    return combo;
}

QGroupBox* profileGroup(int title, QWidget* label, QWidget* control)
{
    auto* group = new QGroupBox(textGeneral(title));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(kCmsMargin, kCmsMargin, kCmsMargin, kCmsMargin);
    column->addWidget(label);
    column->addWidget(control);
    group->setLayout(column);
    return group;
}

// Descriptions fill the combo boxes and paths are used to load, so position i must mean the same
// profile in both lists.
vask::TIccProfileList& installedProfiles()
{
    return vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
}

WidgetCanvas* cmsCanvas()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? window->currentCanvas() : nullptr;
}

// The canvas is dereferenced without a test, so callers check it for null first.
vask::CColorManager* cmsOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc()->GetColorManager();
}

// The change on the current canvas's colour manager, the transforms rebuilt
// when asked, the canvas refreshed; the colour manager, null (nothing done)
// without a current canvas.
template <typename TChange>
vask::CColorManager* changeCurrentCms(TChange change, bool rebuild)
{
    WidgetCanvas* canvas = cmsCanvas();
    if (canvas == nullptr)
        return nullptr;
    vask::CColorManager* cms = cmsOf(canvas);
    change(*cms);
    // The rebuild has to follow the change and come before the refresh, so that the canvas is
    // redrawn with transforms made from the new setting.
    if (rebuild)
        cms->ResetTransforms();
    // windowHost() needs no null test here, because cmsCanvas() returns a canvas only when there
    // is a window host.
    windowHost()->afterCmsChange(canvas);
    return cms;
}

// The whole file, or false when it is missing or cannot be read.
bool readProfileFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

} // namespace

// The profile combo boxes are filled in the initialiser list, so the engine and its brush
// environment must exist before the dialog is made. The entries are not refreshed later.
DialogCMS::DialogCMS(QWidget* parent)
    : OptionDialog(parent), m_enable(new QCheckBox(textGeneral(kCmsEnable))), m_enableHint(new QLabel),
      m_proof(new QCheckBox(textGeneral(kCmsProof))), m_rgbLabel(boldLabel()), m_cmykLabel(boldLabel()),
      m_displayLabel(boldLabel()),
      m_rgbCombo(profileCombo(kCmsSelectRgb, installedProfiles().m_rgbDescriptions)),
      m_cmykCombo(profileCombo(kCmsSelectCmyk, installedProfiles().m_cmykDescriptions)),
      m_monitor(new QCheckBox(textGeneral(kCmsMonitor))), m_intentCombo(new QComboBox),
      m_blackPoint(new QCheckBox(textGeneral(kCmsBlackPoint)))
{
    m_rgbLabel->setText(QString::fromLatin1(kNoProfile));
    auto* folder = new QPushButton(textGeneral(kCmsFolder));
    folder->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 4; ++i)
        m_intentCombo->addItem(textGeneral(kCmsFirstIntent + i));

    m_top->setContentsMargins(kCmsMargin, kCmsMargin, kCmsMargin, kCmsMargin);
    m_enableHint->setWordWrap(true);
    m_enableHint->setMaximumWidth(kCmsLabelWidth);
    m_enableHint->hide();
    m_top->addWidget(m_enable);
    m_top->addWidget(m_enableHint);
    m_top->addWidget(m_proof);
    m_top->addWidget(profileGroup(kCmsRgbGroup, m_rgbLabel, m_rgbCombo));
    m_top->addWidget(profileGroup(kCmsCmykGroup, m_cmykLabel, m_cmykCombo));
    m_top->addWidget(profileGroup(kCmsDisplayGroup, m_displayLabel, m_monitor));
    m_top->addWidget(folder);
    QHBoxLayout* intentRow = addRow();
    intentRow->addWidget(new QLabel(textGeneral(kCmsIntent)));
    intentRow->addWidget(m_intentCombo);
    m_top->addWidget(m_blackPoint);
    addOkCancelRow();
    installLayout(textGeneral(kCmsTitle), QSize(vask::ScaleUI(kCmsWidth), 1));

    // Qt emits clicked and activated for user actions, not for setChecked or setCurrentIndex.
    // setColorManager can therefore fill the controls without its values running back through
    // these slots, which toggled or currentIndexChanged would cause. These connections are matched
    // by text at run time, so a renamed slot still compiles but no longer connects.
    connect(m_enable, SIGNAL(clicked(bool)), this, SLOT(onEnabled(bool)));
    connect(m_proof, SIGNAL(clicked(bool)), this, SLOT(onProof(bool)));
    connect(m_monitor, SIGNAL(clicked(bool)), this, SLOT(onCheckMonitor(bool)));
    connect(m_blackPoint, SIGNAL(clicked(bool)), this, SLOT(onBlackPoint(bool)));
    connect(folder, SIGNAL(clicked(bool)), this, SLOT(onICCFolder(bool)));
    connect(m_rgbCombo, SIGNAL(activated(int)), this, SLOT(onComboRGB(int)));
    connect(m_cmykCombo, SIGNAL(activated(int)), this, SLOT(onComboCMYK(int)));
    connect(m_intentCombo, SIGNAL(activated(int)), this, SLOT(onComboIntent(int)));
}

void DialogCMS::setColorManager(vask::CColorManager* cms)
{
    m_enable->setChecked(cms->IsEnabled());
    // Must come before updateEnableHint, which reads the enabled state of this box to choose its
    // text.
    m_enable->setEnabled(cms->HasDisplayTransform());
    updateEnableHint(cms);
    m_proof->setChecked(cms->IsCmykView());
    updateProofEnabled(cms);
    m_rgbLabel->setText(descriptionOrDashes(cms->GetRgbDescription()));
    m_cmykLabel->setText(descriptionOrDashes(cms->GetCmykDescription()));
    m_displayLabel->setText(descriptionOrDashes(cms->GetOutputDescription()));
    if (cmsCanvas() != nullptr) {
        m_monitor->setEnabled(!cms->GetDisplayProfileData()->empty());
        m_monitor->setChecked(cms->GetUseDisplayProfile());
    }
    // The intent value serves directly as the combo index, the reverse of onComboIntent.
    m_intentCombo->setCurrentIndex(cms->GetRenderingIntent());
    m_blackPoint->setChecked(cms->GetBlackPoint());
}

void DialogCMS::updateProofEnabled(vask::CColorManager* cms)
{
    // Only the enabled state changes here; the tick and the manager's own proof setting stay as
    // they are when the box goes grey.
    m_proof->setEnabled(cms->CanCmykView() && cms->IsEnabled());
}

void DialogCMS::updateEnableHint(vask::CColorManager* cms)
{
    // The RGB profile is asked about first. With the switch grey and no RGB profile the hint is
    // text 817; with an RGB profile present it is 818.
    const QString hint = m_enable->isEnabled()  ? QString()
                         : !cms->HasRgbProfile() ? textGeneral(kCmsChooseRgbHint)
                                                 : textGeneral(kCmsNoOutputHint);
    m_enableHint->setText(hint);
    m_enableHint->setVisible(!hint.isEmpty());
    m_enable->setToolTip(hint);
}

void DialogCMS::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    WidgetCanvas* canvas = cmsCanvas();
    // The message box runs its own event loop, so this handler returns only once the user has
    // closed it. It appears at each show while the output profile is lacking.
    if (canvas != nullptr && !cmsOf(canvas)->HasOutputProfile())
        QMessageBox::warning(this, QString(), textGeneral(kCmsNoDisplayWarning), QMessageBox::Ok);
}

void DialogCMS::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
}

void DialogCMS::onEnabled(bool on)
{
    // The proof box depends on this switch as well, so its enabled state is worked out again from
    // the manager just changed.
    if (vask::CColorManager* cms = changeCurrentCms([on](vask::CColorManager& c) { c.SetEnabled(on); }, false))
        updateProofEnabled(cms);
}

void DialogCMS::onProof(bool on)
{
    changeCurrentCms([on](vask::CColorManager& c) { c.SetCmykView(on); }, false);
}

void DialogCMS::chooseProfile(int index, bool cmyk)
{
    WidgetCanvas* canvas = cmsCanvas();
    // Index 0 is the prompt, and a negative index means no entry; neither may touch the profile.
    if (canvas == nullptr || index <= 0)
        return;
    vask::CColorManager* cms = cmsOf(canvas);
    const int32_t slot = cmyk ? vask::CColorManager::kSlotCmyk : vask::CColorManager::kSlotRgb;
    if (index == 1) {
        cms->ClearProfile(slot);
    } else {
        const vask::TIccProfileList& installed = installedProfiles();
        const std::vector<vask::WString>& paths = cmyk ? installed.m_cmykPaths : installed.m_rgbPaths;
        // The index is at least 2 here, so the subtraction cannot wrap. With three installed
        // profiles, index 2 gives entry 0 and index 4 gives entry 2, while index 5 would give 3
        // and be refused by the size test below.
        const size_t entry = static_cast<size_t>(index - 2);
        QByteArray bytes;
        // Leaving here skips the load, the rebuild and the refresh, so an unreadable file leaves
        // the slot with the profile it had.
        if (entry >= paths.size() || !readProfileFile(vask::ToQString(paths[entry]), bytes))
            return;
        cms->LoadProfile(slot, reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
    cms->ResetTransforms();
    windowHost()->afterCmsChange(canvas);
    // A new or emptied profile can alter more than its own label: whether the switch and the proof
    // box are available, and which hint shows. All controls are therefore read again, after the
    // transforms have been rebuilt.
    setColorManager(cms);
}

void DialogCMS::onComboRGB(int index)
{
    chooseProfile(index, false);
}

void DialogCMS::onComboCMYK(int index)
{
    chooseProfile(index, true);
}

void DialogCMS::onCheckMonitor(bool on)
{
    // The label is read after the rebuild, so it describes the output profile as it stands with
    // the new choice.
    if (vask::CColorManager* cms = changeCurrentCms([on](vask::CColorManager& c) { c.SetUseDisplayProfile(on); }, true))
        m_displayLabel->setText(descriptionOrDashes(cms->GetOutputDescription()));
}

void DialogCMS::onComboIntent(int index)
{
    // activated also fires when the user picks the entry already shown, so the transforms are then
    // rebuilt with the same intent.
    changeCurrentCms([index](vask::CColorManager& c) { c.SetRenderingIntent(index); }, true);
}

void DialogCMS::onBlackPoint(bool on)
{
    changeCurrentCms([on](vask::CColorManager& c) { c.SetBlackPoint(on); }, true);
}

void DialogCMS::onICCFolder(bool /*checked*/)
{
    // Works without a current canvas, since the folder comes from the application context.
    CWindowHost::openFolderInBrowser(AppContext::instance()->m_iccProfileFolder);
}
