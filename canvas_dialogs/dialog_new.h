// File > New: the modal dialog whose four tabs (standard, comic, animation,
// template file) describe a new document, with the colour-profile selector
// below them, and the runner that restores it from the settings, runs it and
// turns the accepted tab into a new canvas window.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QHideEvent;
class QSettings;
class QShowEvent;
class QTabWidget;
class WidgetCanvas;
class WidgetNewAnime;
class WidgetNewComic;
class WidgetNewFile;
class WidgetNewStandard;
class WidgetSelectColorProfile;

class DialogNew : public QDialog
{
    Q_OBJECT

public:
    enum { kTabStandard = 0, kTabComic = 1, kTabAnime = 2, kTabTemplate = 3 };

    explicit DialogNew(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    QString getProfileRGB() const;
    QString getProfileCMYK() const;

    // The tab shown when the dialog opens (the first for one outside 0..3).
    int tabIndexToShow = kTabStandard;

    QTabWidget* tabs() const { return m_tabs; }
    WidgetNewStandard* standardPage() const { return m_standard; }
    WidgetNewComic* comicPage() const { return m_comic; }
    WidgetNewAnime* animePage() const { return m_anime; }
    WidgetNewFile* filePage() const { return m_file; }
    WidgetSelectColorProfile* profileSelector() const { return m_profiles; }

    // Forgets where the dialog was last closed, so that it opens centred.
    static void forgetPosition();

public Q_SLOTS:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTabWidget* m_tabs;
    WidgetNewStandard* m_standard;
    WidgetNewComic* m_comic;
    WidgetNewAnime* m_anime;
    WidgetNewFile* m_file;
    WidgetSelectColorProfile* m_profiles;
};

// Runs File > New over the settings store: the new canvas window (not yet in
// the document area), or null when cancelled or a template file was opened.
// historyPath names the size-history file; empty for none.
WidgetCanvas* runDialogNew(QWidget* parent, QSettings* settings, const QString& historyPath);
