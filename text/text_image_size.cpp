// Texts of the image size and timeline size dialogs, one row per message id.
// Every text stands exactly as shown, blanks, punctuation and spelling included.
#include "text/text_tables.h"

#include "text/text_lookup.h"

namespace {

// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru; nullptr shows the English text.
const TTextRow kRows[] = {
    {0,
     {"Width",
      "幅",
      "宽度",
      "寬度",
      "너비",
      "Largura",
      "Ancho",
      "Weite",
      "Largeur",
      "Ширина"}},
    {1,
     {"Height",
      "高さ",
      "高度",
      "高度",
      "높이",
      "Altura",
      "Altura",
      "Höhe",
      "Hauteur",
      "Высота"}},
    {4,
     {"Constrain Proportions",
      "比率の保持",
      "保持等比例",
      "保持等比例",
      "비율 유지",
      "Restringir Proporções",
      "Conservar proporciones",
      "Proportionen beschränken",
      "Conserver les proportions",
      "Пропорции ограничений"}},
    {5,
     {"Image Size",
      "画像解像度",
      "图像分辨率",
      "圖像解析度",
      "이미지 해상도",
      "Tamanho da Imagem",
      "Resolución de imagen",
      "Bildgröße",
      "Taille de l'image",
      "Размер изображения"}},
};

}  // namespace

QString textImageSize(int id)
{
    return lookupText(kRows, id);
}
