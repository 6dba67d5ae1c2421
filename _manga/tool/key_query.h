// Exact held-key questions over an edit context's key history (Ctrl with
// Shift is not Ctrl). Only the queries the drawing tools ask exist so far,
// and they answer as if no key were held: the key modes come with the
// modifier keys.
#pragma once

namespace vask {

class CKeyState;

class CKeyQuery {
public:
    // The history is not owned.
    explicit CKeyQuery(const CKeyState* keys) : m_keys(keys) {}

    bool IsCtrl() const { return false; }
    // Z alone: the brush erases.
    bool IsZ() const { return false; }

private:
    const CKeyState* m_keys;
};

} // namespace vask
