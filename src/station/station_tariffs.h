#pragma once

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

#include "charging/tariffs/tariff_folder.h"
#include "station_link/file_transfer/file_reception.h"

class QTimer;
class StationClient;

// The station's tariff files: before a use starts (and after the server revokes them with
// "<deletartarifas>") the station asks for each service whether its copy of today's file is
// current ("<inftarifa>") and fetches the stale ones ("<Arq_Tarifa>"), one after the other,
// into its own folder. Uses are charged from these files (StationSession).
class StationTariffs : public QObject {
  Q_OBJECT

 public:
  using Print = std::function<void(const QString&)>;
  // `folder`: where the station keeps its files; `languages`: the language files the day and
  // service names are read from (the greeting names the language).
  StationTariffs(StationClient& client, QString folder, QString languages, Print print, QObject* parent = nullptr);

  // The names of the language the server greeted with; empty before the greeting.
  const std::optional<TariffFolder>& folder() const { return folder_; }
  // Asks for every service's file of today again; `then` runs once all were checked (at once
  // before the greeting).
  void sync(std::function<void()> then = nullptr);
  bool syncing() const { return !pending_.empty(); }

 Q_SIGNALS:
  void synced();

 private:
  void onGreeting();
  void onChunk(const QByteArray& chunk);
  void askNext();
  void done(const QString& line);
  void drop();
  qint64 sizeOf(const QString& fileName) const;

  StationClient& client_;
  QString dir_, languages_;
  Print print_;
  std::optional<TariffFolder> folder_;
  std::deque<QString> pending_;
  std::function<void()> then_;  // services still to check; the front one is being checked
  bool fetching_ = false;
  FileReception reception_;
  QTimer* timer_;
};
