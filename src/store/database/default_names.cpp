/*
 * Fixed lists of language-file keys for the seed names, each built once on its first call. text()
 * looks a key up in the language and falls back to the key name itself when the text is empty.
 */
#include "store/database/default_names.h"

#include "store/language/language_file.h"

namespace default_names {

const std::vector<NameKey>& groupKeys() {
  static const std::vector<NameKey> keys{
      {"Config_regional", "Grupo1"}, {"Config_regional", "Grupo2"}, {"Config_regional", "Grupo3"}, {"Config_regional", "Grupo4"}};
  return keys;
}

const std::vector<NameKey>& reasonKeys() {
  static const std::vector<NameKey> keys{{"Config_regional", "Desconto1"}, {"Config_regional", "Desconto2"},
                                         {"Config_regional", "Desconto3"}, {"Config_regional", "Desconto4"},
                                         {"Config_regional", "Desconto5"}};
  return keys;
}

const std::vector<NameKey>& categoryKeys() {
  static const std::vector<NameKey> keys{{"Config_regional", "Categoria1"}};
  return keys;
}

const std::vector<NameKey>& serviceKeys() {
  static const std::vector<NameKey> keys{
      {"Funcoes", "String22"}, {"Funcoes", "String23"}, {"Funcoes", "String24"}, {"Funcoes", "String25"}};
  return keys;
}

QString text(const Language& language, const NameKey& key) {
  const QString t = language.text(QString::fromLatin1(key.section), QString::fromLatin1(key.key));  // language-keys: dynamic
  // For example, a language without Config_regional/Grupo2 yields the name "Grupo2", never an
  // empty one.
  return t.isEmpty() ? QString::fromLatin1(key.key) : t;
}

}  // namespace default_names
