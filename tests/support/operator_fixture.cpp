/*
 * Builds the operator fixture and its helpers, which add operators and read the log of what an
 * operator did.
 */
#include "support/operator_fixture.h"

#include <QFile>

// Members are built in the header's declaration order, not this list's order, so `files`,
// `language` and `regional` already exist when `session` takes them.
OperatorFixture::OperatorFixture()
    : language(shop.shop().languagesFolder(), language::prepareLanguages(shop.shop(), QStringLiteral(CRONOLETA_LANGUAGES_DIR))),
      files(shop.shop().systemFolder(), password_hash::Cost::minimum()),
      session(files, shop.shop(), clock, language, regional) {}

void OperatorFixture::addOperator(const QString& name, const QString& password, bool administrator,
                                  std::initializer_list<int> restricted) {
  files.save(name, password, administrator);
  OperatorFiles::Restrictions r{};
  // Restriction keys count from 1, so key 36 ticks r[35].
  for (int key : restricted) r[key - 1] = true;
  files.saveRestrictions(name, r);
}

QString OperatorFixture::activityLog(const QString& name) const {
  QFile f(files.activityLogPath(name));
  // An operator with no log file yet reads as empty text.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
