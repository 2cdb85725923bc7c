#pragma once

#include <functional>
#include <initializer_list>

class Permissions;
class QMainWindow;

// The main window's entries an operator restriction switches off. Rights are those of the
// operator at the counter when a menu opens, so they follow a change of operator; `extra`, when
// given, must also hold for an entry to be enabled (for example "no register is open").
struct GuardedEntry {
  const char* name;  // the entry's object name
  int restriction;
  std::function<bool()> extra = {};
};
void guardEntries(QMainWindow& window, const Permissions& permissions, std::initializer_list<GuardedEntry> entries);
