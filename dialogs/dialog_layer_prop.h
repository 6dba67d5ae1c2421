// The layer property dialog: name, draft and emission flags, colour,
// halftone, edge effect and display frames of one layer. Only its name
// field, its two check boxes, its frame count and its OK and Cancel buttons
// exist yet; every other value reads back as the layer had it.
#pragma once

#include "_manga/image/image.h"
#include "_manga/layer/layer_prop.h"
#include "_manga/layer/manga_layer.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

class DialogLayerProp : public QDialog
{
    Q_OBJECT

public:
    DialogLayerProp(const vask::CImage32& /*thumbnail*/, vask::CMangaLayer* layer, QWidget* parent = nullptr)
        : QDialog(parent), nameEdit(new QLineEdit(this)), draftCheck(new QCheckBox(this)),
          lumiCheck(new QCheckBox(this)), frameSpin(new QSpinBox(this)), m_color(layer->GetColor())
    {
        frameSpin->setRange(1, 9999);
        frameSpin->setValue(layer->GetFrameNum());
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
        connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(frameSpin),
                           static_cast<QWidget*>(draftCheck), static_cast<QWidget*>(lumiCheck),
                           static_cast<QWidget*>(buttons)})
            layout->addWidget(w);
    }

    void setHalftone(const vask::TLayerProp& prop)
    {
        m_halftoneType = prop.m_halftoneType;
        m_halftoneLine = prop.m_halftoneLine;
    }
    void setEffect(vask::CMangaLayer* layer)
    {
        m_effect = layer->GetEffect().GetEffect();
        m_edgeWidth = layer->GetEffect().GetEdgePx();
    }
    void resetColorFromLayer() {}

    uint32_t getColor() const { return m_color; }
    int getHalftoneType() const { return m_halftoneType; }
    int getHalftoneLine() const { return m_halftoneLine; }
    int getEffect() const { return m_effect; }
    int getEdgeWidth() const { return m_edgeWidth; }

    QLineEdit* nameEdit;
    QCheckBox* draftCheck;
    QCheckBox* lumiCheck;
    QSpinBox* frameSpin;

private:
    uint32_t m_color;
    int m_halftoneType = 0;
    int m_halftoneLine = 60;
    int m_effect = 0;
    int m_edgeWidth = 1;
};
