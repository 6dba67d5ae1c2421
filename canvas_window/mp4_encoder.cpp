/*
 * Runs a job as a chain of asynchronous steps: encode takes the queued frames and maps writeFrame
 * over them on the pool, a watcher then calls startFfmpeg on the owner's thread, and the process
 * signals lead to onFfmpegOutput and onFfmpegFinished. Success and failure both pass through end,
 * which closes the job. The atomic flags carry cancellation and failure between the threads, while
 * the mutex guards the frame list and the preparing count. The temporary folder has to live from
 * the first PNG until the finished video is copied out.
 */
#include "canvas_window/mp4_encoder.h"

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <numeric>
#include <vector>

class Mp4Encoder::Private
{
public:
    explicit Private(Mp4Encoder* owner) : q(owner), process(new QProcess(owner)) {}

    void encode(const QString& outputPath, int fps, const QString& programPath);
    void writeFrame(const QString& folderPath, const QList<QImage>& jobFrames, int index);
    void startFfmpeg(const QString& outputPath, int fps);
    void onFfmpegOutput();
    void onFfmpegFinished(const QString& outputPath, int exitCode, QProcess::ExitStatus status);
    void cancel();
    // Ends the job once: the temporary folder goes, then `error` on failure and `finished`.
    void end(bool failed);

    Mp4Encoder* q;
    // Read by the frame writers on the pool threads.
    std::atomic<bool> running{false};
    // Set by a frame writer that failed: the job then ends before ffmpeg.
    std::atomic<bool> frameFailed{false};
    int total = 0;
    // Counts the PNG files written while preparing, then holds the last frame number read from
    // ffmpeg, so both phases share it.
    int progress = 0;
    // Guards frames and the preparing count with its signal.
    QMutex mutex;
    QProcess* process;
    QList<QImage> frames;
    const QLatin1String outputName{"out.mp4"};
    QFutureWatcher<void> watcher;

    // The running job's folder and program; jobOpen until it has ended.
    std::unique_ptr<QTemporaryDir> folder;
    QString program;
    bool jobOpen = false;
};

Mp4Encoder::Mp4Encoder(QObject* parent) : QObject(parent), d(new Private(this)) {}

Mp4Encoder::~Mp4Encoder()
{
    cancel();
    // The process is a child of this encoder and is deleted by the QObject destructor, after d is
    // gone. Without its connections it cannot call into the deleted Private.
    d->process->disconnect();
}

bool Mp4Encoder::isRunning() const
{
    return d->running;
}

void Mp4Encoder::encode(const QString& outputPath, int fps, const QString& program)
{
    d->encode(outputPath, fps, program);
}

void Mp4Encoder::appendFrame(QImage frame)
{
    // Clearing the lowest bit rounds down to an even number: 641 becomes 640, and 480 stays 480.
    const int width = frame.width() & ~1;
    const int height = frame.height() & ~1;
    QMutexLocker lock(&d->mutex);
    d->frames.append(width == frame.width() && height == frame.height() ? frame : frame.copy(0, 0, width, height));
}

void Mp4Encoder::clear()
{
    QMutexLocker lock(&d->mutex);
    d->frames.clear();
}

void Mp4Encoder::cancel()
{
    d->cancel();
}

QString Mp4Encoder::defaultProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (!found.isEmpty())
        return found;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ffmpeg/bin/ffmpeg");
}

QString Mp4Encoder::videoCodec(const QString& program)
{
    static QHash<QString, QString> known;
    const auto it = known.constFind(program);
    if (it != known.constEnd())
        return it.value();
    QProcess probe;
    probe.start(program, {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-encoders")},
                QIODevice::ReadOnly);
    // Blocks the calling thread for up to ten seconds. A probe that hangs is killed and whatever
    // it had printed is still searched; one that cannot start leaves no names, so the default
    // below is taken and remembered.
    if (!probe.waitForFinished(10000)) {
        probe.kill();
        probe.waitForFinished();
    }
    QSet<QString> names;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // simplified() folds runs of blanks, so a row such as " V..... libx264   title" splits
        // into "V.....", "libx264" and the rest, with the name in field 1.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() >= 2)
            names.insert(fields.at(1));
    }
    QString codec = QStringLiteral("libopenh264");
    for (const char* name : {"libopenh264", "libx264", "mpeg4"}) {
        if (names.contains(QLatin1String(name))) {
            codec = QLatin1String(name);
            break;
        }
    }
    known.insert(program, codec);
    return codec;
}

QStringList Mp4Encoder::arguments(int fps, const QString& codec)
{
    // Both file names are relative and resolve in the working directory that startFfmpeg sets. The
    // pattern has to match the six-digit names of writeFrame, and the last argument has to match
    // outputName. "-stats" keeps the frame counter on standard error, where onFfmpegOutput reads
    // it, although "-v error" quiets the rest.
    return {QStringLiteral("-framerate"), QString::number(fps),      QStringLiteral("-i"),
            QStringLiteral("%06d.png"),   QStringLiteral("-v"),        QStringLiteral("error"),
            QStringLiteral("-stats"),     QStringLiteral("-nostdin"),  QStringLiteral("-vcodec"),
            codec,                        QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),
            QStringLiteral("out.mp4")};
}

void Mp4Encoder::Private::encode(const QString& outputPath, int fps, const QString& programPath)
{
    running = true;
    frameFailed = false;
    jobOpen = true;
    if (progress != 0) {
        progress = 0;
        Q_EMIT q->preparingProgress(0, total);
    }
    program = programPath.isEmpty() ? defaultProgram() : programPath;
    const QFileInfo programInfo(program);
    // A bare name such as "ffmpeg" is tested against the current directory and not looked up on
    // the search path, so callers need to pass a full path.
    if (!programInfo.isFile() || !programInfo.isExecutable()) {
        qDebug() << "invalid ffmpeg executable:" << program;
        end(true);
        return;
    }
    folder.reset(new QTemporaryDir);
    if (!folder->isValid()) {
        qDebug() << "cannnot create temporary directory";
        end(true);
        return;
    }
    QList<QImage> jobFrames;
    {
        QMutexLocker lock(&mutex);
        // The swap empties the queue under the lock, so frames appended from here on belong to the
        // next job. The failures above return earlier and leave the frames queued.
        jobFrames.swap(frames);
        total = jobFrames.size();
    }
    // QtConcurrent::map works on this vector in place, so it must outlive the run; the copy of the
    // shared pointer held by the finish handler sees to that.
    auto indices = std::make_shared<std::vector<int>>(static_cast<size_t>(total));
    std::iota(indices->begin(), indices->end(), 0);
    const QString folderPath = folder->path();
    const QFuture<void> work = QtConcurrent::map(
        *indices, [this, folderPath, jobFrames](int index) { writeFrame(folderPath, jobFrames, index); });
    watcher.setFuture(work);
    // Lives on the owner's thread, so its finished signal starts ffmpeg there and not on a pool
    // thread. It is connected before setFuture, so that even a run that is already over gets
    // reported. The member watcher serves cancel, which waits on it.
    auto* followUp = new QFutureWatcher<void>(q);
    QObject::connect(followUp, &QFutureWatcher<void>::finished, q,
                     [this, followUp, indices, outputPath, fps]() mutable {
                         followUp->deleteLater();
                         indices.reset();
                         startFfmpeg(outputPath, fps);
                     });
    followUp->setFuture(work);
}

void Mp4Encoder::Private::writeFrame(const QString& folderPath, const QList<QImage>& jobFrames, int index)
{
    // After a cancel or a failed frame the remaining calls return at once, which keeps the wait in
    // cancel short.
    if (!running || frameFailed)
        return;
    const QString path = folderPath + QStringLiteral("/%1.png").arg(index, 6, 10, QLatin1Char('0'));
    if (!jobFrames.at(index).save(path)) {
        qDebug() << "cannot write temporary image:" << path;
        frameFailed = true;
        return;
    }
    // The lock covers the signal too, so counts go out in rising order. A directly connected slot
    // would run on the pool thread with the mutex held, and would deadlock if it called
    // appendFrame or clear.
    QMutexLocker lock(&mutex);
    ++progress;
    Q_EMIT q->preparingProgress(progress, total);
}

void Mp4Encoder::Private::startFfmpeg(const QString& outputPath, int fps)
{
    // A missing frame would leave a gap the video fills with its neighbour.
    if (!running || frameFailed) {
        // A job cancelled while preparing is closed here, once the event loop delivers the
        // watcher's signal, and so after cancel has returned.
        end(true);
        return;
    }
    // The same QProcess serves each job; without this the handlers of the job before, with their
    // old output path, would fire again.
    process->disconnect();
    process->setProgram(program);
    process->setArguments(arguments(fps, videoCodec(program)));
    process->setWorkingDirectory(folder->path());
    QObject::connect(process, &QProcess::readyReadStandardError, q, [this] { onFfmpegOutput(); });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), q,
                     [this, outputPath](int exitCode, QProcess::ExitStatus status) {
                         onFfmpegFinished(outputPath, exitCode, status);
                     });
    // A program that cannot start reports no finish of its own.
    QObject::connect(process, &QProcess::errorOccurred, q, [this](QProcess::ProcessError problem) {
        if (problem != QProcess::FailedToStart)
            return;
        qDebug() << "ffmpeg cannot start:" << program;
        end(true);
    });
    process->start(QIODevice::ReadWrite);
}

void Mp4Encoder::Private::onFfmpegOutput()
{
    QByteArray bytes = process->readAllStandardError();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // The caret ties the match to the start of the chunk: "frame=  120 fps=30" gives 120, while a
    // chunk that begins with other text reports no progress.
    static const QRegularExpression counter(QStringLiteral("^frame= *(\\d+)"));
    const QRegularExpressionMatch match = counter.match(QString::fromUtf8(bytes));
    if (!match.hasMatch())
        return;
    bool ok = false;
    const int done = match.captured(1).toInt(&ok);
    if (!ok || done == progress)
        return;
    progress = done;
    Q_EMIT q->encodingProgress(done, total);
}

void Mp4Encoder::Private::onFfmpegFinished(const QString& outputPath, int exitCode, QProcess::ExitStatus status)
{
    // The kill in cancel leads here with running already cleared, so a cancelled run ends as a
    // failure and leaves the chosen path untouched.
    if (!running) {
        end(true);
        return;
    }
    if (exitCode != 0 || status != QProcess::NormalExit) {
        qDebug() << "ffmpeg error:" << exitCode << status << QString::fromUtf8(process->readAllStandardError());
        end(true);
        return;
    }
    // Copied beside the target and renamed over it: a failed copy keeps the old file.
    if (!vask::CopyFileOverwrite(vask::FromQString(folder->filePath(outputName)), vask::FromQString(outputPath))) {
        qDebug() << "cannot rename to" << outputPath;
        end(true);
        return;
    }
    if (progress != 100)
        Q_EMIT q->encodingProgress(100, total);
    end(false);
}

void Mp4Encoder::Private::cancel()
{
    // Cleared before the kill and the wait, since the frame writers and the finish handler both
    // read it to tell that the job was cancelled.
    running = false;
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(30000);
    }
    watcher.waitForFinished();
}

void Mp4Encoder::Private::end(bool failed)
{
    if (!jobOpen)
        return;
    jobOpen = false;
    running = false;
    // Removes the PNG files and the video with the folder, so onFfmpegFinished has to copy the
    // result out before it calls end.
    folder.reset();
    if (failed)
        Q_EMIT q->error();
    Q_EMIT q->finished();
}
