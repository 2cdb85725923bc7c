#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <vector>

#include "web/shop_readings.h"

// The page's data: what the shop does now, as the JSON the page polls. Values stay texts where
// the shop keeps texts; the page sets them as text, never as markup.
namespace web_snapshot {

// The page's texts in the language in use (section painel_web), and whether the page warns
// that it is served in the clear to other computers.
QJsonObject texts(const ShopReadings& shop, bool insecure);
// The keys of painel_web the page uses (the language test checks them in every language).
QStringList textKeys();

// Everything the page's data is written from. Two equal readings give the same JSON.
struct Reading {
  std::vector<ShopReadings::Terminal> terminals;
  ShopReadings::Register cashRegister;
  // The register's amounts as the counter writes them.
  struct RegisterTexts {
    QString connections, products, codes, total;
    bool operator==(const RegisterTexts&) const = default;
  } registerTexts;
  std::vector<ShopReadings::FinishedConnection> finished;
  int waiting = 0;
  bool operator==(const Reading&) const = default;
};
Reading read(const ShopReadings& shop);
// One terminal's row as the page receives it: a JSON object of texts and its state's name.
QByteArray terminalJson(const ShopReadings::Terminal& t);

}  // namespace web_snapshot

// The page's data kept as JSON bytes between requests. Each update reads the shop and writes
// again only what changed since the last one: nothing when the reading is the same, else the rows
// of the terminals that changed (a room's clock moves a few of them at a time) and the small
// rest. Many viewers then cost a reading of memory each, not a document each.
class StateDocument {
 public:
  // Reads the shop; the JSON of the shop now.
  const QByteArray& update(const ShopReadings& shop);
  // The JSON of the last update.
  const QByteArray& bytes() const { return bytes_; }

 private:
  web_snapshot::Reading last_;
  std::vector<QByteArray> terminalJson_;  // per terminal of last_
  QByteArray bytes_;
};
