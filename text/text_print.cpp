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
    {4,
     {"Print to a PDF File (no printer is installed)",
      "PDFファイルに印刷 (プリンターがインストールされていません)",
      "打印到 PDF 文件（未安装打印机）",
      "列印至 PDF 檔案（未安裝印表機）",
      "PDF 파일로 인쇄 (설치된 프린터가 없습니다)",
      "Imprimir em um arquivo PDF (nenhuma impressora instalada)",
      "Imprimir en un archivo PDF (no hay ninguna impresora instalada)",
      "In eine PDF-Datei drucken (kein Drucker installiert)",
      "Imprimer dans un fichier PDF (aucune imprimante n'est installée)",
      "Печать в файл PDF (принтер не установлен)"}},
};

}  // namespace

QString textPrint(int id)
{
    return lookupText(kRows, id);
}
