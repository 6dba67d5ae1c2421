/*
 * Lets the user pick one RGB and one CMYK profile and keeps each choice as a file path, where an
 * empty path stands for no profile. A combo item leads by its index to a path in the engine's
 * profile list; the slots store that path, and updateLabels shows the description read from the
 * file itself. Code can select a profile by its description instead, with the same effect as a
 * user's pick. applyToColorManager loads the chosen files and hands their bytes to a color
 * manager.
 */
#include "canvas_dialogs/widget_select_color_profile.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/document/color_manager.h"
#include "text/text_tables.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

enum { kProfileTextRGB = 54, kProfileTextCMYK = 55, kProfileTextSelectRGB = 56, kProfileTextSelectCMYK = 57 };
enum { kSpaceRGB = 0, kSpaceCMYK = 1 };
// Two fixed items come before the profiles, so combo item 4 stands for entry 2 of the profile
// list.
enum { kItemPrompt = 0, kItemNone = 1, kFirstProfileItem = 2 };

constexpr int kElideAfter = 29;
constexpr int kElideKeep = 30;
constexpr int kProfileVisibleItems = 30;
constexpr int kPopupWidth = 480;
constexpr int kBoldWeight = 75;

const vask::TIccProfileList& profileList()
{
    return vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
}

QLabel* boldLabel()
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setWeight(kBoldWeight);
    label->setFont(font);
    return label;
}

QComboBox* newProfileCombo()
{
    auto* combo = new QComboBox;
    combo->setMaxVisibleItems(kProfileVisibleItems);
    combo->view()->setFixedWidth(kPopupWidth);
    return combo;
}

void addProfileRow(QVBoxLayout* page, QWidget* left, QWidget* right)
{
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(left, 1);
    box->addWidget(right, 2);
    page->addWidget(row);
}

void fillProfileCombo(QComboBox* combo, int promptId, const std::vector<std::string>& descriptions)
{
    combo->clear();
    // The two fixed items carry a null text as data and the profiles their full description, since
    // the shown text may be shortened and selectProfileRGB and selectProfileCMYK search the data.
    combo->addItem(QStringLiteral("[ ") + textNewCanvas(promptId) + QStringLiteral(" ]"), QString());
    combo->addItem(NoProfileText(), QString());
    for (const std::string& description : descriptions) {
        const QString text = QString::fromStdString(description);
        combo->addItem(ElideProfileName(text), text);
    }
    combo->setCurrentIndex(0);
}

// The path an item stands for; false for the prompt and items beyond the list.
bool pathOfItem(int index, const std::vector<vask::WString>& paths, QString* path)
{
    if (index == kItemNone) {
        path->clear();
        return true;
    }
    // The prompt gives -2 here and fails the check, so the caller keeps the path it had. The
    // descriptions that filled the combo and these paths must have the same order, as only the
    // index connects them.
    const int k = index - kFirstProfileItem;
    if (k < 0 || k >= static_cast<int>(paths.size()))
        return false;
    *path = QString::fromStdU16String(paths[static_cast<size_t>(k)]);
    return true;
}

// The description shown for a path: its full text, or "-----".
QString describeProfile(const QString& path, int space)
{
    // A file that is missing, unreadable or not recognised, or whose profile belongs to the other
    // colour space, shows the same text as no profile; the stored path is left alone.
    const vask::WString file = path.toStdU16String();
    if (path.isEmpty() || !vask::FileExists(file))
        return NoProfileText();
    vask::CMemBlock block;
    if (!block.LoadFile(file))
        return NoProfileText();
    int32_t found = -1;
    std::string description;
    if (!vask::ProbeIccProfile(block.GetData(), static_cast<size_t>(block.GetSize()), found, description) ||
        found != space)
        return NoProfileText();
    return QString::fromStdString(description);
}

void showProfile(QLabel* label, const QString& path, int space)
{
    const QString description = describeProfile(path, space);
    label->setText(ElideProfileName(description));
    label->setToolTip(description);
}

// The load callback runs only for a file that could be read. The data belongs to the local block,
// so the callback must not keep the pointer after it returns.
template <typename Load>
void loadProfile(const QString& path, Load load)
{
    vask::CMemBlock block;
    if (!path.isEmpty() && block.LoadFile(path.toStdU16String()))
        load(block.GetData(), static_cast<size_t>(block.GetSize()));
}

} // namespace

QString ElideProfileName(const QString& text)
{
    return text.size() > kElideAfter ? text.left(kElideKeep) + QStringLiteral("...") : text;
}

QString NoProfileText()
{
    return QStringLiteral("-----");
}

WidgetSelectColorProfile::WidgetSelectColorProfile(QWidget* parent)
    : QWidget(parent), m_labelRGB(boldLabel()), m_comboRGB(newProfileCombo()), m_labelCMYK(boldLabel()),
      m_comboCMYK(newProfileCombo())
{
    auto* page = new QVBoxLayout(this);
    addProfileRow(page, new QLabel(textNewCanvas(kProfileTextRGB)), m_labelRGB);
    addProfileRow(page, new QLabel, m_comboRGB);
    addProfileRow(page, new QLabel(textNewCanvas(kProfileTextCMYK)), m_labelCMYK);
    addProfileRow(page, new QLabel, m_comboCMYK);
    initCombos();
    // The slot is connected before the signal, and Qt runs them in that order, so a receiver of
    // selectionChangedRGB finds the new path already stored.
    connect(m_comboRGB, SIGNAL(activated(int)), this, SLOT(onComboProfileRGB(int)));
    connect(m_comboRGB, SIGNAL(activated(int)), this, SIGNAL(selectionChangedRGB()));
    connect(m_comboCMYK, SIGNAL(activated(int)), this, SLOT(onComboProfileCMYK(int)));
    connect(m_comboCMYK, SIGNAL(activated(int)), this, SIGNAL(selectionChangedCMYK()));
}

void WidgetSelectColorProfile::initCombos()
{
    const vask::TIccProfileList& list = profileList();
    fillProfileCombo(m_comboRGB, kProfileTextSelectRGB, list.m_rgbDescriptions);
    fillProfileCombo(m_comboCMYK, kProfileTextSelectCMYK, list.m_cmykDescriptions);
    updateLabels();
}

void WidgetSelectColorProfile::updateLabels()
{
    showProfile(m_labelRGB, m_profileRGB, kSpaceRGB);
    showProfile(m_labelCMYK, m_profileCMYK, kSpaceCMYK);
}

void WidgetSelectColorProfile::applyToColorManager(vask::CColorManager* manager) const
{
    // With no path, or a file that cannot be read, the manager's load function is not called for
    // that colour space.
    loadProfile(m_profileRGB, [manager](const uint8_t* data, size_t size) { manager->LoadRgbProfile(data, size); });
    loadProfile(m_profileCMYK, [manager](const uint8_t* data, size_t size) { manager->LoadCmykProfile(data, size); });
}

void WidgetSelectColorProfile::selectProfileRGB(const QString& description)
{
    const int index = m_comboRGB->findData(description, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    // setCurrentIndex does not emit activated, so the slot is called and the signal emitted here
    // by hand, in the same order as for a user's pick.
    m_comboRGB->setCurrentIndex(index);
    onComboProfileRGB(index);
    Q_EMIT selectionChangedRGB();
}

void WidgetSelectColorProfile::selectProfileCMYK(const QString& description)
{
    const int index = m_comboCMYK->findData(description, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    m_comboCMYK->setCurrentIndex(index);
    onComboProfileCMYK(index);
    Q_EMIT selectionChangedCMYK();
}

bool WidgetSelectColorProfile::hasProfiles() const
{
    // fillProfileCombo puts the prompt and the no-profile item into both combos, so a third item
    // in each means that at least one profile of each kind is listed.
    return m_comboRGB->count() >= 3 && m_comboCMYK->count() > 2;
}

void WidgetSelectColorProfile::onComboProfileRGB(int index)
{
    if (pathOfItem(index, profileList().m_rgbPaths, &m_profileRGB))
        updateLabels();
}

void WidgetSelectColorProfile::onComboProfileCMYK(int index)
{
    if (pathOfItem(index, profileList().m_cmykPaths, &m_profileCMYK))
        updateLabels();
}
