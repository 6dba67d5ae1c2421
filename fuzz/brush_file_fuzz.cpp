// Writes arbitrary bytes to a private file and imports it as a brush file
// into private, emptied tip, texture and script folders. Whatever the bytes,
// nothing is written outside those folders and no temporary file stays
// behind.
#include <QDir>
#include <QtGlobal>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A private folder holding the input file and the three brush folders,
// made once per process and removed at exit.
class CBrushScratch {
public:
    CBrushScratch()
    {
        std::string path = fuzz_support::ScratchFolder() + "/qm-brush-file-fuzz-XXXXXX";
        Check(mkdtemp(&path[0]) != nullptr);
        m_root = QString::fromStdString(path);
        for (const char* folder : {"tips", "textures", "scripts"})
            Check(QDir(m_root).mkdir(folder));
        vask::SetBrushScriptFolder(Folder("scripts"));
    }
    ~CBrushScratch() { QDir(m_root).removeRecursively(); }

    vask::WString Folder(const char* name) const
    {
        return vask::Utf8ToWString((m_root + "/" + name + "/").toStdString());
    }

    vask::WString Fill(const uint8_t* data, size_t size) const
    {
        const std::string path = (m_root + "/input.kzb").toStdString();
        FILE* file = std::fopen(path.c_str(), "wb");
        Check(file != nullptr);
        Check(size == 0 || std::fwrite(data, 1, size, file) == size);
        Check(std::fclose(file) == 0);
        return vask::Utf8ToWString(path);
    }

    // Only the input and the three folders at the top; no temporary file in
    // them. The folders are emptied for the next input.
    void CheckAndEmpty() const
    {
        const QDir root(m_root);
        Check(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() == 4);
        for (const char* name : {"tips", "textures", "scripts"}) {
            QDir folder(m_root + "/" + name);
            for (const QString& file : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                Check(!file.endsWith(".tmp"));
                Check(folder.remove(file));
            }
        }
    }

private:
    QString m_root;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const CBrushScratch scratch;
    (void)quiet;
    vask::CBrushInfo brush;
    vask::ReadBrushFile(scratch.Fill(data, size), brush, scratch.Folder("tips"), scratch.Folder("textures"));
    scratch.CheckAndEmpty();
    return 0;
}
