/*
 * Puts a canvas into a known state (tool, keys, brush settings, pointer points, layer pixels) and
 * compares the status and hint strings the editor builds from it with fixed text. Points go
 * straight into the tool input, and pixels straight into the layer images, so the text functions
 * are checked without drawing a stroke. Numbers are compared after formatting, which makes the
 * rounding or truncation of each value part of what is tested.
 */
#include "_manga/tool/info_text.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/text_encoding.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/liquify_tiles.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "tests/support/stroke_canvas.h"
#include "text/core_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vask {
namespace {

// Keeps ASCII and turns each other UTF-16 unit into one '?', so the result is not real UTF-8 for
// other text. Two strings that differ only in non-ASCII characters compare equal after it.
std::string Utf8(const WString& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Both helpers write one document point into every slot the tool input takes, so the text comes
// out the same whichever of the slots it is read from.
struct TInfoCanvas : TStrokeCanvas {
    explicit TInfoCanvas(int32_t kind = 4) : TStrokeCanvas(kind) {}
    void Pointer(double x, double y)
    {
        Edit()->GetToolInput()->SetDocPoints(TPointD(x, y), TPointD(x, y), TPointD(x, y));
    }
    void Press(double x, double y)
    {
        Edit()->GetToolInput()->SetPressPoints(TPointD(x, y), TPointD(x, y), TPointD(x, y), TPointD(x, y));
    }
};

TEST(InfoTextTest, PointerPositionRoundsByToolGroup)
{
    // The point (-0.5, 2.5) tells the two roundings apart. The selection and fill rectangles round
    // halves away from zero, giving -1 and 3, while the brush and move tools take the floor,
    // giving -1 and 2.
    struct {
        void (CToolState::*set)();
        const char* expect;
    } cases[] = {
        {&CToolState::SetSelectRectTool, "( -1, 3 )"},
        {&CToolState::SetFillRectTool, "( -1, 3 )"},
        {&CToolState::SetBrushTool, "( -1, 2 )"},
        {&CToolState::SetMoveTool, "( -1, 2 )"},
    };
    for (const auto& k : cases) {
        TInfoCanvas c;
        (c.ToolState()->*k.set)();
        c.Pointer(-0.5, 2.5);
        EXPECT_EQ(Utf8(PointerPositionText(c.Edit())), k.expect);
    }
}

TEST(InfoTextTest, ShapeSizeByOptions)
{
    // Without options the long form shows both corners and the size, with fractions cut toward
    // zero: -2.4 reads -2, and 8.9 - 3.2 = 5.7 reads 5. Either option gives the short form. From
    // (0, 0) to (30, -10), square takes the longer side (30, 30), from the centre doubles both
    // (60, 20), and together they give (60, 60).
    struct {
        bool select;
        bool square;
        bool fromCenter;
        double px, py, qx, qy;
        const char* expect;
    } cases[] = {
        {false, false, false, 10.6, 3.2, -2.4, 8.9, " ( 10, 3 ) - ( -2, 8 ) = ( 13, 5 ) px = ( 0.11, 0.04 ) cm "},
        {false, true, false, 0, 0, 30, -10, " ( 30, 30 )"},
        {false, false, true, 0, 0, 30, -10, " ( 60, 20 )"},
        {true, true, true, 0, 0, 30, -10, " ( 60, 60 )"},
        {true, true, false, 0, 0, 0, 7, " ( 7, 7 )"},
    };
    for (const auto& k : cases) {
        TInfoCanvas c;
        // The centimetres depend on the resolution: 13 px / 300 * 2.54 = 0.11.
        c.Doc()->SetDpi(300);
        if (k.select)
            c.ToolState()->SetSelectRectTool();
        else
            c.ToolState()->SetFillRectTool();
        // The selection and fill tools have separate square and from-centre switches, so the pair
        // set must belong to the tool chosen above.
        CBrushEnv* env = c.Env();
        (k.select ? env->m_selectSquare : env->m_fillSquare) = k.square;
        (k.select ? env->m_selectFromCenter : env->m_fillFromCenter) = k.fromCenter;
        c.Press(k.px, k.py);
        c.Pointer(k.qx, k.qy);
        EXPECT_EQ(Utf8(ShapeSizeText(c.Edit())), k.expect);
    }
}

TEST(InfoTextTest, MoveOffsetOnlyWhileSomethingMoves)
{
    TInfoCanvas c;
    c.Press(10, 10);
    // The offset is taken before the fraction is dropped: 7.6 - 10 = -2.4 reads -2, where cutting
    // 7.6 to 7 first would give -3.
    c.Pointer(15.4, 7.6);
    EXPECT_EQ(MoveOffsetText(c.Edit()), WString());
    c.Edit()->GetToolInput()->SetMouseDown(true);
    EXPECT_EQ(Utf8(MoveOffsetText(c.Edit())), "-> ( 5, -2 )");
    // A free transform shows its offsets as the preview places them: an
    // unscaled move snaps to whole pixels.
    CTransformSession* session = c.Edit()->GetView()->GetTransformSession();
    // The mouse is still down here, so this also shows that an active transform takes precedence
    // over the pointer's own offset.
    session->SetActive(true);
    session->SetOffsetX(3.6);
    session->SetOffsetY(-2.7);
    EXPECT_EQ(Utf8(MoveOffsetText(c.Edit())), "-> ( 4, -3 )");
    session->SetActive(false);
}

TEST(InfoTextTest, PixelValuesOfEachLayerKind)
{
    struct {
        int32_t kind;
        int32_t radius;
        const char* layerPart;
    } cases[] = {
        {2, 0, "    [ 128 , 50% ]"},
        {1, 0, "    [1]"},
        {4, 0, "    RGB/A [ 255, 0, 0 / 255 ]"},
        {5, 0, " RGB/A [ 255, 0, 0 / 255 ] = [ 65535, 0, 0 / 65535 ]"},
        // A 5 x 5 square with one opaque pixel: the colour keeps its
        // channels, alpha is the plain mean.
        {4, 2, "    RGB/A [ 255, 0, 0 / 10 ]"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        TInfoCanvas c(k.kind);
        CMangaLayer* layer = c.Layer();
        // Every depth gets its pixel, whatever the layer's kind, so the kind alone decides which
        // one the text reports.
        layer->m_image8.SetPixel(20, 30, TPixel8{128});
        layer->m_image1.SetPixel(20, 30, TPixel1{1});
        layer->m_image32.SetPixel(20, 30, TPixel32{0xFFFF0000u});
        layer->m_image64.SetPixel(20, 30, TPixel64{0, 0, 0xFFFF, 0xFFFF});
        c.Env()->m_spoitRadius = k.radius;
        // Must land on pixel (20, 30): the coordinates are floored, and rounding 20.7 to 21 would
        // read an empty pixel.
        c.Pointer(20.7, 30.2);
        const std::string text = Utf8(PixelInfoText(c.Edit()));
        EXPECT_NE(text.find(k.layerPart), std::string::npos) << text;
        // rfind from position 0 matches only at the start of the text; a sampling radius above
        // zero puts "* " in front.
        EXPECT_EQ(text.rfind(k.radius > 0 ? "* RGB [ " : "RGB [ ", 0), 0u) << text;
        EXPECT_NE(text.find(Utf8(GetMessageText(35))), std::string::npos);
    }
}

TEST(InfoTextTest, MaskAndLiquifyValues)
{
    TInfoCanvas c(4);
    // The mask holds 16 bits but is shown on the 8-bit scale, so 65535 reads 255.
    c.Layer()->CreateMask(true)->m_image.SetPixel(5, 6, TPixel16{65535});
    c.Pointer(5, 6);
    EXPECT_NE(Utf8(PixelInfoText(c.Edit())).find("    Mask: [ 255 , 100% ]"), std::string::npos);
    CImageTile64& field = c.Doc()->GetStrokeBuffer().m_liquify64;
    field.Resize(c.Doc()->GetWidth(), c.Doc()->GetHeight());
    // Displacements are fixed point with 65536 to the pixel, so 3 * 65536 / 2 is 1.5 and -65536 is
    // -1. The whole string is compared below because this text replaces the colour and mask
    // values.
    field.SetPixel(5, 6, MakeDisplacement(3 * 65536 / 2, -65536));
    EXPECT_EQ(Utf8(PixelInfoText(c.Edit())), " Liq( 1.5, -1 )");
}

TEST(InfoTextTest, ToolHints)
{
    TInfoCanvas c;
    c.ToolState()->SetSelectRectTool();
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(20));
    c.Edit()->KeyDown(kKeySpace);
    c.Edit()->KeyDown(kKeyCtrl);
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(24) + GetMessageText(26));
    c.Settings()->m_zoomDir = 1;
    c.Edit()->KeyDown(kKeyAlt);
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(25) + GetMessageText(27));
    // Without the reset the keys held above would still count when the move tool's hint is asked
    // for.
    c.Edit()->ResetKeysAndMode();
    c.ToolState()->SetMoveTool();
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(23));
    c.Layer()->SetLocked(true);
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(21));
    // The layer stays locked from the step above, yet the hint of the ruler being edited is the
    // one expected.
    CSnapRuler* ruler = c.Doc()->GetSnapRuler();
    c.ToolState()->SetHandTool();
    ruler->SetKind(kSnapVanish);
    ruler->m_editing = 1;
    EXPECT_EQ(ToolHintText(c.Edit()), GetMessageText(28));
}

TEST(InfoTextTest, ModifierHintBlocksTheBrush)
{
    TInfoCanvas c;
    EXPECT_TRUE(c.Tools()->UpdateModifierHint());
    c.Edit()->KeyDown(kKeySpace);
    EXPECT_FALSE(c.Tools()->UpdateModifierHint());
    EXPECT_EQ(c.Edit()->GetInfoText2(), u"[Space]");
    c.Edit()->KeyDown(kKeyShift);
    // Shift stays down through both settings. Mode 1 leaves it out of the text and mode 0 lists
    // it, so the text follows the mode at each call and not only the key events.
    c.Env()->m_brushMode = 1;
    EXPECT_FALSE(c.Tools()->UpdateModifierHint());
    EXPECT_EQ(c.Edit()->GetInfoText2(), u"[Space]");
    c.Env()->m_brushMode = 0;
    EXPECT_FALSE(c.Tools()->UpdateModifierHint());
    EXPECT_EQ(c.Edit()->GetInfoText2(), u"[Space][Shift]");
}

} // namespace
} // namespace vask
