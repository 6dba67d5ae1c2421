// An ordered list of owned items with a current item, beside a parallel list
// of selection marks (one separately allocated byte per item, 1 marked). The
// document's layers, a vector layer's objects and a layer's materials each
// keep one. Both arrays have room for kCapacity entries, allocated once; mark
// i belongs to item i. After every insertion and removal the marks are
// normalised: a non-empty list always has its current item marked.
#pragma once

#include <cstdint>

namespace vask {

template <class TItem>
class TMarkedList {
public:
    static constexpr int32_t kCapacity = 1024;

    TMarkedList() : m_count(0), m_items(new TItem*[kCapacity]()), m_current(0), m_markCount(0),
                    m_marks(new uint8_t*[kCapacity]()), m_currentMark(0)
    {
    }
    ~TMarkedList()
    {
        DeleteMarks();
        DeleteItems();
        delete[] m_marks;
        delete[] m_items;
    }
    TMarkedList(const TMarkedList&) = delete;
    TMarkedList& operator=(const TMarkedList&) = delete;

    int32_t GetCount() const { return m_count; }
    // Heap bytes of the item and mark arrays and the marks (the items not counted).
    uint64_t GetArrayMemory() const
    {
        return 2u * kCapacity * sizeof(void*) + static_cast<uint64_t>(m_markCount) * sizeof(uint8_t);
    }
    bool IsFull() const { return m_count >= kCapacity; }
    // The item, null for an index outside 0..count-1.
    TItem* GetItem(int32_t index) const { return IsItemIndex(index) ? m_items[index] : nullptr; }
    bool IsItemIndex(int32_t index) const { return index >= 0 && index < m_count; }
    bool IsMarkIndex(int32_t index) const { return index >= 0 && index < m_markCount; }
    bool IsMarked(int32_t index) const { return IsMarkIndex(index) && *m_marks[index] != 0; }
    void SetMarked(int32_t index, bool on)
    {
        if (IsMarkIndex(index))
            *m_marks[index] = on ? 1 : 0;
    }
    void ClearMarks()
    {
        for (int32_t i = 0; i < m_markCount; ++i)
            *m_marks[i] = 0;
    }

    // A new default-constructed item at index (appended for an index outside
    // the grown list), current and the only marked one; null, and nothing
    // changed, when the list is full.
    TItem* InsertNew(int32_t index)
    {
        if (IsFull())
            return nullptr;
        if (m_markCount < kCapacity) {
            m_marks[m_markCount] = new uint8_t(0);
            m_currentMark = MoveLast(m_marks, m_markCount, index);
        }
        TItem* item = new TItem();
        m_items[m_count] = item;
        m_current = MoveLast(m_items, m_count, index);
        ClearMarks();
        Normalize();
        return item;
    }

    // Moves the mark at from to to and makes it the current mark, then the
    // item likewise; each half only with two or more entries, to != from and
    // both inside its own count. True when the items moved.
    bool Move(int32_t to, int32_t from)
    {
        if (MoveEntry(m_marks, m_markCount, to, from))
            m_currentMark = to;
        if (!MoveEntry(m_items, m_count, to, from))
            return false;
        m_current = to;
        return true;
    }

    // The item at index becomes current; when its mark exists it becomes the
    // current mark and the only one set. Nothing for an index outside the items.
    void Select(int32_t index)
    {
        if (!IsItemIndex(index))
            return;
        m_current = index;
        if (!IsMarkIndex(index))
            return;
        m_currentMark = index;
        ClearMarks();
        *m_marks[index] = 1;
        Normalize();
    }

    // set: the mark becomes 1, else it is toggled; with makeCurrent and the
    // mark now set the item becomes current and the current mark. Then
    // normalised. Nothing for an index outside the items or the marks.
    void Select(int32_t index, bool set, bool makeCurrent)
    {
        if (!IsItemIndex(index) || !IsMarkIndex(index))
            return;
        *m_marks[index] = set || *m_marks[index] == 0 ? 1 : 0;
        if (makeCurrent && *m_marks[index] != 0) {
            m_current = index;
            m_currentMark = index;
        }
        Normalize();
    }

    // Exactly the listed indices inside the marks are marked, then normalised.
    template <class TIndexList>
    void SelectList(const TIndexList& indexes)
    {
        ClearMarks();
        for (const int32_t index : indexes)
            SetMarked(index, true);
        Normalize();
    }

    // Deletes the item at index and its mark, the following ones moving
    // down; false, after normalising, for an index outside the items.
    bool Remove(int32_t index)
    {
        if (IsMarkIndex(index))
            m_currentMark = TakeOut(m_marks, m_markCount, index, m_currentMark);
        if (!IsItemIndex(index)) {
            Normalize();
            return false;
        }
        m_current = TakeOut(m_items, m_count, index, m_current);
        Normalize();
        return true;
    }

    // With no mark set the current item is marked and becomes the current
    // mark; when the current item is not marked the topmost marked item
    // becomes current and the current mark. A marked current item leaves
    // both indices alone, and so does a list without any mark to find. An
    // empty list is left alone.
    void Normalize()
    {
        if (m_count <= 0)
            return;
        if (!HasAnyMark() && IsItemIndex(m_current) && IsMarkIndex(m_current)) {
            m_currentMark = m_current;
            *m_marks[m_current] = 1;
        }
        if (IsMarked(m_current))
            return;
        for (int32_t i = m_count - 1; i >= 0; --i) {
            if (IsMarked(i)) {
                m_current = i;
                m_currentMark = i;
                return;
            }
        }
    }

    bool HasAnyMark() const
    {
        for (int32_t i = 0; i < m_markCount; ++i) {
            if (*m_marks[i] != 0)
                return true;
        }
        return false;
    }

    // Deletes every mark / item, counts 0; the arrays stay.
    void DeleteMarks()
    {
        for (int32_t i = 0; i < m_markCount; ++i) {
            delete m_marks[i];
            m_marks[i] = nullptr;
        }
        m_markCount = 0;
    }
    void DeleteItems()
    {
        for (int32_t i = 0; i < m_count; ++i) {
            delete m_items[i];
            m_items[i] = nullptr;
        }
        m_count = 0;
    }

    int32_t m_count;
    TItem** m_items;
    int32_t m_current;
    int32_t m_markCount;
    uint8_t** m_marks;
    int32_t m_currentMark;

private:
    // The entry just stored at array[count] is counted and moved to index
    // when index lies inside the grown list, differs from the end and the
    // list had an entry before; returns its final position.
    template <class TEntry>
    static int32_t MoveLast(TEntry** array, int32_t& count, int32_t index)
    {
        const int32_t last = count++;
        if (index < 0 || index >= count || index == last || count < 2)
            return last;
        TEntry* moved = array[last];
        for (int32_t i = last; i > index; --i)
            array[i] = array[i - 1];
        array[index] = moved;
        return index;
    }

    // array[from] put at to, the entries between keeping their order.
    template <class TEntry>
    static bool MoveEntry(TEntry** array, int32_t count, int32_t to, int32_t from)
    {
        if (count < 2 || to == from || to < 0 || from < 0 || to >= count || from >= count)
            return false;
        TEntry* moved = array[from];
        for (int32_t i = from; i < to; ++i)
            array[i] = array[i + 1];
        for (int32_t i = from; i > to; --i)
            array[i] = array[i - 1];
        array[to] = moved;
        return true;
    }

    // Deletes array[index], closes the gap and returns the adjusted current position.
    template <class TEntry>
    static int32_t TakeOut(TEntry** array, int32_t& count, int32_t index, int32_t current)
    {
        delete array[index];
        for (int32_t i = index; i + 1 < count; ++i)
            array[i] = array[i + 1];
        array[--count] = nullptr;
        if (current >= count)
            --current;
        return current < 0 ? 0 : current;
    }
};

} // namespace vask
