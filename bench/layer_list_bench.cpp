// The layer list over a document of 1024 layers (128 open folders of five
// layers each, with clipping layers, layer masks and 8-bit layers, between
// top-level layers), in a 300 x 800 list:
//   paint      the list image rendered and drawn into a QImage at the middle
//              of the list;
//   move_paint one mouse move onto the next row (scrolled into view when it
//              is not) and the repaint it causes, cycling over every row.
// Peer in the same run: Qt's QListView over a QStandardItemModel of 1024 rows
// with 40-pixel icons and the same texts, rendered into a QImage of the same
// size (move_paint: scrolled to the row, a mouse move sent to its centre).
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "panels/layer_list.h"
#include "tests/support/layer_stack.h"

#include "support/list_view_peer.h"
#include "support/qt_application.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace vask;

const int32_t kLayers = 1024;
const int32_t kGroup = 8;
const int32_t kWidth = 300;
const int32_t kHeight = 800;
const int32_t kRowHeight = 40;

void EnsureApplication()
{
    static char s_name[] = "layer_list_bench";
    ::EnsureApplication(s_name);
}

// Each group bottom to top: five layers inside a folder (32-bit, clipping,
// masked, 8-bit, 32-bit), the folder, a top-level layer and a clipping one.
std::vector<TLayerSpec> GroupSpecs()
{
    std::vector<TLayerSpec> specs;
    for (int32_t g = 0; g < kLayers / kGroup; ++g) {
        const int32_t id = g * kGroup + 1;
        const int32_t folder = id + 5;
        for (int32_t kind : {4, 4, 4, 2, 4})
            specs.push_back({static_cast<int32_t>(id + specs.size() % kGroup), folder, kind});
        specs.push_back({folder, -1, 6});
        specs.push_back({folder + 1, -1, 4});
        specs.push_back({folder + 2, -1, 4});
    }
    return specs;
}

struct TBenchList {
    TDocEnv env;
    CMangaDoc doc{&env};
    CMangaView view{&doc};
    CMangaUndo undo{&doc};
    CMangaEdit edit{&view, &undo, &env.m_brushEnv, nullptr};
    QScrollBar bar{Qt::Vertical};
    CLayerList list;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

TBenchList& GetList()
{
    static TBenchList* s_list = nullptr;
    if (s_list != nullptr)
        return *s_list;
    EnsureApplication();
    s_list = new TBenchList;
    CMangaDoc& doc = s_list->doc;
    BuildSizedDoc(doc, 256, 256, GroupSpecs());
    for (int32_t i = 0; i < kLayers; ++i) {
        CMangaLayer* layer = doc.GetLayer(i);
        layer->SetName(u"Layer " + QString::number(i).toStdU16String());
        switch (i % kGroup) {
        case 1:
        case 7:
            layer->SetClipping(true);
            break;
        case 2:
            layer->CreateMask(false);
            break;
        case 5:
            layer->SetFolderOpen(true);
            break;
        default:
            break;
        }
        layer->UpdateThumb();
    }
    doc.SetCurrentLayer(kLayers / 2);
    s_list->list.SetScrollBar(&s_list->bar, 0);
    s_list->list.Layout(&s_list->view, kWidth, kHeight);
    return *s_list;
}

TListViewPeer& GetListView()
{
    static TListViewPeer* s_view = nullptr;
    if (s_view != nullptr)
        return *s_view;
    EnsureApplication();
    QStringList rows;
    for (int32_t i = kLayers - 1; i >= 0; --i)
        rows << QStringLiteral("Layer ") + QString::number(i);
    s_view = new TListViewPeer(rows, QSize(kRowHeight, kRowHeight), kWidth, kHeight, kLayers / 2);
    return *s_view;
}

void Draw(TBenchList& b)
{
    QPainter painter(&b.image);
    b.list.Paint(&painter, &b.edit, &b.view);
}

void RunPaint(benchmark::State& state)
{
    TBenchList& b = GetList();
    b.bar.setValue(kLayers * kRowHeight / 2);
    for (auto _ : state) {
        Draw(b);
        benchmark::DoNotOptimize(b.image.constBits());
    }
}

void RunPaintQt(benchmark::State& state)
{
    GetListView().RunPaint(state, kLayers / 2);
}

void RunMovePaint(benchmark::State& state)
{
    TBenchList& b = GetList();
    int32_t row = 0;
    for (auto _ : state) {
        // Display index of the row from the top; scrolled into view when hidden.
        const int32_t top = (kLayers - 1 - row) * kRowHeight;
        if (top < b.bar.value() || top + kRowHeight > b.bar.value() + kHeight)
            b.bar.setValue(std::max(0, top - kHeight / 2));
        b.list.MouseMove(&b.view, kWidth / 2, top - b.bar.value() + kRowHeight / 2);
        Draw(b);
        benchmark::DoNotOptimize(b.image.constBits());
        row = (row + 1) % kLayers;
    }
}

void RunMovePaintQt(benchmark::State& state)
{
    TListViewPeer& v = GetListView();
    int32_t row = 0;
    for (auto _ : state) {
        const QModelIndex index = v.model.index(row, 0);
        v.view.scrollTo(index);
        const QPoint centre = v.view.visualRect(index).center();
        QMouseEvent move(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v.view.viewport(), &move);
        v.view.render(&v.image);
        benchmark::DoNotOptimize(v.image.constBits());
        row = (row + 1) % kLayers;
    }
}

const bool s_registered = [] {
    benchmark::RegisterBenchmark("paint/vask", RunPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("paint/qlistview", RunPaintQt)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("move_paint/vask", RunMovePaint)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("move_paint/qlistview", RunMovePaintQt)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
