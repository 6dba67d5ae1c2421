/*
 * Checks two text helpers for menu captions. stripAccelerator cuts a "(&X)" group holding exactly
 * one character and keeps everything around it, blanks and dots included. stripMenuText gives the
 * caption without that group and without a closing "...". Both are compared with literal texts,
 * among them near misses that must come back unchanged.
 */
#include "controls/menu_accelerator.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuAcceleratorTest, StripRemovesOnlyAOneLetterGroupAtTheLastParenthesis)
{
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"File(&F)", "File"},
        {"Open(&O)...", "Open..."},
        {"Save (&S)", "Save "},                   // the blank stays
        {"Motion Blur (&M)...", "Motion Blur ..."},
        {"ファイル(&F)", "ファイル"},
        {"(&AB)", "(&AB)"},                       // more than one character
        {"(&A) x)", "(&A) x)"},                   // a later ")"
        {"Create Selection from Layer (&Opacity)", "Create Selection from Layer (&Opacity)"},
        {"Open (&A) and (&B)", "Open (&A) and "}, // the last group only
        {"(&A)(&B", "(&A)(&B"},                   // the last "(&" has no ")"
        {"&New...", "&New..."},
        {"Export...", "Export..."},
        {"", ""},
    };
    // The table is decoded as UTF-8, which the katakana row needs.
    for (const auto& c : cases)
        EXPECT_EQ(stripAccelerator(QString::fromUtf8(c.text)), QString::fromUtf8(c.stripped)) << c.text;
}

TEST(MenuAcceleratorTest, MenuTextAlsoDropsTheLastEllipsis)
{
    EXPECT_EQ(stripMenuText(QStringLiteral("Open(&O)...")), QStringLiteral("Open"));
    EXPECT_EQ(stripMenuText(QStringLiteral("Export...")), QStringLiteral("Export"));
    // Four dots lose three, and "(APNG)" stays because it has no "&".
    EXPECT_EQ(stripMenuText(QStringLiteral("Exportar Animação (APNG)....")), QStringLiteral("Exportar Animação (APNG)."));
    EXPECT_EQ(stripMenuText(QStringLiteral("Save(&S)")), QStringLiteral("Save"));
    EXPECT_EQ(stripMenuText(QStringLiteral("Layer")), QStringLiteral("Layer"));
}

} // namespace
