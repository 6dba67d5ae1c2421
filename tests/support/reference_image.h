// Screenshots against the committed reference pictures: QM_UPDATE_REFERENCES=1
// writes the pictures instead of comparing.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

// Pixels differing by more than 24 in some channel.
inline int countDifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                std::abs(qBlue(p) - qBlue(q)) > 24 || std::abs(qAlpha(p) - qAlpha(q)) > 24)
                ++count;
        }
    }
    return count;
}

// Compares the shot with <source>/<folder>/<name>.png; at most allowed pixels
// may differ.
inline void compareWithReference(const QImage& shot, const char* folder, const QString& name, int allowed)
{
    const QString directory =
        QString::fromLocal8Bit(qgetenv("QM_SOURCE_DIR")) + QLatin1Char('/') + QLatin1String(folder);
    const QString path = directory + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage picture = shot.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIsSet("QM_UPDATE_REFERENCES")) {
        QDir().mkpath(directory);
        ASSERT_TRUE(picture.save(path, "PNG", 0)) << path.toStdString();
        return;
    }
    QImage reference(path);
    ASSERT_FALSE(reference.isNull()) << path.toStdString();
    reference = reference.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(reference.size(), picture.size()) << name.toStdString();
    EXPECT_LE(countDifferentPixels(reference, picture), allowed) << name.toStdString();
}
