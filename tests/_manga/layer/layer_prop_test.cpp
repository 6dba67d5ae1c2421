/*
 * Checks that copy construction of TLayerProp carries over the members set here, and that the copy
 * owns its name. The test fills one object, copies it once and compares member by member, so a
 * newly added member is covered only after it gets both an assignment and an expectation.
 */
#include "_manga/layer/layer_prop.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(LayerPropTest, CopyTakesEveryMember)
{
    TLayerProp prop;
    // Most of the plain numbers differ from one another, so a copy that mixed up two such members,
    // such as the id and the parent id, would show.
    prop.m_id = 11;
    prop.m_parentId = 12;
    prop.m_parentIndex = 13;
    prop.m_kind = 7;
    prop.m_mode = 14;
    prop.m_lumi = 1;
    prop.m_visible = 0;
    prop.m_alpha = 15;
    prop.m_color = 0x11223344u;
    prop.m_uiColor = 0x55667788u;
    prop.m_draft = 1;
    prop.m_locked = 1;
    prop.m_clipping = 1;
    prop.m_protectAlpha = 1;
    prop.m_reference = 1;
    prop.m_frameNum = 16;
    prop.m_folderOpen = 0;
    prop.m_editTarget = 1;
    prop.m_maskLinked = 0;
    prop.m_ofsX = -128;
    prop.m_ofsY = -256;
    // Halves are exact in binary, so these doubles can be compared with plain equality.
    prop.m_moveX = 1.5;
    prop.m_moveY = 2.5;
    prop.m_moveStartX = 3.5;
    prop.m_moveStartY = 4.5;
    prop.m_masking = 1;
    prop.m_maskingType = 1;
    prop.m_halftoneType = 2;
    prop.m_halftoneLine = 85;
    prop.m_halftoneDensityType = 1;
    prop.m_halftoneDensityValue = 40;
    prop.m_aa = 2;
    prop.m_name = u"Panel ink";

    const TLayerProp copy(prop);
    EXPECT_EQ(11, copy.m_id);
    EXPECT_EQ(12, copy.m_parentId);
    EXPECT_EQ(13, copy.m_parentIndex);
    EXPECT_EQ(7, copy.m_kind);
    EXPECT_EQ(14, copy.m_mode);
    EXPECT_EQ(1, copy.m_lumi);
    EXPECT_EQ(0, copy.m_visible);
    EXPECT_EQ(15, copy.m_alpha);
    EXPECT_EQ(0x11223344u, copy.m_color);
    EXPECT_EQ(0x55667788u, copy.m_uiColor);
    EXPECT_EQ(1, copy.m_draft);
    EXPECT_EQ(1, copy.m_locked);
    EXPECT_EQ(1, copy.m_clipping);
    EXPECT_EQ(1, copy.m_protectAlpha);
    EXPECT_EQ(1, copy.m_reference);
    EXPECT_EQ(16, copy.m_frameNum);
    EXPECT_EQ(0, copy.m_folderOpen);
    EXPECT_EQ(1, copy.m_editTarget);
    EXPECT_EQ(0, copy.m_maskLinked);
    EXPECT_EQ(-128, copy.m_ofsX);
    EXPECT_EQ(-256, copy.m_ofsY);
    EXPECT_EQ(1.5, copy.m_moveX);
    EXPECT_EQ(2.5, copy.m_moveY);
    EXPECT_EQ(3.5, copy.m_moveStartX);
    EXPECT_EQ(4.5, copy.m_moveStartY);
    EXPECT_EQ(1, copy.m_masking);
    EXPECT_EQ(1, copy.m_maskingType);
    EXPECT_EQ(2, copy.m_halftoneType);
    EXPECT_EQ(85, copy.m_halftoneLine);
    EXPECT_EQ(1, copy.m_halftoneDensityType);
    EXPECT_EQ(40, copy.m_halftoneDensityValue);
    EXPECT_EQ(2, copy.m_aa);
    EXPECT_EQ(u"Panel ink", copy.m_name);
    // The source's name is changed in place after the copy. If the two shared one buffer, the copy
    // would now read "Xanel ink".
    prop.m_name[0] = u'X';
    EXPECT_EQ(u"Panel ink", copy.m_name);
}

} // namespace
} // namespace vask
