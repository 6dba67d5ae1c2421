/*
 * Compares what the PSD writers produce for blend keys, layer names and resource blocks with bytes
 * spelled out by hand. The tests share a fixture with a 16 x 8 document and one 32-bit layer; the
 * writers fill a buffer that is turned into a string for the comparison. Blend keys and Unicode
 * names are also read back into the layer, and the last test changes the document step by step to
 * see CanExportPsd's answer turn.
 */
#include "_manga/format/psd_layout.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_channel.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace vask;

namespace {

std::string Bytes(const CStringBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

// Builds the string value by value, so zero bytes stay in it, where a plain literal would end at
// the first.
std::string Hex(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace

class PsdLayoutDoc : public ::testing::Test {
protected:
    PsdLayoutDoc() : m_doc(nullptr, nullptr, nullptr, nullptr)
    {
        m_doc.Clear(16, 8);
        int32_t index = 0;
        m_layer = m_doc.AddLayer32(&index, false, false);
    }

    CMangaDoc m_doc;
    CMangaLayer* m_layer = nullptr;
};

TEST_F(PsdLayoutDoc, BlendKeysBothWays)
{
    const char* const written[25] = {"pass", "norm", "mul ", "lddg", "lddg", "fsub", "norm", "fdiv", "over",
                                     "scrn", "lite", "dark", "diff", "smud", "div ", "idiv", "norm", "lbrn",
                                     "sLit", "hLit", "hue ", "sat ", "colr", "lum ", "hMix"};
    for (int32_t mode = 0; mode < 25; ++mode) {
        m_layer->SetMode(mode);
        const char* key = GetPsdBlendKey(*m_layer);
        EXPECT_EQ(0, std::memcmp(key, written[mode], 4)) << mode;
        // Starting from mode 1 keeps the mode just written from passing as the one read back.
        m_layer->SetMode(1);
        SetLayerModeFromPsdKey(key, *m_layer);
        // Modes that share a key come back as one of them: 3 and 4 both write lddg, read as 3,
        // while 6 and 16 write norm, read as 1.
        const int32_t back = mode == 4 ? 3 : (mode == 6 || mode == 16 ? 1 : mode);
        EXPECT_EQ(back, m_layer->GetMode()) << mode;
    }
    m_layer->SetMode(99);
    EXPECT_EQ(0, std::memcmp(GetPsdBlendKey(*m_layer), "norm", 4));
    // Keys are matched by case, and an unknown one leaves the mode alone.
    m_layer->SetMode(9);
    SetLayerModeFromPsdKey("MUL ", *m_layer);
    SetLayerModeFromPsdKey("xxxx", *m_layer);
    EXPECT_EQ(9, m_layer->GetMode());
}

TEST_F(PsdLayoutDoc, LayerNames)
{
    CStringBuffer empty;
    m_layer->SetName(WString());
    WritePsdLayerName(empty, *m_layer);
    EXPECT_EQ(Hex({0, 0, 0, 0}), Bytes(empty));

    // 130 two-byte Shift-JIS characters: 260 bytes, cut to 255.
    const WString longName(130, u'\u3042');
    m_layer->SetName(longName);
    CStringBuffer name;
    WritePsdLayerName(name, *m_layer);
    ASSERT_EQ(256, name.GetLength());
    EXPECT_EQ(255, name.GetData()[0]);
    EXPECT_EQ(0x82, name.GetData()[1]);
    EXPECT_EQ(0xA0, name.GetData()[2]);

    CStringBuffer luni;
    WritePsdUnicodeName(luni, *m_layer, true);
    // Sixteen bytes precede the text: two four-byte tags, the size 264 (0x0108, for the count and
    // 260 bytes) and the count of 130 UTF-16 units.
    ASSERT_EQ(16 + 260, luni.GetLength());
    EXPECT_EQ(std::string("8BIMluni") + Hex({0, 0, 1, 8, 0, 0, 0, 130, 0x30, 0x42}), Bytes(luni).substr(0, 18));

    m_layer->SetName(u"x");
    SetLayerNameFromUtf16BE(*m_layer, luni.GetData() + 16, 260);
    EXPECT_EQ(longName, m_layer->GetName());
}

TEST_F(PsdLayoutDoc, ResourceBlocks)
{
    CStringBuffer resolution;
    WritePsdResolutionInfo(resolution, 350, true);
    // The length byte and the 10 letters make 11, so a zero evens them out before the size of 16.
    // The resolution is 16.16 fixed point: 350 is 0x015E with a zero fraction.
    EXPECT_EQ(std::string("8BIM") + Hex({0x03, 0xED, 10}) + "Resolution" + Hex({0, 0, 0, 0, 16}) +
                  Hex({0x01, 0x5E, 0, 0, 0, 1, 0, 2, 0x01, 0x5E, 0, 0, 0, 1, 0, 2}),
              Bytes(resolution));

    CStringBuffer target;
    WritePsdTargetLayer(target, 65535, true);
    EXPECT_EQ(std::string("8BIM") + Hex({0x04, 0x00, 11}) + "TargetLayer" + Hex({0, 0, 0, 2, 0xFF, 0xFF}),
              Bytes(target));

    TGuide guide;
    guide.m_position = 10.5;
    guide.m_direction = 1;
    m_doc.GetGuides().assign(1, guide);
    CStringBuffer guides;
    WritePsdGuides(guides, m_doc, true);
    // The size of 21 is 16 bytes of head and 5 for the guide, without the closing pad byte.
    // Positions are in 32nds of a pixel: 10.5 becomes 336, or 0x0150.
    EXPECT_EQ(std::string("8BIM") + Hex({0x04, 0x08, 6}) + "Guides" + Hex({0, 0, 0, 0, 21}) +
                  Hex({0, 0, 0, 1, 0, 0, 2, 0x40, 0, 0, 2, 0x40, 0, 0, 0, 1, 0, 0, 0x01, 0x50, 1, 0}),
              Bytes(guides));

    // An odd name length and odd data: the block still ends at an even offset.
    CStringBuffer icc;
    WritePsdIccProfile(icc, "abc", true);
    EXPECT_EQ(std::string("8BIM") + Hex({0x04, 0x0F, 11}) + "ICC Profile" + Hex({0, 0, 0, 3}) + "abc" + Hex({0}),
              Bytes(icc));
}

namespace {

uint8_t* FakeJpeg(const CImage32&, int32_t& size)
{
    size = 3;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(3));
    std::memcpy(block, "JPG", 3);
    return block;
}

} // namespace

TEST_F(PsdLayoutDoc, ThumbnailResource)
{
    CImage32 image(5, 2);
    CStringBuffer thumb;
    WritePsdThumbnail(thumb, image, true, FakeJpeg);
    // Rows are padded to four bytes: 5 pixels of 3 bytes take 16, and two rows 32. The size of 31
    // is 28 bytes of head and the 3 of the JPEG, without the pad byte.
    EXPECT_EQ(std::string("8BIM") + Hex({0x04, 0x0C, 9}) + "Thumbnail" + Hex({0, 0, 0, 31}) +
                  Hex({0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 3, 0, 24, 0, 1}) +
                  "JPG" + Hex({0}),
              Bytes(thumb));
}

TEST_F(PsdLayoutDoc, WhetherLayerRecordsAreNeeded)
{
    // A fresh 32-bit layer is transparent.
    EXPECT_TRUE(CanExportPsd(m_doc));
    m_layer->m_image32.Fill(TPixel32{0xFF102030u});
    EXPECT_FALSE(CanExportPsd(m_doc));
    // One pixel just short of opaque, in the last corner, is enough to turn the answer; it is
    // restored so that the offset is tested alone.
    m_layer->m_image32.SetPixel(15, 7, TPixel32{0xFE102030u});
    EXPECT_TRUE(CanExportPsd(m_doc));
    m_layer->m_image32.SetPixel(15, 7, TPixel32{0xFF102030u});
    m_layer->SetOfs(1, 0);
    EXPECT_TRUE(CanExportPsd(m_doc));
    m_layer->SetOfs(0, 0);
    int32_t index = 0;
    m_doc.AddLayer32(&index, false, false);
    EXPECT_TRUE(CanExportPsd(m_doc));
}
