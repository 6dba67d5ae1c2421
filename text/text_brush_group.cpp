// Texts of the dialog that names a brush group, one row per message id.
// Every text stands exactly as shown, blanks, punctuation and spelling included.
#include "text/text_tables.h"

#include "text/text_lookup.h"

namespace {

// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru; nullptr shows the English text.
const TTextRow kRows[] = {
    {0,
     {"Brush Group",
      "ブラシグループ",
      "笔刷组",
      "筆刷群組",
      "브러시 그룹",
      "Grupo de Pincéis",
      "Grupo de pinceles",
      "Pinselgruppe",
      "Groupe de pinceaux",
      "Группа кистей"}},
    {1,
     {"Name",
      "名前",
      "名称",
      "名稱",
      "이름",
      "Nome",
      "Nombre",
      "Bezeichnung",
      "Nom",
      "Имя"}},
};

}  // namespace

QString textBrushGroup(int id)
{
    return lookupText(kRows, id);
}
