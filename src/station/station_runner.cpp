/*
 * Runs the station's script one line at a time. feed queues lines, and next pops them only while
 * the runner is neither busy nor done and the client is greeted and connected. Lines fed before
 * the greeting therefore just wait. Wait and Expect set busy_ and start the single-shot timer. A
 * timeout ends a wait, but ends the run with 3 when expecting_ is still set, and a matching chunk
 * ends an expect early. received_ gathers every chunk, so an Expect also matches text that arrived
 * before it ran. finish emits finished once.
 */
#include "station/station_runner.h"

#include <QTimer>

#include "station/station_client.h"
#include "station/station_script.h"
#include "station/station_admin.h"
#include "station/station_image.h"
#include "station/station_session.h"
#include "station/station_tariffs.h"
#include "station_link/wire/cp1252.h"

StationRunner::StationRunner(StationClient& client, Print print, const QString& tariffFolder, const QString& languages,
                             QObject* parent)
    : QObject(parent),
      client_(client),
      print_(std::move(print)),
      timer_(new QTimer(this)),
      session_(new StationSession(client, print_, this)),
      tariffs_(new StationTariffs(client, tariffFolder, languages, print_, this)),
      admin_(new StationAdmin(client, tariffFolder, print_, this)) {
  session_->setTariffs(tariffs_);
  // The image handler is owned only through its Qt parent, and it steps aside while the tariffs
  // are syncing.
  new StationImageFiles(client, tariffFolder, print_, [tariffs = tariffs_] { return tariffs->syncing(); }, this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!expecting_.isEmpty()) {
      print_(QStringLiteral("expect timed out: ") + cp1252::decode(expecting_));
      finish(3);
      return;
    }
    busy_ = false;
    next();
  });
  connect(&client_, &StationClient::linkUp, this,
          [this] { print_(QStringLiteral("connected from ") + client_.bindAddress()); });
  // The script runs once the server greeted the station.
  connect(&client_, &StationClient::greetingReceived, this, [this](const GreetingInfo& g) {
    print_(g.describe());
    next();
  });
  connect(&client_, &StationClient::greetingRenewed, this, [this](const GreetingInfo& g) {
    print_(QStringLiteral("renewed ") + g.describe());
    next();  // after a reconnection the script goes on
  });
  connect(&client_, &StationClient::chunkReceived, this, [this](const QByteArray& chunk) {
    print_(QStringLiteral("received: ") + cp1252::decode(chunk));
    received_ += chunk;
    if (!expecting_.isEmpty() && received_.contains(expecting_)) {
      // Text up to and including the match is dropped, so a later Expect for the same text needs a
      // new copy to arrive.
      received_ = received_.mid(received_.indexOf(expecting_) + expecting_.size());
      expecting_.clear();
      timer_->stop();
      busy_ = false;
      next();
    }
  });
  connect(&client_, &StationClient::pingAnswered, this, [this] { print_(QStringLiteral("ping answered")); });
  connect(&client_, &StationClient::connectFailed, this, [this](const QString& why) {
    print_(QStringLiteral("cannot connect: ") + why);
    finish(3);
  });
  connect(&client_, &StationClient::linkDown, this, &StationRunner::linkClosed);
}

void StationRunner::linkClosed() {
  print_(QStringLiteral("link closed"));
  // With no reconnect delay, or once the run is done, a closed link ends the run with 0.
  if (reconnectMs_ <= 0 || done_) {
    finish(0);
    return;
  }
  // The same client connects again, and the script resumes when greetingRenewed fires because
  // greeted_ stays true.
  QTimer::singleShot(reconnectMs_, this, [this] {
    if (done_) return;
    print_(QStringLiteral("reconnecting"));
    QString why;
    if (!client_.start(&why)) {
      print_(QStringLiteral("cannot connect: ") + why);
      finish(3);
    }
  });
}

void StationRunner::feed(const QString& line) {
  queue_.push_back(line);
  next();
}

void StationRunner::endOfInput() {
  inputEnded_ = true;
  next();
}

void StationRunner::next() {
  while (!busy_ && !done_ && client_.greeted() && client_.connected() && !queue_.empty()) {
    const StationCommand c = StationCommand::parse(queue_.front());
    queue_.pop_front();
    switch (c.kind) {
      case StationCommand::Nothing: break;
      case StationCommand::Send:
        client_.send(c.bytes);
        print_(QStringLiteral("sent: ") + cp1252::decode(c.bytes));
        break;
      case StationCommand::Wait:
        busy_ = true;
        timer_->start(c.ms);
        break;
      case StationCommand::Expect:
        // Text that was already received is consumed at once without waiting, just like a match
        // that arrives later.
        if (received_.contains(c.bytes)) {
          received_ = received_.mid(received_.indexOf(c.bytes) + c.bytes.size());
          break;
        }
        busy_ = true;
        expecting_ = c.bytes;
        timer_->start(c.ms);
        break;
      case StationCommand::Quit:
        client_.close();
        finish(0);
        return;
      case StationCommand::Login: session_->login(c.code, c.service); break;
      case StationCommand::Logout: session_->logout(); break;
      case StationCommand::Rate: session_->setRate(c.rate); break;
      case StationCommand::Tariffs: tariffs_->sync(); break;
      case StationCommand::Pings:
        client_.setAnswerPings(c.on);
        print_(c.on ? QStringLiteral("pings answered") : QStringLiteral("pings ignored"));
        break;
      case StationCommand::Capture:
        admin_->setCaptureStalls(!c.on);
        print_(c.on ? QStringLiteral("captures whole") : QStringLiteral("captures stall"));
        break;
      case StationCommand::Invalid:
        print_(QStringLiteral("refused: ") + c.error);
        break;
    }
  }
  // The run ends only after the greeting, so even an empty script connects and is greeted before
  // it closes.
  if (!busy_ && !done_ && queue_.empty() && inputEnded_ && client_.greeted()) {
    client_.close();
    finish(0);
  }
}

void StationRunner::finish(int code) {
  // Keeps finished to one emission: after Quit, the link closing calls finish(0) again, and that
  // call returns here.
  if (done_) return;
  done_ = true;
  Q_EMIT finished(code);
}
