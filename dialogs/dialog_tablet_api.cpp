/*
 * Lays out three picture and radio button columns from one table and translates between the
 * checked button and its API value. setStylusAPI and stylusAPI both go through that table, so the
 * column order can differ from the values. fitWidth is a separate step for narrow screens that
 * shrinks only the pictures.
 */
#include "dialogs/dialog_tablet_api.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

// Registers the pictures of the engine library (a static library drops an
// unreferenced resource unit); outside any namespace, as Qt's macro asks.
static void initApiPictures()
{
    Q_INIT_RESOURCE(images);
}

namespace {

struct TApiColumn {
    const char* picture;
    const char* caption;
    int api;
};

// The row index is the column on screen and also the index into m_buttons and m_pictures; the api
// value is independent of it, the third column standing for 0.
const TApiColumn kApiColumns[3] = {
    {":/images/api_wintab.png", "PC + Pen Tablet", 1},
    {":/images/api_tabletpc.png", "Tablet PC", 2},
    {":/images/api_touch_wintab.png", "Touch PC + Pen Tablet", 0},
};

const int kApiTitle = 3200;
const int kApiNote = 3201;
const int kApiQuestion = 3202;
const int kApiMargin = 6;
const int kApiWidth = 300;
const int kApiHeight = 200;

} // namespace

DialogTabletAPI::DialogTabletAPI(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()),
      m_buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    // Has to come before the pictures are created below, as their ":/images" paths lie in this
    // resource.
    initApiPictures();
    vask::RemoveHelpButton(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* top = new QVBoxLayout;
    const int margin = vask::ScaleUI(kApiMargin);
    top->setContentsMargins(margin, margin, margin, margin);
    top->addWidget(new QLabel(textGeneral(kApiQuestion)));
    auto* columns = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_pictures[i] = new WidgetResource(QLatin1String(kApiColumns[i].picture));
        m_buttons[i] = new QRadioButton(QLatin1String(kApiColumns[i].caption));
        auto* column = new QVBoxLayout;
        column->addWidget(m_pictures[i]);
        column->addWidget(m_buttons[i]);
        columns->addLayout(column);
    }
    top->addLayout(columns);
    top->addWidget(new QLabel);
    top->addWidget(new QLabel(textGeneral(kApiNote)));
    top->addWidget(m_buttonBox);
    setLayout(top);
    connect(m_buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(m_buttonBox, SIGNAL(rejected()), this, SLOT(reject()));
    setWindowTitle(textGeneral(kApiTitle));
}

QSize DialogTabletAPI::sizeHint() const
{
    return QSize(vask::ScaleUI(kApiWidth), vask::ScaleUI(kApiHeight));
}

void DialogTabletAPI::setStylusAPI(int api)
{
    // Radio buttons sharing a parent stay exclusive; unchecking them all
    // needs the exclusivity off for a moment.
    for (int i = 0; i < 3; ++i) {
        // While a button is auto-exclusive, Qt does not let the checked one of its group be
        // unchecked by setChecked(false).
        m_buttons[i]->setAutoExclusive(false);
        m_buttons[i]->setChecked(kApiColumns[i].api == api);
        m_buttons[i]->setAutoExclusive(true);
    }
}

int DialogTabletAPI::stylusAPI() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isChecked())
            return kApiColumns[i].api;
    }
    return -1;
}

void DialogTabletAPI::fitWidth(int width)
{
    // Asks the layout and not sizeHint(), which returns a fixed size whatever the contents need.
    const int natural = layout()->sizeHint().width();
    const QSize picture = m_pictures[0]->sizeHint();
    // Takes the first picture's size for all three, so the pictures are expected to be equally
    // large.
    const int pictures = 3 * picture.width();
    const int others = natural - pictures;
    // Nothing to do when the dialog already fits; no scale exists when the pictures have no width
    // or when the rest alone fills the target width.
    if (natural <= width || pictures <= 0 || width <= others)
        return;
    // With a natural width of 700 and pictures 200 wide, others is 100; a target of 400 gives (400
    // - 100) / 600 = 0.5, so each picture becomes 100 wide. The casts below round down, which
    // keeps the sum within the target.
    const double scale = static_cast<double>(width - others) / pictures;
    const QSize fitted(static_cast<int>(picture.width() * scale), static_cast<int>(picture.height() * scale));
    for (WidgetResource* each : m_pictures)
        each->setFixedSize(fitted);
    adjustSize();
}
