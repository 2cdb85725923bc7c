#pragma once

#include <QString>
#include <memory>

#include "store/cash/cash_register.h"
#include "support/operator_fixture.h"
#include "support/scripted_prompt.h"
#include "support/shop_database.h"
#include "ui/cash/cash_context.h"

class QWidget;

// A shop with its database, an open-able register, operators and a scripted operator: what the
// cash windows need.
struct CashFixture : OperatorFixture {
  CashFixture();
  CashContext context() { return {*cash, session, language, prompt, shop.shop()}; }

  std::unique_ptr<Database> db;
  std::unique_ptr<CashRegister> cash;
  ScriptedPrompt prompt;
};

// The text of a PDF (pdftotext), "" when it cannot be read.
QString pdfText(const QString& path);
