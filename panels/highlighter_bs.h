// Colours brush-script source text: the host API names and script entry
// points, the Lua keywords, the Lua library functions, double-quoted strings
// and line comments, with a second palette under the dark window style.
#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QTextDocument;

class HighlighterBS : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit HighlighterBS(QTextDocument* document);
    ~HighlighterBS() override;

protected:
    // Applies every rule in order; later rules win where matches overlap.
    // No state passes from one block to the next.
    void highlightBlock(const QString& text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    // One rule "\b" + word + "\b" per word; the words go in unescaped.
    void addWordRules(const char* const* words, int count, const QTextCharFormat& format);

    QVector<Rule> rules;
    QTextCharFormat apiFormat;
    QTextCharFormat keywordFormat;
    QTextCharFormat libraryFormat;
    QTextCharFormat stringFormat;
    QTextCharFormat commentFormat;
};
