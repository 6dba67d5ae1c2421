// The canvas window's document readers: a flat or tiled image, a copy of
// another document, a project file and a PSD file become the window's
// document.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_import.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "_manga/text_render/font_list.h"
#include "_manga/text_render/text_info.h"
#include "host/debug_log.h"
#include "text/text_tables.h"
#include "canvas_window/dialog_text.h"
#include "canvas_window/widget_central.h"

#include <QMessageBox>

namespace {

// An index for textTool, whereas the kFile constants index textFile; the two sets of numbers are
// independent of each other.
const int kToolInvalidProject = 91;
const int kFileLayerDataMissing = 11;
const int kFileRepairLayerTree = 27;
const int kFileNoLayerRoom = 28;
const int kFileTextTooLarge = 33;
const int kFileTextNotDrawn = 36;
const int kFileTextSizeNotDrawn = 39;
const int kFileTextSizeEntry = 40;
const int kFileTextBoxNotDrawn = 41;
const int kFileTextBoxEntry = 42;
// Profile timer slots, not message numbers, so sharing the value 41 with kFileTextBoxNotDrawn has
// no meaning.
const int kDecodeSlot = 41;
const int kMipmapSlot = 43;

void warn(QWidget* parent, const QString& text, const vask::WString& path)
{
    QMessageBox::warning(parent, QString(), text + QStringLiteral("\n\n") + vask::ToQString(path), QMessageBox::Ok,
                         QMessageBox::NoButton);
}

QString milliseconds(int64_t ms)
{
    return QString::number(ms) + QStringLiteral(" [ms]");
}

// The load's total time, the decode and mipmap profile slots (reset after)
// and the time of every step the loader recorded.
void logProjectLoad(int64_t elapsedMs, const vask::TProjectLoadInfo& info)
{
    vask::CProfileTimer& profile = vask::GetProfileTimer();
    benchLog(QString());
    benchLog(QStringLiteral("OpenKZP: ") + milliseconds(elapsedMs));
    benchLog(QStringLiteral("(Decode) ") + milliseconds(profile.GetTime(kDecodeSlot)) + QStringLiteral(", (Mipmap) ") +
             milliseconds(profile.GetTime(kMipmapSlot)) + QStringLiteral(", "));
    // The slots must be read before this reset, which keeps one load's times from adding to those
    // of the next.
    profile.ResetGroup6();
    // Each pair holds the milliseconds first and the step's name second.
    for (const auto& step : info.m_layerTimes)
        benchLog(vask::ToQString(step.second) + QStringLiteral(" -> ") + milliseconds(step.first));
}

// A layer outside the folder it names is put back on the top level when the user agrees.
void offerTreeRepair(QWidget* parent, vask::CMangaDoc& doc)
{
    if (doc.IsTreeConsistent())
        return;
    // Only an explicit Yes changes the document; No, or closing the box, leaves the tree as it was
    // loaded.
    if (QMessageBox::warning(parent, QString(), textFile(kFileRepairLayerTree), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::NoButton) == QMessageBox::Yes)
        doc.RepairFolderTree();
}

} // namespace

void WidgetCanvas::warnInvalidProject(QWidget* parent, const vask::WString& path)
{
    warn(parent, textTool(kToolInvalidProject), path);
}

namespace {

// The message, then the names (nothing for no names).
void warnLayers(QWidget* parent, int message, const std::vector<vask::WString>& names)
{
    // Lets loadProject pass its lists without testing them first.
    if (names.empty())
        return;
    QString text = textFile(message) + QStringLiteral("\n\n");
    for (const vask::WString& name : names)
        text += vask::ToQString(name) + QStringLiteral(", ");
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

void WidgetCanvas::warnMissingLayers(QWidget* parent, const std::vector<vask::WString>& names)
{
    warnLayers(parent, kFileLayerDataMissing, names);
}

void WidgetCanvas::warnOversizedTexts(QWidget* parent, const std::vector<vask::WString>& names)
{
    warnLayers(parent, kFileTextTooLarge, names);
}

void WidgetCanvas::warnUndrawableTexts(QWidget* parent, const std::vector<vask::WString>& names)
{
    warnLayers(parent, kFileTextNotDrawn, names);
}

void WidgetCanvas::warnTextSizes(QWidget* parent, const std::vector<vask::TTextSizeRefusal>& refusals)
{
    QStringList sizes;
    QStringList boxes;
    for (const vask::TTextSizeRefusal& refusal : refusals) {
        const QString name = vask::ToQString(refusal.m_name);
        const QString dpi = QString::number(refusal.m_dpi);
        // A refusal with both box sides zero concerns the character size; one nonzero side is
        // enough to make it a box refusal, so 0 by 5000 lands in the second list.
        if (refusal.m_boxWidth == 0 && refusal.m_boxHeight == 0)
            sizes.append(textFile(kFileTextSizeEntry)
                             .arg(name, DialogText::sizeText(refusal.m_size), DialogText::unitText(refusal.m_unit),
                                  QString::number(refusal.m_pixels, 'f', 0), dpi));
        else
            boxes.append(textFile(kFileTextBoxEntry)
                             .arg(name, QString::number(refusal.m_boxWidth), QString::number(refusal.m_boxHeight), dpi));
    }
    // Both kinds share one message box: each part is a heading with the limit, a blank line and
    // one line per text. A kind without entries adds no part, and an empty list of refusals shows
    // no box.
    QStringList parts;
    if (!sizes.isEmpty())
        parts.append(textFile(kFileTextSizeNotDrawn).arg(vask::kMaxTextCharPixels) + QStringLiteral("\n\n") +
                     sizes.join(QLatin1Char('\n')));
    if (!boxes.isEmpty())
        parts.append(textFile(kFileTextBoxNotDrawn).arg(vask::kMaxTextBoxPixels) + QStringLiteral("\n\n") +
                     boxes.join(QLatin1Char('\n')));
    if (!parts.isEmpty())
        QMessageBox::warning(parent, QString(), parts.join(QStringLiteral("\n\n")), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

void WidgetCanvas::warnRefusedText(QWidget* parent, const vask::CTextInfo& text, const vask::WString& name, int dpi)
{
    // If the size is drawable at this dpi, the refusal has another cause and only the name is
    // reported. Otherwise the text supplies the figures for the detailed message.
    if (text.IsSizeDrawable(dpi))
        warnUndrawableTexts(parent, {name});
    else
        warnTextSizes(parent, {text.GetSizeRefusal(name, dpi)});
}

void WidgetCanvas::warnNoLayerRoom(QWidget* parent, int layers, int room)
{
    // Each arg fills the lowest numbered place left, so the order of the calls must match the
    // message: layers wanted, room left, then the limit.
    const QString text = textFile(kFileNoLayerRoom).arg(layers).arg(room).arg(vask::CMangaDoc::kMaxLayers);
    QMessageBox::warning(parent, QString(), text,
                         QMessageBox::Ok, QMessageBox::NoButton);
}

void WidgetCanvas::resetFromImage32(const vask::CImage32& image)
{
    // The window keeps its document object and only the contents are replaced. setupDocumentView
    // has to follow so the view is set up for the new contents; the other readers keep the same
    // order.
    canvas->GetDoc()->ResetFromImage(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromImage8(const vask::CImage8& image)
{
    canvas->GetDoc()->ResetFromImage8(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromImage1(const vask::CImage1& image)
{
    canvas->GetDoc()->ResetFromImage1(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromTile32(const vask::CImageTile32& image)
{
    canvas->GetDoc()->ResetFromTile32(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromTile64(const vask::CImageTile64& image)
{
    canvas->GetDoc()->ResetFromTile64(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromTile8(const vask::CImageTile8& image)
{
    canvas->GetDoc()->ResetFromTile8(image);
    setupDocumentView();
}

void WidgetCanvas::resetFromTile1(const vask::CImageTile1& image)
{
    canvas->GetDoc()->ResetFromTile1(image);
    setupDocumentView();
}

void WidgetCanvas::copyDocument(const vask::CMangaDoc& source)
{
    // The source is only read, and the window goes on working with its own document.
    canvas->GetDoc()->CopyFrom(source);
    setupDocumentView();
}

bool WidgetCanvas::loadProject(const vask::WString& path)
{
    // The font list lives for this load only, while info carries the options in and brings the
    // step times and the lists of affected layers back out.
    vask::CFontList fonts;
    vask::TProjectLoadInfo info;
    info.m_updateCaches = true;
    info.m_loadPixels = true;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    beginProcessing();
    const int64_t start = vask::GetTimeMs();
    // The result is held back rather than acted on here, so that the processing state and the wait
    // cursor are ended on failure too.
    const bool loaded = vask::LoadProject(*canvas->GetDoc(), path, &fonts, info, reportProgress);
    logProjectLoad(vask::GetTimeMs() - start, info);
    endProcessing();
    // Ended before any message box opens, so the user doesn't answer questions under a wait
    // cursor.
    vask::EndWaitCursor(cursor);
    // Runs for a failed load as well: the loader works directly on the window's document, so the
    // view has to be set up for whatever it now holds.
    setupDocumentView();
    if (!loaded) {
        warnInvalidProject(this, path);
        return false;
    }
    // These lists don't make the load fail. The project is open by now, each list with entries
    // gets its own message, and the result stays true whatever the user answers about the tree.
    warnMissingLayers(this, info.m_missingLayers);
    warnOversizedTexts(this, info.m_oversizedTexts);
    warnTextSizes(this, info.m_textSizes);
    offerTreeRepair(this, *canvas->GetDoc());
    return true;
}

bool WidgetCanvas::loadPsd(const vask::WString& path)
{
    vask::TPsdImportOptions options;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    beginProcessing();
    vask::ImportPsd(path, *canvas->GetDoc(), options, reportProgress);
    endProcessing();
    vask::EndWaitCursor(cursor);
    // The importer reports its outcome through the options: m_valid tells whether it succeeded,
    // and m_refusal may hold a reason, shown in place of the general text when it isn't empty.
    if (!options.m_valid)
        warn(this,
             options.m_refusal.empty() ? QStringLiteral("Not a valid PSD file") : vask::ToQString(options.m_refusal),
             path);
    // Also reached after a refusal, once the message has been closed, because the import was given
    // the window's own document.
    setupDocumentView();
    return options.m_valid;
}
