// Feeds arbitrary bytes through the bounded XML parse, reads the first
// "uStroke" (the root itself or its first child of that name) into block 0
// of a fresh brush and writes the block back. Whatever the bytes, every
// value read stays in its range, and what is written reads back without a
// malformed number. An accepted text is never nested deeper than the limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/unified_xml.h"
#include "_manga/core/xml_access.h"

namespace {

// Input text goes through parse, depth check, search for the stroke, read into a block and range
// checks, then back out through write, print, second parse and second read. The helpers split the
// range checks along the data: CheckBlock covers the block's own numbers and hands its tips to
// CheckTip and its input controls to CheckControl. Any check that fails aborts the process.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool InRange(double v, double lo, double hi)
{
    // Both ends are inclusive. A NaN makes both comparisons false, so it counts as out of range.
    return v >= lo && v <= hi;
}

void CheckTip(const vask::TBrushTip& tip)
{
    Check(InRange(tip.m_mul, 0, 1000) && InRange(tip.m_transformX, 0, 1000) && InRange(tip.m_transformY, 0, 1000));
    Check(tip.m_weight >= 0 && tip.m_layerIndex >= 0);
    Check(InRange(tip.m_jitter.m_hue, 0, 100) && InRange(tip.m_jitter.m_alpha, 0, 100));
}

void CheckControl(const vask::TInputControl& control)
{
    for (const vask::CToneCurve& curve : control.m_curve)
        Check(curve.GetPoints().size() <= static_cast<size_t>(vask::kMaxCurvePoints));
}

void CheckBlock(const vask::TUnifiedTip& b)
{
    Check(InRange(b.GetInterval(), 0.01, 10) && InRange(b.m_sizeMul, 0, 10) && InRange(b.m_opacity, 0, 1));
    Check(InRange(b.m_aaSoftness, 0, 100) && InRange(b.m_wcAround, 0, 100) && InRange(b.m_wcExt, 0, 100));
    Check(InRange(b.m_scatterTimes, 0, 1000) && InRange(b.m_scatterSpread, 0, 100));
    Check(InRange(b.m_scatterPointDensityPer, 0, 1000) && InRange(b.m_scatterSizePer, 0, 1000));
    Check(InRange(b.m_colorOffset.m_hue, -360, 360) && InRange(b.m_colorOffset.m_light, -100, 100));
    Check(InRange(b.m_colorJitter.m_sat, 0, 100) && InRange(b.m_ofsXPer, -1000, 1000));
    Check(InRange(b.m_textureEffect, 0, 1) && InRange(b.m_textureSizeMul, 0.01, 10));
    Check(InRange(b.m_textureBrightness, -100, 100) && InRange(b.m_textureContrast, -100, 100));
    Check(b.m_tipDrawCount >= 0 && b.GetTipCount() <= vask::kMaxBlockTips);
    for (const vask::TBrushTip& tip : b.m_tips)
        CheckTip(tip);
    // The list holds pointers, so the controls are checked in place and not copied.
    for (const vask::TInputControl* control : {&b.m_sizeControl, &b.m_ofsControl, &b.m_wcMixControl,
                                               &b.m_gradControl, &b.m_textureEffectControl})
        CheckControl(*control);
}

// The node itself counts as 0 and each level of elements below it adds 1; text and comments add
// nothing. For a document holding <a><b/></a>, b gives 0, a gives 1 and the document gives 2. It
// recurses once per level, so call it only on a tree that the bounded parse accepted.
int GetDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        deepest = std::max(deepest, 1 + GetDepth(child));
    return deepest;
}

const TiXmlElement* FindStroke(const TiXmlDocument& doc)
{
    const TiXmlElement* root = doc.RootElement();
    // A document without any element has a null root, which must be tested before Value() is
    // called.
    if (root && std::string(root->Value()) == "uStroke")
        return root;
    return vask::XmlGetChild(root, "uStroke", 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument doc;
    // The explicit size keeps zero bytes inside the text instead of ending it at the first one.
    if (!vask::XmlParseBounded(doc, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    Check(GetDepth(&doc) <= vask::kMaxXmlDepth);
    vask::CBrushInfo brush;
    vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // The result is ignored on purpose of the next check: the block has to be in range even when
    // no stroke was found.
    vask::ReadUnifiedBlockXml(block, FindStroke(doc));
    CheckBlock(block);

    TiXmlElement written("uStroke");
    vask::WriteUnifiedBlockXml(block, &written);
    TiXmlPrinter printer;
    written.Accept(&printer);
    TiXmlDocument again;
    // A refused second parse is tolerated, but once accepted the text must read as true. The
    // printed root is the stroke itself, so no search is needed.
    if (vask::XmlParseBounded(again, printer.Str())) {
        vask::CBrushInfo fresh;
        Check(vask::ReadUnifiedBlockXml(fresh.m_unified.m_blocks[0], again.RootElement()));
    }
    return 0;
}
