// Texts of the print dialog, one row per message id.
// Every text stands exactly as shown, blanks, punctuation and spelling included.
#include "text/text_tables.h"

#include "text/text_lookup.h"

namespace {

// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru; nullptr shows the English text.
const TTextRow kRows[] = {
    {0,
     {"Print",
      "印刷",
      "打印",
      "列印",
      "인쇄",
      "Imprimir",
      "Imprimir",
      nullptr,
      "Impression",
      "Печать"}},
    {1,
     {"Print to Fit Paper",
      "用紙いっぱいに印刷",
      "按纸张大小打印",
      "滿版列印",
      "용지 전체에 인쇄",
      "Imprimir em Escala para Caber no Papel",
      "Imprimir sin Margen",
      nullptr,
      "Impression adaptée au format du papier",
      "Печать по ширине бумаги"}},
    {2,
     {"Use Image Resolution",
      "画像解像度を適用",
      "应用图像分辨率",
      "應用於圖片解析度",
      "이미지 해상도 적용",
      "Aplicar Resolução da Imagem",
      "Aplicar Resolución de Imagen",
      nullptr,
      "Appliquer la résolution de l'image",
      "Применить разрешение изображения"}},
    {3,
     {"Printing Scale",
      "倍率",
      "倍率",
      "倍率",
      "배율",
      "Fator da Escala",
      "Escala (aumento/reducción)",
      nullptr,
      "Facteur d'échelle",
      "Кратность"}},
};

}  // namespace

QString textPrint(int id)
{
    return lookupText(kRows, id);
}
