#pragma once

#include <QByteArrayList>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include "charging/access_codes/code_context.h"
#include "charging/access_codes/running_codes.h"
#include "store/database/database.h"
#include "store/operators/operator_session.h"
#include "support/recording_sound_player.h"
#include "support/server_fixture.h"

// The terminal table's side of a credit change, as a station that confirms or stays silent.
// The real one is the station link's terminal table and socket pool.
class FakeRunningCodes final : public RunningCodes {
 public:
  QMap<QString, int> running;  // code -> terminal
  QStringList files;  // the terminals' files
  bool answers = true;  // the station confirms with <RecOnline> "1" shortly after the message
  QByteArrayList sent;

  bool Codigo_OnLine_Lista(const QString& code) const override { return running.contains(code); }
  std::optional<int> terminalRunning(const QString& code) const override {
    if (!running.contains(code)) return std::nullopt;
    return running.value(code);
  }
  QString terminalFile(int terminal) const override { return files.value(terminal); }
  void sendCreditChange(int, const QByteArray& message, std::function<void(bool)> done) override {
    sent << message;
    if (answers) QTimer::singleShot(20, [done] { done(true); });
  }
};

// A started server core with an open register and a recording sound player: what the code
// operations work with.
struct CodeFixture : ServerFixture {
  CodeFixture();
  CodeContext context() {
    return CodeContext{server->database(), clock, server->regional(), server->settings(), server->language(),
                       server->operators(), server->operators(), prompt, server->cash(), *sounds, &stations};
  }
  // A code row as the code dialogs would have stored it.
  void addCode(const QString& code, const QString& credit, const QString& type = QStringLiteral("E"),
               bool vendido = false, bool vinculado = false, const QString& status = QStringLiteral("N"));
  QString field(const QString& code, const QString& name);
  // Logs in an operator (not an administrator) restricted from the given functions.
  void loginOperator(const QString& name, std::initializer_list<int> restricted);
  int count(const QString& sql, const Params& params = {});

  RecordingSoundPlayer* sounds = nullptr;
  FakeRunningCodes stations;
};

// Waits on the event loop until `finished` is set or `limitMs` passed.
void waitFor(const bool& finished, int limitMs);
