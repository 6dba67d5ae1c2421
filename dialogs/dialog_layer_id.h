// "Edit Layer ID": the current layer's id and the id of the folder that
// holds it, as decimal text.
#pragma once

#include "dialogs/option_dialog.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLineEdit;

namespace vask {
class CMangaDoc;
class CMangaLayer;
} // namespace vask

// Why the two entries cannot become the ids of the layer, or an empty text
// when they can (id and parentId then hold them). The id must be a whole
// number from 0 up that no other layer has; the parent id -1 (the top
// level), the layer's parent id as it stands, or the id of a folder that is
// neither the layer nor inside it.
QString CheckLayerIds(const vask::CMangaDoc& doc, const vask::CMangaLayer& layer, const QString& idText,
                      const QString& parentText, int32_t& id, int32_t& parentId);

// The layer at index, then the layers directly inside it: the layers whose
// properties a change of its ids touches.
std::vector<int> LayersOfIdChange(const vask::CMangaDoc& doc, int index);

// Whether the ids (CheckLayerIds allowed them) keep a sound stack sound:
// every layer lies in the block of the folder it names, also the layers a
// changed parent id of this one leaves behind. The document is as before
// afterwards. True for a stack that is not sound already.
bool KeepsTreeSound(vask::CMangaDoc& doc, int index, int32_t id, int32_t parentId);

// Gives the layer at index the ids; the layers directly inside it follow
// the new id, so that they stay inside. The cached parent links are
// refreshed and the document is marked modified.
void SetLayerIds(vask::CMangaDoc& doc, int index, int32_t id, int32_t parentId);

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
