// The headless server's epoll dispatcher delivers what Qt's own do: posted work, timers in
// order, deferred deletes, wake-ups from other threads, and socket traffic through descriptors
// closed and numbered again within one pass of the loop.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "station_link/event_loop/epoll_dispatcher.h"
#include "support/qt_app.h"

namespace {

constexpr int kGuardMs = 30000;  // only against a hang; nothing here is timed

// Runs `body` on a thread whose event loop is the epoll dispatcher; `body` starts work and the
// work calls `done` to end the loop. False when the loop did not end.
bool onEpollLoop(const std::function<void(std::function<void()> done)>& body, std::atomic<QObject*>* loopObject = nullptr) {
  ensureApplication();
  std::unique_ptr<QThread> thread(QThread::create([&] {
    QEventLoop loop;
    if (loopObject) *loopObject = &loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(kGuardMs);
    body([&loop] { loop.exit(0); });
    const int code = loop.exec();
    if (loopObject) *loopObject = nullptr;
    QThread::currentThread()->setProperty("loopResult", code);
  }));
  thread->setEventDispatcher(new EpollEventDispatcher);
  thread->start();
  thread->wait();
  return thread->property("loopResult").toInt() == 0;
}

TEST(EpollDispatcher, PostedWorkAndTimersComeInOrder) {
  std::vector<QString> seen;
  int ticks = 0;
  ASSERT_TRUE(onEpollLoop([&](std::function<void()> done) {
    auto* repeating = new QTimer;
    repeating->setInterval(5);
    QObject::connect(repeating, &QTimer::timeout, [&, repeating] {
      if (++ticks == 3) {
        repeating->stop();
        repeating->deleteLater();
      }
    });
    repeating->start();
    QTimer::singleShot(60, [&, done] {
      seen.push_back(QStringLiteral("60 ms"));
      done();
    });
    QTimer::singleShot(20, [&] { seen.push_back(QStringLiteral("20 ms")); });
    auto* stopped = new QTimer;
    QObject::connect(stopped, &QTimer::timeout, [&] { seen.push_back(QStringLiteral("stopped")); });
    stopped->start(10);
    EXPECT_GE(stopped->remainingTime(), 0);
    EXPECT_LE(stopped->remainingTime(), 10);
    stopped->stop();
    delete stopped;
    QMetaObject::invokeMethod(QThread::currentThread()->eventDispatcher(), [&] { seen.push_back(QStringLiteral("posted")); },
                              Qt::QueuedConnection);
  }));
  EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("posted"), QStringLiteral("20 ms"), QStringLiteral("60 ms")}));
  EXPECT_EQ(ticks, 3);
}

TEST(EpollDispatcher, AnotherThreadWakesTheWaitingLoop) {
  std::atomic<QObject*> loop{nullptr};
  std::atomic<bool> delivered{false};
  std::unique_ptr<QThread> poster(QThread::create([&] {
    while (!loop) QThread::msleep(5);
    QThread::msleep(50);  // the loop is waiting in the system by now, with no timer of its own but the guard
    QMetaObject::invokeMethod(loop.load(), [&] {
      delivered = true;
      static_cast<QEventLoop*>(loop.load())->exit(0);
    }, Qt::QueuedConnection);
  }));
  poster->start();
  EXPECT_TRUE(onEpollLoop([](std::function<void()>) {}, &loop));
  poster->wait();
  EXPECT_TRUE(delivered);
}

// A room of stations connecting one after the other: each connection asks, is answered and
// closed, and the next one is opened in the same pass, so the system hands out the numbers just
// closed. The last answer is larger than any socket buffer and leaves through write notifications.
TEST(EpollDispatcher, ConnectionsOpenedWhereOthersJustClosedAreAllServed) {
  constexpr int kConnections = 20;
  constexpr qsizetype kLargeReply = 8 * 1024 * 1024;
  std::vector<qsizetype> replies;
  ASSERT_TRUE(onEpollLoop([&](std::function<void()> done) {
    auto* server = new QTcpServer;
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    QObject::connect(server, &QTcpServer::newConnection, [server] {
      while (QTcpSocket* peer = server->nextPendingConnection()) {
        QObject::connect(peer, &QTcpSocket::readyRead, [peer] {
          if (!peer->canReadLine()) return;
          const bool large = peer->readLine().startsWith("large");
          peer->write(large ? QByteArray(kLargeReply, 'x') : QByteArrayLiteral("pong"));
          peer->disconnectFromHost();
        });
        QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
      }
    });
    auto next = std::make_shared<std::function<void()>>();
    *next = [&replies, server, next, done] {
      if (int(replies.size()) == kConnections) {
        server->deleteLater();
        done();
        return;
      }
      auto* client = new QTcpSocket;
      auto received = std::make_shared<qsizetype>(0);
      QObject::connect(client, &QTcpSocket::connected, [client, &replies] {
        client->write(int(replies.size()) == kConnections - 1 ? "large\n" : "ping\n");
      });
      QObject::connect(client, &QTcpSocket::readyRead, [client, received] { *received += client->readAll().size(); });
      QObject::connect(client, &QTcpSocket::disconnected, [client, received, &replies, next] {
        replies.push_back(*received + client->readAll().size());
        client->deleteLater();
        (*next)();
      });
      client->connectToHost(QHostAddress::LocalHost, server->serverPort());
    };
    (*next)();
  }));
  ASSERT_EQ(int(replies.size()), kConnections);
  for (int i = 0; i < kConnections - 1; ++i) EXPECT_EQ(replies[i], 4) << "connection " << i;
  EXPECT_EQ(replies.back(), kLargeReply);
}

}  // namespace
