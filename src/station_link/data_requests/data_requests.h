#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "station_link/data_requests/code_validation.h"
#include "station_link/data_requests/request_text.h"
#include "station_link/data_requests/round_trip_histogram.h"

namespace log_statement {
struct Statement;
}

class Clock;
class Database;
class ShopFolder;
class StationLink;

// The stations' data requests: each names an operation, the server runs it on its database and
// answers the requesting terminal (docs/protocol.md, "Data requests"). Only connections bound
// to a registered terminal are served. Everything a station sends reaches SQL as bound values.
class DataRequests {
 public:
  DataRequests(StationLink& link, Database& db, const Clock& clock, const ShopFolder& shop, ValidationHooks hooks);

  // The number sent in the ping put in front of a reply (the supervision's answer limit).
  void setAnswerLimit(int limit) { answerLimit_ = limit; }
  // The open register that new session rows are stamped with.
  void setCurrentRegister(std::function<qint64()> current) { currentRegister_ = std::move(current); }
  // Runs after an AUTOTRANS answer: the use moves from terminal `from` to `to`.
  void setTransfer(std::function<void(int from, int to)> transfer) { transfer_ = std::move(transfer); }
  ValidationHooks& hooks() { return hooks_; }
  // The round trips of the requests answered so far.
  const RoundTripHistogram& roundTrips() const { return roundTrips_; }

  // One <reqspd> … </reqspd> received on `socket`: handled and answered.
  void handle(int socket, const QByteArray& request);
  // The reply to a request from terminal `terminal`; empty when the operation has none.
  QByteArray answer(int socket, int terminal, const data_request::Request& request);

 private:
  QByteArray rDados(const data_request::Request& r);
  QByteArray validarCodigo(int terminal, const data_request::Request& r, int* transferFrom);
  QByteArray inserirLog(int terminal, const data_request::Request& r);
  QByteArray changeLog(int socket, int terminal, const data_request::Request& r, bool update);
  bool ownsOpenRow(int terminal, const log_statement::Statement& statement);
  void aPrograma(const data_request::Request& r);
  QByteArray logarCliente(const data_request::Request& r);
  QByteArray infoMilhagem(const data_request::Request& r);
  QByteArray sCardapio();
  QByteArray listaEspera(const data_request::Request& r);
  // The products of the menu: description and unit price, ordered by description.
  std::vector<std::pair<QString, QString>> menu();
  QString today() const;
  void refused(int socket, const QString& what);

  StationLink& link_;
  Database& db_;
  const Clock& clock_;
  const ShopFolder& shop_;
  ValidationHooks hooks_;
  CodeValidation validation_;
  int answerLimit_ = 18;
  std::function<qint64()> currentRegister_;
  std::function<void(int, int)> transfer_;
  RoundTripHistogram roundTrips_;
};
