// The canvas window's tool cursors: made from the images under
// ":/images_cursor/", rebuilt when the handedness changes, and chosen by the
// cursor id of the edit context.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "host/window_host.h"

#include <QCursor>
#include <QPixmap>

// Registers the cursor images of the engine library (a static library drops
// an unreferenced resource unit); outside any namespace, as Qt's macro asks.
static void initCursorResources()
{
    Q_INIT_RESOURCE(cursors);
}

namespace {

// One image file and its hot spot, the pixel that marks the pointer's position. The name has no
// folder, scale suffix or extension, and the hot spot is measured in the normal-size image;
// makeCursor adds and scales the rest.
struct TCursorImage {
    const char* m_name;
    int m_hx;
    int m_hy;
};

// The pen cursors: the right-handed image, then the left-handed one.
struct TPenCursor {
    TCursorImage m_right;
    TCursorImage m_left;
};

// The left-handed hot spots differ from the right-handed ones only in x, for instance 1 against 12
// for the eraser.
const TPenCursor kPenCursors[] = {
    {{"cursor_brush", 0, 0}, {"inv_cursor_brush", 7, 0}},
    {{"cursor_brush_str", 0, 0}, {"inv_cursor_brush_str", 7, 0}},
    {{"cursor_eraser", 1, 1}, {"inv_cursor_eraser", 12, 1}},
    {{"cursor_brush_dis", 0, 0}, {"inv_cursor_brush_dis", 17, 0}},
};

// These have no left-handed image. The name serves both as file name and as key in the cursor map.
const TCursorImage kToolCursors[] = {
    {"cursor_bucket", 4, 23},        {"cursor_cross", 8, 8},           {"cursor_grad", 0, 0},
    {"cursor_move", 11, 11},         {"cursor_moveselect", 11, 11},    {"cursor_layer", 0, 8},
    {"cursor_layer_plus", 0, 8},     {"cursor_layer_minus", 0, 8},     {"cursor_rot", 11, 12},
    {"cursor_div", 0, 0},            {"cursor_select", 0, 0},          {"cursor_select_plus", 0, 0},
    {"cursor_select_minus", 0, 0},   {"cursor_select_and", 0, 0},      {"cursor_sellipse", 6, 6},
    {"cursor_sellipse_plus", 6, 6},  {"cursor_sellipse_minus", 6, 6},  {"cursor_sellipse_and", 6, 6},
    {"cursor_spolygon", 0, 0},       {"cursor_spolygon_plus", 0, 0},   {"cursor_spolygon_minus", 0, 0},
    {"cursor_spolygon_and", 0, 0},   {"cursor_srope", 5, 7},           {"cursor_srope_plus", 5, 7},
    {"cursor_srope_minus", 5, 7},    {"cursor_srope_and", 5, 7},       {"cursor_select_move", 0, 0},
    {"cursor_wand", 6, 7},           {"cursor_wand_plus", 6, 7},       {"cursor_wand_minus", 6, 7},
    {"cursor_wand_and", 6, 7},       {"cursor_spoit", 4, 26},          {"cursor_zoomin", 7, 7},
    {"cursor_zoomout", 7, 7},
};

const QString kCursorFolder = QStringLiteral(":/images_cursor/");

// The cursor ids drawn from the images, by name.
struct TIdCursor {
    int m_id;
    const char* m_name;
};

// Several ids may share an image, as 5 and 46 do. Each name here must be one that loadCursors
// stores, because cursorForId uses the looked-up pointer without testing it.
const TIdCursor kIdCursors[] = {
    {3, "cursor_null"},           {4, "cursor_eraser"},          {5, "cursor_move"},
    {46, "cursor_move"},          {6, "cursor_rot"},             {8, "cursor_div"},
    {9, "cursor_bucket"},         {10, "cursor_spoit"},          {12, "cursor_grad"},
    {13, "cursor_cross"},         {14, "cursor_brush"},          {15, "cursor_brush_str"},
    {16, "cursor_brush_str"},     {17, "cursor_brush_dis"},      {20, "cursor_zoomin"},
    {21, "cursor_zoomout"},       {22, "cursor_select"},         {23, "cursor_select_move"},
    {24, "cursor_select_plus"},   {25, "cursor_select_minus"},   {26, "cursor_select_and"},
    {27, "cursor_wand"},          {28, "cursor_wand_plus"},      {29, "cursor_wand_minus"},
    {30, "cursor_wand_and"},      {31, "cursor_srope"},          {32, "cursor_srope_plus"},
    {33, "cursor_srope_minus"},   {34, "cursor_srope_and"},      {35, "cursor_spolygon"},
    {36, "cursor_spolygon_plus"}, {37, "cursor_spolygon_minus"}, {38, "cursor_spolygon_and"},
    {39, "cursor_sellipse"},      {40, "cursor_sellipse_plus"},  {41, "cursor_sellipse_minus"},
    {42, "cursor_sellipse_and"},  {47, "cursor_moveselect"},     {59, "cursor_layer"},
    {60, "cursor_layer_plus"},    {61, "cursor_layer_minus"},
};

// The Qt cursor shapes of the ids that use no image; Qt::BitmapCursor for none.
Qt::CursorShape shapeForId(int id, bool viewDragged, int handleDirection)
{
    switch (id) {
    case 1:
        return Qt::ForbiddenCursor;
    case 7:
        return Qt::IBeamCursor;
    // An open hand that closes while the view is being dragged.
    case 18:
    case 19:
        return viewDragged ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    case 50:
        return Qt::SizeAllCursor;
    case 54:
        return Qt::SizeHorCursor;
    case 55:
        return Qt::SizeVerCursor;
    case 56: {
        const Qt::CursorShape byDirection[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor};
        // Dropping the bit of value 4 gives handles 0 and 4, 1 and 5, 2 and 6, 3 and 7 the same
        // two-headed arrow. Handle 6 becomes 2, the SizeBDiagCursor.
        const int direction = handleDirection & ~4;
        // Keeps the index inside the array: -1 becomes -5 and 8 stays 8, and both give the plain
        // arrow.
        return direction >= 0 && direction < 4 ? byDirection[direction] : Qt::ArrowCursor;
    }
    default:
        // Tells cursorForId to go on to the image table.
        return Qt::BitmapCursor;
    }
}

} // namespace

// From a scale of 2 on, the "_x2" image is used and the hot spot grows with it: at 2.0, (11, 12)
// becomes (22, 24). Below that, at 1.5 for example, image and hot spot stay as listed. The caller
// owns the new cursor.
QCursor* WidgetCanvas::makeCursor(const QString& path, int hx, int hy)
{
    const double s = vask::GetUIScale();
    QString file = path;
    if (s >= 2.0) {
        file += QStringLiteral("_x2");
        hx = static_cast<int>(hx * s);
        hy = static_cast<int>(hy * s);
    }
    file += QStringLiteral(".png");
    return new QCursor(QPixmap(file), hx, hy);
}

// The map owns its cursors, so it must be emptied along with them or it would keep dangling
// pointers. Cursors already handed out by cursorForId are copies and stay valid.
void WidgetCanvas::deleteCursors()
{
    for (auto& entry : cursors)
        delete entry.second;
    cursors.clear();
}

// Can be called again to rebuild the set. The resources have to be registered before the first
// image is read, and the old cursors deleted before their map entries are overwritten, or they
// would leak.
void WidgetCanvas::loadCursors()
{
    initCursorResources();
    deleteCursors();
    const bool rightHanded = vask::GetMangaEngine()->GetSettings()->m_rightHanded != 0;
    cursors[QStringLiteral("cursor_null")] = makeCursor(kCursorFolder + QStringLiteral("cursor_null"), 0, 0);
    for (const TPenCursor& pen : kPenCursors) {
        const TCursorImage& image = rightHanded ? pen.m_right : pen.m_left;
        // Stored under the right-handed name for either hand, so lookups need not know the
        // setting. For a left-handed user, "cursor_eraser" holds the image "inv_cursor_eraser"
        // with hot spot (12, 1).
        cursors[QLatin1String(pen.m_right.m_name)] =
            makeCursor(kCursorFolder + QLatin1String(image.m_name), image.m_hx, image.m_hy);
    }
    for (const TCursorImage& image : kToolCursors)
        cursors[QLatin1String(image.m_name)] =
            makeCursor(kCursorFolder + QLatin1String(image.m_name), image.m_hx, image.m_hy);
}

// Null for a name that was not loaded. The map keeps ownership, so the pointer is good only until
// the cursors are next deleted.
const QCursor* WidgetCanvas::cursorNamed(const QString& name) const
{
    const auto found = cursors.find(name);
    return found == cursors.end() ? nullptr : found->second;
}

// Tries in turn the hidden brush cursor, a standard Qt shape, and an image from the table.
// loadCursors must have run before, as the images are taken from its map.
QCursor WidgetCanvas::cursorForId(int id)
{
    const bool brushId = id == 4 || id == 14 || id == 16;
    if (brushId && windowHost() != nullptr && windowHost()->isBrushCursorHidden() && isBrushCursorShown()) {
        const int d = brushCursorDiameter();
        // The pointer is hidden while the brush outline is below 80% of at least one window side.
        // In a 1000 x 600 window the limits are 800 and 480: a diameter of 700 still hides it,
        // while 850 exceeds both and the tool image is shown.
        if (d < 0.8 * height() || d < 0.8 * width())
            return *cursorNamed(QStringLiteral("cursor_null"));
    }
    const bool viewDragged = canvas->GetView()->GetViewControl()->IsGrabbing();
    // Matters only for id 56, the one shape that depends on the handle.
    const int direction = canvas->GetEdit()->GetTransformHandleState().m_handle;
    const Qt::CursorShape shape = shapeForId(id, viewDragged, direction);
    if (shape != Qt::BitmapCursor)
        return QCursor(shape);
    for (const TIdCursor& entry : kIdCursors) {
        if (entry.m_id == id)
            return *cursorNamed(QLatin1String(entry.m_name));
    }
    // Reached by ids that neither list names, such as 2 or 11.
    return QCursor(Qt::ArrowCursor);
}

void WidgetCanvas::updateCursor()
{
    // The worker owns the edit context while pen events are queued.
    if (canvasThread->IsBusy())
        return;
    setCursor(cursorForId(canvas->GetEdit()->ChooseCursor()));
}
