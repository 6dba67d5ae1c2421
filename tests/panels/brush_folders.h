// Brush folders of a test's own and the answer to the next open-file dialog.
#pragma once

#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"

#include "tests/support/answer_modal.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The bitmap, texture and script folders in a temporary folder while it
// lives; source files for the tests in "src".
class BrushFolders
{
public:
    BrushFolders()
        : m_bitmap(vask::GetBrushBitmapFolder()),
          m_texture(vask::GetBrushTextureFolder()),
          m_script(vask::GetBrushScriptFolder())
    {
        for (const char* name : {"brush_bitmap", "brush_texture", "brush_script", "src"})
            QDir().mkpath(m_dir.filePath(QLatin1String(name)));
        vask::SetBrushBitmapFolder(vask::FromQString(path("brush_bitmap/")));
        vask::SetBrushTextureFolder(vask::FromQString(path("brush_texture/")));
        vask::SetBrushScriptFolder(vask::FromQString(path("brush_script/")));
    }

    ~BrushFolders()
    {
        vask::SetBrushBitmapFolder(m_bitmap);
        vask::SetBrushTextureFolder(m_texture);
        vask::SetBrushScriptFolder(m_script);
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString path(const char* relative) const { return path(QLatin1String(relative)); }
    QStringList files(const char* folder) const
    {
        return QDir(path(folder)).entryList(QDir::Files, QDir::Name);
    }

    void writeText(const char* relative, const char* text) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void writePng(const char* relative) const
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(image.save(path(relative), "PNG"));
    }

private:
    QTemporaryDir m_dir;
    vask::WString m_bitmap;
    vask::WString m_texture;
    vask::WString m_script;
};

// The next file dialog opens in the folder and accepts the names (one, or
// several quoted).
inline void answerOpenFiles(const QString& folder, const QString& names)
{
    answerModal<QFileDialog>([folder, names](QFileDialog* dialog) {
        dialog->setDirectory(folder);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names);
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
}
