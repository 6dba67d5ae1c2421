/*
 * Builds the two transform bars and carries their input to the current canvas. A slot looks the
 * canvas up afresh on each call, since the user may have switched documents, and then changes the
 * transform session of its view. The filter is the exception: it goes to the view's compositor,
 * through applyFilter. OK and Cancel leave the session alone and hand over to
 * AppContext::finishTransform and discardCurrentTransform. The helpers at the top create the
 * controls in the same way for both bars.
 */
#include "canvas_window/widget_transform.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/canvas/transform_session.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

WidgetCanvas* currentCanvas()
{
    return windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
}

// The canvas must not be null; callers check it first.
vask::CTransformSession* sessionOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetTransformSession();
}

// The small minimum width lets a row shrink below its controls' natural size. With noFocus a click
// leaves the keyboard focus where it was. Controls arrive without a parent, and the layout makes
// the bar their parent and owner.
template <class TControl>
TControl* addControl(QHBoxLayout* row, TControl* control, bool noFocus)
{
    control->setMinimumWidth(vask::ScaleUI(10));
    if (noFocus)
        control->setFocusPolicy(Qt::NoFocus);
    row->addWidget(control);
    return control;
}

// The list index is used directly as the filter number, so the order of these three texts must
// follow the filter numbers.
QComboBox* newFilterList(QHBoxLayout* row)
{
    auto* list = new QComboBox();
    for (int id = 5; id <= 7; ++id)
        list->addItem(textTransform(id));
    return addControl(row, list, true);
}

QComboBox* newDivisionList(QHBoxLayout* row)
{
    auto* list = new QComboBox();
    list->setMaxVisibleItems(20);
    for (int cells = 1; cells <= 12; ++cells)
        list->addItem(QString::number(cells));
    // Index 3 is 4 cells. It is set before the mesh bar connects its signals, so building the list
    // does not touch a session.
    list->setCurrentIndex(3);
    return addControl(row, list, false);
}

QPushButton* newButton(QHBoxLayout* row, int textId)
{
    auto* button = new QPushButton(textTransform(textId));
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    return button;
}

QHBoxLayout* newRow(QVBoxLayout* column, bool stretch)
{
    auto* row = new QHBoxLayout();
    column->addLayout(row);
    // A stretch ahead of the controls pushes them to the right end of the row.
    if (stretch)
        row->addStretch();
    return row;
}

QVBoxLayout* newColumn(QWidget* bar)
{
    auto* column = new QVBoxLayout(bar);
    const int margin = vask::ScaleUI(2);
    column->setContentsMargins(margin, margin, margin, margin);
    return column;
}

// The style's widget background, so that style sheets reach the bar.
void paintBackground(QWidget* bar)
{
    QStyleOption option;
    option.initFrom(bar);
    QPainter painter(bar);
    bar->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, bar);
}

// The new layout is made inside the wait cursor too, so the cursor covers both the filter change
// and the update that follows it.
void applyFilter(WidgetCanvas* canvas, int index)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    canvas->mangaCanvas()->GetView()->GetCompositor()->SetPreviewFilter(static_cast<uint32_t>(index));
    canvas->updateLayout();
    vask::EndWaitCursor(cursor);
}

} // namespace

void cancelCurrentTransform()
{
    discardCurrentTransform();
}

// ---- the free-transform bar ----

WidgetTransform::WidgetTransform(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = newColumn(this);
    QHBoxLayout* row1 = newRow(column, false);
    addControl(row1, new QLabel(textTransform(0)), false);
    QHBoxLayout* row2 = newRow(column, true);
    angleLabel = new QLabel(QStringLiteral("0 deg"));
    row2->addWidget(angleLabel);
    flipButton = addControl(row2, new QPushButton(textTransform(14)), true);
    anchorList = new QComboBox();
    anchorList->addItem(textTransform(15));
    anchorList->addItem(textTransform(16));
    addControl(row2, anchorList, true);
    perspectiveBox = addControl(row2, new QCheckBox(textTransform(4)), true);
    perspectiveBox->setChecked(true);
    filterList = newFilterList(row2);
    QHBoxLayout* row3 = newRow(column, true);
    okButton = newButton(row3, 1);
    cancelButton = newButton(row3, 2);

    // clicked and activated are sent for user actions only, so code can set these controls to
    // match a session without the slots writing back.
    connect(flipButton, &QPushButton::clicked, this, &WidgetTransform::onFlip);
    connect(perspectiveBox, &QCheckBox::clicked, this, &WidgetTransform::onPersp);
    connect(okButton, &QPushButton::clicked, this, &WidgetTransform::onButtonOk);
    connect(cancelButton, &QPushButton::clicked, this, &WidgetTransform::onButtonCancel);
    connect(filterList, QOverload<int>::of(&QComboBox::activated), this, &WidgetTransform::onFilterSelect);
    connect(anchorList, QOverload<int>::of(&QComboBox::activated), this, &WidgetTransform::onAnchorSelect);
}

QString WidgetTransform::angleText(double radians)
{
    double degrees = vask::RadToDeg(radians);
    if (degrees > 180.0)
        degrees -= 360.0;
    const int tenths = static_cast<int>(degrees * 10.0);
    return QString::number(tenths / 10.0, 'g', 6) + QLatin1Char(' ') + textRotate(2);
}

void WidgetTransform::updateAngle()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    const vask::CTransformSession* session = sessionOf(canvas);
    // Setting an empty text outside free mode removes an angle left from before.
    angleLabel->setText(session->IsFreeMode() ? angleText(session->GetAngle()) : QString());
}

void WidgetTransform::onFlip(bool checked)
{
    (void)checked;
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CTransformSession* session = sessionOf(canvas);
    // Pushed before the change, so that the state put aside still has the old flip.
    session->PushState();
    // The button holds no checked state, so the new value is the opposite of the session's own
    // flag.
    session->SetFlipH(!session->IsFlipH());
    canvas->updateLayout();
}

void WidgetTransform::onPersp()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    sessionOf(canvas)->SetPerspective(perspectiveBox->isChecked());
    canvas->updateLayout();
}

void WidgetTransform::onButtonOk()
{
    // Without a current canvas this passes null on.
    AppContext::instance()->finishTransform(currentCanvas());
}

void WidgetTransform::onButtonCancel()
{
    cancelCurrentTransform();
}

void WidgetTransform::onFilterSelect(int index)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    // Kept apart from m_meshFilter, so each bar has its own last-used filter.
    AppContext::instance()->m_transformFilter = index;
    applyFilter(canvas, index);
}

void WidgetTransform::onAnchorSelect(int index)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    AppContext::instance()->m_transformAnchor = index;
    // Index 0 gives true and index 1 false. Unlike the flip, this does not lay the canvas out
    // again.
    sessionOf(canvas)->SetFixCenter(index == 0);
}

void WidgetTransform::paintEvent(QPaintEvent* event)
{
    (void)event;
    paintBackground(this);
}

// ---- the mesh-transform bar ----

WidgetTransformMesh::WidgetTransformMesh(QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* column = newColumn(this);
    QHBoxLayout* row1 = newRow(column, true);
    columnLabel = addControl(row1, new QLabel(textTransform(10)), false);
    columnList = newDivisionList(row1);
    rowLabel = addControl(row1, new QLabel(textTransform(11)), false);
    rowList = newDivisionList(row1);
    filterList = newFilterList(row1);
    symmetryXBox = new QCheckBox(textTransform(17));
    symmetryYBox = new QCheckBox(textTransform(18));
    lockBox = new QCheckBox(textTransform(19));
    row1->addWidget(symmetryXBox);
    row1->addWidget(symmetryYBox);
    row1->addWidget(lockBox);
    QHBoxLayout* row2 = newRow(column, true);
    okButton = newButton(row2, 1);
    cancelButton = newButton(row2, 2);

    // currentIndexChanged, unlike activated, is also sent when code sets the index, so any change
    // to these two lists reaches the session.
    connect(columnList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WidgetTransformMesh::onDivX);
    connect(rowList, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &WidgetTransformMesh::onDivY);
    connect(okButton, &QPushButton::clicked, this, &WidgetTransformMesh::onButtonOk);
    connect(cancelButton, &QPushButton::clicked, this, &WidgetTransformMesh::onButtonCancel);
    connect(filterList, QOverload<int>::of(&QComboBox::activated), this, &WidgetTransformMesh::onFilterSelect);
    connect(symmetryXBox, &QCheckBox::clicked, this, &WidgetTransformMesh::onCheckSymm);
    connect(symmetryYBox, &QCheckBox::clicked, this, &WidgetTransformMesh::onCheckSymm);
    connect(lockBox, &QCheckBox::clicked, this, &WidgetTransformMesh::onCheckLock);
}

void WidgetTransformMesh::applyDivisions()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    // Both sizes go in one call, so a change to one list also sends the other's present value: 4
    // columns and 2 rows of cells become 5 x 3 points.
    sessionOf(canvas)->SetMeshSize(columnList->currentIndex() + 2, rowList->currentIndex() + 2);
    canvas->updateLayout();
}

// Reads both boxes each time, so one slot can serve either of them.
void WidgetTransformMesh::applySymmetry()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CTransformSession* session = sessionOf(canvas);
    session->SetMeshSymmetryH(symmetryXBox->isChecked());
    session->SetMeshSymmetryV(symmetryYBox->isChecked());
}

void WidgetTransformMesh::onDivX(int index)
{
    if (currentCanvas() == nullptr)
        return;
    // A mesh of a single cell is not allowed, so the other list moves to 2 cells. That change
    // calls onDivY, which applies the sizes at once; the call below then applies the same 2 x 3
    // points again.
    if (index == 0 && rowList->currentIndex() == 0)
        rowList->setCurrentIndex(1);
    applyDivisions();
}

void WidgetTransformMesh::onDivY(int index)
{
    if (currentCanvas() == nullptr)
        return;
    // The counterpart of onDivX: choosing one row while there is one column gives two columns, so
    // 3 x 2 points. The nested onDivX gets index 1 and corrects nothing, which ends the exchange.
    if (index == 0 && columnList->currentIndex() == 0)
        columnList->setCurrentIndex(1);
    applyDivisions();
}

void WidgetTransformMesh::onButtonOk()
{
    AppContext::instance()->finishTransform(currentCanvas());
}

void WidgetTransformMesh::onButtonCancel()
{
    cancelCurrentTransform();
}

void WidgetTransformMesh::onFilterSelect(int index)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    // Remembered only when a canvas is there to receive it.
    AppContext::instance()->m_meshFilter = index;
    applyFilter(canvas, index);
}

void WidgetTransformMesh::onCheckSymm(bool checked)
{
    (void)checked;
    applySymmetry();
}

void WidgetTransformMesh::onCheckLock(bool checked)
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    // The box's new state comes with the signal, and the lock is set without a new layout.
    sessionOf(canvas)->SetLockMoveRotate(checked);
}

void WidgetTransformMesh::paintEvent(QPaintEvent* event)
{
    (void)event;
    paintBackground(this);
}
