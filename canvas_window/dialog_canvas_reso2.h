// "Image Size": a new width and height to scale the document to, in pixels,
// percent of the old size, centimetres or inches at the resolution typed in
// the dialog, optionally keeping the proportions, and a new resolution. Its
// runner scales the canvas window's document, or only sets the resolution
// when the size stays.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class WidgetCanvas;

namespace vask {
class CMangaDoc;
}

class DialogCanvasReso2 : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogCanvasReso2(QWidget* parent = nullptr);

    // Applies the accepted values to the canvas window's document; false
    // when the dialog was cancelled or nothing changed.
    static bool run(WidgetCanvas* canvas);

    // Both fields, the old and current sizes and the resolution field when
    // width and height are above 0.
    void setValues(int width, int height, int dpi);
    // 1..20000 pixels at getResolution.
    // The field shows the size; the old and current sizes become it.
    void setWidthText(int width);
    void setHeightText(int height);
    int getWidth() const;
    int getHeight() const;
    // The resolution field's whole number; the old resolution when it holds
    // none above 0.
    int getResolution() const;
    // The kept proportions after a typed size.
    void fitHeightToWidth();
    void fitWidthToHeight();

    QLineEdit* m_editWidth;
    QComboBox* m_comboWidthUnit;
    QLineEdit* m_editHeight;
    QComboBox* m_comboHeightUnit;
    QLineEdit* m_editDpi;
    QCheckBox* m_checkConstrain;
    int m_oldWidth = 1;
    int m_oldHeight = 1;
    int m_width = 1;
    int m_height = 1;
    int m_oldDpi = 1;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void onEditWidth(const QString& text);
    void onEditHeight(const QString& text);
    void onComboWidthUnit(int unit);
    void onComboHeightUnit(int unit);

protected:
    // The shared runner: the dialog over the document's size and resolution,
    // then applyResolution or applySize when something changed.
    static bool runDialog(DialogCanvasReso2* dialog, WidgetCanvas* canvas);
    // The document marked modified and its resolution change recorded.
    static vask::CMangaDoc* pushResolution(WidgetCanvas* canvas, int oldDpi, int dpi);
    // Whether the panels are refreshed after a resolution-only change.
    virtual bool applyResolution(WidgetCanvas* canvas, int oldDpi, int dpi);
    virtual void applySize(WidgetCanvas* canvas, int width, int height, int dpi);
};
