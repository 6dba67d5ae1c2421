// "Canvas Size": a new width and height for the canvas without scaling its
// content, one of nine anchors that places the old canvas in the new one,
// and whether pixels outside the new canvas are deleted. A preview shows the
// document with the outline of the new canvas. Its runner applies the
// result as one undo step.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "dialogs/option_dialog.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPaintEvent;
class QRadioButton;
class QResizeEvent;
class WidgetCanvas;

namespace vask {
class CMangaDoc;
}

// The document's thumbnail on a checkerboard with the outline of the new
// canvas placed by the anchor.
class WidgetResizeImage : public QWidget
{
    Q_OBJECT

public:
    WidgetResizeImage();

    QSize sizeHint() const override;
    // The merged document fitted into the view by its aspect ratio.
    void setDocument(vask::CMangaDoc* doc);
    // Stored without a repaint; width and height in document pixels.
    void setOutline(int anchor, int width, int height);

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // The document's thumbnail at the size: the fitted one, or a smaller
    // one rendered on demand (kept while the size stays).
    const vask::CImage32& thumbnailOf(int width, int height);

    vask::CMangaDoc* m_doc = nullptr;
    int m_docWidth = 1;
    int m_docHeight = 1;
    vask::CImage32 m_thumb;
    vask::CImage32 m_smallThumb;
    vask::CImageView m_view;
    // Thumbnail pixels per document pixel; the preview shrinks below them
    // while the new canvas reaches outside the document.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    int m_anchor = 4;
    int m_outlineWidth = 0;
    int m_outlineHeight = 0;
};

class DialogCanvasResize : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogCanvasResize(QWidget* parent = nullptr);

    // Applies the accepted size to the canvas window's document; false when
    // the dialog was cancelled or nothing was to change.
    static bool run(WidgetCanvas* canvas);

    // Both fields and the old and current sizes, the centre anchor, and the
    // preview's outline.
    void setOriginalSize(int width, int height);
    // setOriginalSize when both are above 0.
    void setSize(int width, int height);
    // 1..20000 pixels at currentDpi.
    // The field shows the size; the old and current sizes become it.
    void setWidthText(int width);
    void setHeightText(int height);
    int getWidth() const;
    int getHeight() const;
    // The first checked anchor 0..8 in reading order, 4 when none is.
    int getAnchor() const;
    bool isDeleteCropped() const;
    // The current canvas's resolution, 600 without a current canvas.
    static int currentDpi();

    WidgetResizeImage* m_preview;
    QLineEdit* m_editWidth;
    QComboBox* m_comboWidthUnit;
    QLineEdit* m_editHeight;
    QComboBox* m_comboHeightUnit;
    QRadioButton* m_anchors[9];
    QCheckBox* m_checkDelete;
    int m_oldWidth = 1;
    int m_oldHeight = 1;
    int m_width = 1;
    int m_height = 1;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void onEditWidth(const QString& text);
    void onEditHeight(const QString& text);
    void onComboWidthUnit(int unit);
    void onComboHeightUnit(int unit);
    void onRadioChange();

private:
    void updatePreview();
};
