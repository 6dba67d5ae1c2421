// Pen and touch pointer messages as this program handles them, made from Qt
// events: every touch point of a QTouchEvent becomes one message, its press a
// down, its move an update and its release a leave, at the point's window
// position. Pen messages have no source here; they are built directly.
#pragma once

#include <cstdint>
#include <vector>

class QTouchEvent;

namespace vask {

enum : int32_t {
    kPointerUpdate = 0x0245,
    kPointerDown = 0x0246,
    kPointerUp = 0x0247,
    kPointerLeave = 0x024A,
};

enum : int32_t { kPointerTypeTouch = 2, kPointerTypePen = 3 };

struct TPointerMessage {
    int32_t m_message = kPointerUpdate;
    int32_t m_pointerType = kPointerTypeTouch;
    int32_t m_pointerId = 0;
    // Window pixels, whole numbers.
    int32_t m_x = 0;
    int32_t m_y = 0;
    // Pens: 0..1024 and the barrel button.
    int32_t m_rawPressure = 0;
    bool m_barrel = false;
};

// The messages of the event's pressed, moved and released points, in order;
// stationary points give none.
std::vector<TPointerMessage> TouchPointerMessages(const QTouchEvent& event);

// Raw pen pressure to 0..1: r / 1024 for 1 <= r <= 1024, else 0.
double PointerPenPressure(int32_t raw);

} // namespace vask
