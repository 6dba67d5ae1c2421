// The time-lapse settings ("Timelapse Settings"): three check boxes showing
// the mirror, select and draft switches. Only the boxes' states exist yet;
// running it accepts them as they were.
#pragma once

#include <QDialog>

class DialogLapse : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // The boxes take the switches' values; storeOptions copies them back.
    void loadOptions(bool mirror, bool select, bool draft)
    {
        m_mirror = mirror;
        m_select = select;
        m_draft = draft;
    }
    void storeOptions(bool& mirror, bool& select, bool& draft) const
    {
        mirror = m_mirror;
        select = m_select;
        draft = m_draft;
    }
    int exec() override { return QDialog::Accepted; }

private:
    bool m_mirror = false;
    bool m_select = false;
    bool m_draft = true;
};
