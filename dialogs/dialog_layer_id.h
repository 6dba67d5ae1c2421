// "Edit Layer ID": the current layer's id and the id of the folder that
// holds it, as decimal text.
#pragma once

#include "dialogs/option_dialog.h"

#include <cstdint>

class QLineEdit;

namespace vask {
class CMangaDoc;
class CMangaLayer;
} // namespace vask

// Gives the layer of the document the id and the parent id, each only when
// the stack stays sound: an id another layer has, or a parent id that would
// make the layer its own ancestor, keeps the old value.
void SetLayerIdsChecked(const vask::CMangaDoc& doc, vask::CMangaLayer& layer, int32_t id, int32_t parentId);

class DialogLayerID : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLayerID(QWidget* parent = nullptr);

    QLineEdit* m_editId;
    QLineEdit* m_editParentId;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
};
