#include "dialogs/dialog_layer_id.h"

#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

void addIdRow(QHBoxLayout* row, const char* label, QLineEdit* field)
{
    row->addWidget(new QLabel(QLatin1String(label)));
    row->addWidget(field);
}

// Whether the folder chain above the id reaches the layer's own id (a
// chain that loops elsewhere ends after as many steps as there are layers).
bool reachesId(const vask::CMangaDoc& doc, int32_t parentId, int32_t ownId)
{
    int32_t id = parentId;
    for (int32_t steps = 0; steps <= doc.GetLayerCount(); ++steps) {
        if (id == ownId)
            return true;
        const vask::CMangaLayer* folder = doc.FindLayerById(id);
        if (folder == nullptr)
            return false;
        id = folder->GetParentId();
    }
    return false;
}

} // namespace

void SetLayerIdsChecked(const vask::CMangaDoc& doc, vask::CMangaLayer& layer, int32_t id, int32_t parentId)
{
    const vask::CMangaLayer* holder = doc.FindLayerById(id);
    if (holder == nullptr || holder == &layer)
        layer.SetId(id);
    if (!reachesId(doc, parentId, layer.GetId()))
        layer.SetParentId(parentId);
}

DialogLayerID::DialogLayerID(QWidget* parent)
    : OptionDialog(parent), m_editId(new QLineEdit), m_editParentId(new QLineEdit)
{
    addIdRow(addRow(), "ID", m_editId);
    addIdRow(addRow(), "Parent ID", m_editParentId);
    addOkCancelRow();
    installLayout(QStringLiteral("Edit Layer ID"), QSize(vask::ScaleUI(100), 1));
}

void DialogLayerID::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    repaint();
}
