/*
 * Spreads one save over many calls of Step: the first due call opens the binary part and notes the
 * undo serial, later calls write one layer each, and the call after the last layer writes the XML
 * part and closes the writer. IsDue gates every one of these calls, so a stroke during a pass only
 * pauses it, while a changed serial restarts it. m_passStamp holds the serial being written and
 * m_savedStamp the one completed. The free functions at the end pack the finished parts and keep
 * the path record.
 */
#include "_manga/project/auto_save.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/timing.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/layer_pixels.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

namespace vask {

namespace {

const uint32_t kChangeDelayMs = 60000;
const uint32_t kActivityDelayMs = 5000;
const size_t kMemoryProbeBytes = 33554432;
const char16_t kUntitled[] = u"Untitled";

// The cast keeps the low 32 bits, so the value wraps to 0 about every 49.7 days; times may be
// compared only by unsigned subtraction.
uint32_t SystemClock()
{
    return static_cast<uint32_t>(GetTimeMs());
}

} // namespace

CAutoSaveState::CAutoSaveState(TClock clock) : m_clock(clock != nullptr ? clock : SystemClock)
{
    const uint32_t now = Now();
    m_armedTime = now;
    m_lastActivityTime = now;
    m_passStartTime = now;
}

void CAutoSaveState::SetClock(TClock clock)
{
    m_clock = clock != nullptr ? clock : SystemClock;
    // Times taken from the previous clock mean nothing on the new one, so all three are taken
    // again before the next subtraction.
    const uint32_t now = Now();
    m_armedTime = now;
    m_lastActivityTime = now;
    m_passStartTime = now;
}

// Defined here, where CChunkWriter is a complete type, as the unique_ptr member needs. A writer is
// still present only when a pass was under way.
CAutoSaveState::~CAutoSaveState()
{
    if (m_writer)
        m_writer->Close();
}

bool CAutoSaveState::IsDue(const CMangaDoc& doc, const CMangaUndo& undo)
{
    if (m_failed || m_savedStamp == undo.m_serial)
        return false;
    const uint32_t now = Now();
    // The query itself starts the 60 s wait: the call that arms the timer sees a difference of 0
    // and returns false.
    if (!m_timerArmed) {
        m_timerArmed = true;
        m_armedTime = now;
    }
    // Unsigned differences stay right across a wrap: armed at 4294967000 and asked at 59000, the
    // first gives 59296, still under 60000.
    if (now - m_armedTime < kChangeDelayMs || now - m_lastActivityTime < kActivityDelayMs)
        return false;
    // Dropping the pass stamp here makes the next due Step begin again at layer 0 instead of
    // resuming.
    if (!doc.IsModified()) {
        m_passStamp = -1;
        return false;
    }
    return true;
}

int CAutoSaveState::Step(CMangaDoc& doc, const CMangaUndo& undo, const WString& xmlPath, const WString& binPath,
                         bool zlib)
{
    if (!IsDue(doc, undo))
        return AUTO_SAVE_IDLE;
    const int stamp = undo.m_serial;
    // With an unchanged serial, a document of 3 layers takes 5 due calls: one to start, three for
    // layers, one to finish. The stamp -1 forces a start in the same way as a new serial.
    if (stamp != m_passStamp) {
        OpenBinaryPart(binPath);
        // The binary part has just been opened anew, so the earlier completed pass no longer
        // counts, even if the serial returns to its value.
        m_savedStamp = 0;
        m_passStamp = stamp;
        m_nextLayer = 0;
        m_writeTime = 0;
        m_passStartTime = Now();
        return AUTO_SAVE_STARTED;
    }
    if (m_nextLayer < doc.GetLayerCount())
        return WriteNextLayer(doc, zlib);
    return FinishPass(doc, xmlPath, stamp);
}

int CAutoSaveState::WriteNextLayer(CMangaDoc& doc, bool zlib)
{
    CMangaLayer* layer = m_nextLayer >= 0 ? doc.GetLayer(m_nextLayer) : nullptr;
    if (layer == nullptr)
        return AUTO_SAVE_LAYER;
    if (!CheckMemory())
        return AUTO_SAVE_FAILED;
    const uint32_t start = Now();
    const TProjectSaveInfo info(zlib, nullptr);
    // A failed image entry skips the mask entry and drops the whole pass. The index moves on only
    // after both succeed, so no layer is passed over half written.
    if (!WriteLayerPixels(*m_writer, LayerEntryName(m_nextLayer, "img"), *layer, info) ||
        !WriteLayerMaskPixels(*m_writer, LayerEntryName(m_nextLayer, "mask"), *layer, info))
        return DropPass();
    m_nextLayer += 1;
    // Sums layer writing alone; the start and the XML part are not included.
    m_writeTime += Now() - start;
    return AUTO_SAVE_LAYER;
}

int CAutoSaveState::FinishPass(CMangaDoc& doc, const WString& xmlPath, int stamp)
{
    if (!CheckMemory())
        return AUTO_SAVE_FAILED;
    TProjectSaveInfo info;
    // The layers' pixels are already in the binary part from the earlier steps; the remaining
    // entries go through the same open writer.
    info.m_writePixels = false;
    info.m_binWriter = m_writer.get();
    // Bytes the disk could not take may show only when the file is closed.
    if (!WriteProjectParts(doc, xmlPath, info) || !m_writer->Close())
        return DropPass();
    // Reached only after a successful Close, so m_savedStamp never names a serial whose binary
    // part failed to close. Disarming the timer gives the next change a full 60 s wait.
    m_writer.reset();
    m_passStamp = stamp;
    m_savedStamp = stamp;
    m_timerArmed = false;
    m_nextLayer = -1;
    m_armedTime = Now();
    m_lastActivityTime = m_armedTime;
    return AUTO_SAVE_COMPLETE;
}

int CAutoSaveState::DropPass()
{
    m_writer->Close();
    m_writer.reset();
    // Clearing the saved stamp keeps the document due, and disarming the timer makes the retry
    // wait 60 s from the next IsDue that finds it unsaved, so a full disk is not tried at every
    // step.
    ForgetPass();
    m_nextLayer = -1;
    m_timerArmed = false;
    return AUTO_SAVE_NOT_WRITTEN;
}

bool CAutoSaveState::CheckMemory()
{
    // Through a volatile pointer, so that the allocation is not optimised away.
    void* volatile probe = std::malloc(kMemoryProbeBytes);
    const bool available = probe != nullptr;
    std::free(probe);
    if (available)
        return true;
    // Nothing in this class sets the flag back, so IsDue refuses from here on, also after SetClock
    // or ForgetPass.
    m_failed = true;
    if (m_writer) {
        m_writer->Close();
        m_writer.reset();
    }
    return false;
}

void CAutoSaveState::OpenBinaryPart(const WString& binPath)
{
    m_writer.reset(new CChunkWriter());
    m_writer->Open(binPath);
}

void CAutoSaveState::Touch()
{
    // Applies within a pass too: no further layer is written until 5 s have gone by.
    m_lastActivityTime = Now();
}

void CAutoSaveState::ResetTimer()
{
    // Only the arming is undone; the stamps stay, and the next IsDue that sees an unsaved serial
    // starts the 60 s afresh.
    m_timerArmed = false;
}

void CAutoSaveState::ForgetPass()
{
    m_savedStamp = 0;
    m_passStamp = -1;
}

bool PackAutoSave(const WString& xmlPath, const WString& binPath, const WString& targetPath)
{
    return PackVerifiedProject(xmlPath, binPath, targetPath, nullptr) == PROJECT_SAVE_OK;
}

bool WriteAutoSavePath(const WString& recordPath, const WString& docPath)
{
    TiXmlDocument document;
    // LinkEndChild hands the node to the document, which deletes it; neither node may be deleted
    // here.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("Ostrel");
    XmlSetAttrW(root, "path", docPath);
    document.LinkEndChild(root);
    return SaveFileReplacing(recordPath, XmlPrintDocument(document));
}

WString ReadAutoSavePath(const WString& recordPath)
{
    TiXmlDocument document;
    if (!XmlParseFile(document, recordPath))
        return kUntitled;
    // A record that parses but has no such root also gives kUntitled.
    const TiXmlElement* root = XmlGetChild(&document, "Ostrel", 0);
    return root != nullptr ? XmlGetAttrW(root, "path") : WString(kUntitled);
}

} // namespace vask
