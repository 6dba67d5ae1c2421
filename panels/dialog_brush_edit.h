// The brush editor: the one modeless dialog that edits a brush of the brush
// list in place. Every change is written into the list's brush at once and
// the brush panels follow; a copy taken when the brush was opened lets
// Cancel and Revert restore it. OK, Esc and the close button keep the
// changes.
#pragma once

#include "_manga/brush/brush_info.h"

#include <QDialog>
#include <QRect>
#include <QStringList>

#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QEnterEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class WidgetBrushEditOption;
class WidgetBrushEditPP;
class WidgetBrushEditPressure;
class WidgetBrushEditPreview;
class WidgetBrushEditTexture;
class WidgetTrackbarSimple;
class WidgetTrackbarSimple2;

class DialogBrushEdit : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBrushEdit(QWidget* parent = nullptr);
    ~DialogBrushEdit() override;

    static DialogBrushEdit* instance() { return s_instance; }
    static QString text(int id);

    // Loads a brush: it becomes the edited brush (and, with takeCopy, the
    // revert copy is taken). A null brush puts the revert copy back into the
    // edited brush and reloads the controls.
    void getBrushInfo(vask::CBrushInfo* brush, bool selectName, bool takeCopy);
    // The editor lets go of its brush (before the list removes or replaces
    // it): nothing is edited or reverted until the next load.
    void detachBrush() { m_brush = nullptr; }
    vask::CBrushInfo* editedBrush() const { return m_brush; }
    // The millisecond clock that times a resting option slider (GetTimeMs
    // unless replaced; null restores it).
    typedef int64_t (*Clock)();
    void setClock(Clock clock) { m_clock = clock; }
    int64_t clockNow() const;

    void updateMainPreview();
    void updateStrokePreviews();
    void updateOpacityTrackbar();
    void applyTrackbars();
    void updateParamLabels();
    // Refreshes the brush panels; full also renders their previews and the
    // current brush's list thumbnail.
    void ApplyInfo(bool full);

    // Trackbar and curve callbacks; nothing while no editor exists.
    static void widthTrackbarChanged();
    static void widthTrackbarReleased();
    static void percentTrackbarChanged();
    static void percentTrackbarReleased();
    static void pressureCurveChanged();

    // The controls, for the pages and the tests.
    WidgetBrushEditPreview* m_preview;
    WidgetBrushEditPreview* m_blockPreviews[3];
    QLineEdit* m_name;
    QComboBox* m_type;
    QComboBox* m_blend;
    QLabel* m_tipLabel;
    QComboBox* m_tipList;
    QStringList m_tipNames;
    QPushButton* m_gallery;
    WidgetTrackbarSimple2* m_width;
    QLineEdit* m_widthEdit;
    WidgetTrackbarSimple* m_minWidth;
    QLabel* m_minWidthLabel;
    WidgetTrackbarSimple* m_opacity;
    QLabel* m_opacityLabel;
    QCheckBox* m_pressWidth;
    QCheckBox* m_pressTrans;
    QCheckBox* m_softEdge;
    QTabWidget* m_tabs;
    WidgetBrushEditOption* m_optionPage;
    WidgetBrushEditPressure* m_pressurePage;
    WidgetBrushEditTexture* m_texturePage;
    WidgetBrushEditPP* m_ppPage;
    QScrollArea* m_ppScroll;
    QPushButton* m_revert;
    QDialogButtonBox* m_buttons;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event);
    void setBrushInfo();
    void setBrushInfoName();
    void onSlideChanged(int value);
    void onTabChanged(int index);
    void onBrushName(QString name);
    void onTypeSelect();
    void onBlendSelect();
    void onBmpSelect();
    void onBmpGallery();
    void onEditWidthUp();
    void onRevert(bool checked = false);
    void onReject();
    void onCancel(bool checked = false);

private:
    void buildLeftColumn(QBoxLayout* column);
    void buildRightColumn(QBoxLayout* column);
    void connectControls();
    void setTypeList(int family);
    int chooseFamily() const;
    void rebuildTabs();
    void loadControls();
    void loadTexturePage();
    void fillBitmapList();
    void selectFileInList(const vask::WString& name);
    void applySimpleTypePreset(int entry);
    void reloadBrushImages();
    // Lets the brush list copy the edited brush into its search results.
    void syncFilteredList();

    vask::CBrushInfo* m_brush = nullptr;
    vask::CBrushInfo m_copy;
    int m_family = 0;
    int m_timerId = 0;
    bool m_pending = false;
    int64_t m_lastSlide = 0;
    Clock m_clock = nullptr;
    bool m_rebuilding = false;
    bool m_optionsConnected = false;

    static DialogBrushEdit* s_instance;
    static QRect s_geometry;
    static bool s_geometryValid;
    static int s_lastTab;
};
