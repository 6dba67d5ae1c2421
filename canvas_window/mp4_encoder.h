// Encodes QImage frames into an MP4 video through the external ffmpeg
// program. A job writes the frames as numbered PNG files into a new
// temporary folder on Qt's global thread pool, then runs ffmpeg there as a
// child process (an argument list, no shell) writing "out.mp4", which is
// copied beside the chosen path and renamed over it. A frame that cannot be
// written fails the job before ffmpeg starts. The chosen path never
// reaches ffmpeg.
//
// Threads: the encoder lives on the thread that made it, which must run an
// event loop until `finished`; only the frame files are written elsewhere.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class Mp4Encoder : public QObject
{
    Q_OBJECT

public:
    class Private;

    explicit Mp4Encoder(QObject* parent = nullptr);
    // Cancels a running job and waits until ffmpeg and the frame writing are gone.
    ~Mp4Encoder() override;

    // Starts a job with every frame appended so far. An empty program picks
    // defaultProgram(). Ends with `finished`, after `error` on failure.
    void encode(const QString& outputPath, int fps, const QString& program);
    bool isRunning() const;

    // The first of: ffmpeg found on the search path, the application
    // folder's "ffmpeg/bin/ffmpeg".
    static QString defaultProgram();
    // The video encoder the program offers, in this order of preference:
    // libopenh264, libx264, mpeg4 (libopenh264 when it names none). Asked
    // once per program and remembered for the run.
    static QString videoCodec(const QString& program);
    // ffmpeg's arguments for the frames of a job at fps frames per second.
    static QStringList arguments(int fps, const QString& codec);

Q_SIGNALS:
    void preparingProgress(int done, int total);
    void encodingProgress(int done, int total);
    void finished();
    void error();

public Q_SLOTS:
    // Odd sides lose their last column or row (yuv420p needs even sides).
    void appendFrame(QImage frame);
    void clear();
    void cancel();

private:
    std::unique_ptr<Private> d;
};
