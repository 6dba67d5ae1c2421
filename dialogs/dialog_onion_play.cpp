#include "dialogs/dialog_onion_play.h"

#include "_manga/canvas/manga_canvas.h"
#include "_manga/core/qt_bridge.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "app/main_window.h"
#include "widgets/widget_canvas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iterator>

namespace {

struct FpsEntry {
    const char* text;
    int fps;
};

// The one-digit rates carry a leading blank so that the list lines up.
const FpsEntry kFpsEntries[] = {
    {"60 fps (16 ms)", 60},    {"30 fps (33 ms)", 30},   {"24 fps (42 ms)", 24},   {"15 fps (67 ms)", 15},
    {"12 fps (83 ms)", 12},    {"10 fps (100 ms)", 10},  {" 8 fps (125 ms)", 8},   {" 6 fps (167 ms)", 6},
    {" 5 fps (200 ms)", 5},    {" 4 fps (250 ms)", 4},   {" 3 fps (333 ms)", 3},   {" 2 fps (500 ms)", 2},
    {" 1 fps (1000 ms)", 1},
};

constexpr int kFpsEntryCount = static_cast<int>(std::size(kFpsEntries));
constexpr int kInitialFpsIndex = 5;
constexpr int kFpsOutsideTheList = 8;

} // namespace

void fillFpsCombo(QComboBox* combo)
{
    for (const FpsEntry& entry : kFpsEntries)
        combo->addItem(QLatin1String(entry.text));
    combo->setMaxVisibleItems(20);
    combo->setCurrentIndex(kInitialFpsIndex);
}

int fpsFromIndex(int index)
{
    return index >= 0 && index < kFpsEntryCount ? kFpsEntries[index].fps : kFpsOutsideTheList;
}

void setFpsComboIndex(QComboBox* combo, int fps)
{
    for (int index = 0; index < kFpsEntryCount; ++index) {
        if (kFpsEntries[index].fps == fps) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}

DialogOnionPlay::DialogOnionPlay(QWidget* parent)
    : QDialog(parent)
    , m_fpsCombo(new QComboBox)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(4, 4, 4, 4);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    fillFpsCombo(m_fpsCombo);
    row->addWidget(m_fpsCombo);
    row->addStretch();
    column->addStretch(100);
    column->addLayout(row, 1);
    connect(m_fpsCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo(int)));
}

void DialogOnionPlay::resetFrames()
{
    for (QImage& frame : frames)
        frame = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    rendered.assign(frames.size(), 0);
}

void DialogOnionPlay::setFps(int fps)
{
    setFpsComboIndex(m_fpsCombo, fps);
}

void DialogOnionPlay::setFpsIndex(int index)
{
    m_fpsCombo->setCurrentIndex(index);
}

int DialogOnionPlay::fpsIndex() const
{
    return m_fpsCombo->currentIndex();
}

void DialogOnionPlay::onCombo(int index)
{
    MainWindow* window = mainWindow();
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    if (canvas != nullptr)
        canvas->mangaCanvas()->GetDoc()->GetAnime()->SetFps(fpsFromIndex(index));
}
