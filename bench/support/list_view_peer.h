// Qt's list view holding the same rows as one of the program's lists: the
// peer the list benchmarks measure against.
#pragma once

#include <QAbstractItemView>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStringList>
#include <benchmark/benchmark.h>

struct TListViewPeer {
    QStandardItemModel model;
    QListView view;
    QImage image;

    // Rows top to bottom, each with a grey icon of the given size; the view
    // is width x height with the given row current.
    TListViewPeer(const QStringList& rows, QSize iconSize, int width, int height, int current)
        : image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        QPixmap icon(iconSize);
        icon.fill(Qt::gray);
        for (const QString& row : rows)
            model.appendRow(new QStandardItem(QIcon(icon), row));
        view.setModel(&model);
        view.setIconSize(iconSize);
        view.setMouseTracking(true);
        view.resize(width, height);
        view.setCurrentIndex(model.index(current, 0));
    }

    // Renders the view, scrolled to show the row in its middle, once per
    // benchmark iteration.
    void RunPaint(benchmark::State& state, int row)
    {
        view.scrollTo(model.index(row, 0), QAbstractItemView::PositionAtCenter);
        for (auto _ : state) {
            view.render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
};
