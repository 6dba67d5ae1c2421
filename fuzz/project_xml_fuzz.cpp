// Feeds arbitrary bytes through the bounded XML parse and hands the root
// element to each element reader of the project XML on a fresh layer of the
// matching kind: vector objects (with an empty chunk archive), the text
// record of a text layer, pen strokes, materials and the comic guide. A
// number that does not parse ends a reader with the cast exception, which
// is caught; whatever was read is then written back. Whatever the bytes,
// nothing may crash, hang or allocate without bound.
#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "_manga/core/chunk.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/comic_guide.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/comic_guide_xml.h"
#include "_manga/project/materials_xml.h"
#include "_manga/project/pen_strokes_xml.h"
#include "_manga/project/text_object_xml.h"
#include "_manga/project/vector_objects_xml.h"
#include "fuzz/fuzz_gui_app.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

using namespace vask;

// Each reader on a layer of its own kind.
template <class TRead>
void ReadOnLayer(CMangaLayer& layer, int32_t kind, TRead read)
{
    layer.Init(kind, 64, 64, nullptr);
    try {
        read(layer);
    } catch (const boost::bad_lexical_cast&) {
    }
}

void WriteBack(CMangaLayer& vector, CMangaLayer& text, CMangaLayer& pen, CMangaLayer& materials,
               const TComicGuide& guide, const fuzz_support::CScratchFile& file)
{
    CChunkWriter writer;
    if (!writer.Open(file.Path()))
        return;
    TiXmlElement root("Layer");
    WriteVectorObjects(vector, &root, &writer, "layer0vector");
    WriteTextObject(&root, text.GetText());
    WritePenStrokesXml(pen, &root);
    WriteMaterials(materials, &root, writer, "layer0overlay");
    WriteComicGuideXml(guide, &root);
    writer.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::StartQuietGuiApplication();
    static const fuzz_support::CScratchFile archive("project_xml_fuzz");
    TiXmlDocument doc;
    if (!XmlParseBounded(doc, std::string(reinterpret_cast<const char*>(data), size)) || !doc.RootElement())
        return 0;
    const TiXmlElement* root = doc.RootElement();
    archive.Fill(nullptr, 0);
    CChunkReader reader;
    if (!reader.Open(archive.Path()))
        return 0;

    CMangaLayer vector;
    ReadOnLayer(vector, 7, [&](CMangaLayer& layer) {
        ReadVectorObjects(layer, root, &reader, "layer0vector", nullptr, nullptr);
    });
    CMangaLayer text;
    ReadOnLayer(text, 8, [&](CMangaLayer& layer) { ReadTextObject(root, layer.GetText()); });
    CMangaLayer pen;
    ReadOnLayer(pen, 9, [&](CMangaLayer& layer) { ReadPenStrokesXml(layer, root); });
    CMangaLayer materials;
    ReadOnLayer(materials, 4, [&](CMangaLayer& layer) { ReadMaterials(layer, root, reader, "layer0overlay"); });
    TComicGuide guide;
    try {
        ReadComicGuideXml(guide, XmlGetChild(root, "ComicGuide", 0));
    } catch (const boost::bad_lexical_cast&) {
    }
    WriteBack(vector, text, pen, materials, guide, archive);
    return 0;
}
