#pragma once
// What the fuzz entry points that read files share: a private scratch file
// rewritten for every input, a Qt message handler that keeps quiet and the
// GUI application some readers need.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"

namespace fuzz_support {

inline void QuietQtMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// Quiet Qt messages and, once per process, the GUI application that fonts
// and text rendering need.
inline void StartQuietGuiApplication(const char* name)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qInstallMessageHandler(QuietQtMessages);
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static std::string program = name;
        static char* argv[] = {&program[0], nullptr};
        new QGuiApplication(argc, argv);
    }
}

// $TMPDIR, else memory-backed /dev/shm: rewriting a file on disk for every
// input costs more than the reading under test.
inline std::string ScratchFolder()
{
    const char* folder = std::getenv("TMPDIR");
    if (folder && *folder)
        return folder;
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// A private file created once per process, removed at exit; its name ends
// with the suffix (an extension for readers that go by it).
class CScratchFile {
public:
    explicit CScratchFile(const char* stem, const std::string& suffix = std::string())
    {
        m_path = ScratchFolder() + "/" + stem + "-XXXXXX" + suffix;
        const int fd = mkstemps(&m_path[0], static_cast<int>(suffix.size()));
        if (fd < 0)
            std::abort();
        close(fd);
    }
    ~CScratchFile() { std::remove(m_path.c_str()); }

    vask::WString Path() const { return vask::Utf8ToWString(m_path); }

    void Fill(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        if (file == nullptr || (size != 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
            std::abort();
    }

private:
    std::string m_path;
};

} // namespace fuzz_support
