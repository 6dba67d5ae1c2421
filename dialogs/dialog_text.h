// The text dialog: a text record's lines, font, size, spacing, alignment,
// colour, edges and rotation. Only its OK and Cancel buttons exist yet: it
// hands back the record it was given.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/text_render/font_list.h"
#include "_manga/text_render/text_info.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

class DialogText : public QDialog
{
    Q_OBJECT

public:
    explicit DialogText(QWidget* parent = nullptr) : QDialog(parent)
    {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
        connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
        (new QVBoxLayout(this))->addWidget(buttons);
    }

    void setTextInfo(const vask::CTextInfo& text) { m_text = text; }
    void getTextInfo(vask::CTextInfo& text) const { text = m_text; }
    bool hasText() const { return m_text.GetLineCount() > 0; }

    // The character set of the installed face of that exact name; 0 when
    // none is installed.
    static int charSetOfFace(const vask::WString& face)
    {
        static vask::CFontList fonts;
        if (fonts.GetCount() == 0)
            fonts.Enumerate(true);
        return fonts.GetCharSet(face);
    }

private:
    vask::CTextInfo m_text;
};
