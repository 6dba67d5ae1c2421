#include "text/core_text.h"

#include "_manga/core/text_encoding.h"
#include "_manga/pixel/blend.h"
#include "text/text_tables.h"

#include <QString>

namespace {

constexpr int kNoText = -1;

// textLayer id of each blend mode, by vask::TBlendMode.
constexpr int kBlendModeTextIds[vask::BLEND_MODE_COUNT] = {
    315, 310, 311, 312, 335, 330, kNoText, 328, 313, 314, 316, 317, 318,
    329, 319, 320, 332, 333, 321, 322, 323, 324, 325, 326, 334,
};

int blendModeTextIdOf(int mode)
{
    if (mode < 0 || mode >= vask::BLEND_MODE_COUNT)
        return kNoText;
    return kBlendModeTextIds[mode];
}

// The blend lists of the layer panel and the brush editor leave out
// pass-through and linear dodge, and so does the engine's name of a mode.
bool isListedBlendMode(int mode)
{
    return mode != vask::BLEND_THROUGH && mode != vask::BLEND_LDODGE;
}

}  // namespace

QString blendModeTextId(int mode)
{
    const int id = blendModeTextIdOf(mode);
    return id == kNoText ? QStringLiteral("") : textLayer(id);
}

vask::WString GetBlendModeText(int mode)
{
    const int id = blendModeTextIdOf(mode);
    if (id == kNoText || !isListedBlendMode(mode))
        return vask::WString();
    return vask::FromQString(textLayer(id));
}

vask::WString GetMessageText(int id)
{
    return textCore(id);
}
