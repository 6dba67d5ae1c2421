/*
 * Builds the animation page and answers questions about its choices. The width, height, unit and
 * resolution widgets come from the CSizeFieldPair base, and the size slots only forward to it;
 * background, frame count, folder and frame rate belong to the page and are read from their
 * widgets on request. Changing those four starts no work here.
 */
#include "canvas_dialogs/widget_new_anime.h"

#include "canvas_window/dialog_onion_play.h"
#include "dialogs/size_units.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Message ids of the page's texts.
enum {
    kAnimeTextWidth = 0,
    kAnimeTextHeight = 1,
    kAnimeTextExchange = 9,
    kAnimeTextResolution = 21,
    kAnimeTextBackground = 22,
    kAnimeTextTransparent = 23,
    kAnimeTextWhite = 29,
    kAnimeTextFolderPerFrame = 61,
    kAnimeTextFrameCount = 62,
    kAnimeTextFrameRate = 64
};

constexpr int kMinFrames = 1;
constexpr int kMaxFrames = 180;

QLabel* animeLabel(int id)
{
    return new QLabel(textNewCanvas(id));
}

} // namespace

WidgetNewAnime::WidgetNewAnime(QWidget* parent)
    : QWidget(parent), CSizeFieldPair(this), m_buttonExchange(new QPushButton(textNewCanvas(kAnimeTextExchange))),
      m_comboBG(new QComboBox),
      m_comboFrames(new QComboBox), m_checkFolder(new QCheckBox(textNewCanvas(kAnimeTextFolderPerFrame))),
      m_comboFps(new QComboBox)
{
    m_comboBG->addItems({textNewCanvas(kAnimeTextTransparent), textNewCanvas(kAnimeTextWhite)});
    m_comboBG->setCurrentIndex(0);
    // The listed counts are suggestions: another number can be typed, so getFrameCount() reads the
    // text and not the index.
    m_comboFrames->setEditable(true);
    m_comboFrames->addItems({QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("24"), QStringLiteral("30"),
                             QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("60")});
    m_comboFrames->setCurrentIndex(0);
    m_checkFolder->setChecked(true);
    fillFpsCombo(m_comboFps);
    buildRows();
    // Connected last, so filling the widgets above does not run the slots.
    connectSlots();
}

void WidgetNewAnime::buildRows()
{
    // The layout is installed on the page, so widgets placed in it become the page's children and
    // are deleted with it.
    auto* page = new QVBoxLayout(this);
    AddPageRow(page, {{animeLabel(kAnimeTextWidth), 1}, {m_editWidth, 1}, {m_comboUnitX, 1}});
    AddPageRow(page, {{animeLabel(kAnimeTextHeight), 1}, {m_editHeight, 1}, {m_comboUnitY, 1}});
    AddPageRow(page, {{nullptr, 1}, {m_buttonExchange, 2}});
    AddPageRow(page, {{animeLabel(kAnimeTextResolution), 1}, {m_comboDpi, 1}, {new QLabel(QStringLiteral("dpi")), 1}});
    AddPageRow(page, {{animeLabel(kAnimeTextBackground), 4}, {m_comboBG, 5}, {nullptr, 3}});
    AddPageRow(page, {{animeLabel(kAnimeTextFrameCount), 4}, {m_comboFrames, 5}, {nullptr, 3}});
    AddPageRow(page, {{nullptr, 1}, {m_checkFolder, 2}});
    AddPageRow(page, {{animeLabel(kAnimeTextFrameRate), 4}, {m_comboFps, 5}, {new QLabel(QStringLiteral("fps")), 3}});
    page->addStretch(0);
}

void WidgetNewAnime::connectSlots()
{
    // textEdited reports typing only; a text set by code does not come back as a key press.
    connect(m_editWidth, SIGNAL(textEdited(QString)), this, SLOT(onWidthKeyUp()));
    connect(m_editHeight, SIGNAL(textEdited(QString)), this, SLOT(onHeightKeyUp()));
    connect(m_comboUnitX, SIGNAL(activated(int)), this, SLOT(onUnitXChanged(int)));
    connect(m_comboUnitY, SIGNAL(activated(int)), this, SLOT(onUnitYChanged(int)));
    // The resolution can be typed or picked. editTextChanged covers a changed text, and activated
    // also reports picking the entry that is already current, so one pick may read the sizes
    // twice.
    connect(m_comboDpi, SIGNAL(editTextChanged(QString)), this, SLOT(onDpiChanged(QString)));
    connect(m_comboDpi, SIGNAL(activated(int)), this, SLOT(onDpiChanged2(int)));
    connect(m_buttonExchange, SIGNAL(pressed()), this, SLOT(onExchange()));
    connect(m_comboBG, SIGNAL(activated(int)), this, SLOT(onComboBG(int)));
}

// ---- getters and setters ----

int WidgetNewAnime::getBGIndex() const
{
    return m_comboBG->currentIndex();
}

int WidgetNewAnime::getFrameCount() const
{
    // "500" gives 180, "0" and "-3" give 1, and a text that is no whole number, such as "" or
    // "12.5", gives kMinFrames.
    bool ok = false;
    const int count = m_comboFrames->currentText().toInt(&ok, 10);
    return ok ? std::min(std::max(count, kMinFrames), kMaxFrames) : kMinFrames;
}

bool WidgetNewAnime::isFolderPerFrame() const
{
    return m_checkFolder->isChecked();
}

int WidgetNewAnime::getFps() const
{
    return fpsFromIndex(m_comboFps->currentIndex());
}

void WidgetNewAnime::setBGIndex(int index)
{
    m_comboBG->setCurrentIndex(index);
}

void WidgetNewAnime::setFrameCount(int count)
{
    // Stored as given and clamped only on reading: after setFrameCount(500) the field shows 500
    // and getFrameCount() returns 180.
    m_comboFrames->setEditText(QString::number(count));
}

void WidgetNewAnime::setFolderPerFrame(bool on)
{
    m_checkFolder->setChecked(on);
}

void WidgetNewAnime::setFps(int fps)
{
    setFpsComboIndex(m_comboFps, fps);
}

// ---- slots ----

void WidgetNewAnime::onWidthKeyUp()
{
    readWidth();
}

void WidgetNewAnime::onHeightKeyUp()
{
    readHeight();
}

void WidgetNewAnime::onUnitXChanged(int unit)
{
    showWidthIn(unit);
}

void WidgetNewAnime::onUnitYChanged(int unit)
{
    showHeightIn(unit);
}

void WidgetNewAnime::onDpiChanged(const QString&)
{
    // A length in centimetres or inches means other pixels at another resolution, so both sides
    // are read again: one inch is 300 pixels at 300 dpi and 600 at 600 dpi.
    onWidthKeyUp();
    onHeightKeyUp();
}

void WidgetNewAnime::onDpiChanged2(int)
{
    onWidthKeyUp();
    onHeightKeyUp();
}

void WidgetNewAnime::onExchange()
{
    swapSides();
}

// Nothing to do at the moment of choice, since getBGIndex() asks the combo. connectSlots() names
// this slot in a string, so removing it would fail only at run time.
void WidgetNewAnime::onComboBG(int) {}
