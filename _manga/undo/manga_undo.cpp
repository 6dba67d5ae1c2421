/*
 * Steps through a ring of records with a single write position. m_index is the slot the next
 * commit fills, m_count the number of records kept behind it, and m_undone, zero or negative, how
 * many of those are undone, so the border between done and undone lies at m_index + m_undone. A
 * push runs Begin, fills the record and ends in Finish; TakeUndo and TakeRedo move the border and
 * hand out a slot, and ReturnRecord moves it back.
 */
#include "_manga/undo/manga_undo.h"

#include "_manga/core/timing.h"
#include "_manga/document/manga_doc.h"

#include <algorithm>

namespace vask {

CMangaUndo::CMangaUndo(CMangaDoc* doc) : m_doc(doc) {}

CMangaUndo::~CMangaUndo()
{
    Clear();
}

void CMangaUndo::Clear()
{
    for (int slot = 0; slot < kSlots; ++slot)
        ClearSlot(slot);
    m_count = 0;
    m_index = 0;
    m_undone = 0;
    m_steps = 0;
}

int64_t CMangaUndo::GetMemoryUsage() const
{
    int64_t bytes = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        bytes += GetSlotMemory(slot);
    return bytes;
}

int64_t CMangaUndo::GetSlotMemory(int slot) const
{
    return m_undo[slot].GetMemoryUsage() + m_redo[slot].GetMemoryUsage();
}

void CMangaUndo::ClearSlot(int slot)
{
    m_undo[slot].Clear();
    m_redo[slot].Clear();
    m_redoable[slot] = false;
}

TUndoRecord* CMangaUndo::NewRecord()
{
    m_pushTime = static_cast<int>(GetTimeMs());
    // A push after an undo gives up the undone records: with m_index 5, m_count 5 and m_undone -2,
    // both the write position and the count fall back to 3, so slots 3 and 4 are no longer part of
    // the history.
    if (m_undone != 0) {
        m_index = Wrap(m_index + m_undone);
        m_count += m_undone;
        m_undone = 0;
    }
    ClearSlot(m_index);
    return &m_undo[m_index];
}

void CMangaUndo::Commit()
{
    m_count = std::min(m_count + 1, kSlots);
    m_index = m_index + 1 == kSlots ? 0 : m_index + 1;
    m_serial += 1;
    MarkChange(+1);
    // Until here m_pushTime holds the start time set by NewRecord; from here on it is a duration.
    m_pushTime = static_cast<int>(GetTimeMs()) - m_pushTime;
    TrimToBudget();
    m_steps += 1;
}

void CMangaUndo::TrimToBudget()
{
    int64_t sum = 0;
    for (int i = 0; i < m_count; ++i) {
        const int slot = Wrap(m_index - 1 - i);
        sum += GetSlotMemory(slot);
        if (sum <= kBudget)
            continue;
        // Three records of 30 MiB sum to 90 at i == 2, over the budget of 64, so m_count becomes 2
        // and the other 126 slots are cleared.
        m_count = i == 0 ? 1 : i;
        for (int k = 0; k < kSlots - m_count; ++k)
            ClearSlot(Wrap(m_index + k));
        return;
    }
}

void CMangaUndo::TrimAfterUndo()
{
    int64_t sum = GetMemoryUsage();
    while (sum > kBudget && m_count + m_undone > 0) {
        const int oldest = Wrap(m_index - m_count);
        sum -= GetSlotMemory(oldest);
        ClearSlot(oldest);
        m_count -= 1;
    }
    // Lowering m_index while raising m_undone keeps their sum, so the slot TakeUndo is about to
    // return does not shift; stopping at -1 spares that slot.
    while (sum > kBudget && m_undone < -1) {
        m_index = Wrap(m_index - 1);
        sum -= GetSlotMemory(m_index);
        ClearSlot(m_index);
        m_count -= 1;
        m_undone += 1;
    }
}

TUndoRecord* CMangaUndo::TakeUndo(CMangaDoc* doc)
{
    if (!CanUndo())
        return nullptr;
    KeepMarkForReturn();
    MarkChange(-1);
    m_serial += 1;
    m_undone -= 1;
    m_steps -= 1;
    // Worked out after the decrement: m_index 5 and m_undone -1 give slot 4. TakeRedo works out
    // its slot before stepping, which gives the same 4.
    const int slot = Wrap(m_index + m_undone);
    const TUndoRecord& record = m_undo[slot];
    TUndoRecord& twin = m_redo[slot];
    twin.Clear();
    twin.kind = record.kind;
    twin.caption = record.caption;
    twin.rect = record.rect;
    std::copy(record.iparam, record.iparam + 8, twin.iparam);
    std::copy(record.dparam, record.dparam + 8, twin.dparam);
    m_redoable[slot] = CaptureRedo(twin, record, doc);
    TrimAfterUndo();
    return &m_undo[slot];
}

TUndoRecord* CMangaUndo::TakeRedo()
{
    const int slot = Wrap(m_index + m_undone);
    if (m_undone == 0 || !m_redoable[slot])
        return nullptr;
    KeepMarkForReturn();
    MarkChange(+1);
    m_serial += 1;
    m_undone += 1;
    m_steps += 1;
    return &m_redo[slot];
}

void CMangaUndo::ReturnRecord(bool redo)
{
    const int step = redo ? -1 : 1;
    if (!redo) {
        const int slot = Wrap(m_index + m_undone);
        m_redo[slot].Clear();
        m_redoable[slot] = false;
    }
    m_serial += 1;
    m_undone += step;
    m_steps += step;
    if (m_doc == nullptr)
        return;
    redo ? m_doc->DecrementChangeCount() : m_doc->IncrementChangeCount();
    // The flag describes the latest take alone, so a record has to be returned before another one
    // is taken.
    if (!m_markedBeforeTake)
        m_doc->ClearModified();
}

void CMangaUndo::KeepMarkForReturn()
{
    m_markedBeforeTake = m_doc != nullptr && m_doc->IsModified();
}

void CMangaUndo::DropUndone()
{
    while (m_undone < 0) {
        m_index = Wrap(m_index - 1);
        ClearSlot(m_index);
        m_count -= 1;
        m_undone += 1;
    }
}

TUndoRecord& CMangaUndo::Begin(int kind, const std::string& caption)
{
    TUndoRecord& record = *NewRecord();
    record.kind = kind;
    record.caption = caption;
    return record;
}

bool CMangaUndo::Finish(bool captured)
{
    if (captured) {
        Commit();
        return true;
    }
    // The change goes ahead unrecorded: still unsaved work, and the user is
    // to be told that it cannot be undone.
    if (m_doc != nullptr)
        m_doc->SetModified();
    Clear();
    m_recordFailed.store(true);
    return false;
}

void CMangaUndo::MarkChange(int step)
{
    if (m_doc == nullptr)
        return;
    m_doc->SetModified();
    step > 0 ? m_doc->IncrementChangeCount() : m_doc->DecrementChangeCount();
}

} // namespace vask
