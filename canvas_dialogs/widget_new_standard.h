// The "Standard" page of the new-canvas dialog: width and height in pixels,
// centimetres or inches, resolution, paper-size presets, the initial layer,
// the background with its swatch, and the history of created sizes. The page
// holds each size both as the typed text and in whole pixels.
#pragma once

#include "dialogs/size_units.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class WidgetBG;

// One remembered size of the history: as typed, in its units.
struct NewHistoryEntry {
    double width = 10.0;
    double height = 10.0;
    int widthUnit = 0;
    int heightUnit = 0;
    int dpi = 600;

    bool operator==(const NewHistoryEntry& other) const
    {
        return width == other.width && height == other.height && widthUnit == other.widthUnit &&
               heightUnit == other.heightUnit && dpi == other.dpi;
    }
};

class WidgetNewStandard : public QWidget, public CSizeFieldPair
{
    Q_OBJECT

public:
    // At most this many sizes are kept after an addition.
    static constexpr int kMaxHistory = 20;

    // Builds the page and makes it the current standard page.
    explicit WidgetNewStandard(QWidget* parent = nullptr);
    ~WidgetNewStandard() override;

    // 0 "Color Layer", 1 "8 bit Layer".
    int getLayerIndex() const;
    // 0 "Transparent", 1 "Color".
    int getBGIndex() const;
    // The swatch's colour, alpha in the top byte.
    uint32_t getBGColor() const;

    void setLayerIndex(int index);

    // ---- size history ----
    // Replaces the entries by those of the file; a missing file gives none.
    void loadHistory(const QString& path);
    // Writes the entries (nothing when there is none); false, with the old
    // file left as it was, when the file cannot be written.
    bool saveHistory(const QString& path);
    // Records the page's current size in front.
    void addHistory();
    void updateHistoryList();
    void updateDeleteButton();
    const std::vector<NewHistoryEntry>& historyEntries() const { return m_history; }

    QComboBox* paperCombo() const { return m_comboPaper; }
    QComboBox* layerCombo() const { return m_comboLayer; }
    QPushButton* exchangeButton() const { return m_buttonExchange; }
    QComboBox* bgCombo() const { return m_comboBG; }
    WidgetBG* swatch() const { return m_swatch; }
    QListView* historyView() const { return m_historyView; }
    QPushButton* deleteButton() const { return m_buttonDelete; }

    // The standard page constructed last, or null once it is gone.
    static WidgetNewStandard* current();

public Q_SLOTS:
    void onWidthKeyUp();
    void onHeightKeyUp();
    void onUnitXChanged(int unit);
    void onUnitYChanged(int unit);
    void onDpiChanged(const QString& text);
    void onDpiChanged2(int index);
    void onTemplateSelect(int index);
    void onExchange();
    void onComboBG(int index);
    void onHistoryClick(const QModelIndex& index);
    void onHistoryDelete();

private:
    void buildRows();
    void fillPaperCombo();
    void connectSlots();

    QComboBox* m_comboPaper;
    QComboBox* m_comboLayer;
    QPushButton* m_buttonExchange;
    QComboBox* m_comboBG;
    WidgetBG* m_swatch;
    QListView* m_historyView;
    QPushButton* m_buttonDelete;
    QStringList m_historyTexts;
    QStringListModel* m_historyModel;
    std::vector<NewHistoryEntry> m_history;
};

// Selects the background combo index of the current standard page (no slot
// runs, the swatch is not touched); nothing while there is none.
void setNewStandardBGIndex(int index);

// The history list's text of an entry: "1600 px * 1200 px (350 dpi)".
QString NewHistoryText(const NewHistoryEntry& entry);
