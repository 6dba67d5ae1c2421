// The main function of a test program that makes its own Qt application
// object, and the fixtures such programs read.
#pragma once

#include "tests/support/modal_watchdog.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// Every folder the program touches lies in one temporary folder, which
// outlives the tests (and any instance lock the last one holds); the
// application object (of the class given) is kept until exit, as the
// program keeps its own; no modal window is left waiting.
template <class TApplication = QApplication>
inline int runWindowTests(int argc, char** argv)
{
    static QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.filePath(QLatin1String(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    }
    static TApplication* app = new TApplication(argc, argv);
    Q_UNUSED(app);
    ::testing::InitGoogleTest(&argc, argv);
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}

// A JSON file under the source folder (QM_SOURCE_DIR, else the current
// folder); a null document when it cannot be read.
inline QJsonDocument sourceJson(const char* relativePath)
{
    const char* root = std::getenv("QM_SOURCE_DIR");
    QFile file(QDir(QLatin1String(root ? root : ".")).filePath(QLatin1String(relativePath)));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    return QJsonDocument::fromJson(file.readAll());
}
