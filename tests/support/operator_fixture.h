#pragma once

#include <memory>

#include "store/cash/stored_text.h"
#include "store/language/language_file.h"
#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "support/fake_clock.h"
#include "support/temp_shop.h"

// A shop folder with the project's language files and an operator session over its system
// folder; hashes use the library's minimum cost so that tests stay quick.
struct OperatorFixture {
  OperatorFixture();
  // Adds an operator with the given restriction keys ticked.
  void addOperator(const QString& name, const QString& password, bool administrator, std::initializer_list<int> restricted = {});
  QString activityLog(const QString& name) const;

  TempShop shop;
  FakeClock clock;
  Language language;
  RegionalFormat regional{u',', u'.', true};
  OperatorFiles files;
  OperatorSession session;
};
