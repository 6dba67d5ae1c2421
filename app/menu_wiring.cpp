// The connections of every menu entry to its command slot and of the main
// menus to their refresh slots.
#include "app/main_window.h"

#include "app/ui_main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <utility>

namespace {

// Every entry by its own triggered() signal; the slot takes no argument.
void wire(QAction* action, QObject* receiver, const char* slot)
{
    // SIGNAL and SLOT turn the names into strings that Qt looks up in the classes' meta-objects at
    // run time. A misspelt or undeclared slot therefore still compiles: Qt refuses the connection
    // with a warning on its debug output, and the menu entry then does nothing. Leaving out the
    // bool of triggered() is allowed because that argument has a default value, and it means a
    // checkable entry does not hand its new state to the slot; the slot has to find the state
    // elsewhere.
    QObject::connect(action, SIGNAL(triggered()), receiver, slot);
}

} // namespace

// The form has to be set up before this runs, because each line reads a member of ui and connects
// the object it points to. Call it once per window: Qt does not merge equal connections unless
// asked to, so after a second call one click on Save would run onFileSave() twice. The order of
// the wire() lines has no effect, since each of them connects a different action. To add an entry,
// the form needs the action, MainWindow needs the slot declared for Qt's meta-object compiler, and
// this list needs the line.
void MainWindow::InitConnection()
{
    // An action emits triggered() for a click and also for its shortcut or a call of trigger(),
    // but not when code calls setChecked(). So a refresh slot can set check marks without starting
    // commands. It also means that a shortcut can run a command slot although its menu was never
    // opened, so a command slot must check its own conditions and not count on the menu's refresh
    // slot having just run.
    wire(ui->action_FileNew, this, SLOT(onFileNew()));
    wire(ui->action_FileNewClip, this, SLOT(onFileNewClip()));
    wire(ui->action_FileNewTemplate, this, SLOT(onFileNewTemplate()));
    wire(ui->action_FileOpen, this, SLOT(onFileOpen()));
    wire(ui->action_FileOpenAsLayer, this, SLOT(onFileOpenAsLayer()));
    wire(ui->action_FileAutoBackup, this, SLOT(onFileAutoBackup()));
    wire(ui->action_FileSave, this, SLOT(onFileSave()));
    wire(ui->action_FileSaveAs, this, SLOT(onFileSaveAs()));
    wire(ui->action_FileSaveAsDate, this, SLOT(onFileSaveAsDate()));
    // The export formats have one slot each because wire() passes nothing that could tell the
    // entries apart. A further format takes an action, a slot and a line of its own, not a new
    // argument.
    wire(ui->action_FileExport, this, SLOT(onFileExport()));
    wire(ui->action_FileExportCMYK, this, SLOT(onFileExportCMYK()));
    wire(ui->action_FileExportICO, this, SLOT(onFileExportICO()));
    wire(ui->action_FileExportBase64, this, SLOT(onFileExportBase64()));
    wire(ui->action_FileExportAGIF, this, SLOT(onFileExportAGIF()));
    wire(ui->action_FileExportAPNG, this, SLOT(onFileExportAPNG()));
    wire(ui->action_FileExportMP4, this, SLOT(onFileExportMP4()));
    wire(ui->action_FileRasterize, this, SLOT(onFileRasterize()));
    wire(ui->action_FileSerial, this, SLOT(onFileSerial()));
    wire(ui->action_FilePrint, this, SLOT(onFilePrint()));
    wire(ui->action_FileEnv, this, SLOT(onFileEnv()));
    wire(ui->action_FileEnvBrush, this, SLOT(onFileEnvBrush()));
    wire(ui->action_FileStylusAPI, this, SLOT(onFileStylusAPI()));
    wire(ui->action_FileShortcut, this, SLOT(onFileShortcut()));
    wire(ui->action_FileClose, this, SLOT(onFileClose()));
    wire(ui->action_FileLapseBegin, this, SLOT(onFileLapseBegin()));
    wire(ui->action_FileLapseEnd, this, SLOT(onFileLapseEnd()));
    wire(ui->action_FileLapseAlways, this, SLOT(onFileLapseAlways()));
    wire(ui->action_FileLapseFolder, this, SLOT(onFileLapseFolder()));
    wire(ui->action_EditUndo, this, SLOT(onEditUndo()));
    wire(ui->action_EditRedo, this, SLOT(onEditRedo()));
    wire(ui->action_EditCut, this, SLOT(onEditCut()));
    wire(ui->action_EditCopy, this, SLOT(onEditCopy()));
    wire(ui->action_EditCopyMerged, this, SLOT(onEditCopyMerged()));
    wire(ui->action_EditPaste, this, SLOT(onEditPaste()));
    wire(ui->action_EditTrimming, this, SLOT(onEditTrimming()));
    wire(ui->action_EditRotateLeft, this, SLOT(onEditRotateLeft()));
    wire(ui->action_EditRotateRight, this, SLOT(onEditRotateRight()));
    wire(ui->action_EditMirror, this, SLOT(onEditMirror()));
    wire(ui->action_EditResolution, this, SLOT(onEditResolution()));
    wire(ui->action_EditResize, this, SLOT(onEditResize()));
    wire(ui->action_EditExpansion, this, SLOT(onEditExpansion()));
    // The three plain layer entries differ only in the number in their names, and that number
    // reaches the program solely through the choice of slot. Swapping two slot names here would
    // still compile and connect, and the menu would quietly add the other kind of layer.
    wire(ui->action_LayerAdd32, this, SLOT(onLayerAdd32()));
    wire(ui->action_LayerAdd8, this, SLOT(onLayerAdd8()));
    wire(ui->action_LayerAdd1, this, SLOT(onLayerAdd1()));
    wire(ui->action_LayerAddFolder, this, SLOT(onLayerAddFolder()));
    wire(ui->action_LayerAddMask, this, SLOT(onLayerAddMask()));
    wire(ui->action_LayerAddStencil, this, SLOT(onLayerAddStencil()));
    wire(ui->action_LayerDuplicate, this, SLOT(onLayerDuplicate()));
    wire(ui->action_LayerMerge, this, SLOT(onLayerMerge()));
    wire(ui->action_LayerMergeFolder, this, SLOT(onLayerMergeFolder()));
    wire(ui->action_LayerCombineInFolder, this, SLOT(onLayerCombineInFolder()));
    wire(ui->action_LayerRemove, this, SLOT(onLayerRemove()));
    wire(ui->action_LayerMergeAll, this, SLOT(onLayerMergeAll()));
    // Here the slot name cannot be derived from the action name: the slots of this entry and the
    // next carry the word Material in another place or in addition. Search for the action's name
    // to find its slot, not for "on" plus the rest of the name.
    wire(ui->action_LayerAddKoma, this, SLOT(onLayerMaterialAddKoma()));
    wire(ui->action_LayerRasterizeMaterial, this, SLOT(onLayerMaterialRasterize()));
    wire(ui->action_LayerFill, this, SLOT(onLayerFill()));
    wire(ui->action_LayerClear, this, SLOT(onLayerClear()));
    wire(ui->action_LayerClearThrough, this, SLOT(onLayerClearThrough()));
    wire(ui->action_LayerAlign, this, SLOT(onLayerAlign()));
    // The three rotation entries also break the naming pattern: action_LayerVertically runs
    // onLayerRotateV(), action_LayerHorizontally runs onLayerRotateH(), and action_LayerRotateDeg
    // runs onLayerRotateDegree(). Renaming a slot means changing the string here as well, because
    // the compiler does not compare the two.
    wire(ui->action_LayerVertically, this, SLOT(onLayerRotateV()));
    wire(ui->action_LayerHorizontally, this, SLOT(onLayerRotateH()));
    wire(ui->action_LayerRotateDeg, this, SLOT(onLayerRotateDegree()));
    // Nine numbered entries, 0 to 8, lead to nine slots with the same numbers. The number must
    // agree on both sides of each line: action_LayerAlign4 wired to onLayerAlign5() would be
    // accepted and would carry out the neighbouring alignment. action_LayerAlign above has no
    // number and is a separate command.
    wire(ui->action_LayerAlign0, this, SLOT(onLayerAlign0()));
    wire(ui->action_LayerAlign1, this, SLOT(onLayerAlign1()));
    wire(ui->action_LayerAlign2, this, SLOT(onLayerAlign2()));
    wire(ui->action_LayerAlign3, this, SLOT(onLayerAlign3()));
    wire(ui->action_LayerAlign4, this, SLOT(onLayerAlign4()));
    wire(ui->action_LayerAlign5, this, SLOT(onLayerAlign5()));
    wire(ui->action_LayerAlign6, this, SLOT(onLayerAlign6()));
    wire(ui->action_LayerAlign7, this, SLOT(onLayerAlign7()));
    wire(ui->action_LayerAlign8, this, SLOT(onLayerAlign8()));
    // The conversions cover the same kinds as the add entries further up, namely 32, 8, 1, mask
    // and stencil, but have no counterpart for a folder. A new kind of layer that can be both
    // added and converted needs a line in each group.
    wire(ui->action_LayerConvert32, this, SLOT(onLayerConvert32()));
    wire(ui->action_LayerConvert8, this, SLOT(onLayerConvert8()));
    wire(ui->action_LayerConvert1, this, SLOT(onLayerConvert1()));
    wire(ui->action_LayerConvertMask, this, SLOT(onLayerConvertMask()));
    wire(ui->action_LayerConvertStencil, this, SLOT(onLayerConvertStencil()));
    wire(ui->action_LayerMaterialProperty, this, SLOT(onLayerMaterialProperty()));
    wire(ui->action_LayerMaterialDivide, this, SLOT(onLayerMaterialDivide()));
    wire(ui->action_LayerVisible, this, SLOT(onLayerVisible()));
    wire(ui->action_LayerProtectAlpha, this, SLOT(onLayerProtectAlpha()));
    wire(ui->action_LayerClipping, this, SLOT(onLayerClipping()));
    wire(ui->action_LayerLock, this, SLOT(onLayerLock()));
    wire(ui->action_LayerDraft, this, SLOT(onLayerDraft()));
    wire(ui->action_LayerPropDialog, this, SLOT(onLayerPropDialog()));
    // From here to the end of the filter entries the slot is the action name with "action_"
    // replaced by "on", so action_FilterHue gives onFilterHue(). Keeping to this pattern lets a
    // text search for one name find the other.
    wire(ui->action_FilterLevel, this, SLOT(onFilterLevel()));
    wire(ui->action_FilterBright, this, SLOT(onFilterBright()));
    wire(ui->action_FilterHue, this, SLOT(onFilterHue()));
    wire(ui->action_FilterToneCurve, this, SLOT(onFilterToneCurve()));
    wire(ui->action_FilterPoster, this, SLOT(onFilterPoster()));
    wire(ui->action_FilterColorBalance, this, SLOT(onFilterColorBalance()));
    wire(ui->action_FilterGradMap, this, SLOT(onFilterGradMap()));
    wire(ui->action_FilterNegaPosi, this, SLOT(onFilterNegaPosi()));
    wire(ui->action_FilterMonoY, this, SLOT(onFilterMonoY()));
    wire(ui->action_FilterMonoRGB, this, SLOT(onFilterMonoRGB()));
    wire(ui->action_FilterChannelOp, this, SLOT(onFilterChannelOp()));
    wire(ui->action_FilterChromaticAberration, this, SLOT(onFilterChromaticAberration()));
    wire(ui->action_FilterUnsharpMask, this, SLOT(onFilterUnsharpMask()));
    wire(ui->action_FilterGauss, this, SLOT(onFilterGauss()));
    wire(ui->action_FilterMotionBlur, this, SLOT(onFilterMotionBlur()));
    wire(ui->action_FilterRadialBlur, this, SLOT(onFilterRadialBlur()));
    wire(ui->action_FilterLensBlur, this, SLOT(onFilterLensBlur()));
    wire(ui->action_FilterMedian, this, SLOT(onFilterMedian()));
    wire(ui->action_FilterMosaic, this, SLOT(onFilterMosaic()));
    wire(ui->action_FilterExtract, this, SLOT(onFilterExtract()));
    wire(ui->action_FilterSwirl, this, SLOT(onFilterSwirl()));
    wire(ui->action_FilterWave, this, SLOT(onFilterWave()));
    wire(ui->action_FilterCloud, this, SLOT(onFilterCloud()));
    wire(ui->action_FilterSand, this, SLOT(onFilterSand()));
    wire(ui->action_FilterWagara, this, SLOT(onFilterWagara()));
    wire(ui->action_FilterNoise, this, SLOT(onFilterNoise()));
    wire(ui->action_FilterLineConcent, this, SLOT(onFilterLineConcent()));
    wire(ui->action_FilterLineRyusen, this, SLOT(onFilterLineRyusen()));
    wire(ui->action_FilterLineUrchin, this, SLOT(onFilterLineUrchin()));
    wire(ui->action_SelectAll, this, SLOT(onSelectAll()));
    wire(ui->action_SelectDeselect, this, SLOT(onSelectDeselect()));
    wire(ui->action_SelectInverse, this, SLOT(onSelectInverse()));
    wire(ui->action_SelectExpand, this, SLOT(onSelectExpand()));
    wire(ui->action_SelectContract, this, SLOT(onSelectContract()));
    // Both entries that build a selection from a layer have the word Layer in the slot name but
    // not in the action name: action_SelectFromOpacity runs onSelectFromLayerOpacity(), and the
    // brightness entry follows the same form.
    wire(ui->action_SelectFromOpacity, this, SLOT(onSelectFromLayerOpacity()));
    wire(ui->action_SelectFromBrightness, this, SLOT(onSelectFromLayerBrightness()));
    wire(ui->action_SelectFore, this, SLOT(onSelectFore()));
    wire(ui->action_SelectHighlight, this, SLOT(onSelectHighlight()));
    wire(ui->action_SelectBorder, this, SLOT(onSelectBorder()));
    wire(ui->action_SelectTransform, this, SLOT(onSelectTransform()));
    wire(ui->action_SelectMesh, this, SLOT(onSelectMesh()));
    // The ten numbered snap entries run from 0 to 9 and are independent of the named snap modes
    // after them, which start with action_SnapOff. As with the alignments, the number is known to
    // the program only by which slot is called.
    wire(ui->action_Snap0, this, SLOT(onSnap0()));
    wire(ui->action_Snap1, this, SLOT(onSnap1()));
    wire(ui->action_Snap2, this, SLOT(onSnap2()));
    wire(ui->action_Snap3, this, SLOT(onSnap3()));
    wire(ui->action_Snap4, this, SLOT(onSnap4()));
    wire(ui->action_Snap5, this, SLOT(onSnap5()));
    wire(ui->action_Snap6, this, SLOT(onSnap6()));
    wire(ui->action_Snap7, this, SLOT(onSnap7()));
    wire(ui->action_Snap8, this, SLOT(onSnap8()));
    wire(ui->action_Snap9, this, SLOT(onSnap9()));
    wire(ui->action_SnapOff, this, SLOT(onSnapOff()));
    // Two snap modes have slots under other names: action_SnapParallel runs onSnapParaShortcut()
    // and action_SnapCrisscross runs onSnapXY(). The remaining modes, from action_SnapFour to
    // action_SnapGuide, follow the usual pattern.
    wire(ui->action_SnapParallel, this, SLOT(onSnapParaShortcut()));
    wire(ui->action_SnapCrisscross, this, SLOT(onSnapXY()));
    wire(ui->action_SnapFour, this, SLOT(onSnapFour()));
    wire(ui->action_SnapRadial, this, SLOT(onSnapRadial()));
    wire(ui->action_SnapCircle, this, SLOT(onSnapCircle()));
    wire(ui->action_SnapCurve, this, SLOT(onSnapCurve()));
    wire(ui->action_Snap3D, this, SLOT(onSnap3D()));
    wire(ui->action_SnapGrid, this, SLOT(onSnapGrid()));
    wire(ui->action_SnapGuide, this, SLOT(onSnapGuide()));
    // The settings entry runs onSnapSettingButton(), with Setting in the singular and Button
    // added, so the slot is not found under the action's name.
    wire(ui->action_SnapSettings, this, SLOT(onSnapSettingButton()));
    wire(ui->action_SnapAdd3D, this, SLOT(onSnapAdd3D()));
    wire(ui->action_SnapDraw, this, SLOT(onSnapDraw()));
    wire(ui->action_SnapDrawFade, this, SLOT(onSnapDrawFade()));
    wire(ui->action_SnapSave, this, SLOT(onSnapSave()));
    wire(ui->action_SnapEdit, this, SLOT(onSnapEdit()));
    wire(ui->action_ColorTrans, this, SLOT(onColorTrans()));
    wire(ui->action_ColorSwap, this, SLOT(onColorSwap()));
    wire(ui->action_ColorInitialize, this, SLOT(onColorInitialize()));
    wire(ui->action_ColorSelectedPalette, this, SLOT(onColorSelectedPalette()));
    wire(ui->action_ColorRestore, this, SLOT(onColorRestore()));
    wire(ui->action_ColorBar, this, SLOT(onColorBar()));
    wire(ui->action_ColorWheel, this, SLOT(onColorWheel()));
    wire(ui->action_ColorClearPalette, this, SLOT(onColorClearPalette()));
    wire(ui->action_ColorImportPalette, this, SLOT(onColorImportPalette()));
    wire(ui->action_ColorExportPalette, this, SLOT(onColorExportPalette()));
    // The palette has two pairs of import and export entries, the general one above and the ACO
    // one here. Each direction has a slot of its own, so all four lines must stay in step when the
    // palette commands are renamed.
    wire(ui->action_ColorImportACO, this, SLOT(onColorImportACO()));
    wire(ui->action_ColorExportACO, this, SLOT(onColorExportACO()));
    wire(ui->action_ColorLargePalette, this, SLOT(onColorLargePalette()));
    wire(ui->action_ColorLockPalette, this, SLOT(onColorLockPalette()));
    wire(ui->action_ColorGradEdit, this, SLOT(onColorGradEdit()));
    wire(ui->action_BrushStore, this, SLOT(onBrushStore()));
    wire(ui->action_BrushPrev, this, SLOT(onBrushPrev()));
    wire(ui->action_BrushNext, this, SLOT(onBrushNext()));
    wire(ui->action_BrushPrevSize, this, SLOT(onBrushPrevSize()));
    wire(ui->action_BrushNextSize, this, SLOT(onBrushNextSize()));
    wire(ui->action_BrushSizeEdit, this, SLOT(onBrushSizeEdit()));
    wire(ui->action_BrushAdd, this, SLOT(onBrushAdd()));
    wire(ui->action_BrushAddMaterial, this, SLOT(onBrushAddMaterial()));
    wire(ui->action_BrushAddScript, this, SLOT(onBrushAddScript()));
    wire(ui->action_BrushAddGroup, this, SLOT(onBrushAddGroup()));
    wire(ui->action_BrushDuplicate, this, SLOT(onBrushDuplicate()));
    wire(ui->action_BrushRemove, this, SLOT(onBrushRemove()));
    wire(ui->action_BrushExport, this, SLOT(onBrushExport()));
    wire(ui->action_BrushImport, this, SLOT(onBrushImport()));
    wire(ui->action_BrushInitBase, this, SLOT(onBrushInitBase()));
    wire(ui->action_BrushListSimple, this, SLOT(onBrushListSimple()));
    wire(ui->action_BrushBS, this, SLOT(onBrushBS()));
    wire(ui->action_BrushEdit, this, SLOT(onBrushEdit()));
    wire(ui->action_ViewZoomIn, this, SLOT(onViewZoomIn()));
    wire(ui->action_ViewZoomOut, this, SLOT(onViewZoomOut()));
    wire(ui->action_ViewZoomAdjust, this, SLOT(onViewZoomAdjust()));
    wire(ui->action_ViewZoom100, this, SLOT(onViewZoom100()));
    wire(ui->action_ViewZoom200, this, SLOT(onViewZoom200()));
    wire(ui->action_ViewLeft, this, SLOT(onViewLeft()));
    wire(ui->action_ViewFlipInit, this, SLOT(onViewFlipInit()));
    wire(ui->action_ViewRight, this, SLOT(onViewRight()));
    wire(ui->action_ViewFlip, this, SLOT(onViewFlip()));
    wire(ui->action_ViewActiveLayer, this, SLOT(onViewActiveLayer()));
    wire(ui->action_ViewCMS, this, SLOT(onViewCMS()));
    wire(ui->action_ViewCMSProof, this, SLOT(onViewCMSProof()));
    wire(ui->action_ViewCMSSettings, this, SLOT(onViewCMSSettings()));
    wire(ui->action_ViewGrid, this, SLOT(onViewGrid()));
    wire(ui->action_ViewPixelGrid, this, SLOT(onViewPixelGrid()));
    wire(ui->action_ViewGridSettings, this, SLOT(onViewGridSettings()));
    wire(ui->action_ViewRuler, this, SLOT(onViewRuler()));
    wire(ui->action_ViewGuides, this, SLOT(onViewGuides()));
    wire(ui->action_ViewBrushSize, this, SLOT(onViewBrushSize()));
    wire(ui->action_ViewHideBrushCursor, this, SLOT(onViewHideBrushCursor()));
    wire(ui->action_ViewComicShow, this, SLOT(onViewComicShow()));
    wire(ui->action_ViewComicSettings, this, SLOT(onViewComicSettings()));
    wire(ui->action_ViewTrans, this, SLOT(onViewTrans()));
    wire(ui->action_ViewCheckerDark, this, SLOT(onViewCheckerDark()));
    wire(ui->action_ViewBG, this, SLOT(onViewBG()));
    // The three ruler units are wired as three independent commands. Nothing in these connections
    // makes one exclude the others, so showing a single unit as chosen has to be arranged
    // elsewhere, and choosing the unit that is already in use runs its slot again.
    wire(ui->action_ViewRulerCm, this, SLOT(onViewRulerCm()));
    wire(ui->action_ViewRulerInch, this, SLOT(onViewRulerInch()));
    wire(ui->action_ViewRulerPixel, this, SLOT(onViewRulerPixel()));
    wire(ui->action_ViewGuidesAdd, this, SLOT(onViewGuidesAdd()));
    wire(ui->action_ViewGuidesClear, this, SLOT(onViewGuidesClear()));
    // In the animation group the slot names mostly drop the word Onion: action_AnimeOnionBase runs
    // onAnimeBase() and action_AnimeOnionPlay runs onAnimePlay(). This first entry goes further
    // and runs onAnimeMode(). The two timeline entries keep their full names.
    wire(ui->action_AnimeOnion, this, SLOT(onAnimeMode()));
    wire(ui->action_AnimeOnionNextPrev, this, SLOT(onAnimeNextPrev()));
    wire(ui->action_AnimeOnionNextPrevLoop, this, SLOT(onAnimeNextPrevLoop()));
    wire(ui->action_AnimeOnionBase, this, SLOT(onAnimeBase()));
    // There are two settings slots in this group that are easy to mix up: onAnimeSettings()
    // belongs to the onion entry, and onAnimeTimelineSettings() to the timeline entry some lines
    // below.
    wire(ui->action_AnimeOnionSettings, this, SLOT(onAnimeSettings()));
    wire(ui->action_AnimeOnionBright, this, SLOT(onAnimeBright()));
    wire(ui->action_AnimeOnionOpacity, this, SLOT(onAnimeOpacity()));
    wire(ui->action_AnimeOnionUpper, this, SLOT(onAnimeUpper()));
    wire(ui->action_AnimeOnionLower, this, SLOT(onAnimeLower()));
    wire(ui->action_AnimeOnionPlay, this, SLOT(onAnimePlay()));
    wire(ui->action_AnimeTimeline, this, SLOT(onAnimeTimeline()));
    wire(ui->action_AnimeTimelineSettings, this, SLOT(onAnimeTimelineSettings()));
    // The numbered entries lose Num in place of Onion, so action_AnimeOnionNum2 runs
    // onAnimeOnion2(). They count from 1 to 3, while the alignment and snap entries start at 0.
    wire(ui->action_AnimeOnionNum1, this, SLOT(onAnimeOnion1()));
    wire(ui->action_AnimeOnionNum2, this, SLOT(onAnimeOnion2()));
    wire(ui->action_AnimeOnionNum3, this, SLOT(onAnimeOnion3()));
    // The tool entries call setters named set...Tool() and not on... slots. Several shorten the
    // name: action_ToolDotBrush runs setDotTool(), action_ToolGradient runs setGradTool() and
    // action_ToolObject runs setPathTool(). The setters are reached here as slots without
    // arguments, so each tool needs its own.
    wire(ui->action_ToolBrush, this, SLOT(setBrushTool()));
    wire(ui->action_ToolEraser, this, SLOT(setEraserTool()));
    wire(ui->action_ToolDotBrush, this, SLOT(setDotTool()));
    wire(ui->action_ToolLiquify, this, SLOT(setLiquifyTool()));
    wire(ui->action_ToolMove, this, SLOT(setMoveTool()));
    wire(ui->action_ToolFill, this, SLOT(setFillTool()));
    wire(ui->action_ToolFillLasso, this, SLOT(setFillLassoTool()));
    wire(ui->action_ToolBucket, this, SLOT(setBucketTool()));
    wire(ui->action_ToolGradient, this, SLOT(setGradTool()));
    wire(ui->action_ToolSelect, this, SLOT(setSelectTool()));
    wire(ui->action_ToolLasso, this, SLOT(setLassoTool()));
    wire(ui->action_ToolWand, this, SLOT(setWandTool()));
    wire(ui->action_ToolSelectPen, this, SLOT(setSelectPenTool()));
    wire(ui->action_ToolSelectErase, this, SLOT(setSelectEraseTool()));
    wire(ui->action_ToolText, this, SLOT(setTextTool()));
    wire(ui->action_ToolObject, this, SLOT(setPathTool()));
    // This member is spelt with a small t, unlike the other tool actions, so a case-sensitive
    // search for action_Tool passes over it. The spelling comes from the form and has to match it.
    wire(ui->action_toolDivide, this, SLOT(setDivTool()));
    wire(ui->action_ToolSpoit, this, SLOT(setSpoitTool()));
    wire(ui->action_ToolHand, this, SLOT(setHandTool()));
    wire(ui->action_WindowNewView, this, SLOT(onWindowNewView()));
    wire(ui->action_WindowColor, this, SLOT(onWindowColor()));
    wire(ui->action_WindowColorHistory, this, SLOT(onWindowColorHistory()));
    wire(ui->action_WindowPalette, this, SLOT(onWindowPalette()));
    wire(ui->action_WindowBrushPreview, this, SLOT(onWindowBrushPreview()));
    wire(ui->action_WindowBrushControl, this, SLOT(onWindowBrushControl()));
    wire(ui->action_WindowBrush, this, SLOT(onWindowBrush()));
    wire(ui->action_WindowNavigator, this, SLOT(onWindowNavigator()));
    wire(ui->action_WindowLayer, this, SLOT(onWindowLayer()));
    wire(ui->action_WindowReference, this, SLOT(onWindowReference()));
    wire(ui->action_WindowBrushSize, this, SLOT(onWindowBrushSize()));
    wire(ui->action_WindowStatus, this, SLOT(onWindowStatus()));
    wire(ui->action_WindowInitialize, this, SLOT(onWindowInitialize()));
    wire(ui->action_WindowShowHide, this, SLOT(onWindowShowHide()));
    wire(ui->action_HelpOfficial, this, SLOT(onHelpOfficial()));
    wire(ui->action_HelpAbout, this, SLOT(onHelpAbout()));
    // This is the one entry whose receiver is not the main window, and the reason wire() takes a
    // receiver at all. aboutQt() is a slot of QApplication, which qApp points to, so the
    // application object must exist when the connection is made.
    wire(ui->action_HelpQt, qApp, SLOT(aboutQt()));
    wire(ui->action_HelpStaff, this, SLOT(onHelpStaff()));
    wire(ui->action_HelpDebugDialog, this, SLOT(onHelpDebugDialog()));
    wire(ui->action_HelpDebugDialog2, this, SLOT(onHelpDebugDialog2()));
    wire(ui->action_HelpBenchDialog, this, SLOT(onHelpBenchDialog()));
    wire(ui->action_HelpExportSettings, this, SLOT(onHelpExportSettings()));
    wire(ui->action_HelpImportSettings, this, SLOT(onHelpImportSettings()));
    wire(ui->action_HelpUseQjConfig, this, SLOT(onHelpUseQjConfig()));
    wire(ui->action_HelpMT, this, SLOT(onHelpMT()));
    wire(ui->action_HelpBrushDirty, this, SLOT(onHelpBrushDirty()));
    wire(ui->action_HelpFastKZP, this, SLOT(onHelpFastKZP()));
    wire(ui->action_HelpStrokeLog, this, SLOT(onHelpStrokeLog()));
    wire(ui->action_HelpLastStroke, this, SLOT(onHelpLastStroke()));
    wire(ui->action_HelpEventThread, this, SLOT(onHelpEventThread()));
    wire(ui->action_HelpConfig, this, SLOT(onHelpConfig()));
    // The fourteen language entries lack the word Lang, which their slots have: action_HelpGerman
    // runs onHelpLangGerman(). action_HelpAuto belongs to this group too and runs
    // onHelpLangAuto(). A further language needs its own action and slot, since no language code
    // is passed along.
    wire(ui->action_HelpAuto, this, SLOT(onHelpLangAuto()));
    wire(ui->action_HelpEnglish, this, SLOT(onHelpLangEnglish()));
    wire(ui->action_HelpJapanese, this, SLOT(onHelpLangJapanese()));
    wire(ui->action_HelpChineseSimp, this, SLOT(onHelpLangChineseSimp()));
    wire(ui->action_HelpChineseTrad, this, SLOT(onHelpLangChineseTrad()));
    wire(ui->action_HelpKorean, this, SLOT(onHelpLangKorean()));
    wire(ui->action_HelpPortugues, this, SLOT(onHelpLangPortugues()));
    wire(ui->action_HelpSpanish, this, SLOT(onHelpLangSpanish()));
    wire(ui->action_HelpGerman, this, SLOT(onHelpLangGerman()));
    wire(ui->action_HelpFrench, this, SLOT(onHelpLangFrench()));
    wire(ui->action_HelpRussian, this, SLOT(onHelpLangRussian()));
    wire(ui->action_HelpHindi, this, SLOT(onHelpLangHindi()));
    wire(ui->action_HelpBengali, this, SLOT(onHelpLangBengali()));
    wire(ui->action_HelpPolish, this, SLOT(onHelpLangPolish()));
    // No build condition surrounds the debug entries, so they are connected in every build.
    // Whether a user can see them is not decided by these lines, and a shortcut given to one of
    // them would work wherever the action is enabled.
    wire(ui->action_HelpDebug0, this, SLOT(onHelpDebug0()));
    wire(ui->action_HelpDebug1, this, SLOT(onHelpDebug1()));
    wire(ui->action_HelpDebug2, this, SLOT(onHelpDebug2()));
    wire(ui->action_HelpDebug3, this, SLOT(onHelpDebug3()));
    wire(ui->action_HelpDebug4, this, SLOT(onHelpDebug4()));
    wire(ui->action_HelpDebugUpdateRegion, this, SLOT(onHelpDebugUpdateRegion()));
    wire(ui->action_HelpDebugShowStroke, this, SLOT(onHelpDebugShowStroke()));
    wire(ui->action_HelpDebugShowFragment, this, SLOT(onHelpDebugShowFragment()));
    wire(ui->action_HelpDebugLayer, this, SLOT(onHelpDebugLayer()));
    wire(ui->action_HelpDebugLayerBound, this, SLOT(onHelpDebugLayerBound()));
    wire(ui->action_HelpDebugLayerTile, this, SLOT(onHelpDebugLayerTile()));
    wire(ui->action_HelpDebugCopyTile, this, SLOT(onHelpDebugCopyTile()));
    wire(ui->action_HelpDebugLayerTileEditCount, this, SLOT(onHelpDebugLayerTileEditCount()));
    wire(ui->action_HelpDebugChannel16, this, SLOT(onHelpDebugChannel16()));
    wire(ui->action_HelpRestoreBrushQJ, this, SLOT(onHelpRestoreBrushQJ()));
    wire(ui->action_HelpRestoreGrads, this, SLOT(onHelpRestoreGrads()));
    wire(ui->action_HelpParentLayer, this, SLOT(onHelpParentLayer()));
    // The main menus get their connections in a method of their own because they use other
    // signals, aboutToShow() and aboutToHide(), which belong to QMenu and not to QAction.
    wireMenus();
    buildStyleMenu();
    wireOptionBars();
    // tr() looks the text up once, at this call. The action keeps the resulting string, so a later
    // change of language leaves this tip as it is until setStatusTip() is called again.
    ui->action_HelpQt->setStatusTip(tr("Show the Qt library's About box"));
}

// Like the entries, the menus must be wired only once, or opening a menu would run its refresh
// slots twice. A new main menu needs a row in the table for showing and a place in the list below
// for hiding; the two lists are separate, and nothing checks them against each other.
void MainWindow::wireMenus()
{
    // Each row pairs one menu with its own refresh slot. SLOT() gives a pointer to a string
    // literal, which lives as long as the program, so it can be stored as const char* and handed
    // to connect() later in the loop.
    const std::pair<QMenu*, const char*> shows[] = {
        {ui->menu_File, SLOT(onFileMenu())},     {ui->menu_Edit, SLOT(onEditMenu())},
        {ui->menu_Layer, SLOT(onLayerMenu())},   {ui->menu_Filter, SLOT(onFilterMenu())},
        {ui->menu_Select, SLOT(onSelectMenu())}, {ui->menu_Snap, SLOT(onSnapMenu())},
        {ui->menu_Color, SLOT(onColorMenu())},   {ui->menu_Brush, SLOT(onBrushMenu())},
        {ui->menu_Tool, SLOT(onToolMenu())},     {ui->menu_View, SLOT(onViewMenu())},
        {ui->menu_Anime, SLOT(onAnimeMenu())},   {ui->menu_Window, SLOT(onWindowMenu())},
        {ui->menu_Help, SLOT(onHelpMenu())},
    };
    for (const auto& show : shows) {
        // Qt runs the slots of one signal in the order in which they were connected, so
        // onMenuShow() comes first and the menu's own slot second: opening File runs onMenuShow(),
        // then onFileMenu(). Swapping the two lines would reverse that for all thirteen menus.
        connect(show.first, SIGNAL(aboutToShow()), this, SLOT(onMenuShow()));
        // aboutToShow() is emitted just before the menu appears, so what the refresh slot changes
        // on the entries is already visible when the menu opens.
        connect(show.first, SIGNAL(aboutToShow()), this, show.second);
    }
    // The animation menu has no hide connection.
    for (QMenu* menu : {ui->menu_File, ui->menu_Edit, ui->menu_Layer, ui->menu_Filter, ui->menu_Select, ui->menu_Snap,
                        ui->menu_Color, ui->menu_Brush, ui->menu_View, ui->menu_Tool, ui->menu_Window, ui->menu_Help})
        connect(menu, SIGNAL(aboutToHide()), this, SLOT(onMenuHide()));
}
