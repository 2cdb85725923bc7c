/*
 * Prepares a started server core for access-code tests. It swaps in a recording sound player and
 * gives the fake stations two terminal files. Its helpers insert code rows, read one column of a
 * code, count rows and log in restricted operators. waitFor pumps the event loop until a flag set
 * by a callback turns true.
 */
#include "support/code_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "store/operators/operator_files.h"
#include "store/operators/operator_session.h"
#include "support/qt_app.h"

CodeFixture::CodeFixture() {
  ensureApplication();
  start();
  // The raw pointer is taken before ownership moves to the server, so tests can read what was
  // played.
  auto player = std::make_unique<RecordingSoundPlayer>(server->settings(), server->cache());
  sounds = player.get();
  server->setSoundPlayer(std::move(player));
  // FakeRunningCodes::terminalFile looks terminals up by index, so terminal 0 maps to Micro01 and
  // terminal 1 to Micro02.
  stations.files = {shop.path(QStringLiteral("Terminais/Micro01.dat")), shop.path(QStringLiteral("Terminais/Micro02.dat"))};
  prompt.clear();
}

void CodeFixture::addCode(const QString& code, const QString& credit, const QString& type, bool vendido, bool vinculado,
                          const QString& status) {
  server->database().exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso,status,Valor_Disponivel,Tipo_Codigo,URL,"
                                         "Data_Criacao,Vendido,Vinculado) values (?,?,?,?,'www',?,?,?)"),
                          {code, status, credit, type, QStringLiteral("14/03/2026"), vendido, vinculado});
}

QString CodeFixture::field(const QString& code, const QString& name) {
  // `name` is pasted into the SQL as a column name; only the code is bound as a parameter.
  return server->database()
      .scalar(QStringLiteral("Select %1 From Codigo_Acesso Where Codigo_Acesso=?").arg(name), {code})
      .toString();
}

int CodeFixture::count(const QString& sql, const Params& params) { return server->database().scalar(sql, params).toInt(); }

// The flag is read through a reference so a callback run inside processEvents can set it. Each
// pass waits up to 20 ms for events.
void waitFor(const bool& finished, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!finished && timer.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

void CodeFixture::loginOperator(const QString& name, std::initializer_list<int> restricted) {
  OperatorFiles& files = server->operators().files();
  files.save(name, QStringLiteral("1"), false);
  OperatorFiles::Restrictions r{};
  // Restriction keys are 1-based: key 1 sets r[0].
  for (int key : restricted) r[key - 1] = true;
  files.saveRestrictions(name, r);
  // ASSERT_EQ returns only from this helper on failure; the calling test goes on unless it checks
  // for a fatal failure.
  ASSERT_EQ(server->operators().login(name, QStringLiteral("1")), OperatorSession::Login::Ok);
}
