#pragma once
// A private brush-script folder for a test: set as the brush-script folder
// while the object lives, emptied after it.
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <string>

namespace vask {

class CScriptFolder {
public:
    CScriptFolder() : m_folder(Utf8ToWString(m_dir.path().toStdString()) + u"/") { SetBrushScriptFolder(m_folder); }
    ~CScriptFolder() { SetBrushScriptFolder(u""); }
    CScriptFolder(const CScriptFolder&) = delete;
    CScriptFolder& operator=(const CScriptFolder&) = delete;

    const WString& GetFolder() const { return m_folder; }
    // Writes the script file name (in the folder) with the bytes of text.
    bool Write(const WString& name, const std::string& text) const
    {
        QFile file(QString::fromStdString(WStringToUtf8(m_folder + name)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    }

private:
    QTemporaryDir m_dir;
    WString m_folder;
};

} // namespace vask
