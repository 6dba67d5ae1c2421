// The core object behind one canvas window: the engine, the document holder
// shared by every view of the document, a view and an edit context of its
// own. Only construction, teardown and the accessors exist yet; pointer
// input, undo, gestures and repaint come with the canvas controller.
#pragma once

namespace vask {

class CMangaDoc;
class CMangaDocHolder;
class CMangaEdit;
class CMangaEngine;
class CMangaView;

class CMangaCanvas {
public:
    // A new document in the engine's first free slot. Without a free slot
    // the canvas holds no document, view or edit context.
    explicit CMangaCanvas(CMangaEngine* engine);
    // A second view of an open document (one more reference of its holder).
    CMangaCanvas(CMangaEngine* engine, CMangaDocHolder* holder);
    // Returns the holder reference, then deletes the edit context and the view.
    ~CMangaCanvas();
    CMangaCanvas(const CMangaCanvas&) = delete;
    CMangaCanvas& operator=(const CMangaCanvas&) = delete;

    CMangaEngine* GetEngine() const { return m_engine; }
    CMangaDocHolder* GetHolder() const { return m_holder; }
    CMangaEdit* GetEdit() const { return m_edit; }
    CMangaView* GetView() const { return m_view; }
    CMangaDoc* GetDoc() const;

private:
    // The view over the holder's document, then the edit context over it.
    void Init();

    CMangaEngine* m_engine;    // not owned
    CMangaDocHolder* m_holder; // one reference
    CMangaEdit* m_edit = nullptr;
    CMangaView* m_view = nullptr;
};

} // namespace vask
