/*
 * Assembles the New dialog from four tab pages and a colour-profile selector, and restores its
 * place and tab when it is shown. The pages hold the document's values; this class only hosts them
 * and passes on the two profile names. The position lives in file-level variables, not in the
 * dialog, so a later instance in the same run opens where the previous one was hidden.
 */
#include "canvas_dialogs/dialog_new.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "canvas_dialogs/widget_new_anime.h"
#include "canvas_dialogs/widget_new_comic.h"
#include "canvas_dialogs/widget_new_file.h"
#include "canvas_dialogs/widget_new_standard.h"
#include "canvas_dialogs/widget_select_color_profile.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum { kTextTitle = 2, kTextStandard = 10, kTextComic = 11, kTextAnimation = 60, kTextTemplate = 70 };

constexpr int kHintWidth = 400;
constexpr int kBottomMargin = 8;

// Where the dialog was last hidden in this run.
bool g_positionKept = false;
// Meaningful only while g_positionKept is true.
QPoint g_position;

} // namespace

DialogNew::DialogNew(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, vask::ScaleUI(kBottomMargin));
    m_standard = new WidgetNewStandard;
    m_comic = new WidgetNewComic;
    m_anime = new WidgetNewAnime;
    m_file = new WidgetNewFile;
    m_tabs = new QTabWidget;
    // The order of the addTab calls must match kTabStandard..kTabTemplate, since showEvent uses
    // those values as tab indexes.
    m_tabs->addTab(m_standard, textNewCanvas(kTextStandard));
    m_tabs->addTab(m_comic, textNewCanvas(kTextComic));
    m_tabs->addTab(m_anime, textNewCanvas(kTextAnimation));
    m_tabs->addTab(m_file, textNewCanvas(kTextTemplate));
    m_profiles = new WidgetSelectColorProfile(this);
    auto* buttonRow = new QHBoxLayout;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    buttonRow->addWidget(buttons);
    layout->addWidget(m_tabs);
    layout->addWidget(m_profiles);
    layout->addLayout(buttonRow);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setWindowTitle(textNewCanvas(kTextTitle));
    tabIndexToShow = kTabStandard;
}

// The height of 1 is only a lower bound: the layout's minimum size raises it to what the tabs,
// selector and buttons need.
QSize DialogNew::sizeHint() const
{
    return QSize(vask::ScaleUI(kHintWidth), 1);
}

QString DialogNew::getProfileRGB() const
{
    return m_profiles != nullptr ? m_profiles->m_profileRGB : QString();
}

QString DialogNew::getProfileCMYK() const
{
    return m_profiles != nullptr ? m_profiles->m_profileCMYK : QString();
}

// Clearing the flag is enough, as g_position is not read without it; the next hide sets both
// again.
void DialogNew::forgetPosition()
{
    g_positionKept = false;
}

void DialogNew::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (g_positionKept)
        move(g_position);
    else
        vask::MoveToCenter(this, windowHostWidget());
    // A value outside 0..3 leaves the current tab as it is, which in a new dialog is the first.
    if (tabIndexToShow >= kTabStandard && tabIndexToShow <= kTabTemplate)
        m_tabs->setCurrentIndex(tabIndexToShow);
    m_standard->widthEdit()->setFocus(Qt::OtherFocusReason);
    m_standard->widthEdit()->selectAll();
    // Brings the standard page's delete button up to date at each show, whichever tab is opened.
    m_standard->updateDeleteButton();
}

void DialogNew::hideEvent(QHideEvent* e)
{
    // pos() and move() both count the window frame, so the dialog does not drift by the title
    // bar's height between runs.
    g_position = pos();
    g_positionKept = true;
    QDialog::hideEvent(e);
}
