// test-program: own (makes its own Qt application object, one per process)
// The image gallery of the brush editor: thumbnails of the brush bitmap
// folder, the info line, picking a cell and the remembered position.
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "dialogs/dialog_brush_material.h"
#include "text/text_tables.h"

#include "tests/panels/brush_bitmap_folder.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A bitmap folder with a wide, a small and an oversized image.
class BrushMaterialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is made once for the whole suite, and both tests read it. The three sizes
        // cover shrinking, enlarging and an image that gets no real thumbnail.
        ASSERT_TRUE(makeBrushBitmapFolder({{"wide.png", 128, 32}, {"small.png", 16, 16}, {"huge.png", 8193, 1}}));
    }
};

TEST(ThumbListTest, FileSizesInKilobytesAndMegabytes)
{
    // The size is cut, not rounded: 1048575 / 1024 is 1023.99, shown as 1023 KB, and 2047 bytes
    // show as 1 KB. One byte more than 1048575 switches to megabytes with two decimals.
    EXPECT_EQ(thumbListInfo(QStringLiteral("a.png"), 3, 4, 1048575), QStringLiteral("a.png (3 * 4)  1023 KB"));
    EXPECT_EQ(thumbListInfo(QStringLiteral("a.png"), 3, 4, 1048576), QStringLiteral("a.png (3 * 4)  1.00 MB"));
    EXPECT_EQ(thumbListInfo(QStringLiteral("a.png"), 3, 4, 2047), QStringLiteral("a.png (3 * 4)  1 KB"));
}

TEST_F(BrushMaterialTest, ThumbnailsFitTheCellAndTheEmptyAreaShowsNothing)
{
    DialogBrushMaterial gallery;
    // The empty first name stands for a cell without a file, and the last name has no file in the
    // folder. Both must still become items, so five are expected.
    gallery.m_list->m_names = QStringList{QString(), QStringLiteral("wide.png"), QStringLiteral("small.png"),
                                          QStringLiteral("huge.png"), QStringLiteral("missing.png")};
    gallery.resize(400, 300);
    gallery.show();
    WidgetThumbList* list = gallery.m_list;
    ASSERT_EQ(list->m_items.size(), 5u);
    // Render(true) is repeated until it returns false; only then is each item expected to be
    // loaded.
    while (list->Render(true)) {
    }
    struct Case { int index, w, h; };
    // 128 x 32 is halved to 64 x 16, while 16 x 16 is enlarged to fill the cell. The 8193 pixel
    // wide image, the missing file and the empty name end as 1 x 1 thumbnails that still count as
    // loaded.
    const Case cases[] = {{1, 64, 16}, {2, 64, 64}, {3, 1, 1}, {4, 1, 1}, {0, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_TRUE(list->m_items[c.index].m_loaded) << c.index;
        EXPECT_EQ(list->m_items[c.index].m_thumb.m_width, c.w) << c.index;
        EXPECT_EQ(list->m_items[c.index].m_thumb.m_height, c.h) << c.index;
    }
    EXPECT_EQ(list->m_items[1].m_width, 128);
    // The wide thumbnail sits centred in its cell (64..127): rows 24..39 are red.
    list->Render(false);
    EXPECT_EQ(list->view().GetPixel(64 + 32, 30).m_v, 0xFFFF0000u);
    EXPECT_NE(list->view().GetPixel(64 + 32, 10).m_v, 0xFFFF0000u);

    movePointer(list, QPoint(64 + 5, 5));
    EXPECT_EQ(list->m_hover, 1);
    EXPECT_TRUE(gallery.m_info->text().startsWith(QStringLiteral("wide.png (128 * 32)  ")));
    movePointer(list, QPoint(5, 5));
    EXPECT_EQ(gallery.m_info->text(), QStringLiteral("-----"));
    // The product divides evenly by the column count, so the pointer lands at x = 5 and 70 pixels
    // below the last counted row, more than a full cell of 64.
    const int past = list->GetColumnCount() * list->GetRowCount();
    movePointer(list, QPoint(64 * (past % list->GetColumnCount()) + 5, 64 * (past / list->GetColumnCount()) + 70));
    EXPECT_EQ(list->m_hover, -1);
    EXPECT_EQ(gallery.m_info->text(), QStringLiteral("-----"));
    // A click where no item lies still closes the gallery as accepted, so a caller has to look at
    // m_selected, which is -1 here.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(5, 250));
    EXPECT_EQ(gallery.result(), QDialog::Accepted);
    EXPECT_EQ(list->m_selected, -1);
}

TEST_F(BrushMaterialTest, ASecondGalleryOpensWhereTheFirstWasClosed)
{
    {
        // The first gallery is destroyed before the second is built, so the position has to be
        // kept outside the object, and cancelling must keep it too.
        DialogBrushMaterial first;
        first.show();
        first.move(33, 44);
        first.reject();
    }
    DialogBrushMaterial second;
    EXPECT_EQ(second.windowTitle(), textGeneral(3700) + QStringLiteral(" (/brush_bitmap)"));
    second.show();
    EXPECT_EQ(second.pos(), QPoint(33, 44));
    second.reject();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
