// Texts of the dialog that draws a border along the selection, one row per message id.
// Every text stands exactly as shown, blanks, punctuation and spelling included.
#include "text/text_tables.h"

#include "text/text_lookup.h"

namespace {

// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru; nullptr shows the English text.
const TTextRow kRows[] = {
    {0,
     {"Draw Selection Border",
      "選択範囲の境界を描画",
      "描绘选区边界",
      "描繪選取範圍邊界",
      "선택 영역 테두리 그리기",
      "Desenhar Borda da Seleção",
      "Dibujar borde de la selección",
      "Auswahlrand zeichnen",
      "Tracer la bordure de la sélection",
      "Обвести границу выделения"}},
    {1,
     {"Inside",
      "内側",
      "内侧",
      "內側",
      "안쪽",
      "Dentro",
      "Dentro",
      "Innen",
      "Intérieur",
      "Внутри"}},
    {2,
     {"Outside",
      "外側",
      "外侧",
      "外側",
      "바깥쪽",
      "Fora",
      "Fuera",
      "Außen",
      "Extérieur",
      "Снаружи"}},
    {3,
     {"On Boundary",
      "境界上",
      "边界上",
      "邊界上",
      "경계 위",
      "Na Borda",
      "En el borde",
      "Auf der Grenze",
      "Sur la limite",
      "По границе"}},
};

}  // namespace

QString textBorder(int id)
{
    return lookupText(kRows, id);
}
