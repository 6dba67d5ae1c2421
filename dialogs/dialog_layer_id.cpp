/*
 * Checks and applies a change of one layer's id and parent id. CheckLayerIds turns the typed text
 * into numbers and refuses clashes and loops, KeepsTreeSound tries the numbers on the document and
 * puts the old ones back, and SetLayerIds makes the change last. The latter two share
 * LayersOfIdChange and assignIds, so the trial touches the same layers as the real change.
 */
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
    // If folder 7 lies in layer 5, moving 5 into 7 starts at 7, steps to its parent 5 and returns
    // true.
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

// The ids to layers[0] (LayersOfIdChange), its members following its id.
void assignIds(vask::CMangaDoc& doc, const std::vector<int>& layers, int32_t id, int32_t parentId)
{
    // The list must be made before any id changes, because the members are found by the layer's
    // old id.
    for (size_t k = 1; k < layers.size(); ++k)
        doc.GetLayer(layers[k])->SetParentId(id);
    vask::CMangaLayer& layer = *doc.GetLayer(layers.front());
    layer.SetId(id);
    layer.SetParentId(parentId);
}

} // namespace

QString CheckLayerIds(const vask::CMangaDoc& doc, const vask::CMangaLayer& layer, const QString& idText,
                      const QString& parentText, int32_t& id, int32_t& parentId)
{
    bool ok = false;
    // The output is written before it is checked, so id and parentId count only when the returned
    // text is empty. toInt also fails on empty text and on numbers too large for an int.
    id = idText.trimmed().toInt(&ok, 10);
    if (!ok || id < 0)
        return QStringLiteral("The ID must be a whole number from 0 to 2147483647.");
    const vask::CMangaLayer* holder = doc.FindLayerById(id);
    // Addresses are compared, so a layer may keep its own id, but layer must be the document's
    // object and not a copy.
    if (holder != nullptr && holder != &layer)
        return QStringLiteral("The ID %1 is already used by another layer.").arg(id);
    parentId = parentText.trimmed().toInt(&ok, 10);
    if (!ok)
        return QStringLiteral("The parent ID must be -1 (the top level) or the ID of a folder.");
    // An unchanged parent id skips the folder and loop tests below, so the id can be edited even
    // where the present parent is no folder.
    if (parentId == -1 || parentId == layer.GetParentId())
        return QString();
    // The members follow the layer's new id: below either id it would be
    // inside itself.
    if (parentId == id || reachesId(doc, parentId, layer.GetId()))
        return QStringLiteral("A layer cannot be placed inside itself.");
    const vask::CMangaLayer* folder = doc.FindLayerById(parentId);
    if (folder == nullptr || !folder->IsFolder())
        return QStringLiteral("The parent ID must be -1 (the top level) or the ID of a folder.");
    return QString();
}

std::vector<int> LayersOfIdChange(const vask::CMangaDoc& doc, int index)
{
    std::vector<int> layers{index};
    const int32_t id = doc.GetLayer(index)->GetId();
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        if (i != index && doc.GetLayer(i)->GetParentId() == id)
            layers.push_back(i);
    }
    return layers;
}

bool KeepsTreeSound(vask::CMangaDoc& doc, int index, int32_t id, int32_t parentId)
{
    // A stack already unsound may be the one the user is mending.
    if (!doc.IsTreeConsistent())
        return true;
    const std::vector<int> layers = LayersOfIdChange(doc, index);
    const vask::CMangaLayer& layer = *doc.GetLayer(index);
    const int32_t oldId = layer.GetId();
    const int32_t oldParentId = layer.GetParentId();
    assignIds(doc, layers, id, parentId);
    const bool sound = doc.IsTreeConsistent();
    // Every member in the list had oldId as its parent, so this second call restores them exactly.
    assignIds(doc, layers, oldId, oldParentId);
    return sound;
}

void SetLayerIds(vask::CMangaDoc& doc, int index, int32_t id, int32_t parentId)
{
    assignIds(doc, LayersOfIdChange(doc, index), id, parentId);
    doc.RefreshCurrentLayer();
    doc.SetModified();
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
