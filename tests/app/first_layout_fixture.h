// The main window's first layout measured in DejaVu Sans at 12 points,
// loaded from its file: the font the offscreen platform picks on Debian,
// larger than a desktop's usual one, whatever fonts the machine has installed.
#pragma once

#include "tests/support/pinned_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QSize>

#include <gtest/gtest.h>

// A few turns of the event loop, for layouts and posted resizes to settle.
inline void settleLayout()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Parameterised by a window or screen size; the application font is the
// pinned one while a test runs.
class FirstLayoutTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vask::LoadPinnedFonts());
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    }

    void TearDown() override { QApplication::setFont(m_font); }

    QFont m_font;
};
