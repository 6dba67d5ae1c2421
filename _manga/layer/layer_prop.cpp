/*
 * Holds the defaults of a layer's attributes; the constructor relies on it alone, so a number
 * field added to the struct stays indeterminate until it is set here too.
 */
#include "_manga/layer/layer_prop.h"

namespace vask {

void TLayerProp::Reset()
{
    m_id = 0;
    // -1 stands for no parent, since 0 can be a real stack index.
    m_parentId = -1;
    m_parentIndex = -1;
    m_kind = 4;
    m_mode = 1;
    m_lumi = 0;
    m_visible = 1;
    m_alpha = 255;
    m_color = 0xff000000;
    m_uiColor = 0;
    m_draft = 0;
    m_locked = 0;
    m_clipping = 0;
    m_protectAlpha = 0;
    m_reference = 0;
    m_frameNum = 1;
    m_folderOpen = 1;
    m_editTarget = 0;
    m_maskLinked = 1;
    m_ofsX = 0;
    m_ofsY = 0;
    m_moveX = 0.0;
    m_moveY = 0.0;
    m_moveStartX = 0.0;
    m_moveStartY = 0.0;
    m_masking = 0;
    m_maskingType = 0;
    m_halftoneType = 0;
    m_halftoneLine = 60;
    m_halftoneDensityType = 0;
    m_halftoneDensityValue = 10;
    m_aa = 0;
    m_name.clear();
}

} // namespace vask
