// test-program: own (makes its own Qt application object, one per process)
// The brush size list dialog's text and parsing, and the preset brush
// dialog's choice with its sample stroke and its refusals.
#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "_manga/pixel/global_options.h"
#include "controls/settings_lists.h"
#include "dialogs/dialog_brush_size.h"
#include "panels/brush_presets.h"
#include "panels/dialog_brush_edit_preview.h"
#include "panels/dialog_brush_preset.h"
#include "text/text_tables.h"

#include "tests/panels/blocked_brush_folder.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BrushSizeDialogTest, KeepsTheLinesThatAreSizesInTheTypedOrder)
{
    DialogBrushSize dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Brush Size"));
    EXPECT_EQ(dialog.m_reset->text(), QStringLiteral("Initialize Brush Size"));
    EXPECT_EQ(dialog.sizeHint(), QSize(350, 400));
    struct Case {
        const char* text;
        std::vector<double> sizes;
    } const cases[] = {
        {"2000", {2000}},
        {"2000.5\n0\n-3\nabc\n   \n1,5\nnan\ninf", {}},
        {"", {}},
        {"20\n5\n10\n5", {20, 5, 10, 5}},
        {"\n\n0.5\n\n1e2\n 7 ", {0.5, 100, 7}},
    };
    for (const Case& c : cases) {
        dialog.m_text->setPlainText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.getSizes(), c.sizes) << c.text;
    }
}

TEST(BrushSizeDialogTest, ResetWritesTheBuiltInListAsText)
{
    DialogBrushSize dialog;
    dialog.m_text->setPlainText(QStringLiteral("3"));
    dialog.m_reset->click();
    const QStringList lines = dialog.m_text->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(lines.front(), QStringLiteral("0.5"));
    EXPECT_EQ(lines[3], QStringLiteral("1.5"));
    EXPECT_EQ(lines.back(), QStringLiteral("2000"));
    EXPECT_EQ(dialog.getSizes(), defaultBrushSizes());
}

bool samePicture(const vask::CImage32& a, const vask::CImage32& b)
{
    for (int y = 0; y < a.m_height; ++y)
        for (int x = 0; x < a.m_width; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

void keepPicture(const WidgetBrushEditPreview& preview, vask::CImage32& to)
{
    to.Resize(preview.renderImage().m_width, preview.renderImage().m_height);
    to.Copy(preview.renderImage());
}

TEST(BrushPresetDialogTest, ChoosingAnEntryRebuildsTheBrushAndItsStroke)
{
    DialogBrushPreset dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Preset Brush"));
    EXPECT_EQ(dialog.sizeHint(), QSize(300, 1));
    ASSERT_EQ(dialog.m_combo->count(), kPresetBrushKinds);
    EXPECT_EQ(dialog.m_combo->itemText(40), presetBrushName(40));
    // Before any choice the brush is the entry the combo shows.
    EXPECT_EQ(dialog.m_combo->currentIndex(), 0);
    EXPECT_EQ(vask::ToQString(dialog.m_brush.m_name), presetBrushName(0));
    vask::CImage32 first;
    keepPicture(*dialog.m_preview, first);

    dialog.m_combo->setCurrentIndex(5);
    dialog.onComboSelect(5);
    EXPECT_EQ(vask::ToQString(dialog.m_brush.m_name), presetBrushName(5));
    vask::CImage32 chosen;
    keepPicture(*dialog.m_preview, chosen);
    EXPECT_FALSE(samePicture(first, chosen));

    // The entry already shown builds the brush and its stroke again.
    dialog.m_brush.m_name = u"edited";
    dialog.m_brush.SetSize(1, true);
    dialog.m_preview->updateBrushPreview(&dialog.m_brush);
    ASSERT_FALSE(samePicture(chosen, dialog.m_preview->renderImage()));
    dialog.onComboSelect(5);
    EXPECT_EQ(vask::ToQString(dialog.m_brush.m_name), presetBrushName(5));
    EXPECT_TRUE(samePicture(chosen, dialog.m_preview->renderImage()));
}

// A kind whose tip the bitmap folder cannot take (its path runs through a
// file, which refuses root too) is named in the panel's warning, with the
// file it was to be and the reason; the dialog stays on the kind it showed,
// so that OK adds that one.
TEST(BrushPresetDialogTest, AKindWhoseTipCannotBeCopiedIsNamedAndTheShownKindStays)
{
    const CBlockedBrushFolder blocked(vask::GetBrushBitmapFolder, vask::SetBrushBitmapFolder);
    DialogBrushPreset dialog;
    dialog.m_combo->setCurrentIndex(5);
    dialog.onComboSelect(5);
    MessageBoxesAnswered boxes;
    dialog.m_combo->setCurrentIndex(17);
    dialog.onComboSelect(17);
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_EQ(boxes.m_texts[0].toStdString(),
              (textTool(67) + QStringLiteral("\n\n") + blocked.refusedLine("bb_leaf.png")).toStdString());
    EXPECT_EQ(dialog.m_combo->currentIndex(), 5);
    EXPECT_EQ(vask::ToQString(dialog.m_brush.m_name), presetBrushName(5));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
