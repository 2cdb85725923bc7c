#pragma once

#include <QString>
#include <vector>

class Language;

// The built-in names the database holds in the shop's language: the four customer groups, the
// default product category and the five discount reasons (section `Config_regional` of the
// language file), and the four services (section `Funcoes`).
namespace default_names {

struct NameKey {
  const char* section;
  const char* key;
};

inline constexpr int kGroupCount = 4;
inline constexpr int kReasonCount = 5;
// The groups' discounts, in order: the last is the free group.
inline constexpr const char* kGroupDiscounts[kGroupCount] = {"0", "15", "30", "100"};

const std::vector<NameKey>& groupKeys();
const std::vector<NameKey>& reasonKeys();   // the first is the default reason
const std::vector<NameKey>& categoryKeys(); // one: the default category
const std::vector<NameKey>& serviceKeys();

// The text of a name in `language`; the key itself when the language lacks it, so that no row
// ever gets an empty name.
QString text(const Language& language, const NameKey& key);

}  // namespace default_names
