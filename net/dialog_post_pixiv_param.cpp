/*
 * Asks how to post a picture: the kind, transparency and an optional size limit. The kind, the
 * limit tick and the window position live in one process-wide record that the slots and the hide
 * event update, so the next dialog starts from them even after Cancel. Width and height go to the
 * settings store instead, and only when sizeLimit() accepts them. updateEnabled() derives which
 * controls are usable from the kind and the limit tick.
 */
#include "net/dialog_post_pixiv_param.h"

#include "_manga/image/qt_bridge.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const char kWidthKey[] = "pixivSketchDialog/width";
const char kHeightKey[] = "pixivSketchDialog/height";
const int kDefaultLimit = 800;

// What the dialog offers again at its next opening in this run.
struct RememberedChoice {
    int type = 0;
    bool limit = false;
    // False until a dialog has been hidden once; until then position is only the default (0, 0)
    // and must not be used.
    bool placed = false;
    QPoint position;
};

RememberedChoice& remembered()
{
    // Made on the first call and shared by all instances of the dialog.
    static RememberedChoice choice;
    return choice;
}

QSettings* settings()
{
    return windowHost() != nullptr ? windowHost()->settingsStore() : nullptr;
}

int storedLimit(const char* key)
{
    QSettings* store = settings();
    // The default covers a missing store or key only; a stored text that is no number reads as 0.
    return store != nullptr ? store->value(QLatin1String(key), kDefaultLimit).toInt() : kDefaultLimit;
}

// A row of a caption, the field and "px", each at stretch 1.
QHBoxLayout* sizeRow(const QString& caption, QLineEdit* field)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption), 1);
    row->addWidget(field, 1);
    row->addWidget(new QLabel(QStringLiteral("px")), 1);
    return row;
}

} // namespace

DialogPostPixivParam::DialogPostPixivParam(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setWindowTitle(textGeneral(36));
    m_type = new QComboBox;
    // The item order is the meaning of postType(), and updateEnabled() tests for index 1.
    m_type->addItems({textGeneral(39), textGeneral(40)});
    m_type->setCurrentIndex(remembered().type);
    m_transparent = new QCheckBox(textGeneral(17));
    m_limit = new QCheckBox(textGeneral(37));
    m_limit->setChecked(remembered().limit);
    m_width = new QLineEdit(QString::number(storedLimit(kWidthKey)));
    m_height = new QLineEdit(QString::number(storedLimit(kHeightKey)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto* layout = new QVBoxLayout;
    layout->addWidget(m_type);
    layout->addWidget(m_transparent);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_limit);
    layout->addLayout(limitRow);
    layout->addLayout(sizeRow(textNewCanvas(0), m_width));
    layout->addLayout(sizeRow(textNewCanvas(1), m_height));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    setLayout(layout);

    // The initial values were set before the signals were connected, so no slot has run and the
    // enabled states must be worked out here.
    updateEnabled();
    connect(m_limit, &QCheckBox::clicked, this, &DialogPostPixivParam::onCheckLimit);
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogPostPixivParam::onComboType);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int DialogPostPixivParam::postType() const
{
    return m_type->currentIndex();
}

bool DialogPostPixivParam::isTransparent() const
{
    // Disabling the box does not clear its tick, so this can be true while postType() is 1.
    return m_transparent->isChecked();
}

// With the limit unticked, width and height are left untouched. Otherwise both are written even on
// failure: "800" and an empty field give 800 and 0, return false and store nothing.
bool DialogPostPixivParam::sizeLimit(int& width, int& height)
{
    if (!m_limit->isChecked())
        return false;
    bool widthOk = false;
    bool heightOk = false;
    width = m_width->text().toInt(&widthOk, 10);
    height = m_height->text().toInt(&heightOk, 10);
    if (!widthOk || !heightOk)
        return false;
    // Reached only when both numbers parse, so the stored pair is replaced together. Without a
    // store the limit still applies to this post.
    if (QSettings* store = settings()) {
        store->setValue(QLatin1String(kWidthKey), width);
        store->setValue(QLatin1String(kHeightKey), height);
    }
    return true;
}

void DialogPostPixivParam::forgetChoice()
{
    // Resets the kind, the limit tick and the position; the stored width and height stay.
    remembered() = RememberedChoice();
}

QSize DialogPostPixivParam::sizeHint() const
{
    // Smaller than the contents on purpose: the layout's minimum size takes over, so the dialog
    // opens as compact as it can.
    return QSize(1, 1);
}

void DialogPostPixivParam::onCheckLimit(bool checked)
{
    remembered().limit = checked;
    updateEnabled();
}

void DialogPostPixivParam::onComboType(int index)
{
    remembered().type = index;
    updateEnabled();
}

void DialogPostPixivParam::showEvent(QShowEvent*)
{
    if (remembered().placed)
        move(remembered().position);
    else
        vask::MoveToCenter(this, windowHostWidget());
}

void DialogPostPixivParam::hideEvent(QHideEvent*)
{
    // Runs for OK and Cancel alike, so the position is kept either way.
    remembered().placed = true;
    remembered().position = pos();
}

void DialogPostPixivParam::updateEnabled()
{
    // Kind 1 disables all four controls. With kind 0 and no limit tick, the two boxes are enabled
    // and the two number fields are not.
    const bool canvasImage = m_type->currentIndex() != 1;
    m_transparent->setEnabled(canvasImage);
    m_limit->setEnabled(canvasImage);
    m_width->setEnabled(canvasImage && m_limit->isChecked());
    m_height->setEnabled(canvasImage && m_limit->isChecked());
}
