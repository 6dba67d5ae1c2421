// Texts of the rotation dialog and the angle unit of the transform bar and the navigator, one row per message id.
// Every text stands exactly as shown, blanks, punctuation and spelling included.
#include "text/text_tables.h"

#include "text/text_lookup.h"

namespace {

// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru; nullptr shows the English text.
const TTextRow kRows[] = {
    {0,
     {"Designate Rotate Degree",
      "回転角度を指定",
      "指定旋转角度",
      "指定旋轉角度",
      "회전 각도 지정",
      "Designar Grau de Rotação",
      "Indicar ángulo de rotación",
      "Drehgrad bestimmen",
      "Spécifier le degré de rotation",
      "Указать угол поворота"}},
    {1,
     {"Angle",
      "角度",
      "角度",
      "角度",
      "각도",
      "Ângulo",
      "Ángulo",
      "Achse",
      nullptr,
      "Угол"}},
    {2,
     {"Degree",
      "度",
      "度",
      "度",
      "도",
      "Grau",
      "Grado",
      "Grad",
      "Degré",
      "°"}},
};

}  // namespace

QString textRotate(int id)
{
    return lookupText(kRows, id);
}
