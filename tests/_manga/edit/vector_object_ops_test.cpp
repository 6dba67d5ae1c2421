// Text objects and comic guides added to the current vector layer.
#include "_manga/edit/vector_object_ops.h"

#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/text_render/text_info.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class VectorObjectAddTest : public EditOpsFixture {
protected:
    // A 32-bit layer 0 and a vector layer 1 holding one rectangle.
    void SetUp() override
    {
        Build(400, 300, {{1, -1, 4}, {2, -1, 7}}, 1);
        // The rectangle put in first means an added object must become item 1, and the count tells
        // 1, nothing added, from 2.
        m_doc.InsertVectorObject(&Layer(1), -1)->SetRect(0, 0, 5, 5);
        Layer(1).GetVectorList().Select(0);
    }
    CVectorList& Objects() { return Layer(1).GetVectorList(); }
};

TEST_F(VectorObjectAddTest, ATextObjectIsDrawnWithTheRecordsColourAndAntiAliasing)
{
    const struct {
        bool antiAlias;
        int32_t bpp;
    } cases[] = {{false, 1}, {true, 32}};
    for (const auto& c : cases) {
        // Starts each case from one object again; otherwise the count would reach 3 in the second
        // round.
        SetUp();
        CTextInfo text;
        text.AddLine(u"Hello");
        // A colour other than black, so that a fallback to the default would be seen in the checks
        // below.
        text.m_color = 0xFF3060A0u;
        text.m_antiAlias = c.antiAlias;
        AddVectorTextObject(&m_edit, text, 120, 45, u"greeting");
        EXPECT_EQ("Vector (Add Text)", Last().caption);
        // Stops the test here if nothing was added, because the code below reads item 1.
        ASSERT_EQ(2, Objects().GetCount());
        CVectorObject* added = Objects().GetItem(1);
        EXPECT_EQ(8, added->GetKind());
        EXPECT_EQ(u"greeting", added->m_prop.m_name);
        EXPECT_EQ(0xFF3060A0u, added->m_prop.m_color);
        EXPECT_EQ(c.antiAlias, added->m_prop.m_aa);
        // Rendering must not put the default black back into the record.
        EXPECT_EQ(0xFF3060A0u, added->GetTextInfo().m_color);
        EXPECT_EQ(u"Hello", added->GetTextInfo().GetFirstLine());
        // The anti-alias flag decides the depth of the rendered image: 1 bit per pixel without it,
        // 32 with it.
        EXPECT_EQ(c.bpp, added->m_bpp) << c.antiAlias;
        EXPECT_EQ(120, added->GetX());
        EXPECT_EQ(45, added->GetY());
    }
}

TEST_F(VectorObjectAddTest, AComicGuideTakesThePaperAndUndoRemovesIt)
{
    TComicPaper paper;
    // SetA5 supplies the sizes expected below, for example 14.8 by 21.0 outside and 12.5 by 18.0
    // inside. The two open-page fields are set afterwards, so the checks cover both sources.
    paper.SetA5();
    paper.m_open = true;
    paper.m_openOffset = 1.25;
    AddVectorTemplateObject(&m_edit, paper, u"page");
    EXPECT_EQ("Vector (Add Template)", Last().caption);
    EXPECT_EQ(1, Last().iparam[0]);
    EXPECT_EQ(1, Last().iparam[1]);
    ASSERT_EQ(2, Objects().GetCount());
    const CVectorObject* added = Objects().GetItem(1);
    EXPECT_EQ(11, added->GetKind());
    EXPECT_EQ(u"page", added->m_prop.m_name);
    const TComicPaper& kept = added->m_prop.m_paper;
    EXPECT_EQ(12.5, kept.m_innerWidth);
    EXPECT_EQ(18.0, kept.m_innerHeight);
    EXPECT_EQ(14.8, kept.m_outerWidth);
    EXPECT_EQ(21.0, kept.m_outerHeight);
    EXPECT_EQ(0.5, kept.m_cutSize);
    EXPECT_TRUE(kept.m_open);
    EXPECT_EQ(1.25, kept.m_openOffset);
    EXPECT_TRUE(m_doc.IsModified());

    // The undo takes off just the guide and leaves the first rectangle. The redo has to restore
    // the object with its paper values, which m_open stands for.
    UndoStep(&m_doc, &m_view, &m_undo, nullptr);
    EXPECT_EQ(1, Objects().GetCount());
    RedoStep(&m_doc, &m_view, &m_undo, nullptr);
    ASSERT_EQ(2, Objects().GetCount());
    EXPECT_EQ(11, Objects().GetItem(1)->GetKind());
    EXPECT_TRUE(Objects().GetItem(1)->m_prop.m_paper.m_open);
}

TEST_F(VectorObjectAddTest, NothingIsAddedOutsideAVectorLayer)
{
    // With the 32-bit layer current, both calls must do nothing: the undo position stays 0 and the
    // vector layer keeps its one object, although it still exists in the document.
    m_doc.SetCurrentLayer(0);
    AddVectorTemplateObject(&m_edit, TComicPaper(), u"page");
    CTextInfo text;
    text.AddLine(u"x");
    AddVectorTextObject(&m_edit, text, 0, 0, u"x");
    EXPECT_EQ(0, m_undo.m_index);
    EXPECT_EQ(1, Objects().GetCount());
}

} // namespace
} // namespace vask
