// The canvas window of one view of one document. It owns the view's canvas
// controller and the pen-event thread of the view, two scroll bars, three
// canvas buttons drawn into the view's corner, the tool cursors, a 20 ms
// brush timer and a time-lapse recorder. Mouse, wheel, key and Qt tablet
// events become the controller's presses, moves and releases; the window
// paints the view's display image, the overlay segments and the brush
// circle, and hands the update flags of what changed to the main window.
#pragma once

#include "_manga/brush/pen_sample.h"
#include "_manga/engine/time_lapse.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "_manga/image/image_fwd.h"
#include "_manga/project/auto_save.h"
#include "canvas_window/cross_thread_wake.h"

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CWindowHost;
class Mp4Encoder;
class QAction;
class QCloseEvent;
class QCursor;
class QImage;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QResizeEvent;
class QScrollBar;
class QTabletEvent;
class QTimer;
class QTimerEvent;
class QWheelEvent;

namespace vask {
class CMangaCanvas;
class CMangaDoc;
class CMangaDocHolder;
class CTextInfo;
class VornelCanvasThread;
struct TTextSizeRefusal;
}

class WidgetCanvas : public QWidget
{
    Q_OBJECT

public:
    // Indices of the canvas buttons in the view overlay's list.
    enum { kServiceButton = 0, kPixivButton = 1, kRecordingButton = 2 };

    // holder: null for a new document, else the holder of an open document.
    explicit WidgetCanvas(QWidget* parent = nullptr, vask::CMangaDocHolder* holder = nullptr);
    ~WidgetCanvas() override;

    // ---- structure and update requests ----
    void initCanvas(vask::CMangaDocHolder* holder);
    void updateLayout();
    void onUpdate();
    void onUpdateDirty();
    void repaintDirty();
    void refreshDebugView();
    void updateTitle();
    void updateStatus();
    // Notes the global pointer position; brings back the arrow cursor once
    // the pointer has left the drawing area. True while it is inside.
    bool trackDrawingArea();
    void setPointerPos(float x, float y);
    QString documentId() const;
    void setupDocumentView();
    // A new document of width x height pixels with one current layer of the
    // kind (1, 2, 3, 4, 5 bits 1, 8, 16 grey, 32, 64) at the resolution (600
    // for 0 or less), then the view set up for it.
    void newDocument(int width, int height, int dpi, int kind);
    void applyDisplayProfile();
    static void showProductMenuOfCurrent(int32_t argument);
    static void showPixivMenuOfCurrent(int32_t argument);

    // ---- pointer input (window pixels) ----
    void inputPress(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind);
    void inputMove(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind);
    void inputRelease(double x, double y, const vask::TPenState* pen, int pointerId, int buttonKind);
    bool mayMouseDraw() const;
    double mousePressure(int phase) const;
    void pressureSample(vask::TPenSample* s, int pointerId, int buttonKind);
    void tabletSample(vask::TPenSample* s);
    void tabletProximityEvent(QEvent* e);
    void keyPress(QKeyEvent* e);
    void keyRelease(QKeyEvent* e);
    // The release of a press on this window will not reach it (the pen
    // left, the button came up over a menu or another window): the press
    // still down is released where it last was, through the canvas thread,
    // so that its stroke ends as a finished stroke of its own.
    void endCutOffStroke();
    // endCutOffStroke, and the held keys forgotten: their releases will not
    // come either (the main window lost the activation, a modal window came
    // up, another tab became current, the window closes).
    void endCutOffInput();
    // endCutOffInput, and the release it queued run: the stroke is in the
    // history on return, unless it waits behind another view's stroke.
    void endCutOffInputNow();
    // The keyboard comes to this window, out of the field, list or combo box
    // that had it, so that the tool keys work here again: its window is made
    // the active one first when it is not (without a window manager nothing
    // else does after a popup or another window).
    void takeKeyboard();
    // The held keys forgotten through the canvas thread, after the events
    // queued before (a menu took their releases); while another view of the
    // document draws, once the document is free.
    void forgetLostKeys();

    // ---- painting, brush cursor and tool cursors ----
    void logPaint(QPaintEvent* e);
    static QString paintLogLine(const QString& label, int x, int y, int w, int h);
    void updateCursor();
    // The cursor the id picks (the brush rule of ids 4, 14 and 16 first).
    QCursor cursorForId(int id);
    int brushCursorDiameter() const;
    bool isBrushCursorShown();
    void drawBrushCursor(QPainter* painter, bool centred);
    void repaintBrushCursor();
    // The circle last drawn painted over once it is no longer shown (a
    // press that handed the pen to the canvas thread).
    void eraseHiddenBrushCursor();
    void showBrushSize(double size, bool centred);
    void requestBrushCursor(double size, bool centred);
    // The indicators drawn into the view's overlay and presented; nothing
    // while any view of the document draws (isDocumentDrawing): the overlay
    // draw and the present read the document. The upkeep tick draws again.
    // The recording light is that of the recording's age now.
    void drawRecordingIndicator();
    // The recording light of the age (milliseconds since the recording started).
    void drawRecordingLight(uint32_t age);
    void drawNetworkIndicator();
    static QCursor* makeCursor(const QString& path, int hx, int hy);
    void loadCursors();
    // The cursor built under the resource name; null for an unknown name.
    const QCursor* cursorNamed(const QString& name) const;

    vask::CMangaCanvas* mangaCanvas() const { return canvas; }
    // Set once the window has been added to the document area.
    bool isReady() const { return placed; }
    bool isRecordingLapse() const { return timeLapse.IsRecording(); }

    // ---- document readers (one per new window, before it is added) ----
    // The document becomes one 32-bit layer holding the image.
    void resetFromImage32(const vask::CImage32& image);
    // One 8-bit or one-bit layer holding the image.
    void resetFromImage8(const vask::CImage8& image);
    void resetFromImage1(const vask::CImage1& image);
    // One 32-bit, 64-bit, 8-bit or one-bit layer holding the tiled image.
    void resetFromTile32(const vask::CImageTile32& image);
    void resetFromTile64(const vask::CImageTile64& image);
    void resetFromTile8(const vask::CImageTile8& image);
    void resetFromTile1(const vask::CImageTile1& image);
    // The document becomes a full copy of the source.
    void copyDocument(const vask::CMangaDoc& source);
    // Loads the project file; false, after a warning, when it cannot be read.
    bool loadProject(const vask::WString& path);
    // The warnings of a project file that cannot be read at all, of one
    // whose named layers could not be read whole, and of one whose named
    // layers hold a text left blank as far larger than the page (nothing for
    // no names).
    static void warnInvalidProject(QWidget* parent, const vask::WString& path);
    static void warnMissingLayers(QWidget* parent, const std::vector<vask::WString>& names);
    static void warnOversizedTexts(QWidget* parent, const std::vector<vask::WString>& names);
    // The warning that the named layers hold a text that cannot be drawn with
    // its edges and was left as it was (nothing for no names).
    static void warnUndrawableTexts(QWidget* parent, const std::vector<vask::WString>& names);
    // The warning that the listed texts are set in a size that is not drawn
    // at their document's resolution, each named with its size, unit,
    // pixels and resolution (nothing for none).
    static void warnTextSizes(QWidget* parent, const std::vector<vask::TTextSizeRefusal>& refusals);
    // The warning of a new or edited text (named name) that could not be
    // drawn at dpi: for its size when that is not drawn there, else for its
    // edges.
    static void warnRefusedText(QWidget* parent, const vask::CTextInfo& text, const vask::WString& name, int dpi);
    // The warning that layers more layers do not fit in a document with room
    // for room more under the layer limit.
    static void warnNoLayerRoom(QWidget* parent, int layers, int room);
    // Imports the PSD file; false, after a warning, when it is not a valid one.
    bool loadPsd(const vask::WString& path);
    // Asks for image or project files and adds each, in the order chosen, to
    // the current document as new layers; remembers the folder of the last.
    void fileOpenAsLayer();
    // Converts the image in place through the display transform of the
    // canvas's document when its colour management is on; false for no
    // canvas, colour management off or no display transform.
    static bool convertForDisplay(WidgetCanvas* canvas, vask::CImage32& image);

    // ---- edit commands of the Edit menu ----
    // Undo steps a running free transform back (cancelling it at its first
    // state) instead of the undo stack; redo ends the floating state first.
    void undo();
    void redo();
    // An undo or redo (a command's, a tap's), or a change whose undo record
    // could not be made, short of memory changed nothing; the user is told.
    void warnIfShortOfMemory();
    // The text layers a move or a turn of this view left where they were, as
    // their part on the page cannot be drawn there, are named to the user.
    void warnRefusedTextMoves();
    // The selection into both clipboards; cut also removes it.
    void cut();
    void copy();
    void copyMerged();
    // The system image or the layer clipboard, asking which when both hold
    // something that a plain image cannot stand for.
    void paste();
    // The document cut to the selection's bounds after the Yes/No/Cancel question.
    void trimming();
    // The resolution, image-size and canvas-expansion dialogs on this window.
    bool resolution();
    using QWidget::resize;
    bool resize();
    bool expansion();
    // The canvas turned or mirrored, the same document point kept at the view centre.
    void rotateLeft();
    void rotateRight();
    void mirror();
    // A free transform is in progress in this view (begun by a command or
    // by the move tool lifting a selection).
    bool isTransforming() const;
    // A free transform is in progress in a view of this window's document.
    bool isDocumentTransforming() const;
    // Applies an active free transform to the layers and records it for undo.
    void applyTransform();
    // Ends the transforms in progress in every view of this window's
    // document: applied when they changed anything, else dropped.
    void applyDocumentTransforms();
    // Drops an active free transform: the layers get their pixels back;
    // while the document is held, once it is free.
    void cancelTransform();
    // Hides the free and the mesh transform bars when shown.
    void hideTransformBars();
    // Flips the document's option to show only the active layer, then
    // refreshes the canvas.
    void toggleShowActiveLayer();

    // ---- view commands of the navigator and the menus ----
    // One zoom step about the view centre.
    void zoomIn();
    void zoomOut();
    // The whole document into the window.
    void zoomFit();
    void zoom100();
    void zoom200();
    // One rotation step of the settings to the right or left.
    void rotateViewRight();
    void rotateViewLeft();
    void resetRotation();
    // The left-right mirror of the view toggled, or off.
    void flip();
    void flipReset();
    // The document's show-only-the-active-layer option inverted.
    void toggleActiveLayerOnly();
    // The raw tablet samples since the last press, in a dialog.
    void showLastStroke();

    // ---- saving (true when the file was written) ----
    // Writes the document to the path in the format its extension names
    // (kzp, png, jpg/jpeg/jpe, bmp, psd). noFastSave: never the incremental
    // writer; adoptPath: the document takes the path as its name, becomes
    // unmodified and goes to the recent lists.
    bool saveFile(const QString& path, bool noFastSave, bool adoptPath);
    // Under the document's name; through fileSaveAs while it is "Untitled".
    bool fileSave();
    bool fileSaveAs();
    // Under a dated name; the document keeps its name and modified state.
    bool fileSaveAsDate();
    // The save dialog; "" when cancelled.
    QString askSavePath();
    // The save dialog proposing the save folder + "/" + the current date and time.
    QString askDatedSavePath(const QString& filter);
    static QString saveFilter();
    // The proposed name of a dated save at the time.
    static QString datedName(const QString& folder, const QDateTime& time);
    // The folder + "/" + the document's file name without its extension: what
    // an export's file dialog proposes, the filter adding its own extension.
    static QString proposedName(const QString& folder, const vask::CMangaDoc& doc);
    // Whether a PNG save proposes a transparent picture: the document's
    // transparent background, but not for one fully opaque colour layer.
    bool proposesTransparentPng() const;
    // The memory probe's size in the messages: whole MiB and " MB".
    static QString memorySizeText(uint64_t bytes);
    // The document is marked modified (whatever the undo history holds).
    bool isModified() const;
    // Another canvas window shows this window's document.
    bool hasOtherView() const;
    // Whether the window may close now, once a stroke of its own cut off
    // before its release has ended: not while another view of its document
    // draws (the status line says why) or a filter previews on it.
    bool canCloseNow();
    // Closing loses work unless the user is asked: the document is modified
    // and this is its last view (or every view closes with it), or the window
    // was reopened from an auto-save.
    bool needsCloseQuestion(bool everyViewCloses) const;
    // The question whether to save before closing; Yes saves. False when the
    // window is to stay open: Cancel, or the save failed.
    bool confirmClose();

    // ---- still-image exports ----
    bool fileExport();
    bool fileExportCMYK();
    bool fileExportICO();
    // The Base64 text of the composite's PNG; true when the text file was written.
    bool fileExportBase64();
    // A PNG picture of the whole main window under a dated name.
    void fileExportWorkspace();
    // The size an export of width x height pixels gets under the limit: the
    // largest of the same aspect inside it, never larger than the document
    // nor smaller than 1 x 1. A limit side below 1 counts as no limit.
    static QSize exportSize(int width, int height, bool limited, int limitWidth, int limitHeight);

    // ---- animation exports (true when the file was written) ----
    bool fileExportAGIF();
    bool fileExportAPNG();
    // Refused while an MP4 export of this window runs.
    bool fileExportMP4();

    // ---- time-lapse recording ----
    // The options dialog, then the file dialog, then startLapse.
    void fileLapseBegin();
    // Starts recording into the path; false, with the indicator hidden again,
    // when the file cannot be written.
    bool startLapse(const QString& path);
    // Stops a recording; with askConvert, offers to convert it into a GIF,
    // unless the disk could not hold it (then told, as reportLapseEnd).
    void fileLapseEnd(bool askConvert);
    // Logs the end of the finished recording; false for one the disk could
    // not hold, told (the file and the system's reason) when tellFailure.
    bool reportLapseEnd(bool tellFailure = true);
    // The upkeep tick's recording work: the always-record switch's start,
    // then a frame when one is due. A recording the disk runs out of room
    // for ends there (its frames so far kept, a file without one removed)
    // and is told; the always-record switch leaves its folder alone for a
    // minute, as after a failed start, and tells no second failure there
    // before a recording of it has written a frame.
    void tickLapse(CWindowHost* window);
    // The always-record switch's recording into the folder, from the upkeep
    // tick. One that cannot start is told once (the folder and the system's
    // reason), and that folder is tried again a minute later, not at every
    // tick; another folder, or retryAutomaticLapse, at once.
    void recordAlways(const QString& folder);
    // The next tick of every window tries the always-record switch's folder
    // again, and tells anew when it fails (the switch turned on again).
    static void retryAutomaticLapse();

    // ---- canvas button menus ----
    void showProductMenu();
    void showPixivMenu();
    // The eight context actions of the button menus, made once.
    void createContextActions();

Q_SIGNALS:
    void closed(WidgetCanvas* canvas);

public Q_SLOTS:
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A modal window blocking this one takes its pointer and keys:
    // endCutOffInput. A press of the mouse, the pen or a finger takes the
    // keyboard: takeKeyboard.
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void timerBrush();
    // Queued from the canvas thread's worker when it caught up: repaints its new ink.
    void showCaughtUpInk();
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void onScrollBarMoved(int value);
    void onScrollBarReleased();
    void onScrollAction(int action);
    void scrollBarChanged();
    // The context actions of the canvas buttons' menus (the toggle state is ignored).
    void onActVornelClear(bool checked);
    void onActVornelGetShare(bool checked);
    void onActVornelGetWeb(bool checked);
    void onActVornelWork(bool checked);
    void onActVornelBeginLapse(bool checked);
    void onActVornelEndLapse(bool checked);
    void onActVornelPixivShare(bool checked);
    void onActVornelPixivWeb(bool checked);

public:
    bool penDown = false;
    bool placed = false;
    bool pointerSeen = false;
    std::vector<vask::TPenSample> rawTabletSamples;
    vask::CAutoSaveState autoSaveState;
    bool m_reopenedFromAutoSave = false;
    // The close question answered beforehand, as the program's quit asks
    // about every document before it closes any: the close then asks no more.
    enum class TCloseAnswer { None, ThisView, OtherView };
    TCloseAnswer m_closeAnswer = TCloseAnswer::None;
    vask::CMangaCanvas* canvas = nullptr;
    vask::VornelCanvasThread* canvasThread = nullptr;
    // A canvas of this window's document, this one or another view, draws or
    // has pen events queued (CMangaDocHolder::IsAnyCanvasDrawing): the
    // document belongs to that stroke, and no command may read or write it.
    bool isDocumentDrawing() const;
    // The GUI thread keeps off this view and its document: this window's
    // pen events are queued, or another view of the document draws
    // (CMangaCanvas::IsDocumentHeld). The view's refreshes wait meanwhile.
    bool isDocumentHeld() const;
    vask::CTimeLapse timeLapse;
    int layoutWidth = 0;
    int layoutHeight = 0;
    int upkeepTimerId = 0;
    QTimer* brushTimer = nullptr;
    vask::CImage32 serviceIcon;
    vask::CImage32 pixivIcon;
    vask::CImage32 recordingIcon;
    QAction* actClear = nullptr;
    QAction* actShare = nullptr;
    QAction* actShareWeb = nullptr;
    QAction* actPixivShare = nullptr;
    QAction* actPixivWeb = nullptr;
    QAction* actWork = nullptr;
    QAction* actLapseBegin = nullptr;
    QAction* actLapseEnd = nullptr;
    QPoint globalCursorPos;
    int localCursorX = 0;
    int localCursorY = 0;
    bool mouseInside = false;
    bool inDrawingArea = false;
    double cursorX = 0.0;
    double cursorY = 0.0;
    bool rightButtonGesture = false;
    int paintMs = 0;
    int undoCountAtPress = 0;
    // When the pointer was last released on the canvas (GetTimeMs): the
    // brush list renders no thumbnails for a second after a stroke.
    int64_t lastReleaseTime = 0;
    int recordingStart = 0;
    bool centredPreview = false;
    double previewSize = 0.0;
    vask::TRect lastBrushCursorRect;
    // Owned; under their resource names.
    std::map<QString, QCursor*> cursors;
    QScrollBar* horizontalBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    bool scrollTouched = false;
    // The running MP4 export's encoder (a child of the window), else null.
    Mp4Encoder* mp4Encoder = nullptr;

private:
    // The edit context's material-property hook.
    void installMaterialPropertiesHook();
    // kind 0 right, 1 left, 3 mirror; label starts the benchmark line.
    void turnCanvas(int kind, const QString& label);
    // The controller freed; the document's auto-save files removed with its last view.
    void releaseCanvas();
    void deleteCursors();
    // Brush timer stopped, the thread's queue run out, the thread stopped.
    void stopCanvasThread();
    // Waits until every event queued on the canvas thread has run, but for
    // those waiting behind another view's stroke, which may wait for input
    // only this thread delivers.
    void runQueuedEvents();
    void layoutCanvasButtons();
    // The brush circle and the tool's pointer placed where the pointer rests
    // (a hover move); false, nothing placed, when it rests outside the window.
    bool hoverAtPointer();
    // A move without a button at the window point, as a resting pointer's.
    void hoverMove(int x, int y);
    // Enter and leave: the view told, the brush circle placed at the pointer
    // that came in, the window repainted, the drawing area tracked.
    void setMouseInside(bool inside);
    // The engine call's UI follow-up: repaint, title, status, main window,
    // a failed undo's message, cursor.
    void afterInput(uint32_t flags, bool snapButton);
    void reportBenchmarks();
    void placeTextAtRelease(double x, double y);
    // The text tool's double click: a text object or text layer under the
    // pointer opens in the text editor; false when there is none.
    bool openTextEditorAtPointer();
    // The canvas button under the tool input's position changed since the last test.
    bool canvasButtonHoverChanged();
    bool brushOutlineWanted() const;
    bool toolShowsOutline() const;

    // The refreshes of the view that waited while the document was held
    // (kRefresh bits), run by the upkeep tick once it is free.
    enum { kRefreshUpdate = 1, kRefreshLayout = 2, kRefreshAll = 4, kRefreshCancelTransform = 8 };
    int deferredRefresh = 0;
    // Notes the refresh to run later; true while the document is held.
    bool deferRefresh(int kind);
    void runDeferredRefresh();
    // Idle work of the upkeep tick while no canvas draws on the document and
    // no refresh waits: the view's tiles around the shown ones composed
    // ahead (CMangaView::ComposeAhead) a few at a time, again at every tick
    // of the ahead timer while more wait.
    void composeAhead();
    int aheadTimerId = 0;
    bool buttonHovered = false;
    bool buttonHoverChanged = false;
    // The worker's ink shown on the window thread once the worker has
    // caught up with the pen; wakes before the repaint are one.
    std::unique_ptr<CrossThreadWake> caughtUpInk;
    // The key releases that came while the document was held, which its
    // edit context did not see; released by the upkeep tick once the
    // document is free (releaseDroppedKeys), unless held again by then.
    std::vector<int> droppedKeyReleases;
    // Every held key's release was lost (endCutOffInput) while the document
    // was held: the keys are forgotten once it is free.
    bool keysLost = false;
    // applyTransform is under way; nothing else ends the transform meanwhile.
    bool m_committingTransform = false;
    void releaseDroppedKeys();
    // The canvas thread and a controller with an edit context are there.
    bool hasEventThread() const;
    // Nothing queued here while another view of the document draws: this
    // view holds no press, and a queued reset would only hold the document
    // longer.
    bool isIdleBehindAnotherView() const;
    // The mouse button whose press this window handed on and whose release
    // it has not seen, else none.
    Qt::MouseButton heldMouseButton = Qt::NoButton;
    // The event shows that button up (a move without it, or a press of it
    // again): its release came where this window did not see it.
    bool isMouseReleaseLost(const QMouseEvent* e) const;
    // A tablet press not yet followed by a move with pressure, and its pressure.
    bool tapPending = false;
    double tapPressure = 0.0;
};

// Converts the image through the colour management of the canvas window's
// document; nothing for a null canvas.
void ConvertForCanvasDisplay(WidgetCanvas* canvas, vask::CImage32& image);

// Every tile of the image made present and laid over the opaque colour.
void FlattenTilesOver(vask::CImageTile32& image, uint32_t colour);

// Writes the image through a file beside the path renamed over it, so an
// existing file survives a failed write; false when any step failed.
bool SaveImageReplacing(const QImage& image, const QString& path, const char* format, int quality);

// Tells the user that the file at the path could not be written.
void WarnNotWritten(QWidget* parent, const QString& path);
