// The bits that tell MainWindow::mangaUpdate which parts of the user
// interface an operation made stale. Producers or them together; the
// refresh maps each bit to its work.
#pragma once

#include <QString>

#include <cstdint>

namespace UpdateFlags {

enum : uint32_t {
    LAYER = 0x1,
    OBJECT = 0x2,
    BRUSHCONTROL = 0x4,
    COLOR = 0x8,
    NAVI = 0x10,
    NAVI_R = 0x20,
    ALIGN = 0x40,
    OBJECT_R = 0x80,
    CHILD = 0x100,
    CHILD_R = 0x200,
    BRUSHLIST = 0x400,
    LAYER_R = 0x800,
    COLOR_CHANGE = 0x1000,
    TOOL = 0x2000,
    TOOL_R = 0x4000,
    CONTROL = 0x10000,
    LAYERACTIVE = 0x20000,
    CHILD_SCROLL = 0x40000,
    CHILD_LAYERPREVIEW = 0x80000,
    BRUSHCONTROLFIXED = 0x100000,
    ONIONPLAY = 0x200000,
};

} // namespace UpdateFlags

// The names of the set bits 0..14 and 16..20 in ascending order, each
// followed by ", "; ONIONPLAY and the unused bits add nothing.
QString updateFlagNames(uint32_t flags);
