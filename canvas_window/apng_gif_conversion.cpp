/*
 * Turns an animated PNG into a looping GIF and holds the writer that does the file work. The
 * dialog function collects the length and the target from the user and calls the converter, which
 * pulls frames from the reader one at a time and hands the chosen ones to the writer. The writer
 * unpacks each frame into bytes for the encoder and collects the result in a ".part" file. Its
 * calls must run open, addFrame, commit, because nothing reaches the target before commit.
 */
#include "canvas_window/apng_gif_conversion.h"

#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/progress.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/format/apng_reader.h"
#include "_manga/image/image.h"
#include "canvas_window/widget_central.h"
#include "controls/file_dialog.h"
#include "dialogs/dialog_convert_gif.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace {

const int kFileSaveFailed = 3;
const int kFileFrames = 23;
const int kFileSeconds = 24;
const int kFileSourceFile = 25;

} // namespace

// A pixel is one 32-bit value with alpha in the top byte, then red, green and blue, so 0xFF102030
// comes out as the bytes 10 20 30 FF. Shifting the value, rather than copying memory, keeps the
// result independent of the machine's byte order.
std::vector<uint8_t> ImageToRgbaBytes(const vask::CImage32& image)
{
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // Widened before multiplying, since 30000 x 30000 x 4 would overflow 32 bits.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = bytes.data();
    for (int32_t y = 0; y < height; ++y) {
        const vask::TPixel32* row = image.PixelPtrConst(0, y);
        for (int32_t x = 0; x < width; ++x, out += 4) {
            const uint32_t v = row[x].m_v;
            out[0] = static_cast<uint8_t>(v >> 16);
            out[1] = static_cast<uint8_t>(v >> 8);
            out[2] = static_cast<uint8_t>(v);
            out[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    return bytes;
}

GifFileWriter::~GifFileWriter()
{
    // m_open is true only between a successful open and the commit, so a committed GIF is not
    // touched here.
    if (!m_open)
        return;
    m_encoder.Close();
    vask::RemoveFile(m_temporary);
}

bool GifFileWriter::open(const QString& target, int width, int height, bool loop)
{
    m_target = vask::FromQString(target);
    m_temporary = vask::MakeFileBeside(m_target, u".part");
    if (m_temporary.empty())
        return false;
    // The encoder is opened only once the file is; if either fails, the half-made file goes and
    // m_open stays false, which makes addFrame and commit refuse.
    if (!m_file.OpenWrite(m_temporary) || !m_encoder.Open(&m_file, width, height, loop ? 1 : 0, 0, nullptr)) {
        m_file.Close();
        vask::RemoveFile(m_temporary);
        return false;
    }
    m_open = true;
    return true;
}

bool GifFileWriter::addFrame(const vask::CImage32& frame, int delay)
{
    if (!m_open)
        return false;
    const std::vector<uint8_t> bytes = ImageToRgbaBytes(frame);
    // The failure sticks: later calls also return false and commit will not rename. This lets
    // copyApngFrames ignore the result of each call.
    if (!m_encoder.AddFrame(bytes.data(), frame.GetWidth(), frame.GetHeight(), delay, 8, false))
        m_failed = true;
    return !m_failed;
}

bool GifFileWriter::commit()
{
    if (!m_open)
        return false;
    // Cleared first, so a second commit returns false and the destructor does not remove the file
    // again.
    m_open = false;
    // Close stands first in the chain so that it runs even after a failed frame, and before the
    // rename.
    const bool written = m_encoder.Close() && !m_failed && vask::ReplaceWithTemp(m_temporary, m_target);
    if (!written)
        vask::RemoveFile(m_temporary);
    return written;
}

namespace {

// Reads the source's frames into the GIF, keeping one frame per step of
// credit (all of them for step 0).
void copyApngFrames(vask::CApngReader& reader, uint32_t frameCount, double step, GifFileWriter& gif)
{
    // A frame is kept when a whole credit is available, and each frame earns step. With step 0.5
    // and 6 frames, the credit before each is 1, 0.5, 1, 0.5, 1, 0.5, so frames 0, 2 and 4 are
    // kept, and frame 5 because it is the last.
    double credit = 1.0;
    for (;;) {
        vask::CImage32 frame;
        bool gotFrame = false;
        int32_t index = 0;
        int32_t numerator = 0;
        int32_t denominator = 0;
        const bool more = reader.ReadChunk(frame, gotFrame, index, numerator, denominator);
        if (gotFrame && denominator != 0) {
            const vask::TCursorHandle cursor = vask::BeginWaitCursor();
            if (step == 0.0 || credit >= 1.0 || static_cast<uint32_t>(index) + 1 == frameCount) {
                // The delay is cut to whole hundredths: 1/30 s gives 3.
                gif.addFrame(frame, static_cast<int>(static_cast<double>(numerator) / denominator * 100.0));
                credit -= 1.0;
            }
            credit += step;
            vask::EndWaitCursor(cursor);
            vask::SetProgress(reportProgress, frameCount > 0 ? index * 100.0 / frameCount : 0.0);
        }
        // Tested after the frame is handled, so a frame delivered by the final call is not lost.
        if (!more)
            return;
    }
}

} // namespace

bool ConvertApngToGif(const QString& source, const QString& target, int targetSeconds, double sourceSeconds)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameCount = 0;
    uint32_t loops = 0;
    const vask::WString path = vask::FromQString(source);
    if (!vask::GetApngInfo(path, width, height, frameCount, loops))
        return false;
    vask::CApngReader reader;
    GifFileWriter gif;
    if (!reader.Open(path) || !gif.open(target, static_cast<int>(width), static_cast<int>(height), true))
        return false;
    // Fitting 40 seconds into 10 gives 0.25, one frame in four. A source length of 0 fails the
    // comparison, so it is never the divisor.
    const double step =
        targetSeconds > 0 && targetSeconds < sourceSeconds ? targetSeconds / sourceSeconds : 0.0;
    beginProcessing();
    copyApngFrames(reader, frameCount, step, gif);
    const bool written = gif.commit();
    endProcessing();
    return written;
}

void ConvertApngToGifDialog(const QString& path)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameCount = 0;
    uint32_t loops = 0;
    if (!vask::GetApngInfo(vask::FromQString(path), width, height, frameCount, loops))
        return;
    const double seconds = vask::GetApngDuration(vask::FromQString(path));
    std::unique_ptr<DialogConvertGif> dialog(new DialogConvertGif);
    dialog->m_labelSource->setText(textFile(kFileSourceFile) + QStringLiteral("  ") + path);
    dialog->m_labelLength->setText(QString::number(frameCount) + QLatin1Char(' ') + textFile(kFileFrames) +
                                   QStringLiteral("  ") + QString::number(seconds, 'f', 1) + QLatin1Char(' ') +
                                   textFile(kFileSeconds));
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Read before the dialog is destroyed below. Text that is no number gives 0, which keeps all
    // frames, just like an unchecked box.
    const int target = dialog->m_checkFit->isChecked() ? dialog->m_comboSeconds->currentText().toInt() : 0;
    dialog.reset();
    const QFileInfo source(path);
    const QString gifPath = FileDialog::getSaveFileName(windowHostWidget(), QString(),
                                                        source.absolutePath() + QLatin1Char('/') + source.fileName(),
                                                        QStringLiteral("Animation GIF (*.gif)"));
    if (gifPath.isEmpty())
        return;
    if (!ConvertApngToGif(path, gifPath, target, seconds))
        QMessageBox::warning(windowHostWidget(), QString(), textFile(kFileSaveFailed) + QStringLiteral("\n\n") + gifPath,
                             QMessageBox::Ok, QMessageBox::NoButton);
}
